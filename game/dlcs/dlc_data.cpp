/*
 * Reads a content pack from its folder and moves its entries in and out of the shared catalogue.
 * load_from_folder() fills the pack's own lists without registering anything; add_resources() then
 * appends them to the services, and remove_resources() takes them out again. Entries are shared
 * pointers, so pack and catalogue hold the same objects and removal can go by identity. Where the
 * base game may already have a key or a starting weapon, the _added_ lists remember what was
 * really new.
 */
#include "game/dlcs/dlc_data.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/content/content_reader.h"
#include "game/items/challenge_data.h"
#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/effect_behavior_data.h"
#include "game/items/enemy_data.h"
#include "game/items/icon_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/stat_data.h"
#include "game/items/title_screen_background_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/effect_behavior_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/zones/backgrounds/background_data.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/zone_data.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/resource_loader.h"
#include "engine/core/translation.h"

#include <algorithm>

namespace game {

namespace {

template <class T>
void append(std::vector<std::shared_ptr<T>>& to, const std::vector<std::shared_ptr<T>>& from) {
	to.insert(to.end(), from.begin(), from.end());
}

// Takes out the first occurrence of each of `what`, by identity.
template <class T>
void remove_each(std::vector<std::shared_ptr<T>>& from, const std::vector<std::shared_ptr<T>>& what) {
	// Entries that are no longer in the list are passed over, so removal still works when
	// something else took one out earlier.
	for (const auto& entry : what) {
		auto it = std::find(from.begin(), from.end(), entry);
		if (it != from.end()) {
			from.erase(it);
		}
	}
}

// Reads an object of key to argument positions, with the keys in lower case. A faulty key is
// reported and left out while the others are kept; a missing field gives an empty table.
Text::KeyTable read_key_table(ContentReader& in, std::string_view field) {
	Text::KeyTable table;
	std::optional<ContentReader> keys = in.get_object(field);
	if (!keys) {
		return table;
	}
	for (const auto& [key, positions] : keys->fields()) {
		std::vector<int> indices;
		const engine::Variant* list = keys->get_raw(key);
		bool valid = list->is_list();
		if (valid) {
			for (const engine::Variant& index : list->as_list()) {
				// Accepts whole numbers from 0 up, also when written as 1.0; -1 and 1.5 make the
				// entire key invalid.
				valid = valid && index.is_number() && index.as_real() >= 0 && index.as_real() == index.as_int();
				indices.push_back(static_cast<int>(index.as_int()));
			}
		}
		if (!valid) {
			keys->error(key, "expected a list of argument positions (0, 1, ...)");
			continue;
		}
		table.emplace(Text::to_lower(key), std::move(indices));
	}
	return table;
}

} // namespace

DLCData::~DLCData() = default;

// The order matters: the entry lists are extended first, since the starting weapons, the run
// catalogue, the stat keys and the unlocked pool all work from them. A new kind of entry needs its
// line here and its counterpart in remove_resources().
void DLCData::add_resources() {
	if (_registered) {
		engine::log_warning("DLCData: \"" + my_id + "\" is registered already, not added again");
		return;
	}
	_registered = true;
	Services& all = services();
	ItemService& catalogue = ItemService::get();
	Text& text = Text::get();

	for (const auto& table : translations) {
		all.translations().add_translation(table);
	}
	catalogue.add_backgrounds(backgrounds);
	append(ZoneService::get().zones, zones);
	append(catalogue.characters, characters);
	append(catalogue.items, items);
	append(catalogue.weapons, weapons);
	append(catalogue.elites, elites);
	append(catalogue.bosses, bosses);
	append(catalogue.stats, stats);
	append(catalogue.sets, sets);
	append(catalogue.icons, icons);
	append(catalogue.title_screen_backgrounds, title_screen_backgrounds);

	_added_starting_weapons.clear();
	for (const auto& weapon : weapons) {
		for (const std::string& character_id : weapon->add_to_chars_as_starting) {
			// Looked up after the pack's characters were appended, so a weapon can name characters
			// of the base game and of its own pack. Unknown ids are skipped.
			auto character = catalogue.find_character(character_id);
			if (!character) {
				continue;
			}
			// Compared by id, not by pointer, so a character that already starts with this weapon
			// does not get it twice. Such a character is not recorded either, and keeps the weapon
			// when the pack leaves.
			const bool has_it = std::any_of(character->starting_weapons.begin(), character->starting_weapons.end(),
					[&](const auto& held) { return held->my_id == weapon->my_id; });
			if (!has_it) {
				character->starting_weapons.push_back(weapon);
				_added_starting_weapons.emplace_back(character, weapon);
			}
		}
	}

	catalogue.sync_run_catalogue();
	all.utils().reset_stat_keys();
	append(catalogue.challenges, challenges);
	EffectBehaviorService& behaviors = EffectBehaviorService::get();
	append(behaviors.scene_effect_behaviors, scene_effect_behaviors);
	append(behaviors.enemy_effect_behaviors, enemy_effect_behaviors);
	append(behaviors.player_effect_behaviors, player_effect_behaviors);

	// Keeps the keys that this merge brought in, so that removal does not erase keys the base game
	// had already.
	_added_operator_keys = Text::merge_keys(text.keys_needing_operator, translation_keys_needing_operator);
	_added_percent_keys = Text::merge_keys(text.keys_needing_percent, translation_keys_needing_percent);
	_added_tracked_keys.clear();
	for (const auto& [key, initial] : tracked_items) {
		// A key that is already tracked keeps its initial value and is not recorded. If the base
		// has a key with 0 and the pack names it with 5, it stays at 0 and survives removal.
		if (!catalogue.init_tracked_items.has(key)) {
			catalogue.init_tracked_items.set(key, initial);
			_added_tracked_keys.push_back(key);
		}
	}
	catalogue.init_unlocked_pool();
}

// Walks the pack's lists as they are now, so they must not change while the pack is registered: an
// entry dropped from `items` in between would stay in the catalogue.
void DLCData::remove_resources() {
	if (!_registered) {
		return;
	}
	_registered = false;
	Services& all = services();
	ItemService& catalogue = ItemService::get();
	Text& text = Text::get();

	for (const auto& table : translations) {
		all.translations().remove_translation(table);
	}
	catalogue.remove_backgrounds(backgrounds);
	// Before the pack's characters leave, so that base characters lose what the pack gave them.
	for (const auto& [character, weapon] : _added_starting_weapons) {
		auto& held = character->starting_weapons;
		auto it = std::find(held.begin(), held.end(), weapon);
		// The character may have lost the weapon since it was added; then there is nothing to
		// undo.
		if (it != held.end()) {
			held.erase(it);
		}
	}
	_added_starting_weapons.clear();
	remove_each(ZoneService::get().zones, zones);
	remove_each(catalogue.characters, characters);
	remove_each(catalogue.items, items);
	remove_each(catalogue.weapons, weapons);
	remove_each(catalogue.elites, elites);
	remove_each(catalogue.bosses, bosses);
	remove_each(catalogue.stats, stats);
	remove_each(catalogue.sets, sets);
	remove_each(catalogue.icons, icons);
	remove_each(catalogue.title_screen_backgrounds, title_screen_backgrounds);
	// Run again after the lists have shrunk, as after they grew, so that what is derived from them
	// no longer includes the pack.
	catalogue.sync_run_catalogue();
	all.utils().reset_stat_keys();
	remove_each(catalogue.challenges, challenges);
	EffectBehaviorService& behaviors = EffectBehaviorService::get();
	remove_each(behaviors.scene_effect_behaviors, scene_effect_behaviors);
	remove_each(behaviors.enemy_effect_behaviors, enemy_effect_behaviors);
	remove_each(behaviors.player_effect_behaviors, player_effect_behaviors);

	Text::erase_keys(text.keys_needing_operator, _added_operator_keys);
	Text::erase_keys(text.keys_needing_percent, _added_percent_keys);
	for (const std::string& key : _added_tracked_keys) {
		catalogue.init_tracked_items.erase(key);
	}
	_added_operator_keys.clear();
	_added_percent_keys.clear();
	_added_tracked_keys.clear();
	catalogue.init_unlocked_pool();
}

// A plain pack changes no drops: the argument comes back as it is, null included. Subclasses
// override this.
std::shared_ptr<ConsumableData> DLCData::update_consumable_to_get(
		std::shared_ptr<ConsumableData> base_consumable_data) {
	return base_consumable_data;
}

std::shared_ptr<ItemParentData> DLCData::update_item_effects(std::shared_ptr<ItemParentData> item, int player_index) {
	(void)player_index;
	return item;
}

// Works in two stages. Faults in pack.json give null; the entry files are read only after that,
// and their faults go to `errors` while the pack is still returned. A caller therefore has to look
// at `errors` even when it gets a pack.
std::shared_ptr<DLCData> DLCData::load_from_folder(
		engine::ResourceLoader& loader, const std::string& folder, ContentErrors& errors) {
	const std::string pack_path = folder + "/pack.json";
	std::string error;
	const std::optional<std::string> text = loader.read_text(pack_path, &error);
	if (!text) {
		errors.add_error(pack_path + ": cannot be read: " + error);
		return nullptr;
	}
	const engine::JsonParseResult parsed = engine::parse_json(*text);
	if (!parsed.ok || !parsed.value.is_map()) {
		errors.add_error(pack_path + ": line " + std::to_string(parsed.line) + ": " +
						 (parsed.ok ? std::string("expected an object") : parsed.error));
		return nullptr;
	}
	ContentReader in(parsed.value.as_map(), pack_path, "", errors);
	if (in.require_string("type") != "DLCData") {
		in.error("type", "a pack file has the type \"DLCData\"");
	}
	auto pack = std::make_shared<DLCData>();
	pack->my_id = in.require_string("my_id");
	pack->translation_keys_needing_operator = read_key_table(in, "translation_keys_needing_operator");
	pack->translation_keys_needing_percent = read_key_table(in, "translation_keys_needing_percent");
	if (std::optional<ContentReader> tracked = in.get_object("tracked_items")) {
		for (const auto& [key, initial] : tracked->fields()) {
			tracked->get_raw(key);
			pack->tracked_items.set(key, initial);
		}
	}
	pack->music_tracks = in.get_string_list("music_tracks");
	for (ContentReader& member : in.get_object_list("groups_in_all_zones")) {
		auto group = std::make_shared<WaveGroupData>();
		group->load_content(member);
		member.warn_unknown_keys();
		pack->groups_in_all_zones.push_back(std::move(group));
	}
	in.warn_unknown_keys();
	// Tested only after all fields were read, so one attempt reports as many faults of pack.json
	// as it can instead of stopping at the first.
	if (!in.ok()) {
		return nullptr;
	}

	CatalogueLoader reader(loader, errors);
	std::vector<std::string> subfolders;
	// Only the subfolders are handed to the catalogue reader. Files directly in the pack folder,
	// pack.json among them, are not read as entries.
	for (const std::string& name : engine::files::list_dir(loader.content_root() / folder)) {
		if (engine::files::is_dir(loader.content_root() / folder / name)) {
			subfolders.push_back(folder + "/" + name);
		}
	}
	CatalogueContent content = reader.read_folders(subfolders);
	// Reported but not fatal: these kinds are simply not copied into the pack below, and the rest
	// of the content still loads.
	if (!content.consumables.empty() || !content.upgrades.empty() || !content.difficulties.empty() ||
			content.weapon_slot_upgrade_data) {
		errors.add_error(folder + ": content packs add no consumables, upgrades or difficulty levels; left out");
	}
	// Linking waits until every subfolder is read, so that entries can refer to each other
	// whatever the order of the folders.
	reader.link(content, ItemService::find());
	// The three effect behaviour lists have no source here and stay empty in a pack loaded from
	// files.
	pack->backgrounds = content.backgrounds;
	pack->zones = content.zones;
	pack->characters = content.characters;
	pack->items = content.items;
	pack->weapons = content.weapons;
	pack->challenges = content.challenges;
	pack->elites = content.elites;
	pack->bosses = content.bosses;
	pack->stats = content.stats;
	pack->sets = content.sets;
	pack->icons = content.icons;
	pack->title_screen_backgrounds = content.title_screen_backgrounds;
	pack->translations = content.translations;
	return pack;
}

} // namespace game
