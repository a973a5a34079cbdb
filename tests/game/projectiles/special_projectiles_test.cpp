#include "game/entities/units/unit/burning_particles.h"
#include "game/overlap/hitbox.h"
#include "game/projectiles/delayed_player_projectile.h"
#include "game/projectiles/fireball_projectile.h"
#include "game/projectiles/taser_projectile.h"
#include "game/singletons/weapon_service.h"
#include "tests/game/weapons/combat_fixture.h"

#include <cmath>

namespace combat_test {
namespace {

using game::PlayerProjectile;
using game::RangedWeaponStats;
using game::Unit;

class SpecialProjectileTest : public CombatFixture {
protected:
	template <class P>
	P& fire(const std::string& scene, double speed = 0.0) {
		RangedWeaponStats stats;
		stats.projectile_scene = scene;
		stats.projectile_speed = static_cast<int>(speed);
		stats.max_range = 1000;
		stats.damage = 3;
		auto* made = dynamic_cast<P*>(
				game::WeaponService::get().spawn_projectile(Vector2(), stats, 0.0, nullptr, {}));
		EXPECT_NE(made, nullptr) << scene;
		return *made;
	}
};

TEST_F(SpecialProjectileTest, ADelayedProjectileHitsOnlyOnceItsDelayHasRunOut) {
	for (int i = 0; i < 5; ++i) {
		auto& projectile = fire<game::DelayedPlayerProjectile>("scenes/projectiles/delayed_projectile.json");
		const double delay = projectile.get_delay_ticks_left();
		EXPECT_GE(delay, 0.0);
		EXPECT_LE(delay, 3.0);
		tree.step(TICK);
		EXPECT_TRUE(projectile.get_hitbox()->is_disabled());
		for (int tick = 0; tick < 5; ++tick) {
			tree.step(TICK);
		}
		EXPECT_FALSE(projectile.get_hitbox()->is_disabled());
		projectile.queue_free();
		tree.step(TICK);
	}
}

TEST_F(SpecialProjectileTest, ATaserSlowsWhatItsSecondHitboxTouches) {
	Unit& target = spawn({.health = 100, .speed = 300, .frozen = true}, Vector2(0, 0));
	auto& taser = fire<game::TaserProjectile>("scenes/projectiles/taser_projectile.json");
	auto* slow = taser.get_node<game::Hitbox>("SlowHitbox");
	ASSERT_NE(slow, nullptr);
	EXPECT_FALSE(slow->deals_damage);
	slow->emit_hit_something(&target, 0);
	EXPECT_EQ(taser.slow, -200);
	EXPECT_LT(target.decaying_bonus_speed, 0.0);
}

TEST_F(SpecialProjectileTest, AFireballTrailStopsWhenItsRemovalStarts) {
	auto& fireball = fire<game::FireballProjectile>("scenes/projectiles/fireball_projectile.json");
	auto* particles = fireball.get_node<game::BurningParticles>("BurningParticles");
	ASSERT_NE(particles, nullptr);
	EXPECT_TRUE(particles->is_emitting());
	fireball.set_to_be_queue_freed();
	EXPECT_FALSE(particles->is_emitting());
}

} // namespace
} // namespace combat_test
