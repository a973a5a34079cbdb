/*
 * Runs a turret that fires with a scaled copy of its player's best ranged weapon and grows with
 * the player's structure range. `set_data` picks the weapon, fixes the range and level at spawn
 * and passes altered data to `Turret`; `_ready` then draws the turret from that range and level.
 * `reload_data` derives the live stats, which `shoot` may swap for a single shot. When bonus gold
 * is converted, the range is read again and size, level, item and sprite follow. `get_stats_text`
 * repeats the derivation for display without needing a turret.
 */
#include "game/entities/structures/builder_turret.h"

#include "game/effects/burning_data.h"
#include "game/effects/items/builder_turret_effect.h"
#include "game/effects/items/structure_effect.h"
#include "game/effects/weapons/burning_effect.h"
#include "game/effects/weapons/gain_stat_every_killed_enemies_effect.h"
#include "game/effects/weapons/projectiles_on_hit_effect.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/overlap/hitbox.h"
#include "game/projectiles/projectile.h"
#include "game/singletons/entry_texts.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/collision_shape_2d.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/sprite_2d.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The level is appended to form the item id, so level 2 is "item_builder_turret_2".
constexpr std::string_view BUILDER_ITEM_PREFIX = "item_builder_turret_";

// Returns a separate object in both branches, so the caller can change it without touching the
// weapon. Stats of another class are converted through their serialized record.
std::shared_ptr<RangedWeaponStats> ranged_copy(const WeaponStats& stats) {
	if (const auto* ranged = dynamic_cast<const RangedWeaponStats*>(&stats)) {
		return std::make_shared<RangedWeaponStats>(*ranged);
	}
	return RangedWeaponStats::from_ranged_record(stats.serialize());
}

} // namespace

int BuilderTurret::get_level(double range) { return BuilderTurretEffect::get_level(range); }

double BuilderTurret::get_structure_range(int player_index) {
	return RunData::get().get_player_effect("structure_range", player_index).as_real();
}

long long BuilderTurret::get_next_level_requirement(int player_index) {
	return BuilderTurretEffect::get_next_level_requirement_for(get_structure_range(player_index));
}

// Keeps one candidate while walking the weapons. The first with stats is taken even if it is not
// ranged, and the first ranged one then displaces it. Entries without stats, or that are not
// `WeaponData`, are ignored.
std::shared_ptr<WeaponData> BuilderTurret::get_best_ranged_weapon(int player_index) {
	std::shared_ptr<WeaponData> best;
	for (const auto& entry : RunData::get().get_player_weapons(player_index)) {
		auto weapon = std::dynamic_pointer_cast<WeaponData>(entry);
		if (!weapon || !weapon->stats) {
			continue;
		}
		if (!best) {
			best = weapon;
			continue;
		}
		if (!weapon->stats->is_ranged()) {
			continue;
		}
		if (!best->stats->is_ranged()) {
			best = weapon;
			continue;
		}
		const bool better_value = weapon->value > best->value ||
								  (weapon->value == best->value && weapon->stats->damage > best->stats->damage);
		// A later weapon needs at least the same tier and also a higher value, or an equal value
		// with more damage. Against tier 2 with value 50, tier 3 with value 40 loses and tier 3
		// with value 60 wins. A full tie keeps the earlier weapon.
		if (weapon->tier >= best->tier && better_value) {
			best = weapon;
		}
	}
	// The candidate is still not ranged only when the player has no ranged weapon, which yields
	// null.
	return best && best->stats->is_ranged() ? best : nullptr;
}

// Folds all coefficients into a single engineering one, with range counting five times: 0.2 on
// "stat_range" and 1.0 on another stat give 0.2 × 5 + 1.0 = 2.0. An empty list gives a coefficient
// of 0.
WeaponStats::ScalingStats BuilderTurret::get_new_scaling_stats(const WeaponStats& stats) {
	double sum = 0.0;
	for (const auto& [key, coefficient] : stats.scaling_stats) {
		sum += key == "stat_range" ? coefficient * 5.0 : coefficient;
	}
	return {{"stat_engineering", sum}};
}

std::shared_ptr<RangedWeaponStats> BuilderTurret::apply_scaling(const RangedWeaponStats& stats, int level) {
	auto scaled = std::make_shared<RangedWeaponStats>(stats);
	scaled->scaling_stats = get_new_scaling_stats(stats);
	if (level > 0) {
		scaled->nb_projectiles += level;
		// Level 1 adds one projectile and 0.25 spread; level 3 adds three projectiles and 0.15 × 3
		// = 0.45. Level 0 leaves both as they are.
		scaled->projectile_spread += level == 1 ? 0.25 : 0.15 * level;
	}
	// Bounds the weapon's base cooldown before any player bonus is worked in.
	scaled->cooldown = static_cast<int>(
			std::clamp(static_cast<double>(scaled->cooldown), MIN_BASE_WEAPON_CD, MAX_BASE_WEAPON_CD));
	return scaled;
}

// Works on duplicates, so the player's weapon keeps its own effects. Null entries are dropped, and
// the result can be shorter than the input.
std::vector<std::shared_ptr<Effect>> BuilderTurret::update_effects(const std::vector<std::shared_ptr<Effect>>& effects) {
	std::vector<std::shared_ptr<Effect>> updated;
	updated.reserve(effects.size());
	for (const auto& effect : effects) {
		if (!effect) {
			continue;
		}
		std::shared_ptr<Effect> copy = effect->duplicate();
		if (auto* burning = dynamic_cast<BurningEffect*>(copy.get()); burning && burning->burning_data) {
			// Duplicated separately before its type changes, so burning data still shared with the
			// weapon's effect is not altered.
			burning->burning_data = burning->burning_data->duplicate();
			burning->burning_data->type = BurningType::ENGINEERING;
		} else if (auto* on_hit = dynamic_cast<ProjectilesOnHitEffect*>(copy.get())) {
			// The effect holds a plain record, so it is turned into stats, given the engineering
			// scaling and written back as a record.
			auto projectile_stats = RangedWeaponStats::from_ranged_record(on_hit->weapon_stats);
			projectile_stats->scaling_stats = get_new_scaling_stats(*projectile_stats);
			on_hit->weapon_stats = projectile_stats->serialize();
		}
		updated.push_back(std::move(copy));
	}
	return updated;
}

void BuilderTurret::switch_turret_item(int old_level, int new_level, int player_index) {
	RunData& run_data = RunData::get();
	const std::string old_id = std::string(BUILDER_ITEM_PREFIX) + std::to_string(old_level);
	for (const auto& item : run_data.get_player_items(player_index)) {
		if (item && item->my_id == old_id) {
			run_data.remove_item(item, player_index);
			// Only the first match is removed, and leaving at once avoids walking on through a
			// list that has just changed.
			break;
		}
	}
	const std::string new_id = std::string(BUILDER_ITEM_PREFIX) + std::to_string(new_level);
	ItemService* items = ItemService::find();
	std::shared_ptr<ItemData> new_item = items ? ItemService::get_element(items->items, new_id) : nullptr;
	if (!new_item) {
		engine::log_warning("BuilderTurret: no item \"" + new_id + "\" in the catalogue; none added");
		return;
	}
	run_data.add_item(new_item, player_index);
}

std::string BuilderTurret::get_stats_text(int player_index) {
	const std::shared_ptr<WeaponData> best = get_best_ranged_weapon(player_index);
	if (!best) {
		return "";
	}
	const int level = get_level(get_structure_range(player_index));
	const std::shared_ptr<RangedWeaponStats> scaled = apply_scaling(*ranged_copy(*best->stats), level);
	// The entry is duplicated before its effects and stats are replaced, so building a text leaves
	// the weapon in the inventory unchanged.
	auto copy = std::static_pointer_cast<WeaponData>(best->duplicate_entry());
	copy->effects = update_effects(best->effects);
	copy->stats = scaled;
	WeaponService::Args args;
	args.effects = copy->effects;
	WeaponService& service = WeaponService::get();
	auto final_stats = service.init_structure_stats(*scaled, player_index, args, true);
	// Structure attack speed goes on top of the computed cooldown, and must come before the text
	// is made for the shown figure to include it.
	final_stats->cooldown = service.apply_structure_attack_speed_effects(final_stats->cooldown, player_index);
	std::string text = final_stats->get_text(*scaled, player_index, copy->effects);
	if (!copy->effects.empty()) {
		text += "\n" + copy->get_effects_text(player_index, EntryTexts(), false);
	}
	return text;
}

void BuilderTurret::set_data(const StructureEffect& data) {
	// Stored because `_ready` sizes the turret by it and `display_stats_added` later measures the
	// gain against it.
	_range_at_spawn = get_structure_range(player_index);
	_level = get_level(_range_at_spawn);
	// The incoming effect is const and belongs to the caller; the changes below go into a copy.
	auto copy = std::static_pointer_cast<StructureEffect>(data.duplicate());
	_weapon = get_best_ranged_weapon(player_index);
	if (_weapon) {
		copy->stats = apply_scaling(*ranged_copy(*_weapon->stats), _level)->serialize();
		copy->effects = update_effects(_weapon->effects);
	} else {
		// Without a ranged weapon the effect's own stats are scaled by level in the same way, but
		// its effects are passed on untouched.
		copy->stats = apply_scaling(*RangedWeaponStats::from_ranged_record(data.stats), _level)->serialize();
		copy->effects = data.effects;
	}
	Turret::set_data(*copy);
}

void BuilderTurret::reload_data() {
	if (!base_stats) {
		return;
	}
	WeaponService::Args args;
	args.effects = effects;
	args.from = engine::ObjectRef(this);
	WeaponService& service = WeaponService::get();
	std::shared_ptr<RangedWeaponStats> live = service.init_structure_stats(*base_stats, player_index, args, true);
	WeaponServiceEveryXStats every_x = service.init_stats_every_x_projectiles(*live, *base_stats, player_index, args);
	// The every-x computation may supply replacement stats for ordinary shots; otherwise the live
	// ones are used.
	stats = every_x.new_current_stats ? every_x.new_current_stats : live;
	_stats_every_x_shots = std::move(every_x.stats_every_x_shots);
	for (auto& [count, alternative] : _stats_every_x_shots) {
		if (alternative && alternative->burning_data) {
			// Names this turret as the source of burns from the alternative stats too.
			alternative->burning_data->from = engine::ObjectRef(this);
		}
	}
	_set_range_radius();
}

void BuilderTurret::shoot() {
	const std::shared_ptr<RangedWeaponStats> current = stats;
	// Read before firing, so the choice rests on the shots already taken.
	const int shots_before = _nb_shots_taken;
	for (const auto& [count, alternative] : _stats_every_x_shots) {
		// A count of 3 matches after 0, 3 and 6 shots. The check for a positive count also
		// prevents a division by zero. If several entries match, the last one in order is used.
		if (count > 0 && alternative && shots_before % count == 0) {
			stats = alternative;
		}
	}
	Turret::shoot();
	// Puts the ordinary stats back, so an alternative lasts for one call.
	stats = current;
}

// Deliberately does nothing: the base steps are skipped, so a call neither marks the turret dead,
// nor frees it, nor sends `died`.
void BuilderTurret::die(const DieArgs&) {}

void BuilderTurret::_ready() {
	max_turret_anim_speed = 5.0;
	set_shooting_speed();
	if (_sprite) {
		// The resting positions must be recorded before `set_size`, which places the sprite and
		// muzzle relative to them.
		_sprite_base_position = _sprite->get_position();
	}
	if (_muzzle) {
		_muzzle_base_position = _muzzle->get_position();
	}
	set_size(_range_at_spawn);
	if (_sprite && _level >= 0 && _level < static_cast<int>(turret_sprites.size())) {
		_sprite->set_texture(turret_sprites[static_cast<std::size_t>(_level)]);
	}
	if (player_index >= 0 && player_index < RunData::MAX_PLAYERS) {
		for (auto& [key, value] : RunData::get().tracked_item_effects[static_cast<std::size_t>(player_index)]) {
			// Matches any key containing this text, so the tracked values of every turret level
			// are reset for this player.
			if (key.find("item_builder_turret") != std::string::npos) {
				value = 0;
			}
		}
	}
}

void BuilderTurret::set_size(double range) {
	// `v` runs from 0 at range 0 to `MAX_SIZE` - 0.5 at `STRUCT_RANGE_MAX_SIZE`, and stays there
	// beyond it. The sprite scale 0.5 + v thus goes from 0.5 to `MAX_SIZE`. A negative range
	// counts as 0.
	const double v = std::max(0.0, (MAX_SIZE - 0.5) * std::min(1.0, range / STRUCT_RANGE_MAX_SIZE));
	if (_sprite) {
		// Keeps the horizontal sign, so a mirrored sprite stays mirrored after resizing.
		const double sign_x = _sprite->get_scale().x < 0.0 ? -1.0 : 1.0;
		_sprite->set_scale(engine::Vector2(sign_x * (0.5 + v), 0.5 + v));
		// Measured from the stored position, so repeated calls do not push the sprite higher each
		// time.
		_sprite->set_position(engine::Vector2(_sprite_base_position.x, _sprite_base_position.y - SPRITE_RISE * v));
	}
	if (_muzzle) {
		_muzzle->set_position(engine::Vector2(_muzzle_base_position.x, _muzzle_base_position.y - MUZZLE_RISE * v));
	}
	if (_collision) {
		_collision->set_scale(engine::Vector2(1.0 + v, 1.0 + v));
	}
}

Projectile* BuilderTurret::_spawn_projectile(engine::Vector2 position) {
	Projectile* projectile = Turret::_spawn_projectile(position);
	if (projectile && !effects.empty()) {
		if (Hitbox* hitbox = projectile->get_hitbox()) {
			// Kills are followed only when there are effects, since the handler's rewards come
			// from them.
			hitbox->killed_something.connect(this, &BuilderTurret::on_killed_something, engine::Connect::DEFAULT, hitbox);
		}
	}
	return projectile;
}

void BuilderTurret::on_killed_something(engine::Node*, Hitbox*) {
	// One counter serves all projectiles of this turret.
	++_nb_killed;
	RunData& run_data = RunData::get();
	for (const auto& effect : effects) {
		const auto* gain = dynamic_cast<const GainStatEveryKilledEnemiesEffect*>(effect.get());
		// With `value` 10 the stat is granted on kills 10, 20 and so on. Values of 0 or less are
		// skipped, which also keeps the remainder from dividing by zero.
		if (!gain || gain->value <= 0 || _nb_killed % gain->value != 0) {
			continue;
		}
		run_data.add_stat(gain->stat, gain->stat_nb, player_index);
		run_data.emit_stats_updated();
		// Null when the turret runs on the effect's own stats instead of a weapon.
		if (_weapon) {
			_weapon->on_tracked_value_updated();
		}
	}
}

void BuilderTurret::on_bonus_gold_converted(
		int total_bonus_gold, int nb_materials_per_conversion, int nb_stats_added_per_conversion) {
	const double range = get_structure_range(player_index);
	const int players = std::max(1, RunData::get().get_player_count());
	// Whole division drops the remainder: 101 gold between two players is 50 each.
	_player_share_of_bonus_gold = total_bonus_gold / players;
	_nb_materials_per_conversion = nb_materials_per_conversion;
	_nb_stats_added_per_conversion = nb_stats_added_per_conversion;
	set_size(range);
	const int new_level = get_level(range);
	// Size follows each conversion, but item, sprite and sound change only when the level does.
	if (new_level != _level) {
		switch_turret_item(_level, new_level, player_index);
		_level = new_level;
		stat_added.emit("stat_structure_percent_damage", 1, 0.0, get_global_position() + engine::Vector2(25.0, -50.0));
		if (_sprite && _level < static_cast<int>(turret_sprites.size())) {
			_sprite->set_texture(turret_sprites[static_cast<std::size_t>(_level)]);
		}
		_play_sound(upgrade_sounds, 0.0, 0.1, true);
	}
	// The gain is shown at once only if no materials are left on the ground; an unset counter is
	// taken as none left.
	if (main_ref.is_valid() && (!count_materials_on_ground || count_materials_on_ground() == 0)) {
		display_stats_added();
	}
}

void BuilderTurret::display_stats_added() {
	if (_nb_materials_per_conversion <= 0) {
		return; // nothing was converted
	}
	const auto share = static_cast<long long>(_player_share_of_bonus_gold);
	const auto spent = static_cast<long long>(_range_at_spawn) * _nb_materials_per_conversion;
	// With 5 materials per conversion, a spawn range of 10 and a share of 80, this is (80 - 50) /
	// 5 = 6. A result of 0 or less shows nothing.
	const long long added = (share - spent) / _nb_materials_per_conversion;
	if (added > 0) {
		stat_added.emit("stat_structure_range", static_cast<int>(added), 0.0, get_global_position());
	}
}

} // namespace game
