/*
 * Plays a whole fight: thirty enemies close in on a carrier with two weapons, and the test ends
 * when all are dead or a minute has passed. Enemies are built by follower(), placed in a ring and
 * counted through their died signal. The weapons keep their physics processing, so targeting,
 * cooldowns, projectiles and damage all run together as the tree is stepped.
 */
#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/movement_behaviors/follow_player_movement_behavior.h"
#include "game/weapons/melee_weapon.h"
#include "game/weapons/ranged_weapon.h"
#include "tests/game/weapons/combat_fixture.h"

#include <cmath>
#include <numbers>

namespace combat_test {
namespace {

// A player with a pistol and a knife against a wave of followers, with
// nothing but the engine's areas, the weapons' own targeting and the damage
// pipeline between them.
class WeaponCrowdTest : public CombatFixture {
protected:
	game::Enemy& follower(Vector2 position) {
		auto enemy = unit_test::make_unit<game::Enemy>({.health = 8, .speed = 120});
		// The movement behaviour is swapped before the enemy joins the world. The old one goes
		// first, so the name it is looked up by belongs to one child.
		enemy->remove_child(*enemy->get_node<engine::Node>("MovementBehavior"));
		enemy->add_child(std::make_unique<game::FollowPlayerMovementBehavior>()).set_name("MovementBehavior");
		game::Enemy& placed = world->add_child(std::move(enemy));
		placed.set_position(position);
		placed.init(Vector2(-2000, -2000), Vector2(2000, 2000), players);
		placed.init_current_stats();
		return placed;
	}
};

TEST_F(WeaponCrowdTest, APistolAndAKnifeClearThirtyFollowers) {
	Carrier& carrier = spawn_carrier();
	auto pistol = ranged_stats(400, 40);
	pistol->damage = 4;
	pistol->projectile_speed = 2000;
	auto knife = melee_stats(150, 30);
	knife->damage = 6;
	auto& gun = arm<game::RangedWeapon>(carrier, "scenes/weapons/ranged/weapon_pistol.json", pistol);
	auto& blade = arm<game::MeleeWeapon>(carrier, "scenes/weapons/melee/weapon_knife.json", knife);
	gun.attach(Vector2(-20, 0), 0.0);
	blade.attach(Vector2(20, 0), 0.0);
	std::vector<engine::NodeRef<game::Enemy>> crowd;
	int deaths = 0;
	for (int i = 0; i < 30; ++i) {
		// The enemies stand 12 degrees apart at distances from 350 to 390. Number 7, for example,
		// is at 84 degrees and 370. All start within the pistol's range of 400 but outside the
		// knife's 150, so the knife gets work only if they come closer.
		const double angle = i * 2.0 * std::numbers::pi / 30.0;
		game::Enemy& enemy = follower(Vector2::from_angle(angle) * (350.0 + 10.0 * (i % 5)));
		enemy.died.connect([&deaths](game::Entity*, const game::Entity::DieArgs&) { ++deaths; });
		crowd.emplace_back(&enemy);
	}
	int ticks_taken = 0;
	// 60 * 60 ticks are one minute of game time, which bounds the loop if some enemy is never
	// killed.
	for (; ticks_taken < 60 * 60 && deaths < 30; ++ticks_taken) {
		tree.step(TICK);
	}
	EXPECT_EQ(deaths, 30) << "after " << ticks_taken << " ticks";
	EXPECT_GT(gun.get_nb_shots_taken(), 0);
	EXPECT_GT(blade.get_nb_shots_taken(), 0);
	EXPECT_EQ(gun.get_enemies_killed_this_wave_count() + blade.get_enemies_killed_this_wave_count(), 0)
			<< "weapons without effects do not count kills";
}

} // namespace
} // namespace combat_test
