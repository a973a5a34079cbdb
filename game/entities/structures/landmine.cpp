/*
 * Takes a mine from being laid to its blast. `set_data` picks the explosion out of the first
 * effect and `_ready` wires the trigger area. A body entering swaps the sprite; a body leaving
 * hands the live stats to WeaponService and kills the mine. Being pressed has no flag of its own:
 * it is read back from the sprite's texture.
 */
#include "game/entities/structures/landmine.h"

#include "game/effects/items/item_exploding_effect.h"
#include "game/effects/items/structure_effect.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/area_2d.h"
#include "engine/core/log.h"
#include "engine/core/sprite_2d.h"

namespace game {

void Landmine::set_data(const StructureEffect& data) {
	Structure::set_data(data);
	// Cleared before the early returns, so a second call with other data can't keep the previous
	// explosion or key.
	_explosion_effect = nullptr;
	_tracking_key.clear();
	if (effects.empty()) {
		return;
	}
	_explosion_effect = std::dynamic_pointer_cast<const ExplodingEffect>(effects.front());
	if (!_explosion_effect) {
		engine::log_warning("Landmine: its first effect is no explosion; it will not explode");
		return;
	}
	if (const auto* item_explosion = dynamic_cast<const ItemExplodingEffect*>(_explosion_effect.get())) {
		_tracking_key = item_explosion->tracking_key;
	}
}

void Landmine::_ready() {
	if (auto* trigger = get_node<engine::Area2D>("Trigger")) {
		trigger->body_entered.connect(this, &Landmine::_on_Trigger_body_entered);
		trigger->body_exited.connect(this, &Landmine::_on_Trigger_body_exited);
	}
}

bool Landmine::is_pressed() const { return _sprite && !pressed_sprite.is_empty() && _sprite->texture == pressed_sprite; }

void Landmine::_on_Trigger_body_entered(engine::PhysicsBody2D*) {
	// Further bodies stepping on a pressed mine don't replay the sound.
	if (dead || is_pressed()) {
		return;
	}
	_play_sound(pressed_sounds, 5.0, 0.2);
	if (_sprite) {
		_sprite->set_texture(pressed_sprite);
	}
}

void Landmine::_on_Trigger_body_exited(engine::PhysicsBody2D*) {
	if (dead || effects.empty() || !_explosion_effect || !stats) {
		return;
	}
	WeaponServiceExplodeArgs args;
	args.pos = get_global_position();
	args.damage = stats->damage;
	args.scaling_stats = stats->scaling_stats;
	args.accuracy = stats->accuracy;
	args.crit_chance = stats->crit_chance;
	args.crit_damage = stats->crit_damage;
	args.burning_data = stats->burning_data;
	args.from_player_index = player_index;
	args.damage_tracking_key = _tracking_key;
	args.from = engine::ObjectRef(this);
	// The blast comes before `die()`, while the mine can still be named as its source.
	WeaponService::get().explode(*_explosion_effect, args);
	die();
}

void Landmine::boost(const BoostArgs& boost_args) {
	if (!can_be_boosted) {
		return;
	}
	Structure::boost(boost_args);
	if (stats) {
		// The cast drops the fraction: damage 10 with a boost of 25 gives 12.5, stored as 12.
		stats->damage = static_cast<int>(stats->damage * (1.0 + boost_args.damage_boost / 100.0));
	}
	if (_explosion_effect) {
		// The effect is shared with the structure effect it came from, so the scale is changed on
		// a duplicate. A range boost of 50 multiplies the scale by 1.5.
		auto wider = std::static_pointer_cast<ExplodingEffect>(_explosion_effect->duplicate());
		wider->scale *= 1.0 + boost_args.range_boost / 100.0;
		_explosion_effect = std::move(wider);
	}
}

} // namespace game
