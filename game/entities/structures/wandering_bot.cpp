/*
 * Places a turret on a circle around the player that owns it by setting its position outright each
 * tick, and passes hits of its slowing hitbox on to the units as a speed penalty.
 */
#include "game/entities/structures/wandering_bot.h"

#include "game/entities/units/unit/unit.h"
#include "game/overlap/hitbox.h"

#include "engine/core/random_number_generator.h"

#include <cmath>
#include <numbers>

namespace game {

void WanderingBot::init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
		std::shared_ptr<const PlayerList> players_ref, engine::Node* entity_spawner_ref) {
	// Passes a copy of the pointer first; moving it into the member before this call would hand
	// Turret a null list.
	Turret::init(zone_min_pos, zone_max_pos, players_ref, entity_spawner_ref);
	_players_ref = std::move(players_ref);
}

void WanderingBot::_ready() {
	engine::RandomNumberGenerator& rng = engine::global_rng();
	distance = rng.randf_range(100.0, 200.0);
	rotation_speed = rng.randf_range(2.0, 2.5);
	angle = rng.randf_range(0.0, 2.0 * std::numbers::pi);
	if (auto* slow = get_node<Hitbox>("SlowHitbox")) {
		slow->from = this;
		slow->hit_something.connect(this, &WanderingBot::_on_SlowHitbox_hit_something);
	}
}

void WanderingBot::_physics_process(double delta) {
	if (dead) {
		return;
	}
	// The angle advances even without an owner, while the bot stays where it is. At 2 radians a
	// second a full circle takes about 3.14 s; angle 0 is `distance` pixels to the owner's right.
	angle += delta * rotation_speed;
	if (!_players_ref || player_index < 0 || player_index >= static_cast<int>(_players_ref->size())) {
		return;
	}
	const Unit* owner = (*_players_ref)[static_cast<std::size_t>(player_index)].get();
	if (!owner) {
		return;
	}
	set_global_position(owner->get_global_position() + engine::Vector2(std::cos(angle), std::sin(angle)) * distance);
}

void WanderingBot::_on_SlowHitbox_hit_something(engine::Node* thing_hit, int) {
	auto* unit = dynamic_cast<Unit*>(thing_hit);
	if (!unit || unit->dead) {
		return;
	}
	_play_sound_at(slow_sound, unit->get_global_position(), -5.0, 0.2);
	unit->add_decaying_speed(SLOW_AMOUNT);
}

} // namespace game
