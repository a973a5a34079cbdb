/*
 * Checks what sets single kinds of structure apart, and how a turret keeps its list of targets.
 * Garden and flame turret go through `place`; the wandering bot is assembled by hand because it
 * needs an extra hitbox before it joins the world. Most checks let ticks pass and then read the
 * live node, with 60 ticks to the second.
 */
#include "tests/game/entities/structures/structure_fixture.h"

#include "game/effects/burning_data.h"
#include "game/effects/weapons/burning_effect.h"
#include "game/entities/structures/flame_turret.h"
#include "game/entities/structures/garden.h"
#include "game/entities/structures/wandering_bot.h"

#include <cmath>

namespace structure_test {
namespace {

class StructureKindsTest : public StructureFixture {};

TEST_F(StructureKindsTest, GardenGrowsAFruitAtEveryShotAndFiresNothing) {
	game::Garden& garden = place<game::Garden>(*turret_effect(turret_stats(0, 60)), Vector2(50, 60));
	std::vector<Vector2> fruits;
	garden.wanted_to_spawn_fruit.connect([&](Vector2 at) { fruits.push_back(at); });
	// `shoot` is called half a second into the animation, 30 ticks at normal speed, so 40 ticks
	// are enough for the first fruit.
	ticks(40); // no target needed
	ASSERT_EQ(fruits.size(), 1u);
	EXPECT_EQ(fruits[0], Vector2(50, 60));
	EXPECT_TRUE(spy->shots.empty());
	ticks(200);
	EXPECT_GE(fruits.size(), 2u); // it cools down and grows again
}

TEST_F(StructureKindsTest, FlameTurretHitsForOneUntilItsStatsAreDerivedAgain) {
	auto effect = turret_effect(turret_stats(12, 30));
	auto burn = std::make_shared<game::BurningEffect>();
	burn->key = "burning";
	burn->burning_data = std::make_shared<game::BurningData>();
	burn->burning_data->chance = 1.0;
	burn->burning_data->damage = 4;
	burn->burning_data->duration = 3;
	effect->effects.push_back(burn);
	game::FlameTurret& turret = place<game::FlameTurret>(*effect);
	// The record says 12 and the live stats say 1: the turret sets its damage after deriving the
	// stats, while the burn is carried into `burning_data`.
	EXPECT_EQ(turret.stats->damage, 1);
	EXPECT_GT(turret.stats->burning_data->chance, 0.0);
	turret.reload_data(); // kept as designed: a later derivation gives the derived damage
	EXPECT_EQ(turret.stats->damage, 12);
}

TEST_F(StructureKindsTest, WanderingBotCirclesItsOwnerAndSlowsWhatItTouches) {
	// The owner has to exist before the bot, which circles around player 0.
	unit_test::Unit& owner = spawn_player(Vector2(300, 300));
	std::unique_ptr<game::WanderingBot> made = make_structure<game::WanderingBot>();
	auto& slow = made->add_child(std::make_unique<game::Hitbox>());
	slow.set_name("SlowHitbox");
	slow.set_collision_layer(game::collision_layers::PLAYER_PROJECTILES);
	slow.set_collision_mask(0);
	// Touching without hurting is the point of this hitbox, hence the comparison of the enemy's
	// health at the end.
	slow.deals_damage = false;
	slow.add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(20.0))).set_name("Collision");
	made->player_index = 0;
	made->set_data(*turret_effect());
	game::WanderingBot& bot = world->add_child(std::move(made));
	bot.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);

	EXPECT_GE(bot.distance, 100.0);
	EXPECT_LE(bot.distance, 200.0);
	EXPECT_GE(bot.rotation_speed, 2.0);
	EXPECT_LE(bot.rotation_speed, 2.5);
	const double start = bot.angle;
	ticks(30);
	// 30 ticks are half a second, so the angle grows by half of `rotation_speed`, which is in
	// radians per second.
	EXPECT_NEAR(bot.angle - start, 0.5 * bot.rotation_speed, 1e-6);
	const Vector2 expected =
			owner.get_global_position() + Vector2(std::cos(bot.angle), std::sin(bot.angle)) * bot.distance;
	EXPECT_NEAR(bot.get_global_position().distance_to(expected), 0.0, 1e-6);

	// An enemy standing on the bot's path is slowed when it passes.
	game::Enemy& enemy = spawn<game::Enemy>({.health = 100, .speed = 300},
			owner.get_global_position() + Vector2(std::cos(bot.angle + 0.3), std::sin(bot.angle + 0.3)) * bot.distance);
	const int health = enemy.current_stats.health;
	// The enemy is 0.3 radians ahead, and at 2.0 to 2.5 radians a second the bot covers that in
	// 0.12 to 0.15 seconds, well within 60 ticks. Stopping at the first change reads the slowdown
	// before it decays.
	for (int i = 0; i < 60 && enemy.decaying_bonus_speed == 0.0; ++i) {
		ticks(1);
	}
	EXPECT_DOUBLE_EQ(enemy.decaying_bonus_speed, -250.0);
	EXPECT_EQ(enemy.current_stats.health, health); // slowed, not hurt
}

TEST_F(StructureKindsTest, TargetsLeaveTheRangeAndTheirDeathIsUnwired) {
	game::Turret& turret = place(*turret_effect(turret_stats(10, 60, 300)), Vector2(0, 0));
	// Both enemies are inside the range of 300, and the one at 100 px is preferred to the one at
	// 250 px.
	game::Enemy& near = enemy_at(Vector2(100, 0));
	game::Enemy& far = enemy_at(Vector2(250, 0));
	ticks(2);
	EXPECT_EQ(turret.get_targets_in_range().size(), 2u);
	EXPECT_EQ(turret.get_current_target(), &near);
	near.set_global_position(Vector2(2000, 0));
	ticks(2);
	EXPECT_EQ(turret.get_targets_in_range().size(), 1u);
	EXPECT_EQ(turret.get_current_target(), &far);
	near.die(); // out of range: the turret no longer hears it
	// No tick follows, so the list has to be emptied by the death itself and not by a later
	// overlap check.
	far.die();
	EXPECT_TRUE(turret.get_targets_in_range().empty());
	EXPECT_EQ(turret.get_current_target(), nullptr);
}

} // namespace
} // namespace structure_test
