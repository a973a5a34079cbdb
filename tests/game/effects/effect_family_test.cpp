/*
 * Runs every row of one class table through the same checks: create by identifier, write a record,
 * rebuild from that record, and duplicate. It shows that the registry, the class names and the
 * identifiers agree with one another. A record round trip has to reproduce the same record, while
 * a duplicate keeps the configured values and drops run-time state.
 */
#include "game/effects/effect.h"
#include "game/effects/effect_registry.h"
#include "game/singletons/services.h"

#include "engine/core/variant.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct Member {
	// Used both to ask the registry for the class and to check `get_id`, so the two must use the
	// same spelling.
	const char* id;
	const char* class_name;
	const char* base; // tested with is_class: kinds include subclasses
};

// Every class built on the effect base, its identifier and the kind readers test it by.
const Member FAMILY[] = {
		{"burn_chance", "BurnChanceEffect", "Effect"},
		{"weapon_burning", "BurningEffect", "NullEffect"},
		{"structure", "StructureEffect", "Effect"},
		{"turret", "TurretEffect", "StructureEffect"},
		{"builder_turret", "BuilderTurretEffect", "TurretEffect"},
		{"effect_builder_turret_upgrade", "BuilderTurretUpgradeEffect", "NullEffect"},
		{"weapon_exploding", "ExplodingEffect", "NullEffect"},
		{"item_exploding", "ItemExplodingEffect", "ExplodingEffect"},
		{"item_exploding_and_burn", "ItemExplodingAndBurnEffect", "ItemExplodingEffect"},
		{"item_exploding_when_below_threshold", "ItemExplodingWhenBelowHPEffect", "ItemExplodingEffect"},
		{"projectile", "ProjectileEffect", "Effect"},
		{"weapon_projectiles_on_hit", "ProjectilesOnHitEffect", "NullEffect"},
		{"null_double_value", "NullDoubleValueEffect", "NullEffect"},
		{"weapon_gain_stat_every_killed_enemies", "GainStatEveryKilledEnemiesEffect", "NullEffect"},
		{"weapon_player_health_stat", "PlayerHealthStatEffect", "NullEffect"},
		{"weapon_slow_in_zone", "SlowInZoneEffect", "NullEffect"},
		{"weapon_slow_on_hit", "WeaponSlowOnHitEffect", "NullEffect"},
		{"weapon_stack", "WeaponStackEffect", "NullEffect"},
};

TEST(EffectFamily, EveryClassIsRegisteredAndComesBackFromItsRecordAsItself) {
	game::Services::reset_for_tests();
	const game::EffectRegistry& registry = game::effect_registry();
	for (const Member& member : FAMILY) {
		SCOPED_TRACE(member.id);
		auto blank = registry.instantiate({{"effect_id", member.id}});
		// An assertion rather than an expectation, because the pointer is dereferenced on the next
		// line.
		ASSERT_TRUE(blank);
		EXPECT_EQ(blank->get_class(), member.class_name);
		EXPECT_TRUE(blank->is_class(member.base));
		EXPECT_EQ(blank->get_id(), member.id);

		// Values are set before the record is taken, so the round trip has content to lose and the
		// comparison does not merely match one blank object with another.
		blank->key = "some_key";
		blank->value = 4;
		blank->curse_factor = 0.5;
		const engine::VariantMap record = blank->serialize();
		auto rebuilt = registry.instantiate(record);
		ASSERT_TRUE(rebuilt);
		EXPECT_EQ(rebuilt->get_class(), member.class_name);
		// Comparing the second record with the first covers whatever fields a class writes,
		// without naming them here.
		EXPECT_EQ(engine::Variant(rebuilt->serialize()).to_string(), engine::Variant(record).to_string());

		// `curse_factor` goes from 0.5 back to 0 in the copy, while `value` stays 4.
		auto copy = blank->duplicate();
		EXPECT_EQ(copy->get_class(), member.class_name);
		EXPECT_DOUBLE_EQ(copy->curse_factor, 0.0); // run-time state starts afresh
		EXPECT_EQ(copy->value, 4);
	}
}

} // namespace
