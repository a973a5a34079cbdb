// The loot economy of a wave: what deaths and effects drop, what a drop is
// worth, how picked-up value is dealt out among the players, and the
// level-ups and crates queued for the screens after the wave.
#include "game/main/main.h"

#include "game/effect_behaviors/unit_effect_behavior.h"
#include "game/effects/items/linear_scaling_effect.h"
#include "game/effects/items/structure_effect.h"
#include "game/entities/structures/builder_turret.h"
#include "game/entities/structures/structure.h"
#include "game/entities/units/enemies/boss.h"
#include "game/entities/units/neutral/neutral.h"
#include "game/entities/units/player/player.h"
#include "game/entities/units/unit/stats.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/effects_manager.h"
#include "game/global/entity_spawner.h"
#include "game/items/consumable.h"
#include "game/items/consumable_data.h"
#include "game/items/item_enums.h"
#include "game/items/materials/gold.h"
#include "game/overlap/hitbox.h"
#include "game/singletons/combat_rules.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/sound_manager.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/singletons/zone_service.h"
#include "game/ui/hud/ui_consumable_to_process_list.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "game/ui/hud/ui_things_to_process_player_container.h"
#include "game/ui/hud/ui_upgrade_to_process_list.h"
#include "game/visual_effects/floating_text_manager.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/weapons/weapon.h"

#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

// Taken off the material drop chance for each wave number, so wave 10 loses 0.15 and keeps 0.85.
constexpr double MATERIAL_CHANCE_DROP_PER_WAVE = 0.015;
// Floor for the per-wave decline only: the horde factor is applied after it and can take the
// chance lower.
constexpr double MIN_MATERIAL_CHANCE = 0.5;
constexpr double HORDE_MATERIAL_FACTOR = 0.65;
constexpr int FIRST_WAVE_WITH_MATERIAL_CHANCE = 5;
// Scatter distance added per unit of value above 1, so a drop worth 3 asks for a spread of 50.
constexpr double SPREAD_PER_MATERIAL = 25.0;
constexpr double MAX_SPREAD = 200.0;
// Scale added to a material on the ground per unit of the drop's value each time a piece is merged
// into it.
constexpr double GROWTH_PER_MERGED_VALUE = 0.05;
constexpr double BOOSTED_SIZE = 1.25;

// Both box ids count as crates, for the running crate count of the wave as well as for the gold
// paid on picking one up.
bool is_crate(const ConsumableData& data) {
	return data.my_id == "consumable_item_box" || data.my_id == "consumable_legendary_item_box";
}

// Checks against the current player count only. _players may still be shorter or hold an empty
// reference, so code that needs the player node checks that separately.
bool in_range(int player_index) { return player_index >= 0 && player_index < RunData::get().get_player_count(); }

// Sum over the players of an effect, each cut to a whole number, over the player count (whole division).
int averaged_effect(std::string_view key) {
	RunData& run = RunData::get();
	// At least 1, so that a run without players gives 0 instead of dividing by zero.
	const int count = std::max(1, run.get_player_count());
	long long sum = 0;
	for (int i = 0; i < run.get_player_count(); ++i) {
		// Each player's value is cut towards zero before it is added: 2.9 and 2.9 give 2 + 2 = 4,
		// averaged to 2.
		sum += static_cast<long long>(std::trunc(run.get_player_effect(key, i).as_real()));
	}
	// Whole division also cuts towards zero: 5 and 2 give 7 / 2 = 3, while -3 and 0 give -1.
	return static_cast<int>(sum / count);
}

// Returns the entry's own list, or null when it is no list or is shorter than min_size. The
// pointer looks into the entry, so it must not outlive it or be kept while the effect list is
// changed.
const engine::VariantList* as_entry(const engine::Variant& entry, std::size_t min_size) {
	if (!entry.is_list() || entry.as_list().size() < min_size) {
		return nullptr;
	}
	return &entry.as_list();
}

} // namespace

// Loads the sounds, then connects the loot handlers to the run and the entity spawner. It has to
// run before the spawner announces its first entities, as units announced earlier would never get
// their death and pick-up handlers. Nothing here disconnects first, so a second call would connect
// the handlers again.
void Main::_set_up_loot() {
	SoundManager& sounds = SoundManager::get();
	for (auto [paths, loaded] : {std::pair{&gold_pickup_sounds, &_gold_pickup_sounds},
				 std::pair{&gold_alt_pickup_sounds, &_gold_alt_pickup_sounds}}) {
		// The lists are refilled from scratch, and a path that gives no sound is left out, so the
		// loaded list can be shorter than the path list and the player of sounds need not check
		// for null.
		loaded->clear();
		for (const std::string& path : *paths) {
			if (std::shared_ptr<engine::Sound> sound = sounds.load_sound(path)) {
				loaded->push_back(std::move(sound));
			}
		}
	}
	_level_up_sound = level_up_sound.empty() ? nullptr : sounds.load_sound(level_up_sound);
	RunData& run = RunData::get();
	run.levelled_up.connect(this, &Main::on_levelled_up);
	run.xp_added.connect(this, &Main::on_xp_added);
	// Without a spawner the sounds and the level and XP handlers still work; only the handlers on
	// spawned entities are left out.
	if (!_entity_spawner) {
		return;
	}
	_entity_spawner->players_spawned.connect(this, [this](std::shared_ptr<const Entity::PlayerList> players) {
		// A null list counts as an empty one, and references to players that are already gone are
		// skipped.
		for (const engine::NodeRef<Unit>& ref : players ? *players : Entity::PlayerList()) {
			if (Unit* player = ref.get()) {
				_connect_player_loot(*player);
			}
		}
	});
	_entity_spawner->enemy_spawned.connect(this, [this](Entity* enemy) {
		if (auto* unit = dynamic_cast<Unit*>(enemy)) {
			// Kills pay out through died, while landmines hang on took_damage, because only that
			// signal carries the hitbox and burning state of the blow.
			unit->died.connect(this, &Main::_on_enemy_killed);
			unit->took_damage.connect(this, &Main::_on_enemy_took_damage);
		}
	});
	_entity_spawner->neutral_spawned.connect(this, [this](Entity* neutral) {
		if (neutral) {
			neutral->died.connect(this, &Main::_on_neutral_died);
		}
	});
	_entity_spawner->structure_spawned.connect(this, [this](Entity* structure) {
		if (auto* built = dynamic_cast<Structure*>(structure)) {
			built->wanted_to_spawn_fruit.connect(this, &Main::on_structure_wanted_to_spawn_fruit);
		}
		// Tested apart from the Structure cast above, so one entity can get both connections.
		if (auto* builder = dynamic_cast<BuilderTurret*>(structure)) {
			// The turret receives a callback and asks for the count when it needs it, so the
			// figure is current and not a snapshot from the time of spawning.
			builder->count_materials_on_ground = [this] { return count_golds_on_ground(); };
		}
	});
}

void Main::_connect_player_loot(Unit& player) {
	if (auto* body = dynamic_cast<Player*>(&player)) {
		body->wanted_to_spawn_gold.connect(this, &Main::on_player_wanted_to_spawn_gold);
	}
}

// Returns the indexes of living players in random order, so that no player is always served first.
// Each index returned is below _players.size() and has a non-null node at that moment; callers
// index _players with it without checking again.
std::vector<int> Main::_get_shuffled_live_players() const {
	std::vector<int> live;
	for (int i : Utils::shuffled_range(RunData::get().get_player_count())) {
		const Unit* player = i < static_cast<int>(_players.size()) ? _players[static_cast<std::size_t>(i)].get() : nullptr;
		if (player && !player->dead) {
			live.push_back(i);
		}
	}
	return live;
}

// Deaths.

void Main::_on_enemy_killed(Entity* enemy, const Entity::DieArgs& args) {
	auto* unit = dynamic_cast<Unit*>(enemy);
	// Nothing below happens for units removed while the wave is being cleaned up or for enemies
	// that no player killed: no effects, no loot and no count in the statistics.
	if (_cleaning_up || !unit || args.cleaning_up || !args.enemy_killed_by_player) {
		return;
	}
	// One shuffled order serves all three loops. Each kind of effect runs for every living player
	// before the next kind starts, and the loot comes last.
	const std::vector<int> order = _get_shuffled_live_players();
	for (int i : order) {
		handle_stat_damages(RunData::get().get_player_effect("dmg_when_death", i), i);
	}
	for (int i : order) {
		_fire_projectiles_on_death(*unit, i);
	}
	for (int i : order) {
		CombatRules::handle_explode_effect("explode_on_death", unit->get_global_position(), i);
	}
	spawn_loot(*unit, EntityType::ENEMY, args);
	ProgressData::get().increment_stat("enemies_killed");
}

// Each entry is a list of projectile count, weapon stats record and an optional auto-target flag.
// The player index must come from _get_shuffled_live_players, since it is used here without a
// range check.
void Main::_fire_projectiles_on_death(Unit& enemy, int player_index) {
	const engine::VariantList& entries = RunData::get().get_player_effect("projectiles_on_death", player_index).as_list();
	auto& cache = _proj_on_death_stat_caches[static_cast<std::size_t>(player_index)];
	engine::Node* source = _players[static_cast<std::size_t>(player_index)].get();
	for (std::size_t index = 0; index < entries.size(); ++index) {
		// A malformed entry is skipped without stopping the ones after it. Index still advances,
		// so the other entries keep their own cache slots.
		const engine::VariantList* entry = as_entry(entries[index], 2);
		if (!entry || !(*entry)[1].is_map()) {
			continue;
		}
		// Initialised stats are kept per player and entry position, so the record is converted on
		// the first kill only. The slot is tied to the position, not the content: if the effect
		// list is reordered or the player's stats change, the cached stats stay until the cache is
		// emptied.
		std::shared_ptr<RangedWeaponStats>& stats = cache[index];
		if (!stats) {
			const auto base = RangedWeaponStats::from_ranged_record((*entry)[1].as_map());
			stats = base ? WeaponService::get().init_ranged_stats(*base, player_index, true) : nullptr;
		}
		// A record that yields no stats leaves the slot null, so the conversion is tried again on
		// the next death.
		if (!stats) {
			continue;
		}
		const bool auto_target = entry->size() > 2 && (*entry)[2].as_bool();
		WeaponServiceSpawnProjectileArgs spawn_args;
		spawn_args.damage_tracking_key = "item_baby_with_a_beard";
		spawn_args.from_player_index = player_index;
		for (std::int64_t n = 0; n < (*entry)[0].as_int(); ++n) {
			// Each projectile draws its own direction from the full circle, from -pi to pi.
			const double direction = engine::global_rng().randf_range(-std::numbers::pi, std::numbers::pi);
			WeaponService::get().manage_special_spawn_projectile(
					enemy, *stats, direction, auto_target, _entity_spawner, source, spawn_args);
		}
	}
}

void Main::_on_enemy_took_damage(Unit* unit, int, engine::Vector2, double, bool, bool, bool, bool,
		const TakeDamageArgs& args, HitType) {
	const int player_index = args.get_from_player_index();
	// The handler hears every hit, but goes on only when the unit is dead after it and the blow
	// can be traced to a player of this run.
	if (!unit || !unit->dead || !landmines_effect || !_entity_spawner || !in_range(player_index)) {
		return;
	}
	// Stays null when the damage came without a hitbox or from something other than a weapon; the
	// landmine rule is still asked, with the burning flag and the player to go by.
	const WeaponStats* source_stats = nullptr;
	if (const auto* hitbox = args.get_hitbox_as<Hitbox>()) {
		if (const auto* weapon = dynamic_cast<const Weapon*>(hitbox->from.get())) {
			source_stats = weapon->current_stats.get();
		}
	}
	if (WeaponService::get().should_spawn_landmines_on_enemy_death(source_stats, args.is_burning, player_index)) {
		_queue_structure(landmines_effect, unit->get_global_position(), player_index);
	}
}

// Unlike an enemy, a neutral drops loot whoever killed it; only the clean-up at the end of a wave
// suppresses it.
void Main::_on_neutral_died(Entity* neutral, const Entity::DieArgs& args) {
	auto* tree = dynamic_cast<Unit*>(neutral);
	if (_cleaning_up || !tree || args.cleaning_up) {
		return;
	}
	spawn_loot(*tree, EntityType::NEUTRAL, args);
	for (int i : _get_shuffled_live_players()) {
		const std::int64_t turrets = RunData::get().get_player_effect("tree_turrets", i).as_int();
		// Each living player's count is honoured separately, so counts of 2 and 1 queue three
		// turrets, each under its own player. Without a turret effect the loop does nothing.
		for (std::int64_t n = 0; turret_effect && n < turrets; ++n) {
			_queue_structure(turret_effect, tree->get_global_position(), i);
		}
	}
}

// Does not place the structure itself: it puts a request in the player's spawner queue. The
// position is drawn now, around the given point, while the effect travels along as the request's
// data.
void Main::_queue_structure(const std::shared_ptr<StructureEffect>& effect, engine::Vector2 near, int player_index) {
	engine::ResourceLoader* loader = Services::get().resource_loader();
	// The index is checked against MAX_PLAYERS, not the player count, because it selects one of
	// the spawner's queues.
	if (!effect || !_entity_spawner || !loader || player_index < 0 || player_index >= EntitySpawner::MAX_PLAYERS) {
		return;
	}
	std::string error;
	auto scene = loader->load_as<engine::PackedScene>(effect->scene, &error);
	if (!scene) {
		// A scene that fails to load costs only this structure; the wave goes on.
		engine::log_warning("Main: structure scene \"" + effect->scene + "\" cannot be loaded: " + error);
		return;
	}
	EntitySpawner::SpawnRequest request;
	request.type = EntityType::STRUCTURE;
	request.scene = std::move(scene);
	request.position = _entity_spawner->get_spawn_pos_in_area(near, static_cast<int>(STRUCTURE_AREA_ON_DEATH));
	request.data = engine::Variant(effect);
	_entity_spawner->queues_to_spawn_structures[static_cast<std::size_t>(player_index)].push_back(std::move(request));
}

// Drops.

double Main::get_material_chance(int wave, bool is_horde_wave, bool always_drop_consumables) {
	// Waves before the fifth always drop. Wave 5 gives 1 - 5 * 0.015 = 0.925, and from wave 34 on
	// the result is the floor of 0.5. A horde wave then multiplies by 0.65, so a late one ends at
	// 0.325. Units that always drop consumables override all of this with 1.0.
	double chance = 1.0;
	if (wave >= FIRST_WAVE_WITH_MATERIAL_CHANCE) {
		chance = std::max(MIN_MATERIAL_CHANCE, 1.0 - wave * MATERIAL_CHANCE_DROP_PER_WAVE);
	}
	if (is_horde_wave) {
		chance *= HORDE_MATERIAL_FACTOR;
	}
	return always_drop_consumables ? 1.0 : chance;
}

// Builds the value in steps: co-op factor, averaged drop effects, lower limit, unit behaviors,
// then the killer's distance scaling. The result is fractional, and spawn_gold turns the fraction
// into a chance of one more piece.
double Main::get_gold_value(EntityType entity_type, const Entity::DieArgs& args, double base_value, const Unit* unit) const {
	RunData& run = RunData::get();
	double value = base_value + base_value * CoopService::get().get_coop_materials_factor();
	const int gold_drops = averaged_effect("gold_drops");
	if (entity_type == EntityType::ENEMY || entity_type == EntityType::BOSS) {
		// The general and the type's own percentage are added before use, not compounded: a value
		// of 3 with 10 and 15 becomes 3 * 1.25 = 3.75.
		value += value * (gold_drops + averaged_effect("enemy_gold_drops")) / 100.0;
	} else if (entity_type == EntityType::NEUTRAL) {
		value += value * (gold_drops + averaged_effect("neutral_gold_drops")) / 100.0;
	} else {
		value += value * gold_drops / 100.0;
	}
	// Strongly negative drop effects cannot push the value below this share of the base. The limit
	// comes before the behavior modifiers, which may still lower the result.
	value = std::max(value, MIN_GOLD_CHANCE * base_value);
	// Gold that no unit dropped, such as a player's own request, ends here, as the remaining steps
	// need the unit's behaviors and position.
	if (!unit) {
		return value;
	}
	// Modifiers are summed first and applied once: 0.5 and 0.25 give a factor of 1.75, not 1.875.
	double modifier = 0.0;
	if (const engine::Node* behaviors = unit->get_effect_behaviors()) {
		for (const engine::Node* child : behaviors->get_children()) {
			if (const auto* behavior = dynamic_cast<const UnitEffectBehavior*>(child)) {
				modifier += behavior->get_gold_value_modifier();
			}
		}
	}
	value *= 1.0 + modifier;
	const int killer = args.killed_by_player_index;
	// Distance scaling needs a valid killer and an enemy killed by a player; neutrals are left out
	// even when a player felled them.
	if (!in_range(killer) || killer >= static_cast<int>(_players.size()) || dynamic_cast<const Neutral*>(unit) ||
			!args.enemy_killed_by_player) {
		return value;
	}
	const Unit* player = _players[static_cast<std::size_t>(killer)].get();
	const engine::VariantList& scaling = run.get_player_effect("scale_materials_with_distance", killer).as_list();
	if (!player || scaling.empty()) {
		return value;
	}
	// Only the first entry of the list is used. The distance is measured between the unit and the
	// killer at the moment of the call, and a result of 20 percent turns 5 into 6.
	if (const auto* effect = scaling.front().as<LinearScalingEffect>()) {
		const int percent = effect->get_scaling_value(unit->get_global_position().distance_to(player->get_global_position()));
		value *= 1.0 + percent / 100.0;
	}
	return value;
}

// Expects unit.stats to be set. Consumables are rolled before materials, so a failed material
// roll, which returns early, cannot cost the unit its consumable.
void Main::spawn_loot(Unit& unit, EntityType entity_type, const Entity::DieArgs& args) {
	if (!unit.can_drop_loot) {
		return;
	}
	const Stats& stats = *unit.stats;
	if (stats.can_drop_consumables) {
		spawn_consumables(unit);
	}
	// Neutrals skip this roll and go straight to their material value.
	if (entity_type != EntityType::NEUTRAL) {
		const double chance = get_material_chance(RunData::get().current_wave, _is_horde_wave, stats.always_drop_consumables);
		if (!Utils::get_chance_success(chance)) {
			return;
		}
	}
	const double value = get_gold_value(entity_type, args, stats.value, &unit);
	// A value of 3 gives (3 - 1) * 25 = 50, and from 9 on the limit of 200 holds. A value below 1
	// would give a negative spread, so the unit's own gold_spread takes over; it is held to the
	// same limit.
	const double spread = std::min(std::max((value - 1.0) * SPREAD_PER_MATERIAL, static_cast<double>(stats.gold_spread)), MAX_SPREAD);
	spawn_gold(value, unit.get_global_position(), spread);
}

void Main::on_player_wanted_to_spawn_gold(int value, engine::Vector2 pos, int spread) {
	// Priced as a neutral drop, so the general and neutral drop effects apply. With no unit
	// passed, neither behaviors nor distance scaling do.
	spawn_gold(get_gold_value(EntityType::NEUTRAL, Entity::DieArgs{}, value), pos, spread);
}

// Counts valid references instead of taking the size, because entries of freed materials stay in
// _golds until the next spawn or pick-up removes them. A piece merged into another is not counted
// on its own.
int Main::count_golds_on_ground() const {
	return static_cast<int>(std::count_if(_golds.begin(), _golds.end(), [](const auto& ref) { return ref.is_valid(); }));
}

void Main::spawn_gold(double value, engine::Vector2 pos, double spread) {
	// Written as a negated comparison so that NaN is turned away along with zero and negative
	// values.
	if (!(value > 0.0)) {
		return;
	}
	// A value of 2.4 makes two pieces and a third with a chance of 0.4, so the average over many
	// drops matches the value.
	int count = static_cast<int>(std::floor(value));
	const double fraction = value - count;
	if (fraction > 0.0 && Utils::get_chance_success(fraction)) {
		++count;
	}
	// Dead references go first: the size check below must count only existing materials, and the
	// merge picks an entry at random and uses it without a null check.
	std::erase_if(_golds, [](const engine::NodeRef<Gold>& ref) { return !ref.is_valid(); });
	RunData& run = RunData::get();
	Utils& utils = Utils::get();
	// Looked up once per drop, so that the live players are shuffled for each piece only if
	// someone has the effect.
	bool someone_attracts = false;
	for (int i = 0; i < run.get_player_count(); ++i) {
		someone_attracts = someone_attracts || run.get_player_effect("instant_gold_attracting", i).as_real() != 0.0;
	}
	for (int n = 0; n < count; ++n) {
		if (static_cast<int>(_golds.size()) > MAX_GOLDS) {
			// Too many on the ground: an old one is worth more and grows instead.
			Gold* merged = _golds[static_cast<std::size_t>(utils.randi_range(0, static_cast<std::int64_t>(_golds.size()) - 1))].get();
			merged->value += Gold::INITIAL_VALUE;
			// Growth uses the value of the whole drop, not of the piece: each piece merged from a
			// drop worth 3 adds 0.15 to both axes, up to MAX_SIZE.
			const engine::Vector2 scale = merged->get_scale() + engine::Vector2(value, value) * GROWTH_PER_MERGED_VALUE;
			merged->set_scale({std::min(scale.x, Gold::MAX_SIZE), std::min(scale.y, Gold::MAX_SIZE)});
			continue;
		}
		std::unique_ptr<Gold> gold = gold_scene ? gold_scene->instantiate_as<Gold>() : nullptr;
		if (!gold) {
			engine::log_warning("Main: the wave scene's gold scene makes no material; the drop is lost");
			// Ends the whole drop, since the remaining pieces would fail on the same scene.
			return;
		}
		if (run.bonus_gold > 0) {
			// The bonus at most doubles a piece: one worth 1 with 10 in store becomes 2 and takes
			// 1 from the store. The value from before the boost is kept because that is what the
			// store has to give up.
			const int before = gold->value;
			gold->value += std::min(gold->value, run.bonus_gold);
			gold->boosted = 2;
			gold->set_scale({BOOSTED_SIZE, BOOSTED_SIZE});
			run.remove_bonus_gold(before);
		}
		gold->set_position(pos);
		gold->set_rotation(utils.cosmetic_rng().randf_range(0.0, 2.0 * std::numbers::pi));
		gold->picked_up.connect(this, &Main::on_gold_picked_up);
		if (_effects_manager) {
			gold->picked_up.connect(_effects_manager, &EffectsManager::on_gold_picked_up);
		}
		if (_floating_text_manager) {
			gold->picked_up.connect(_floating_text_manager, &FloatingTextManager::on_material_picked_up);
		}
		const double distance = engine::global_rng().randf_range(50.0, 100.0 + spread);
		gold->push_back_destination = ZoneService::get().get_rand_pos_in_area(pos, distance, 0);
		// The first living player whose percentage roll succeeds gets the piece and ends the
		// search. The order is shuffled anew for each piece, so two players with 100 percent share
		// the pieces by chance.
		for (int i : someone_attracts ? _get_shuffled_live_players() : std::vector<int>()) {
			const double attracting = run.get_player_effect("instant_gold_attracting", i).as_real();
			if (attracting != 0.0 && engine::global_rng().randf() < attracting / 100.0) {
				gold->attracted_by = _players[static_cast<std::size_t>(i)].get();
				break;
			}
		}
		engine::TextureRef texture;
		if (!gold_sprites.empty()) {
			// Limits the choice to the sprites that exist when fewer than GOLD_SPRITE_COUNT are
			// set.
			const std::size_t looks = std::min<std::size_t>(GOLD_SPRITE_COUNT, gold_sprites.size());
			texture = gold_sprites[utils.randi() % looks];
		}
		// The reference is stored before ownership moves on, so pieces still waiting to enter the
		// scene already count towards the limit.
		_golds.emplace_back(gold.get());
		_add_pickup_at_end_of_frame(std::move(gold), "Items", texture);
	}
}

// A drop chance of 0.1 with 50 luck summed over the players and two crates already dropped gives
// 0.1 * 1.5 / 3 = 0.05; a crate_chance sum of 20 raises it to 0.06. Each crate thus makes the next
// one in the wave less likely.
double Main::get_crate_chance(const Stats& stats, int crates_dropped) {
	RunData& run = RunData::get();
	const double luck = Utils::get().sum_all_player_stats("stat_luck") / 100.0;
	double chance = stats.item_drop_chance * (1.0 + luck) / (1.0 + std::max(0, crates_dropped));
	chance += chance * static_cast<double>(run.sum_all_player_effects("crate_chance")) / 100.0;
	// Guaranteed droppers ignore luck and the crate count, but only up to the run's last regular
	// wave; beyond it the diminishing chance applies to them too.
	if (stats.always_drop_consumables && stats.item_drop_chance >= 1.0 && run.current_wave <= run.nb_of_waves) {
		chance = 1.0;
	}
	return chance;
}

void Main::spawn_consumables(Unit& unit) {
	const Stats& stats = *unit.stats;
	ConsumableDropSource source;
	source.base_drop_chance = stats.base_drop_chance;
	source.always_drop_consumables = stats.always_drop_consumables;
	source.min_consumable_tier = static_cast<int>(stats.min_consumable_tier);
	source.max_consumable_tier = static_cast<int>(stats.max_consumable_tier);
	source.is_boss = dynamic_cast<const Boss*>(&unit) != nullptr;
	std::shared_ptr<ConsumableData> data =
			ItemService::get().get_consumable_to_drop(source, get_crate_chance(stats, _items_spawned_this_wave));
	if (!data) {
		return;
	}
	// Counted after the chance for this drop was worked out, so a crate lowers the odds only of
	// those that follow it.
	if (is_crate(*data)) {
		++_items_spawned_this_wave;
	}
	const engine::Vector2 pos = unit.get_global_position();
	const double distance = engine::global_rng().randf_range(50.0, 100.0 + stats.gold_spread);
	if (Consumable* consumable = _spawn_consumable(std::move(data), pos)) {
		// The pointer is still good here although ownership has passed on: the pending list holds
		// the node until the deferred call.
		consumable->push_back_destination = ZoneService::get().get_rand_pos_in_area(pos, distance);
	}
}

void Main::on_structure_wanted_to_spawn_fruit(engine::Vector2 pos) {
	std::shared_ptr<ConsumableData> data = ItemService::get().get_consumable_for_tier(Tier::COMMON);
	if (!data) {
		return;
	}
	engine::RandomNumberGenerator& rng = engine::global_rng();
	// Half the side of a square around pos. Both axes are drawn separately within it, so the fruit
	// can land near the middle as well as in a corner.
	const double d = rng.randf_range(100.0, 150.0);
	// The fruit may land past the walls: a garden near an edge throws it out.
	const engine::Vector2 destination(rng.randf_range(pos.x - d, pos.x + d), rng.randf_range(pos.y - d, pos.y + d));
	if (Consumable* consumable = _spawn_consumable(std::move(data), pos)) {
		consumable->push_back_destination = destination;
	}
}

// Returns a borrowed pointer, or null when the scene gives no consumable. Callers use it at once
// to set a landing point.
Consumable* Main::_spawn_consumable(std::shared_ptr<ConsumableData> data, engine::Vector2 pos) {
	std::unique_ptr<Consumable> consumable = consumable_scene ? consumable_scene->instantiate_as<Consumable>() : nullptr;
	if (!consumable) {
		engine::log_warning("Main: the wave scene's consumable scene makes no consumable; the drop is lost");
		return nullptr;
	}
	// Taken before data is moved into the consumable, after which the local pointer is empty.
	const engine::TextureRef texture = data->icon;
	consumable->consumable_data = std::move(data);
	consumable->set_position(pos);
	// By default the consumable stays where it appears; callers that want it thrown overwrite
	// this.
	consumable->push_back_destination = pos;
	consumable->picked_up.connect(this, &Main::on_consumable_picked_up);
	Consumable* made = consumable.get();
	_consumables.emplace_back(made);
	_add_pickup_at_end_of_frame(std::move(consumable), "Consumables", texture);
	return made;
}

void Main::_add_pickup_at_end_of_frame(
		std::unique_ptr<engine::Node> item, std::string_view container, engine::TextureRef texture) {
	// Only the pickup that starts a batch schedules the deferred call, so a burst of drops is
	// added in one go. This relies on the list being emptied whenever the batch is processed.
	const bool first = _pending_pickups.empty();
	_pending_pickups.push_back({std::move(item), std::string(container), std::move(texture)});
	if (first) {
		call_deferred([this] { _add_pending_pickups(); });
	}
}

void Main::_add_pending_pickups() {
	// The batch is moved out and the member cleared before anything is added. A pickup queued
	// while children are being added then starts a fresh batch with its own deferred call, and
	// does not alter the list being walked.
	std::vector<PendingPickup> pending = std::move(_pending_pickups);
	_pending_pickups.clear();
	for (PendingPickup& pickup : pending) {
		engine::Node* parent = get_node_or_null(pickup.container);
		// If the container is missing, the pickup becomes a child of Main itself and is not lost.
		engine::Node& added = (parent ? *parent : *this).add_child(std::move(pickup.item));
		if (auto* item = dynamic_cast<Item*>(&added); item && !pickup.texture.is_empty()) {
			item->set_texture(pickup.texture);
		}
	}
}

// Pick-ups.

std::vector<int> Main::hand_out(double value, int& first_player, int player_count) {
	// Deals the value out one unit at a time in turn. A value of 5 among three players starting at
	// index 1 gives shares of 1, 2 and 2, and first_player ends at 0, where the next call goes on.
	// Over many small pick-ups the players thus stay level.
	std::vector<int> shares(static_cast<std::size_t>(std::max(0, player_count)), 0);
	if (player_count <= 0) {
		return shares;
	}
	// Brings any start into range, including negative ones: -1 with three players becomes 2. This
	// matters when the player count differs from the one the stored index was made with.
	first_player = ((first_player % player_count) + player_count) % player_count;
	// A remaining fraction still hands out a full unit, so 2.5 is dealt as 3.
	while (value > 0.0) {
		++shares[static_cast<std::size_t>(first_player)];
		value -= 1.0;
		first_player = (first_player + 1) % player_count;
	}
	return shares;
}

void Main::_play_sound(const std::vector<std::shared_ptr<engine::Sound>>& sounds, double volume, double pitch_rand,
		bool always_play) const {
	if (sounds.empty()) {
		return;
	}
	// Which sound plays only changes what is heard: the cosmetic generator picks it.
	const auto index = Utils::get().cosmetic_rng().randi_range(0, static_cast<std::int64_t>(sounds.size()) - 1);
	SoundManager::get().play(sounds[static_cast<std::size_t>(index)], volume, pitch_rand, always_play);
}

void Main::on_gold_picked_up(Item* item, int player_index) {
	auto* gold = dynamic_cast<Gold*>(item);
	// The material leaves the list at once, without waiting for its node to be freed, so it no
	// longer counts as lying on the ground.
	std::erase_if(_golds, [gold](const engine::NodeRef<Gold>& ref) { return !ref.is_valid() || ref.get() == gold; });
	if (Services::get().settings().alt_gold_sounds) {
		_play_sound(_gold_alt_pickup_sounds, -5.0, 0.2);
	} else {
		_play_sound(_gold_pickup_sounds, 0.0, 0.2);
	}
	RunData& run = RunData::get();
	if (!gold) {
		return;
	}
	// A negative index means that no player took the material: its value goes into the bonus
	// store, from which spawn_gold boosts later pieces.
	if (player_index < 0) {
		run.add_bonus_gold(gold->value);
		return;
	}
	if (!in_range(player_index)) {
		return;
	}
	double value = gold->value * (1.0 + run.get_player_effect("increase_material_value", player_index).as_real() / 100.0);
	// The common effects see the whole part only, while the fraction stays in value: 1 with a 50
	// percent bonus is passed as 1, and a multiplier of 2 then makes 3.0 of the 1.5.
	const int multiplier = run.apply_common_gold_pickup_effects(static_cast<int>(value), player_index);
	value *= multiplier;
	gold->boosted *= multiplier;
	if (Utils::get_chance_success(run.get_player_effect("heal_when_pickup_gold", player_index).as_real() / 100.0)) {
		run.healing_effect.emit(1, player_index, "item_cute_monkey");
	}
	handle_stat_damages(run.get_player_effect("dmg_when_pickup_gold", player_index), player_index);
	_reload_weapons_on_gold(player_index);
	// The value is shared by all players whoever picked it up, whereas the bonuses and side
	// effects above belong to the collector. _next_gold_player carries the turn over to the next
	// pick-up.
	const std::vector<int> shares = hand_out(value, _next_gold_player, run.get_player_count());
	for (int i = 0; i < static_cast<int>(shares.size()); ++i) {
		run.add_gold(shares[static_cast<std::size_t>(i)], i);
		run.add_xp(shares[static_cast<std::size_t>(i)], i);
	}
	// Counts pieces picked up by players, not their value.
	ProgressData::get().increment_stat("materials_collected");
}

// Three separate rules: of the weapons carrying the effect, only the one with the longest cooldown
// is reset; every builder turret carrying it is reset; and the effect on the player resets all of
// that player's weapons.
void Main::_reload_weapons_on_gold(int player_index) {
	const auto has_reload = [](const std::vector<std::shared_ptr<Effect>>& effects) {
		return std::any_of(effects.begin(), effects.end(),
				[](const std::shared_ptr<Effect>& effect) { return effect && effect->key == "reload_when_pickup_gold"; });
	};
	auto* player = player_index < static_cast<int>(_players.size())
			? dynamic_cast<Player*>(_players[static_cast<std::size_t>(player_index)].get())
			: nullptr;
	if (player) {
		Weapon* longest = nullptr;
		for (Weapon* weapon : player->get_current_weapons()) {
			// Weapons that are in the middle of shooting are passed over. The strict comparison
			// keeps the first weapon when cooldowns are equal.
			if (weapon && has_reload(weapon->effects) && !weapon->is_shooting() &&
					(!longest || weapon->get_current_cooldown() > longest->get_current_cooldown())) {
				longest = weapon;
			}
		}
		if (longest) {
			longest->set_current_cooldown(0.0);
		}
	}
	if (_entity_spawner) {
		for (const engine::NodeRef<Entity>& ref : _entity_spawner->structures) {
			if (auto* turret = dynamic_cast<BuilderTurret*>(ref.get()); turret && has_reload(turret->effects)) {
				turret->set_cooldown(0.0);
			}
		}
	}
	// This variant does not look at the weapon's own effects or at whether it is shooting.
	if (player && RunData::get().get_player_effect("reload_when_pickup_gold", player_index).as_real() > 0.0) {
		for (Weapon* weapon : player->get_current_weapons()) {
			if (weapon) {
				weapon->set_current_cooldown(0.0);
			}
		}
	}
}

// Picks the player with the shortest queue. The random start only settles ties: sizes 2, 1, 1 give
// index 2 when starting there, because an equal size does not replace it, and index 1 when
// starting at 0 or 1.
int Main::get_shared_crate_receiver(const std::vector<int>& queue_sizes, int random_start) {
	if (queue_sizes.empty()) {
		return 0;
	}
	int receiver = std::clamp(random_start, 0, static_cast<int>(queue_sizes.size()) - 1);
	for (int i = 0; i < static_cast<int>(queue_sizes.size()); ++i) {
		if (queue_sizes[static_cast<std::size_t>(i)] < queue_sizes[static_cast<std::size_t>(receiver)]) {
			receiver = i;
		}
	}
	return receiver;
}

void Main::on_consumable_picked_up(Item* item, int player_index) {
	auto* consumable = dynamic_cast<Consumable*>(item);
	std::erase_if(_consumables, [consumable](const engine::NodeRef<Consumable>& ref) {
		return !ref.is_valid() || ref.get() == consumable;
	});
	if (!consumable || !consumable->consumable_data || !in_range(player_index)) {
		return;
	}
	RunData& run = RunData::get();
	// Keeps the data alive on its own, as it is used to the end of the method and also stored in
	// the record.
	const std::shared_ptr<const ConsumableData> data = consumable->consumable_data;
	if (is_crate(*data)) {
		// Paid to the player who picked the crate up, even if sharing gives the crate itself to
		// someone else.
		if (const std::int64_t gold = run.get_player_effect("item_box_gold", player_index).as_int(); gold != 0) {
			run.add_gold(static_cast<int>(gold), player_index);
			run.add_tracked_value(player_index, "item_bag", static_cast<double>(gold));
		}
	}
	if (data->to_be_processed_at_end_of_wave) {
		int receiver = player_index;
		if (Services::get().settings().share_coop_loot) {
			// Queue sizes are read before this item is added, so the player with the fewest
			// waiting items receives it.
			std::vector<int> sizes;
			for (int i = 0; i < run.get_player_count(); ++i) {
				sizes.push_back(static_cast<int>(_consumables_to_process[static_cast<std::size_t>(i)].size()));
			}
			const int start = static_cast<int>(engine::global_rng().randi() % static_cast<std::uint32_t>(run.get_player_count()));
			receiver = get_shared_crate_receiver(sizes, start);
		}
		// The queue and the HUD row hold the same record, so both refer to one object. The record
		// names the receiver, not the player who picked the item up.
		auto record = std::make_shared<ConsumableToProcess>(ConsumableToProcess{data, receiver});
		_consumables_to_process[static_cast<std::size_t>(receiver)].push_back(record);
		const std::string row_name = "UI/HUD/%UIThingsToProcessPlayerContainer" + std::to_string(receiver + 1);
		// The HUD row is optional: without it the item is still queued for the end of the wave.
		if (auto* row = get_node<UIThingsToProcessPlayerContainer>(row_name); row && row->consumables()) {
			row->consumables()->add_element(data, record);
		}
	}
	if (auto* player = player_index < static_cast<int>(_players.size())
					? dynamic_cast<Player*>(_players[static_cast<std::size_t>(player_index)].get())
					: nullptr) {
		player->on_consumable_picked_up(*data);
	}
	// Items collected during clean-up still take effect and are queued, but set off no explosions.
	if (!_cleaning_up) {
		const engine::Vector2 at = consumable->get_global_position();
		CombatRules::handle_explode_effect("explode_on_consumable", at, player_index);
		CombatRules::handle_explode_effect("explode_on_consumable_burning", at, player_index);
	}
	run.apply_item_effects(*data, player_index);
}

const std::vector<std::shared_ptr<UpgradeToProcess>>& Main::get_upgrades_to_process(int player_index) const {
	// An index out of range gives the nearest player's list instead of failing: -1 reads list 0
	// and 7 reads list 3.
	return _upgrades_to_process[static_cast<std::size_t>(std::clamp(player_index, 0, 3))];
}

const std::vector<std::shared_ptr<ConsumableToProcess>>& Main::get_consumables_to_process(int player_index) const {
	return _consumables_to_process[static_cast<std::size_t>(std::clamp(player_index, 0, 3))];
}

// Levels.

void Main::on_levelled_up(int player_index) {
	if (!in_range(player_index)) {
		return;
	}
	if (_level_up_sound) {
		SoundManager::get().play(_level_up_sound, 0.0, 0.0, true);
	}
	RunData& run = RunData::get();
	const int level = run.get_player_level(player_index);
	// The level is stored in the record because several level-ups can wait in the queue, each for
	// its own level.
	auto record = std::make_shared<UpgradeToProcess>(UpgradeToProcess{level, player_index});
	_upgrades_to_process[static_cast<std::size_t>(player_index)].push_back(record);
	// Rows are named from 1, while player indexes start at 0.
	const std::string row_name = "UI/HUD/%UIThingsToProcessPlayerContainer" + std::to_string(player_index + 1);
	if (auto* row = get_node<UIThingsToProcessPlayerContainer>(row_name); row && row->upgrades()) {
		row->upgrades()->add_element(ItemService::get().get_icon("icon_upgrade_to_process"), level, record);
	}
	run.add_stat("stat_max_hp", 1, player_index);
	const std::shared_ptr<RunEntry> character = run.get_player_character(player_index);
	const bool is_creature = character && character->my_id == "character_creature";
	// A copy: adding a stat may change the effects dictionary the list lives in.
	const engine::VariantList on_level_up = run.get_player_effect("stats_on_level_up", player_index).as_list();
	for (const engine::Variant& value : on_level_up) {
		const engine::VariantList* entry = as_entry(value, 2);
		// Entries are pairs of stat name and amount; anything else is skipped and the rest still
		// apply.
		if (!entry || !(*entry)[0].is_string()) {
			continue;
		}
		const std::string& stat = (*entry)[0].as_string();
		const int amount = static_cast<int>((*entry)[1].as_int());
		run.add_stat(stat, amount, player_index);
		if (stat == "stat_lifesteal") {
			run.add_tracked_value(player_index, "item_decomposing_flesh", amount);
		} else if (stat == "stat_hp_regeneration") {
			// The creature character has one point of curse per level left out of the tracking: an
			// amount of 1 is not tracked for it, an amount of 2 is. The stat itself has already
			// been added in full.
			run.add_tracked_value(player_index, "item_baby_squid", amount);
		} else if (stat == "stat_curse" && amount - (is_creature ? 1 : 0) > 0) {
			run.add_tracked_value(player_index, "item_barnacle", 1);
		}
	}
	// Sent once after all additions, so listeners see the finished stats.
	run.emit_stats_updated();
	run.healing_effect.emit(1, player_index, "");
}

std::pair<int, int> Main::get_xp_bar_values(double current_xp, double max_xp) {
	// The need is rounded up to a whole number, so 12.3 fills the bar at 13. XP beyond it wraps
	// around: 30 shows as 30 % 13 = 4.
	const double need = std::ceil(max_xp);
	// Also catches NaN, and keeps the remainder below from dividing by zero.
	if (!(need > 0.0)) {
		return {0, 0};
	}
	const auto whole_need = static_cast<long long>(need);
	// The remainder of a negative number is zero or negative in C++, so the lower limit keeps the
	// bar from going below empty.
	const long long current = std::max(0LL, static_cast<long long>(std::trunc(current_xp)) % whole_need);
	return {static_cast<int>(current), static_cast<int>(whole_need)};
}

void Main::on_xp_added(double current_xp, double max_xp, int player_index) {
	if (auto* bar = get_node<UIProgressBar>("UI/HUD/%UIXPBarP" + std::to_string(player_index + 1))) {
		const auto [value, need] = get_xp_bar_values(current_xp, max_xp);
		bar->update_value(value, need);
	}
}

} // namespace game
