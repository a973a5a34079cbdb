#pragma once

namespace game {

class Stats;

// A unit's numbers in force. Every unit holds two: the current ones and the
// full values (max). A plain value.
struct LiveStats {
	int health = 0;
	int speed = 0; // pixels per second
	int damage = 0;
	int armor = 0;
	double dodge = 0.0; // share 0..1; only players dodge

	// Takes speed, damage, armour and dodge from `other`, and health only with `set_health`.
	void copy(const LiveStats& other, bool set_health = true);
	// Takes health, speed and damage from the authored numbers; armour and dodge stay.
	void copy_stats(const Stats& stats);
};

} // namespace game
