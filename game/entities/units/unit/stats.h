#pragma once

#include "engine/core/resource.h"

namespace game {

// The authored base numbers of one unit kind (a player character, an enemy,
// a tree), read from a content file ("type": "Stats") and shared by every
// unit of that kind: never change one at run time. Units turn them into
// wave-scaled live numbers (LiveStats).
class Stats : public engine::Resource {
	ENGINE_OBJECT(Stats, engine::Resource)
public:
	// The first four catalogue tiers, by the same numbers.
	enum class Tier { COMMON = 0, UNCOMMON = 1, RARE = 2, LEGENDARY = 3 };

	int health = 1; // at wave 1
	double health_increase_each_wave = 1.0;
	int speed = 300;             // pixels per second; a player's base for the speed stat
	int speed_randomization = 0; // half-width of each unit's own random speed offset
	int damage = 1;              // at wave 1 (an enemy's contact damage)
	double damage_increase_each_wave = 1.0;
	double attack_cd = 30.0; // carried for the content files; no rule reads it
	int value = 1;           // base materials value of the loot
	double knockback_resistance = 0.0; // share 0..1 of every knockback ignored
	int gold_spread = 0;
	bool can_drop_consumables = true;
	bool always_drop_consumables = false;
	double base_drop_chance = 0.01; // share 0..1
	double item_drop_chance = 0.01; // share 0..1 of drops that are crates
	Tier min_consumable_tier = Tier::COMMON;
	Tier max_consumable_tier = Tier::COMMON;
	int armor = 0; // at wave 1
	double armor_increase_each_wave = 0.0;

	// damage + damage_increase_each_wave x (wave - 1).
	double get_base_damage(int wave) const;
	// health + health_increase_each_wave x (wave - 1), fraction dropped.
	int get_base_health(int wave) const;
};

// Makes "Stats" known to resource files with all its fields.
void register_stats_type();

} // namespace game
