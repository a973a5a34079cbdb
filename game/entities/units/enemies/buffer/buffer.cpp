/*
 * Keeps a list of boostable entities from the zone's enter and exit signals, and on each timer
 * timeout boosts a few of them picked at random. `get_boost_args_for` chooses the numbers by the
 * kind of target. Death removes the zone, the source of new entries.
 */
#include "game/entities/units/enemies/buffer/buffer.h"

#include "game/entities/entity.h"
#include "game/overlap/hit_source.h"
#include "game/singletons/sound_manager_2d.h"
#include "game/singletons/utils.h"

#include "engine/core/area_2d.h"
#include "engine/core/timer.h"

#include <algorithm>

namespace game {

void Buffer::_ready() {
	_boost_zone = get_node<engine::Area2D>("BoostZone");
	_boost_timer = get_node<engine::Timer>("BoostTimer");
	if (_boost_zone) {
		_boost_zone->body_entered.connect(this, &Buffer::_on_BoostZone_body_entered);
		_boost_zone->body_exited.connect(this, &Buffer::_on_BoostZone_body_exited);
	}
	if (_boost_timer) {
		_boost_timer->timeout.connect(this, &Buffer::_on_BoostTimer_timeout);
	}
	boost_sound = load_sound(boost_sound_path);
}

void Buffer::_on_BoostZone_body_entered(engine::PhysicsBody2D* body) {
	auto* entity = dynamic_cast<Entity*>(body);
	// Its own body overlaps its zone too: a buffer boosts others only.
	if (dead || entity == nullptr || entity == this || !entity->can_be_boosted) {
		return;
	}
	entities_in_zone.emplace_back(entity);
}

void Buffer::_on_BoostZone_body_exited(engine::PhysicsBody2D* body) {
	entities_in_zone.erase(body);
}

BoostArgs Buffer::get_boost_args_for(const Entity& entity) const {
	BoostArgs args;
	// Structures are tested first, so one that also has a player index still gets the structure
	// numbers. Whatever is neither structure nor player falls through to the enemy numbers; fields
	// not assigned in a branch keep their `BoostArgs` defaults.
	const auto* source = dynamic_cast<const HitSource*>(&entity);
	if (source && source->is_structure()) {
		args.damage_boost = structure_damage_boost;
		args.range_boost = structure_range_boost;
		args.attack_speed_boost = structure_attack_speed_boost;
	} else if (source && source->get_hit_player_index()) {
		args.hp_boost = player_hp_boost;
		args.speed_boost = player_speed_boost;
		args.attack_speed_boost = player_attack_speed_boost;
	} else {
		args.hp_boost = hp_boost;
		args.damage_boost = damage_boost;
		args.speed_boost = speed_boost;
	}
	return args;
}

void Buffer::_on_BoostTimer_timeout() {
	// Works on a copy, so the zone list can change while boosts and their signals run.
	const std::vector<engine::NodeRef<Entity>> in_zone(entities_in_zone.begin(), entities_in_zone.end());
	std::vector<engine::NodeRef<Entity>> shuffled;
	for (int index : Utils::shuffled_range(static_cast<int>(in_zone.size()))) {
		shuffled.push_back(in_zone[static_cast<std::size_t>(index)]);
	}
	int boosted = 0;
	for (const engine::NodeRef<Entity>& ref : shuffled) {
		if (boosted >= nb_entities_boosted_at_once) {
			break;
		}
		Entity* entity = ref.get();
		// Listed entities may have been freed or boosted since they entered. Skipped ones do not
		// use up the allowance: with a limit of 1 and two of three already boosted, the third is
		// still reached.
		if (entity == nullptr || entity->is_queued_for_deletion() || !entity->can_be_boosted || entity->is_boosted) {
			continue;
		}
		entity->boost(get_boost_args_for(*entity));
		entity->stats_boosted.emit(entity);
		++boosted;
	}
	// One signal and one sound per timeout, however many were boosted, and none when nobody was.
	if (boosted > 0) {
		stats_boosted.emit(this);
		SoundManager2D::get().play(boost_sound, get_global_position(), 0.0, 0.2);
	}
	if (_boost_timer) {
		_boost_timer->set_wait_time(boost_cooldown);
	}
}

void Buffer::die(const DieArgs& args) {
	Enemy::die(args);
	if (_boost_zone) {
		// The node is freed later, not during this call; dropping the pointer at once keeps a
		// repeated `die` from using it.
		_boost_zone->queue_free();
		_boost_zone = nullptr;
	}
}

} // namespace game
