/*
 * Scales authored numbers by wave and ties each field to its name in content files.
 */
#include "game/entities/units/unit/stats.h"

#include "engine/core/class_db.h"

namespace game {

// Wave 1 gives the bare damage. Damage 1 with an increase of 0.5 gives 2.5 at wave 4, and the
// fraction stays in the result.
double Stats::get_base_damage(int wave) const {
	return static_cast<double>(damage) + damage_increase_each_wave * static_cast<double>(wave - 1);
}

// The cast cuts toward zero: health 10 with an increase of 1.5 is 14.5 at wave 4, returned as 14.
int Stats::get_base_health(int wave) const {
	return static_cast<int>(static_cast<double>(health) + health_increase_each_wave * static_cast<double>(wave - 1));
}

namespace {

// V is deduced from the member pointer, so one helper serves the int, double, bool and Tier
// fields.
template <class V>
void field(engine::ClassDB::Builder<Stats>& builder, const char* name, V Stats::*member) {
	builder.property(
			name, [member](const Stats& stats) { return stats.*member; },
			[member](Stats& stats, V value) { stats.*member = value; });
}

} // namespace

// A new field of Stats needs its own line here before content files can set it.
void register_stats_type() {
	auto builder = engine::ClassDB::get().register_class<Stats>();
	field(builder, "health", &Stats::health);
	field(builder, "health_increase_each_wave", &Stats::health_increase_each_wave);
	field(builder, "speed", &Stats::speed);
	field(builder, "speed_randomization", &Stats::speed_randomization);
	field(builder, "damage", &Stats::damage);
	field(builder, "damage_increase_each_wave", &Stats::damage_increase_each_wave);
	field(builder, "attack_cd", &Stats::attack_cd);
	field(builder, "value", &Stats::value);
	field(builder, "knockback_resistance", &Stats::knockback_resistance);
	field(builder, "gold_spread", &Stats::gold_spread);
	field(builder, "can_drop_consumables", &Stats::can_drop_consumables);
	field(builder, "always_drop_consumables", &Stats::always_drop_consumables);
	field(builder, "base_drop_chance", &Stats::base_drop_chance);
	field(builder, "item_drop_chance", &Stats::item_drop_chance);
	field(builder, "min_consumable_tier", &Stats::min_consumable_tier);
	field(builder, "max_consumable_tier", &Stats::max_consumable_tier);
	field(builder, "armor", &Stats::armor);
	field(builder, "armor_increase_each_wave", &Stats::armor_increase_each_wave);
}

} // namespace game
