/*
 * Copies numbers between a unit's records field by field, so that a caller can keep its health
 * while taking the rest.
 */
#include "game/entities/units/unit/live_stats.h"

#include "game/entities/units/unit/stats.h"

namespace game {

void LiveStats::copy(const LiveStats& other, bool set_health) {
	if (set_health) {
		health = other.health;
	}
	speed = other.speed;
	damage = other.damage;
	armor = other.armor;
	dodge = other.dodge;
}

void LiveStats::copy_stats(const Stats& stats) {
	health = stats.health;
	speed = stats.speed;
	damage = stats.damage;
}

} // namespace game
