/*
 * Turns content files into linked catalogue entries and fills the item and zone services with
 * them. load_base_catalogue drives the work: read_folders gathers paths and hands them to
 * read_file, which picks the entry class by the "type" field; link then turns ids into pointers
 * and drops entries that break a rule, and check_base_game reports what is still lacking. The
 * loader holds the wave files and the origins of entries between these steps, so link has to run
 * on the loader that did the reading. Problems are collected in ContentErrors and do not stop the
 * load.
 */
#include "game/content/catalogue_loader.h"

#include "game/content/content_errors.h"
#include "game/content/content_reader.h"
#include "game/content/record_fields.h"
#include "game/items/challenge_data.h"
#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/difficulty_data.h"
#include "game/items/enemy_data.h"
#include "game/items/icon_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/stat_data.h"
#include "game/items/title_screen_background_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/zones/backgrounds/background_data.h"
#include "game/zones/wave_data.h"
#include "game/zones/zone_data.h"

#include "engine/core/class_db.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/resource_loader.h"
#include "engine/core/translation.h"

#include <algorithm>
#include <set>

namespace game {

namespace {

// Valid tiers run from 0 to POOL_TIERS - 1. The message in link spells the range out as "0 to 3",
// so both must change together.
constexpr int POOL_TIERS = 4;

// Builds paths relative to the content root, joined with "/": folder "items" and name "a.json"
// give "items/a.json". That string is later the key for wave files and the prefix of error
// messages. A folder that does not exist adds nothing and is no error, and files with other
// endings are skipped silently; the test is case-sensitive, so "a.JSON" is skipped too.
void list_files(const std::filesystem::path& root, const std::string& folder, std::vector<std::string>& out) {
	const std::filesystem::path dir = root / folder;
	if (!engine::files::is_dir(dir)) {
		return;
	}
	for (const std::string& name : engine::files::list_dir(dir)) {
		const std::string path = folder + "/" + name;
		if (engine::files::is_dir(root / path)) {
			list_files(root, path, out);
		} else if (name.ends_with(".json") || name.ends_with(".csv")) {
			out.push_back(path);
		}
	}
}

enum class EnemyKind { ELITE, BOSS };
// The words a file may use for "kind". The table is passed to read_choice as a template argument,
// so it has to stay a constexpr with static storage.
constexpr EnumName<EnemyKind> ENEMY_KIND_NAMES[] = {{EnemyKind::ELITE, "elite"}, {EnemyKind::BOSS, "boss"}};

// The unknown-key check must follow load_content, because a key counts as unknown until something
// has read it. Any failure gives null, which _keep ignores, so callers can pass the result
// straight on.
template <class T>
std::shared_ptr<T> read_entry(ContentReader& in) {
	auto entry = std::make_shared<T>();
	entry->load_content(in);
	in.warn_unknown_keys();
	return in.ok() ? entry : nullptr;
}

// Drops the entries for which `bad` answers true; true when any went.
template <class T, class F>
bool drop_if(std::vector<std::shared_ptr<T>>& list, F bad) {
	const std::size_t before = list.size();
	// remove_if applies the predicate exactly once to each entry. The predicates in link depend on
	// that, since they also report the error and fill in the entry's pointers.
	list.erase(std::remove_if(list.begin(), list.end(), [&](const std::shared_ptr<T>& entry) { return bad(*entry); }),
			list.end());
	return list.size() != before;
}

// A linear search in which `id` is a yes/no test on an entry, not an id. The first match wins, and
// null means no match, which callers turn into an error.
template <class T, class Id>
std::shared_ptr<T> find_by(const std::vector<std::shared_ptr<T>>& list, Id id) {
	for (const auto& entry : list) {
		if (id(*entry)) {
			return entry;
		}
	}
	return nullptr;
}

} // namespace

// The order shows in the result: entries are appended in reading order, and of two entries with
// the same id the first one read stays. It does not matter for references, because link runs after
// every folder has been read.
const std::vector<std::string>& CatalogueLoader::base_folders() {
	static const std::vector<std::string> folders = {"stats", "sets", "items", "weapons", "characters", "upgrades",
			"consumables", "difficulties", "challenges", "zones", "translations"};
	return folders;
}

CatalogueLoader::CatalogueLoader(engine::ResourceLoader& loader, ContentErrors& errors)
	: _loader(loader), _errors(errors) {}

template <class T>
void CatalogueLoader::_keep(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> entry, const std::string& path) {
	if (!entry) {
		return;
	}
	// The address has to be taken before the move below leaves `entry` empty.
	_origins[entry.get()] = path;
	list.push_back(std::move(entry));
}

// Entries that were put into a list without going through _keep have no recorded path and get the
// fallback text.
std::string CatalogueLoader::_origin_of(const void* entry) const {
	auto it = _origins.find(entry);
	return it == _origins.end() ? std::string("(built in code)") : it->second;
}

// Only writes the message; the caller drops the entry by returning true from its predicate. The
// pointer is passed ready-made with its leading slash, as in "weapons/a.json: /sets/0: unknown set
// "x"; entry left out".
void CatalogueLoader::_reference_error(const void* entry, std::string_view pointer, const std::string& message) {
	_errors.add_error(_origin_of(entry) + ": " + std::string(pointer) + ": " + message + "; entry left out");
}

// Reads without resolving any id, so an entry may name another that comes from a later file or
// folder.
CatalogueContent CatalogueLoader::read_folders(const std::vector<std::string>& folders) {
	CatalogueContent content;
	for (const std::string& folder : folders) {
		std::vector<std::string> paths;
		list_files(_loader.content_root(), folder, paths);
		for (const std::string& path : paths) {
			read_file(path, content);
		}
	}
	return content;
}

// Handles one file on its own: each failure is reported and returns or falls through, leaving what
// earlier files put into `into` untouched.
void CatalogueLoader::read_file(const std::string& path, CatalogueContent& into) {
	std::string error;
	const std::optional<std::string> text = _loader.read_text(path, &error);
	if (!text) {
		_errors.add_error(path + ": cannot be read: " + error);
		return;
	}
	if (path.ends_with(".csv")) {
		std::string problems;
		auto tables = engine::TranslationServer::load_csv(*text, path, &problems);
		if (!problems.empty()) {
			_errors.add_error(problems);
		}
		// A sheet with problems still contributes the tables load_csv managed to return.
		into.translations.insert(into.translations.end(), tables.begin(), tables.end());
		return;
	}
	const engine::JsonParseResult parsed = engine::parse_json(*text);
	if (!parsed.ok) {
		_errors.add_error(path + ": line " + std::to_string(parsed.line) + ", column " + std::to_string(parsed.column) +
						  ": " + parsed.error);
		return;
	}
	if (!parsed.value.is_map()) {
		_errors.add_error(path + ": /: expected an object with a \"type\"");
		return;
	}
	// The reader keeps a pointer to this map and not a copy, so `parsed` must outlive `in`.
	// Reading "type" through the reader also marks it as known, which keeps warn_unknown_keys from
	// reporting it.
	ContentReader in(parsed.value.as_map(), path, "", _errors);
	const std::string type = in.require_string("type");
	if (type == "ItemData") {
		_keep(into.items, read_entry<ItemData>(in), path);
	} else if (type == "WeaponData") {
		_keep(into.weapons, read_entry<WeaponData>(in), path);
	} else if (type == "CharacterData") {
		_keep(into.characters, read_entry<CharacterData>(in), path);
	} else if (type == "UpgradeData") {
		_keep(into.upgrades, read_entry<UpgradeData>(in), path);
	} else if (type == "WeaponSlotUpgradeData") {
		// Has the fields of an ordinary upgrade but goes into a slot of its own, so it never joins
		// the upgrades list and skips the id and tier checks in link. The first one read stays.
		if (auto upgrade = read_entry<UpgradeData>(in)) {
			if (into.weapon_slot_upgrade_data) {
				in.error("type", "a second weapon-slot upgrade; only one is used");
			} else {
				// _keep only serves lists, so the origin is recorded by hand.
				_origins[upgrade.get()] = path;
				into.weapon_slot_upgrade_data = std::move(upgrade);
			}
		}
	} else if (type == "ConsumableData") {
		_keep(into.consumables, read_entry<ConsumableData>(in), path);
	} else if (type == "DifficultyData") {
		_keep(into.difficulties, read_entry<DifficultyData>(in), path);
	} else if (type == "ChallengeData") {
		_keep(into.challenges, read_entry<ChallengeData>(in), path);
	} else if (type == "SetData") {
		_keep(into.sets, read_entry<SetData>(in), path);
	} else if (type == "StatData") {
		_keep(into.stats, read_entry<StatData>(in), path);
	} else if (type == "BackgroundData") {
		_keep(into.backgrounds, read_entry<BackgroundData>(in), path);
	} else if (type == "ZoneData") {
		_keep(into.zones, read_entry<ZoneData>(in), path);
	} else if (type == "ZoneServiceData") {
		// The templates are read before the duplicate test so that mistakes inside a second file
		// are reported as well. The three lists are taken over together and only from a file
		// without errors, so they never mix two files.
		ZoneService::Templates templates = ZoneService::read_templates(in);
		in.warn_unknown_keys();
		if (!into.endless_groups.empty()) {
			in.error("type", "a second \"ZoneServiceData\"; only one is used");
		} else if (in.ok()) {
			into.endless_groups = std::move(templates.endless_groups);
			into.endless_unit_groups = std::move(templates.endless_unit_groups);
			into.extra_enemy_scenes = std::move(templates.extra_enemy_scenes);
		}
	} else if (type == "WaveData") {
		if (auto wave = read_entry<WaveData>(in)) {
			// Waves are looked up by path and not by an id, so they wait in the loader until link
			// hands them to the zones that list them.
			_waves[path] = std::move(wave);
		}
	} else if (type == "IconData") {
		// The entry types from here on are filled in field by field instead of through
		// load_content, so each has to make its own unknown-key check and test in.ok() before
		// keeping the entry.
		auto icon = std::make_shared<IconData>();
		icon->my_id = in.require_string("my_id");
		icon->icon = engine::TextureRef(in.require_string("icon"));
		in.warn_unknown_keys();
		if (in.ok()) {
			_keep(into.icons, std::move(icon), path);
		}
	} else if (type == "EnemyData") {
		auto enemy = std::make_shared<EnemyData>();
		enemy->my_id = in.require_string("my_id");
		enemy->zone_id = static_cast<int>(in.get_int("zone_id", 0));
		enemy->scene = in.require_string("scene");
		const EnemyKind kind = read_choice<ENEMY_KIND_NAMES>(in, "kind", EnemyKind::ELITE);
		in.warn_unknown_keys();
		if (in.ok()) {
			// The kind is not written into the entry here; the list it joins is what tells elites
			// from bosses.
			_keep(kind == EnemyKind::ELITE ? into.elites : into.bosses, std::move(enemy), path);
		}
	} else if (type == "TitleScreenBackgroundData") {
		auto background = std::make_shared<TitleScreenBackgroundData>();
		background->my_id = in.require_string("my_id");
		background->scenes = in.get_string_list("scenes");
		in.warn_unknown_keys();
		if (in.ok()) {
			_keep(into.title_screen_backgrounds, std::move(background), path);
		}
	} else if (type == "BackgroundColors") {
		std::vector<engine::Color> colors;
		if (const engine::Variant* list = in.get_raw("colors"); list && list->is_list()) {
			for (std::size_t i = 0; i < list->as_list().size(); ++i) {
				engine::Color color;
				if (engine::VariantCast<engine::Color>::from(list->as_list()[i], color)) {
					colors.push_back(color);
				} else {
					// The loop goes on after a bad member so that one load reports them all.
					// Indexes start at 0, so "member 2" is the third colour. A single bad one
					// keeps the whole file's colours out.
					in.error("colors", "member " + std::to_string(i) + " is not a colour");
				}
			}
		} else {
			in.error("colors", "expected a list of colours");
		}
		in.warn_unknown_keys();
		if (in.ok()) {
			// Colours from several files add up, unlike the entry types of which only one is used.
			into.background_colors.insert(into.background_colors.end(), colors.begin(), colors.end());
		}
	} else if (!type.empty()) {
		in.error("type", "unknown entry type \"" + type + "\"");
	}
}

// The steps build on each other. Repeated ids and bad tiers go first, so that a reference to a
// dropped entry fails like any unknown id; then items, weapons and characters are linked until
// stable; zones and challenges come last because no other entry is linked to them.
void CatalogueLoader::link(CatalogueContent& c, const ItemService* catalogue) {
	// Repeated ids: the first one read stays.
	auto unique_ids = [this]<class T, class Id>(std::vector<std::shared_ptr<T>>& list, std::string_view kind, Id id) {
		std::set<std::string> seen;
		drop_if(list, [&](const T& entry) {
			const std::string key = id(entry);
			// insert answers false in `second` when the key is already there. With ids a, b, a the
			// third entry is reported and dropped.
			if (seen.insert(key).second) {
				return false;
			}
			_reference_error(&entry, "/my_id", std::string(kind) + " id \"" + key + "\" is used twice");
			return true;
		});
	};
	auto by_my_id = [](const auto& entry) { return entry.my_id; };
	unique_ids(c.items, "item", by_my_id);
	unique_ids(c.weapons, "weapon", by_my_id);
	unique_ids(c.characters, "character", by_my_id);
	unique_ids(c.consumables, "consumable", by_my_id);
	unique_ids(c.upgrades, "upgrade", by_my_id);
	unique_ids(c.challenges, "challenge", by_my_id);
	unique_ids(c.sets, "set", by_my_id);
	// Levels are told apart by their number, the same value check_base_game looks for, and not by
	// my_id.
	unique_ids(c.difficulties, "difficulty level", [](const DifficultyData& d) { return std::to_string(d.value); });
	unique_ids(c.stats, "stat", [](const StatData& s) { return s.stat_name; });
	unique_ids(c.zones, "zone", [](const ZoneData& z) { return std::to_string(z.my_id); });

	// Shop entries need a tier that has a pool.
	auto pool_tier = [this](const ItemParentData& entry) {
		// Tier 3 passes, tiers 4 and -1 do not. Characters are not put through this test.
		if (entry.tier >= 0 && entry.tier < POOL_TIERS) {
			return false;
		}
		_reference_error(&entry, "/tier", "shop entries take a tier from 0 to 3, got " + std::to_string(entry.tier));
		return true;
	};
	drop_if(c.items, pool_tier);
	drop_if(c.weapons, pool_tier);
	drop_if(c.upgrades, pool_tier);
	drop_if(c.consumables, pool_tier);

	// This content wins over the catalogue when both hold the id. Without a catalogue, as for the
	// base game, only this content counts.
	auto item = [&](const std::string& id) -> std::shared_ptr<ItemData> {
		auto found = find_by(c.items, [&](const ItemData& e) { return e.my_id == id; });
		return found ? found : (catalogue ? catalogue->find_item(id) : nullptr);
	};
	auto weapon = [&](const std::string& id) -> std::shared_ptr<WeaponData> {
		auto found = find_by(c.weapons, [&](const WeaponData& e) { return e.my_id == id; });
		return found ? found : (catalogue ? catalogue->find_weapon(id) : nullptr);
	};
	auto set = [&](const std::string& id) -> std::shared_ptr<SetData> {
		auto found = find_by(c.sets, [&](const SetData& e) { return e.my_id == id; });
		return found ? found : (catalogue ? catalogue->find_set(id) : nullptr);
	};

	// Dropping one entry can break another that names it: go round until none breaks.
	for (bool dropped = true; dropped;) {
		dropped = false;
		dropped |= drop_if(c.items, [&](ItemData& entry) {
			entry.replaced_by = nullptr;
			if (entry.replaced_by_id.empty()) {
				return false;
			}
			entry.replaced_by = item(entry.replaced_by_id);
			if (!entry.replaced_by) {
				_reference_error(&entry, "/replaced_by", "unknown item \"" + entry.replaced_by_id + "\"");
				return true;
			}
			return false;
		});
		dropped |= drop_if(c.weapons, [&](WeaponData& entry) {
			// Links are rebuilt from the ids in every round. Without the clear, a weapon with two
			// sets would hold four after the second round.
			entry.sets.clear();
			for (std::size_t i = 0; i < entry.set_ids.size(); ++i) {
				auto found = set(entry.set_ids[i]);
				if (!found) {
					_reference_error(&entry, "/sets/" + std::to_string(i), "unknown set \"" + entry.set_ids[i] + "\"");
					// The first broken reference settles the entry's fate, so later ones in the
					// same entry are not reported until this one is corrected.
					return true;
				}
				entry.sets.push_back(found);
			}
			entry.upgrades_into = nullptr;
			if (!entry.upgrades_into_id.empty()) {
				entry.upgrades_into = weapon(entry.upgrades_into_id);
				if (!entry.upgrades_into) {
					_reference_error(&entry, "/upgrades_into", "unknown weapon \"" + entry.upgrades_into_id + "\"");
					return true;
				}
				// An upgrade must stay within one weapon_id and climb exactly one tier: tier 1 may
				// lead to tier 2, but not to tier 3 or to another weapon.
				if (entry.upgrades_into->weapon_id != entry.weapon_id || entry.upgrades_into->tier != entry.tier + 1) {
					_reference_error(&entry, "/upgrades_into",
							"\"" + entry.upgrades_into_id + "\" is not the next tier of weapon \"" + entry.weapon_id +
									"\"");
					return true;
				}
			}
			return false;
		});
		dropped |= drop_if(c.characters, [&](CharacterData& entry) {
			entry.starting_weapons.clear();
			for (std::size_t i = 0; i < entry.starting_weapon_ids.size(); ++i) {
				auto found = weapon(entry.starting_weapon_ids[i]);
				if (!found) {
					_reference_error(&entry, "/starting_weapons/" + std::to_string(i),
							"unknown weapon \"" + entry.starting_weapon_ids[i] + "\"");
					return true;
				}
				entry.starting_weapons.push_back(found);
			}
			for (std::size_t i = 0; i < entry.banned_items.size(); ++i) {
				// Bans stay stored as ids; the lookup only proves that the item exists. Group
				// names below are checked against the table in ItemService in the same way.
				if (!item(entry.banned_items[i])) {
					_reference_error(&entry, "/banned_items/" + std::to_string(i),
							"unknown item \"" + entry.banned_items[i] + "\"");
					return true;
				}
			}
			for (std::size_t i = 0; i < entry.banned_item_groups.size(); ++i) {
				if (!ItemService::item_groups().contains(entry.banned_item_groups[i])) {
					_reference_error(&entry, "/banned_item_groups/" + std::to_string(i),
							"unknown item group \"" + entry.banned_item_groups[i] + "\"");
					return true;
				}
			}
			return false;
		});
	}

	// One pass is enough: zones refer to waves and backgrounds, and link drops neither.
	drop_if(c.zones, [&](ZoneData& zone) {
		zone.waves_data.clear();
		for (std::size_t i = 0; i < zone.wave_files.size(); ++i) {
			// Normalizing brings the zone's spelling of the path to the form used as key in
			// _waves. A path that cannot be normalized is treated like a missing file.
			const std::optional<std::string> path = engine::ResourceLoader::normalize(zone.wave_files[i]);
			auto found = path ? _waves.find(*path) : _waves.end();
			if (found == _waves.end()) {
				_reference_error(&zone, "/waves/" + std::to_string(i),
						"no wave file \"" + zone.wave_files[i] + "\" (or it did not load)");
				return true;
			}
			// The wave is shared and not copied, so two zones listing the same file point to one
			// WaveData.
			zone.waves_data.push_back(found->second);
		}
		zone.default_backgrounds.clear();
		for (std::size_t i = 0; i < zone.default_background_names.size(); ++i) {
			// The name is lowercased before the comparison but my_id is not, so "Forest" in a zone
			// finds the background whose my_id is "forest". The error message keeps the spelling
			// from the file.
			const std::string id = Text::to_lower(zone.default_background_names[i]);
			auto found = find_by(c.backgrounds, [&](const BackgroundData& b) { return b.my_id == id; });
			if (!found && catalogue) {
				found = find_by(catalogue->backgrounds, [&](const BackgroundData& b) { return b.my_id == id; });
			}
			if (!found) {
				_reference_error(&zone, "/default_backgrounds/" + std::to_string(i),
						"unknown background \"" + zone.default_background_names[i] + "\"");
				return true;
			}
			zone.default_backgrounds.push_back(found);
		}
		return false;
	});

	drop_if(c.challenges, [&](ChallengeData& challenge) {
		challenge.reward = nullptr;
		// A challenge without a reward id is valid and keeps a null reward.
		if (challenge.reward_id.empty()) {
			return false;
		}
		const std::string& id = challenge.reward_id;
		switch (challenge.reward_type) {
		case RewardType::ITEM: challenge.reward = item(id); break;
		case RewardType::WEAPON:
		case RewardType::STARTING_WEAPON: challenge.reward = weapon(id); break;
		case RewardType::CHARACTER:
			challenge.reward = find_by(c.characters, [&](const CharacterData& e) { return e.my_id == id; });
			if (!challenge.reward && catalogue) {
				challenge.reward = catalogue->find_character(id);
			}
			break;
		case RewardType::UPGRADE:
			// Rewards name an upgrade by upgrade_id, while the repeat check above goes by my_id;
			// the first upgrade carrying that upgrade_id is taken.
			challenge.reward = find_by(c.upgrades, [&](const UpgradeData& e) { return e.upgrade_id == id; });
			break;
		case RewardType::CONSUMABLE:
			challenge.reward = find_by(c.consumables, [&](const ConsumableData& e) { return e.my_id == id; });
			break;
		case RewardType::DIFFICULTY:
			challenge.reward = find_by(c.difficulties, [&](const DifficultyData& e) { return e.my_id == id; });
			break;
		case RewardType::ZONE: return false; // zones are named by number and may come from a pack
		}
		if (!challenge.reward) {
			_reference_error(
					&challenge, "/reward", "unknown " + challenge.get_reward_type_string() + " \"" + id + "\"");
			return true;
		}
		return false;
	});

	// Wave files no zone uses are probably a typo in a zone's list.
	std::set<const WaveData*> used;
	// Only zones that survived linking count, so the waves of a dropped zone are warned about as
	// well.
	for (const auto& zone : c.zones) {
		for (const auto& wave : zone->waves_data) {
			used.insert(wave.get());
		}
	}
	for (const auto& [path, wave] : _waves) {
		if (!used.contains(wave.get())) {
			_errors.add_warning(path + ": /: no zone lists this wave");
		}
	}
}

// Reports and drops nothing. It belongs after link, so that an entry link has thrown out counts as
// missing here.
void CatalogueLoader::check_base_game(const CatalogueContent& c) {
	for (int level = 0; level <= 5; ++level) {
		if (!find_by(c.difficulties, [&](const DifficultyData& d) { return d.value == level; })) {
			_errors.add_error("difficulties: no difficulty level " + std::to_string(level));
		}
	}
	for (const char* id : {"consumable_fruit", "consumable_poisoned_fruit", "consumable_item_box",
				 "consumable_legendary_item_box"}) {
		if (!find_by(c.consumables, [&](const ConsumableData& e) { return e.my_id == id; })) {
			_errors.add_error(std::string("consumables: no consumable \"") + id + "\"");
		}
	}
	for (const char* id : {"item_bone_dice"}) {
		if (!find_by(c.items, [&](const ItemData& e) { return e.my_id == id; })) {
			_errors.add_error(std::string("items: no item \"") + id + "\"");
		}
	}
	for (const auto& [group, ids] : ItemService::item_groups()) {
		for (const std::string& id : ids) {
			if (!find_by(c.items, [&](const ItemData& e) { return e.my_id == id; })) {
				_errors.add_warning("items: item group \"" + group + "\" names \"" + id + "\", which is not an item");
			}
		}
	}
	if (c.zones.empty()) {
		_errors.add_error("zones: no zone");
	}
	if (c.endless_groups.empty()) {
		_errors.add_error("zones: no extra spawn group templates (type \"ZoneServiceData\"); endless waves and "
						  "baits get no extra groups");
	}
	if (!c.weapon_slot_upgrade_data) {
		_errors.add_warning("upgrades: no weapon-slot upgrade (type \"WeaponSlotUpgradeData\")");
	}
}

ContentErrors load_base_catalogue(Services& all, engine::ResourceLoader& loader) {
	ContentErrors errors;
	// An installed service of the right class is kept; any other is replaced. This test is also
	// what makes the static_cast to ItemService below valid.
	if (!dynamic_cast<Text*>(&all.text_builder())) {
		all.set_text_builder(std::make_unique<Text>());
	}
	if (!dynamic_cast<ItemService*>(&all.catalogue())) {
		all.set_catalogue(std::make_unique<ItemService>());
	}
	auto& service = static_cast<ItemService&>(all.catalogue());
	// Emptied first: loading twice must not list every entry twice.
	service.clear();

	CatalogueLoader reader(loader, errors);
	CatalogueContent c = reader.read_folders(CatalogueLoader::base_folders());
	reader.link(c);
	reader.check_base_game(c);

	for (const auto& table : c.translations) {
		all.translations().add_translation(table);
	}
	auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
	append(service.stats, c.stats);
	append(service.sets, c.sets);
	append(service.items, c.items);
	append(service.weapons, c.weapons);
	append(service.characters, c.characters);
	append(service.upgrades, c.upgrades);
	append(service.consumables, c.consumables);
	append(service.difficulties, c.difficulties);
	append(service.challenges, c.challenges);
	append(service.icons, c.icons);
	append(service.elites, c.elites);
	append(service.bosses, c.bosses);
	append(service.title_screen_backgrounds, c.title_screen_backgrounds);
	append(service.background_colors, c.background_colors);
	// Files arrive in folder order, so the levels are put in rising order here; zones get the same
	// treatment by my_id.
	std::sort(service.difficulties.begin(), service.difficulties.end(),
			[](const auto& a, const auto& b) { return a->value < b->value; });
	ZoneService& zones = all.zone_service();
	// Assigned and not appended, so a second load replaces the earlier zones.
	zones.zones = c.zones;
	std::sort(zones.zones.begin(), zones.zones.end(), [](const auto& a, const auto& b) { return a->my_id < b->my_id; });
	zones.set_templates({c.endless_groups, c.endless_unit_groups, c.extra_enemy_scenes});
	if (c.weapon_slot_upgrade_data) {
		service.weapon_slot_upgrade_data = c.weapon_slot_upgrade_data;
	}
	service.add_backgrounds(c.backgrounds); // also brings the run state's lists in step
	// Unlocking comes before the pool is built, and both wait until the lists above are full.
	service.unlock_defaults();
	service.init_unlocked_pool();
	all.utils().reset_stat_keys();
	return errors;
}

} // namespace game
