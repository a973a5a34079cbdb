/*
 * Checks structures, turrets and the builder's turret: how they enter the player's `structures`
 * list, what their text arguments show, and how records rebuild them with their nested effects.
 * The list holds the effect objects themselves, so removal goes by identity and the list can be an
 * effect's only owner. Which arguments a turret reports depends on its flags and its text key. The
 * builder's turret takes its level from the player's structure range.
 */
#include "game/effects/items/structure_effect.h"

#include "game/effects/burning_data.h"
#include "game/effects/effect_registry.h"
#include "game/effects/items/builder_turret_effect.h"
#include "game/effects/items/builder_turret_upgrade_effect.h"
#include "game/effects/items/turret_effect.h"
#include "game/effects/weapons/burning_effect.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::BuilderTurretEffect;
using game::StructureEffect;
using game::TurretEffect;

class StructureEffectTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
		auto english = std::make_shared<engine::Translation>("en");
		english->add_message("EFFECT_TURRET", "turret");
		// Two bare places, so the flame text shows only the first two arguments, in their order.
		english->add_message("EFFECT_TURRET_FLAME", "{0}|{1}");
		game::services().translations().add_translation(english);
	}
	game::RunData& run() { return game::run_data(); }
	const engine::VariantList& structures() { return run().get_player_effect("structures", 0).as_list(); }

	// The text key decides which message, and so which arguments, the turret uses; the stats stay
	// the same, so differences between the tests' results come from the key and the flags.
	static std::shared_ptr<TurretEffect> turret(std::string text_key) {
		auto effect = std::make_shared<TurretEffect>();
		effect->key = "effect_turret";
		effect->text_key = std::move(text_key);
		effect->value = 1;
		effect->stats = {{"type", "ranged"}, {"damage", 7}, {"cooldown", 300}, {"nb_projectiles", 2}, {"bounce", 1},
				{"scaling_stats", engine::VariantList{engine::VariantList{"stat_engineering", 1.0}}}};
		return effect;
	}
};

TEST_F(StructureEffectTest, EachEffectFilesItselfAndIsRemovedByIdentity) {
	auto first = turret("effect_turret");
	auto second = std::static_pointer_cast<TurretEffect>(first->duplicate()); // a second equal item
	first->apply(0);
	second->apply(0);
	ASSERT_EQ(structures().size(), 2u);
	// Both entries have equal content. Comparing by value could remove the wrong one, so the next
	// checks ask for the address of `second`.
	first->unapply(0);
	ASSERT_EQ(structures().size(), 1u);
	EXPECT_EQ(structures()[0].as<TurretEffect>(), second.get());
	// Removing twice must not fall back on the equal entry that is still in the list.
	first->unapply(0); // already gone: nothing else leaves
	EXPECT_EQ(structures().size(), 1u);
}

TEST_F(StructureEffectTest, TheListKeepsARebuiltEffectAlive) {
	// A weak pointer sees whether the effect still exists without keeping it alive itself.
	std::weak_ptr<game::Effect> watch;
	{
		auto rebuilt = game::effect_registry().instantiate(turret("effect_turret")->serialize());
		ASSERT_TRUE(rebuilt);
		rebuilt->apply(0);
		watch = rebuilt;
	}
	ASSERT_FALSE(watch.expired()); // a resumed run's dictionary may hold the only reference
	ASSERT_EQ(structures().size(), 1u);
	// `lock` makes an owner that lasts until the end of this statement. The effect therefore
	// survives its own removal from the list, which drops the list's reference.
	watch.lock()->unapply(0);
	EXPECT_TRUE(structures().empty());
}

TEST_F(StructureEffectTest, ArgumentsShowIntervalDamageAndTurretNumbers) {
	StructureEffect mine;
	mine.value = 3;
	mine.stats = {{"type", "ranged"}, {"damage", 12}};
	auto args = mine.get_args(0);
	ASSERT_EQ(args.size(), 4u);
	EXPECT_EQ(args[0], "3");
	EXPECT_EQ(args[1], "-1"); // spawned once, at the wave's start
	EXPECT_EQ(args[2], "12");

	auto shooting = turret("effect_turret");
	// Here the order is damage, scaling, projectiles, bounces and name: 7, the text with 100% for
	// the 1.0 engineering scaling, 2, 1 and turret.
	args = shooting->get_args(0);
	ASSERT_EQ(args.size(), 5u);
	EXPECT_EQ(args[0], "7");
	EXPECT_EQ(args[2], "2");
	EXPECT_EQ(args[3], "1");
	EXPECT_EQ(args[4], "turret"); // the translated key
	EXPECT_NE(args[1].find("100%"), std::string::npos);

	// While spawning, the interval is the only argument: 300 ticks at 60 a second are 5 seconds.
	shooting->is_spawning = true;
	EXPECT_EQ(shooting->get_args(0), std::vector<std::string>{"5"}); // 300 ticks

	auto flame = turret("effect_turret_flame");
	flame->is_burning = true;
	auto burn = std::make_shared<game::BurningEffect>();
	// The 4 is the damage and the 6 the duration. The arguments put the duration first, so the
	// text reads 6 and then 4.
	burn->burning_data = std::make_shared<game::BurningData>(0.5, 4, 6, 0, game::BurningType::ENGINEERING);
	flame->effects = {burn};
	args = flame->get_args(0);
	ASSERT_EQ(args.size(), 4u);
	EXPECT_EQ(args[0], "6");
	EXPECT_EQ(args[1], "4");
	flame->effect_sign = game::Sign::POSITIVE;
	EXPECT_EQ(flame->get_text(0, true), "6|[color=#00ff00]4[/color]"); // the duration is uncoloured
}

TEST_F(StructureEffectTest, RecordsRebuildTheStructureWithItsOwnEffects) {
	auto original = turret("effect_turret_flame");
	original->scene = "entities/structures/turret_flame.json";
	original->shooting_animation_speed = 1.5;
	original->spawn_around_player = 200;
	original->can_be_grouped = false;
	auto burn = std::make_shared<game::BurningEffect>();
	burn->burning_data = std::make_shared<game::BurningData>(0.5, 4, 6, 0);
	original->effects = {burn};
	engine::VariantMap record = original->serialize();
	record["stats"].as_map().erase("type"); // a structure's stats are ranged whatever the record says
	// Added after the valid burning record, so the list holds two records and only one can be
	// rebuilt.
	record["effects"].as_list().emplace_back(engine::VariantMap{{"effect_id", "no_such_effect"}});

	auto rebuilt = game::effect_registry().instantiate(record);
	ASSERT_TRUE(rebuilt && rebuilt->is_class("TurretEffect"));
	const auto& copy = static_cast<const TurretEffect&>(*rebuilt);
	EXPECT_EQ(copy.scene, original->scene);
	EXPECT_DOUBLE_EQ(copy.shooting_animation_speed, 1.5);
	EXPECT_EQ(copy.spawn_around_player, 200);
	EXPECT_FALSE(copy.can_be_grouped);
	EXPECT_EQ(copy.stats.get("type").as_string(), "ranged");
	// The count is asserted before the first element is read.
	ASSERT_EQ(copy.effects.size(), 1u); // the unknown record is left out
	EXPECT_TRUE(copy.effects[0]->is_class("BurningEffect"));

	StructureEffect sceneless;
	EXPECT_TRUE(sceneless.serialize().get("scene").is_nil());
}

TEST_F(StructureEffectTest, BuilderTurretLevelsAndItsTextWithoutARangedWeapon) {
	const struct {
		double range;
		int level;
		int next;
	} cases[] = {{0, 0, 30}, {29.9, 0, 30}, {30, 1, 150}, {150, 2, 300}, {300, 3, 99'999'999}, {1000, 3, 99'999'999}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.range);
		EXPECT_EQ(BuilderTurretEffect::get_level(c.range), c.level);
		EXPECT_EQ(BuilderTurretEffect::get_next_level_requirement_for(c.range), c.next);
	}

	BuilderTurretEffect builder;
	builder.key = "effect_builder_turret";
	builder.stats = {{"type", "ranged"}, {"damage", 5}};
	const auto args = builder.get_args(0);
	// With no ranged weapon held, the last argument is a dash and the text stays on one line.
	EXPECT_EQ(args.back(), "-");
	EXPECT_EQ(builder.get_text(0, false).find('\n'), std::string::npos); // no weapon block

	game::BuilderTurretUpgradeEffect upgrade;
	// A range of 40 is level 1, so the next requirement shown is 150, and the range itself appears
	// as argument 4.
	run().get_player_effects(0)["structure_range"] = 40;
	auto upgrade_args = upgrade.get_args(0);
	EXPECT_EQ(upgrade_args[2], "150");
	EXPECT_EQ(upgrade_args[4], "40");
	// At 300 the last level is reached, so the text shows dashes instead of the very large
	// requirement.
	run().get_player_effects(0)["structure_range"] = 300;
	upgrade_args = upgrade.get_args(0);
	EXPECT_EQ(upgrade_args[2], "-");
	EXPECT_EQ(upgrade_args[5], "-");
}

} // namespace
