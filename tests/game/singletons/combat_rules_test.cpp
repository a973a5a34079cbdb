/*
 * Checks the armour and regeneration formulas, and the two rules that depend on chance: life steal
 * and exploding items. Explosions pass through the weapon service's node hooks, which the fixture
 * replaces with a recorder, so a test can inspect the arguments without a scene. Effects are
 * applied to player 0 in the run data, where the explosion rule finds them by key. The sampled
 * tests seed the global generator first, which makes their results repeatable.
 */
#include "game/singletons/combat_rules.h"

#include "game/effects/burning_data.h"
#include "game/effects/items/item_exploding_and_burn_effect.h"
#include "game/effects/items/item_exploding_effect.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/combat_node_hooks.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/random_number_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using game::CombatRules;
using game::ItemExplodingEffect;

// Holds the effect by address, so a test can tell which of several effects was used; the effect
// must outlive the record.
struct Explosion {
	const game::ExplodingEffect* effect;
	game::WeaponServiceExplodeArgs args;
};

class RecordingHooks : public game::CombatNodeHooks {
public:
	// The weapon service takes ownership of the hooks, so the records live in the fixture's
	// vector, where the test can still read them.
	explicit RecordingHooks(std::vector<Explosion>& made) : _made(made) {}
	engine::Node* explode(const game::ExplodingEffect& effect, const game::WeaponServiceExplodeArgs& args) override {
		_made.push_back({&effect, args});
		// No node is made. The explosion rule reports true all the same, as the tests below rely
		// on.
		return nullptr;
	}

private:
	std::vector<Explosion>& _made;
};

// Opposite armour values have factors that add up to 2, such as 0.6 for 10 and 1.4 for -10. From
// zero up the values fit 15 / (15 + armor): 15 / 25 is 0.6.
TEST(CombatRules, ArmourFactorIsSymmetricAroundOne) {
	const struct {
		double armor;
		double factor;
	} cases[] = {{0, 1.0}, {5, 0.75}, {10, 0.6}, {15, 0.5}, {-5, 1.25}, {-10, 1.4}, {-15, 1.5}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.armor);
		EXPECT_NEAR(CombatRules::get_armor_coef(c.armor), c.factor, 1e-12);
	}
}

// Zero or negative regeneration gives the fixed 99 seconds. From 1 up the values fit 5 / (1 +
// (regen - 1) / 2.25): for 10 that is 5 / 5, or 1 second. The table is rounded to four decimals,
// hence the wider tolerance.
TEST(CombatRules, RegenerationIntervalShrinksWithRegeneration) {
	const struct {
		double regen;
		double seconds;
	} cases[] = {{-3, 99.0}, {0, 99.0}, {1, 5.0}, {2, 3.4615}, {5, 1.8}, {10, 1.0}, {20, 0.5294}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.regen);
		EXPECT_NEAR(CombatRules::get_hp_regeneration_timer(c.regen), c.seconds, 1e-4);
	}
}

class CombatRulesRunTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
		game::WeaponService::get().set_node_hooks(std::make_unique<RecordingHooks>(made));
	}
	game::RunData& run() { return game::run_data(); }
	// Applying the effect to player 0 is what puts it where the explosion rule looks; setting the
	// fields alone would leave the list empty.
	std::shared_ptr<ItemExplodingEffect> file(std::shared_ptr<ItemExplodingEffect> effect, const char* key,
			double chance, int damage) {
		effect->key = key;
		effect->chance = chance;
		effect->stats = {{"type", "base"}, {"damage", damage}, {"crit_chance", 0.2}, {"accuracy", 0.9}};
		effect->apply(0);
		return effect;
	}
	std::vector<Explosion> made;
};

TEST_F(CombatRulesRunTest, LifeStealHealsOnlyBelowTheStatsShare) {
	int heals = 0;
	run().lifesteal_effect.connect([&](int value, int player) {
		EXPECT_EQ(value, 1);
		EXPECT_EQ(player, 0);
		++heals;
	});
	// Shares 0 and 1 must never and always steal, whatever is drawn, so these loops need no seed.
	for (int i = 0; i < 50; ++i) {
		EXPECT_FALSE(CombatRules::manage_life_steal(0.0, 0));
	}
	EXPECT_EQ(heals, 0);
	for (int i = 0; i < 50; ++i) {
		EXPECT_TRUE(CombatRules::manage_life_steal(1.0, 0));
	}
	EXPECT_EQ(heals, 50);
	// With 2000 draws at 0.25 the standard deviation is about 0.01, so the margin of 0.05 is wide.
	engine::global_rng().seed(7);
	int stolen = 0;
	for (int i = 0; i < 2000; ++i) {
		stolen += CombatRules::manage_life_steal(0.25, 0) ? 1 : 0;
	}
	EXPECT_NEAR(stolen / 2000.0, 0.25, 0.05);
}

TEST_F(CombatRulesRunTest, ExplodingItemsOfOneKindMakeOneStrongerExplosion) {
	EXPECT_FALSE(CombatRules::handle_explode_effect("explode_on_death", {100, 100}, 0)); // empty list: never
	auto first = file(std::make_shared<game::ItemExplodingAndBurnEffect>(), "explode_on_death", 0.5, 10);
	// The cast holds because the effect was created as this type just above; file() returns the
	// base type.
	static_cast<game::ItemExplodingAndBurnEffect&>(*first).burning_data = std::make_shared<game::BurningData>(1.0, 3, 2);
	first->tracking_key = "item_first";
	auto second = file(std::make_shared<ItemExplodingEffect>(), "explode_on_death", 0.5, 15);

	ASSERT_TRUE(CombatRules::handle_explode_effect("explode_on_death", {100, 100}, 0)); // 0.5 + 0.5 always explodes
	ASSERT_EQ(made.size(), 1u);
	const Explosion& explosion = made[0];
	// Damage is summed, 10 + 15 = 25, while the effect, tracking key and burning data come from
	// the first one filed.
	EXPECT_EQ(explosion.effect, first.get());
	EXPECT_EQ(explosion.args.damage, 25);
	EXPECT_EQ(explosion.args.damage_tracking_key, "item_first");
	EXPECT_DOUBLE_EQ(explosion.args.crit_chance, 0.2);
	EXPECT_DOUBLE_EQ(explosion.args.accuracy, 0.9);
	ASSERT_TRUE(explosion.args.burning_data);
	EXPECT_EQ(explosion.args.burning_data->damage, 3);
	EXPECT_EQ(explosion.args.from_player_index, 0);
	// The position may be scattered by up to 10 on each axis.
	EXPECT_LE(std::abs(explosion.args.pos.x - 100), 10);
	EXPECT_LE(std::abs(explosion.args.pos.y - 100), 10);
}

TEST_F(CombatRulesRunTest, ChancesOfOneKindAddUp) {
	file(std::make_shared<ItemExplodingEffect>(), "explode_on_consumable", 0.25, 1);
	file(std::make_shared<ItemExplodingEffect>(), "explode_on_consumable", 0.25, 1);
	engine::global_rng().seed(11);
	int explosions = 0;
	for (int i = 0; i < 2000; ++i) {
		explosions += CombatRules::handle_explode_effect("explode_on_consumable", {}, 0) ? 1 : 0;
	}
	// Adding the chances gives 0.5; two separate rolls would give 1 - 0.75 * 0.75 = 0.4375, which
	// lies outside the margin.
	EXPECT_NEAR(explosions / 2000.0, 0.5, 0.05);
	EXPECT_EQ(made.size(), static_cast<std::size_t>(explosions));
}

} // namespace
