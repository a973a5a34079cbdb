/*
 * Tests a behaviour attached to an enemy that raises the damage it takes by a percentage, built up
 * in stacks by earlier hits. Effects come from two places: a list among a player's run effects,
 * filled by give, and effects carried by the hit itself. The tests feed hits through on_hurt,
 * on_burned or a full strike, advance time in ticks, and read back the total percentage, the
 * active sources and the outlines. The later tests cover the decision, taken once per wave,
 * whether enemies get the behaviour at all.
 */
#include "tests/game/entities/units/unit/unit_fixture.h"
#include "tests/support/test_paths.h"

#include "game/effect_behaviors/base_effect_behaviors.h"
#include "game/effect_behaviors/effect_behavior_instancing.h"
#include "game/effect_behaviors/percent_damage_taken_enemy_effect_behavior.h"
#include "game/effects/weapons/weapon_percent_damage_effect.h"
#include "game/entities/register_entity_types.h"
#include "game/entities/units/enemies/enemy.h"
#include "game/items/effect_behavior_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/effect_behavior_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/class_db.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"

namespace percent_damage_test {
namespace {

using engine::Color;
using engine::VariantList;
using game::PercentDamageTakenEnemyEffectBehavior;
using unit_test::TICK;

constexpr Color BLUE = Color::from_rgba8(0x40, 0x80, 0xff);
constexpr Color RED = Color::from_rgba8(0xff, 0x20, 0x20);

// The order of the values is the format the behaviour reads: source id, trigger stat, percent per
// stack, seconds, maximum stacks, maximum procs and packed colour. A proc count of -1 stands for
// no limit.
VariantList entry(std::string source, std::string trigger, int percent, int duration, int stacks, int procs,
		Color color = BLUE) {
	return {source, trigger, percent, duration, stacks, procs, game::PercentDamageEffect::color_to_argb(color)};
}

class PercentDamageTakenTest : public unit_test::UnitFixture {
protected:
	void SetUp() override {
		UnitFixture::SetUp();
		// The health is high enough that the hits of 10 in these tests do not kill the enemy while
		// its effects are being measured.
		enemy = &spawn<game::Enemy>({.health = 1000});
		behavior = &enemy->get_effect_behaviors()->add_child(std::make_unique<PercentDamageTakenEnemyEffectBehavior>());
		// The behaviour is bound to its enemy by hand here, so init must come before the first
		// on_hurt.
		behavior->init(*enemy);
		source = &add_source(0);
	}

	// Appends the effect as one nested entry, so calling it twice gives the player two effects. A
	// value that is not yet a list is replaced by an empty one first.
	void give(const VariantList& effect, int player = 0) {
		engine::Variant& list = run().get_player_effects(player)["enemy_percent_damage_taken"];
		if (!list.is_list()) {
			list = VariantList();
		}
		list.as_list().emplace_back(effect);
	}

	// A hit package scaling with `stat`, credited to `from`.
	std::unique_ptr<game::Hitbox> hit(std::string stat = "stat_ranged_damage", engine::Node* from = nullptr) {
		// A null `from` falls back to player 0's source, so a hit without a source needs its field
		// cleared afterwards.
		auto hitbox = make_hitbox(10, from ? from : source);
		hitbox->scaling_stats = {{stat, 0.5}};
		return hitbox;
	}

	// Converts to ticks at 60 per second, rounded to the nearest: 1.9 gives 114 and 0.2 gives 12.
	// Without the added half, a product a hair below 114 would be cut to 113.
	void seconds(double amount) { ticks(static_cast<int>(amount * 60.0 + 0.5)); }

	game::Enemy* enemy = nullptr;
	PercentDamageTakenEnemyEffectBehavior* behavior = nullptr;
	unit_test::Source* source = nullptr;
};

TEST_F(PercentDamageTakenTest, StacksUpToTheMaximumThenExpiresWithItsOutline) {
	give(entry("mark", "stat_ranged_damage", 20, 2, 3, -1));
	std::vector<int> bonus;
	for (int proc = 0; proc < 4; ++proc) {
		behavior->on_hurt(*hit());
		bonus.push_back(behavior->get_bonus_damage(nullptr, 0));
	}
	// With 20 percent per stack and three stacks at most, the fourth hit adds nothing. It does not
	// count as a proc either, so the count below stays at 3.
	EXPECT_EQ(bonus, (std::vector<int>{20, 40, 60, 60}));
	EXPECT_TRUE(enemy->has_outline(BLUE));
	EXPECT_EQ(behavior->get_proc_count("mark"), 3);

	// The two waits come to 1.9 and then 2.1 seconds, just either side of the duration of 2.
	seconds(1.9);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 60);
	seconds(0.2);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 0);
	EXPECT_TRUE(behavior->get_active_effects().empty());
	EXPECT_FALSE(enemy->has_outline(BLUE));
}

TEST_F(PercentDamageTakenTest, BonusRaisesTheDamageOfEveryLaterHit) {
	give(entry("mark", "stat_all", 50, 5, 1, -1));
	const int before = enemy->current_stats.health;
	strike(*enemy, hit()); // the hook runs before the damage: this hit already counts
	// A hit of 10 with 50 percent on top does 15. The maximum is one stack, so the second hit does
	// 15 again and the total reaches 30.
	EXPECT_EQ(before - enemy->current_stats.health, 15);
	strike(*enemy, make_hitbox(10, &add_source(std::nullopt)));
	EXPECT_EQ(before - enemy->current_stats.health, 30); // a hit of no player still takes the bonus
}

TEST_F(PercentDamageTakenTest, RefreshTakesTheLargerNumbersAndExpiryRemovesExactlyWhatWasAdded) {
	give(entry("mark", "stat_all", 20, 1, 2, -1));
	behavior->on_hurt(*hit());
	EXPECT_EQ(behavior->get_percent_damage_taken(), 20);
	// Replaces the player's entry but keeps the source id, so the next hit refreshes the active
	// effect instead of starting a second one.
	run().get_player_effects(0)["enemy_percent_damage_taken"] = VariantList{entry("mark", "stat_all", 30, 3, 2, -1)};
	behavior->on_hurt(*hit());
	// The first stack stays at 20 and the second adds 30. Expiry has to take away this sum of 50;
	// two stacks at the latest percentage would be 60 and leave the total negative.
	EXPECT_EQ(behavior->get_percent_damage_taken(), 50);
	ASSERT_EQ(behavior->get_active_effects().size(), 1u);
	EXPECT_DOUBLE_EQ(behavior->get_active_effects()[0].timer, 3.0);

	seconds(2.9);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 50);
	seconds(0.2);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 0);
}

TEST_F(PercentDamageTakenTest, OutlineOfASharedColourStaysUntilTheLastSourceEnds) {
	give(entry("short", "stat_all", 10, 1, 1, -1, RED));
	give(entry("long", "stat_all", 10, 2, 1, -1, RED));
	behavior->on_hurt(*hit());
	// Two sources share one colour, and the outline is listed once. It may go only when no active
	// effect uses that colour, so the end of the short one at 1 second must leave it on.
	EXPECT_EQ(enemy->get_outline_colors().size(), 1u);
	seconds(1.1);
	EXPECT_TRUE(enemy->has_outline(RED));
	EXPECT_EQ(behavior->get_percent_damage_taken(), 10);
	seconds(1.0);
	EXPECT_FALSE(enemy->has_outline(RED));
}

// The three sources differ in which limit stops them: "once" after one proc, "thrice" after three,
// and "single_stack" at its one stack, where further hits restart the timer without using up
// procs.
TEST_F(PercentDamageTakenTest, MaximumProcsPerEnemy) {
	give(entry("once", "stat_all", 1, 1, 5, 1));
	give(entry("thrice", "stat_all", 10, 1, 5, 3, RED));
	give(entry("single_stack", "stat_all", 100, 1, 1, 3));
	auto active_sources = [this] {
		std::vector<std::string> ids;
		for (const auto& effect : behavior->get_active_effects()) {
			ids.push_back(effect.source_id);
		}
		return ids;
	};
	behavior->on_hurt(*hit());
	seconds(0.5);
	behavior->on_hurt(*hit()); // "once" is spent: not even its timer restarts
	seconds(0.5);
	EXPECT_EQ(active_sources(), (std::vector<std::string>{"thrice", "single_stack"}));
	behavior->on_hurt(*hit());
	EXPECT_EQ(behavior->get_proc_count("thrice"), 3);
	// Three stacks of 10 from "thrice" plus the single stack of 100; "once" has already run out.
	EXPECT_EQ(behavior->get_percent_damage_taken(), 30 + 100);
	seconds(0.5);
	behavior->on_hurt(*hit()); // "thrice" is spent; "single_stack" refreshes without counting
	EXPECT_EQ(behavior->get_proc_count("single_stack"), 1);
	// "thrice" was last refreshed at 1.0 seconds and ends at 2.0, while "single_stack" was
	// refreshed at 1.5 and lasts to 2.5. The clock now stands at 2.1, between the two.
	seconds(0.6);
	EXPECT_EQ(active_sources(), (std::vector<std::string>{"single_stack"}));
	seconds(1.0);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 0);

	// Proc counts outlive the effect itself. If expiry cleared them, the two spent sources would
	// start again with this hit.
	behavior->on_hurt(*hit()); // after expiry only the source with procs left comes back
	EXPECT_EQ(active_sources(), (std::vector<std::string>{"single_stack"}));
	EXPECT_EQ(behavior->get_percent_damage_taken(), 100);
}

TEST_F(PercentDamageTakenTest, TriggerStatMustBeAmongTheHitsScaling) {
	// This effect travels with the hit instead of the player's list. Its key names the trigger
	// stat, so the same effect counts on the melee hit and is ignored on the ranged one.
	auto weapon_effect = std::make_shared<game::WeaponPercentDamageEffect>();
	weapon_effect->custom_key = "enemy_percent_damage_taken";
	weapon_effect->source_id = "blade";
	weapon_effect->key = "stat_melee_damage";
	weapon_effect->value = 25;
	weapon_effect->duration_secs = 2;
	auto melee = hit("stat_melee_damage");
	melee->effects.push_back(weapon_effect);
	auto ranged = hit("stat_ranged_damage");
	ranged->effects.push_back(weapon_effect);

	behavior->on_hurt(*ranged);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 0);
	behavior->on_burned(game::BurningType::ELEMENTAL, 0); // weapon effects do not count for burns
	EXPECT_EQ(behavior->get_percent_damage_taken(), 0);
	behavior->on_hurt(*melee);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 25);

	// Burns read the player's list, and their type decides the stat: an engineering burn does not
	// match the elemental trigger, while an elemental one adds 5 to the 25 already there.
	give(entry("embers", "stat_elemental_damage", 5, 2, 1, -1, RED));
	behavior->on_burned(game::BurningType::ENGINEERING, 0);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 25);
	behavior->on_burned(game::BurningType::ELEMENTAL, 0);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 30);
}

TEST_F(PercentDamageTakenTest, HitsOfNoPlayerAndMalformedEntriesAddNothing) {
	give(entry("mark", "stat_all", 20, 2, 1, -1));
	// Too short to be a full entry. It is skipped without stopping the valid one before it, which
	// still gives 20 at the end.
	give(VariantList{"broken", "stat_all"});
	behavior->on_hurt(*hit("stat_all", enemy)); // an enemy's projectile: no player index
	auto orphan = hit();
	orphan->from = nullptr;
	behavior->on_hurt(*orphan);
	EXPECT_EQ(behavior->get_percent_damage_taken(), 0);
	behavior->on_hurt(*hit());
	EXPECT_EQ(behavior->get_percent_damage_taken(), 20);
}

TEST_F(PercentDamageTakenTest, WantedWhenAPlayerOrAWeaponHasTheEffect) {
	EXPECT_FALSE(behavior->should_add_on_spawn());
	run().set_player_count(2);
	// Given to the second player, so a check that looked only at player 0 would answer no.
	give(entry("mark", "stat_all", 20, 2, 1, -1), 1);
	EXPECT_TRUE(behavior->should_add_on_spawn());

	// An empty list counts as having no effect, which leaves the weapon added below as the sole
	// reason for the final yes.
	run().get_player_effects(1)["enemy_percent_damage_taken"] = VariantList();
	EXPECT_FALSE(behavior->should_add_on_spawn());
	auto weapon = std::make_shared<game::WeaponData>();
	weapon->my_id = "weapon_marker";
	weapon->stats = std::make_shared<game::RangedWeaponStats>();
	auto weapon_effect = std::make_shared<game::WeaponPercentDamageEffect>();
	weapon_effect->custom_key = "enemy_percent_damage_taken";
	weapon->effects.push_back(weapon_effect);
	run().add_weapon(weapon, 0);
	EXPECT_TRUE(behavior->should_add_on_spawn());
}

TEST_F(PercentDamageTakenTest, BehaviourRefusedAtTheWavesStartStaysOffForThatWave) {
	// The behaviour's scene is built from class names, so the types have to be registered before
	// the registry is asked to probe it.
	engine::register_core_types();
	engine::register_physics_types();
	game::register_entity_types();
	engine::ResourceLoader loader(test::content_dir());
	game::services().attach_resource_loader(&loader);
	game::EffectBehaviorService& registry = game::effect_behavior_service();
	game::base_effect_behaviors::install(registry, loader);
	ASSERT_EQ(registry.enemy_effect_behaviors.size(), 1u);

	// The decision is made here and stored as the list of active behaviours; enemies spawned
	// afterwards follow that list and do not ask again.
	registry.update_active_effect_behaviors();
	EXPECT_TRUE(registry.active_enemy_effect_behavior_data.empty());
	give(entry("mark", "stat_all", 20, 2, 1, -1)); // gained during the wave
	game::Enemy& later = spawn<game::Enemy>();
	EXPECT_EQ(later.get_effect_behaviors()->get_child_count(), 0u);

	registry.update_active_effect_behaviors(); // the next wave
	ASSERT_EQ(registry.active_enemy_effect_behavior_data.size(), 1u);
	game::Enemy& next = spawn<game::Enemy>();
	ASSERT_EQ(next.get_effect_behaviors()->get_child_count(), 1u);
	EXPECT_NE(dynamic_cast<PercentDamageTakenEnemyEffectBehavior*>(next.get_effect_behaviors()->get_child(0)), nullptr);
	// The loader is a local object, so the services must let go of its address before it is
	// destroyed.
	game::services().attach_resource_loader(nullptr);
}

TEST(PercentDamageTakenProbe, MissingSceneAnswersNo) {
	// This test has no fixture, so it resets the shared services itself.
	game::Services::reset_for_tests();
	engine::ResourceLoader loader(test::content_dir());
	game::EffectBehaviorData data{"scenes/effect_behaviors/missing.json"};
	EXPECT_FALSE(game::effect_behavior_instancing::probe(data, loader));
}

} // namespace
} // namespace percent_damage_test
