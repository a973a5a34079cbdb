/*
 * Checks an enemy attack that asks for new enemies instead of firing: how many it requests, when
 * it stops and where they should appear. The behaviour only emits a signal through its owner, and
 * the fixture records these requests, so nothing is really spawned. Tests either let the tree run,
 * so that cooldown and animation trigger the summon, or call shoot directly when only the
 * positions matter.
 */
#include "game/entities/units/enemies/attack_behaviors/spawning_attack_behavior.h"

#include "game/singletons/zone_service.h"
#include "tests/game/entities/units/enemies/enemy_fixture.h"

#include "engine/core/animation_player.h"

namespace enemy_test {
namespace {

using game::SpawningAttackBehavior;

// Differs from a plain enemy only in reporting itself as a boss, which makes the summon size
// depend on the player's enemy count.
class SummoningBoss final : public Enemy {
	ENGINE_NODE(SummoningBoss, Enemy)
public:
	bool is_boss() const override { return true; }
};

class SpawningAttack : public EnemyFixture {
protected:
	template <class E = Enemy>
	SpawningAttackBehavior& spawn_summoner(std::unique_ptr<SpawningAttackBehavior> spawning, Vector2 at = Vector2()) {
		spawn_player(Vector2(100, 0));
		E& enemy = spawn_enemy<E>({}, at, std::move(spawning));
		// Each request adds one entry to all three lists, so the same index describes the same
		// summon.
		enemy.wanted_to_spawn_an_enemy.connect(
				[this](std::shared_ptr<const engine::PackedScene>, Vector2 position, Unit* source, int charmer) {
					asked.push_back(position);
					sources.push_back(source);
					charmers.push_back(charmer);
				});
		return *enemy.template get_node<SpawningAttackBehavior>("AttackBehavior");
	}

	bool plays_shoot(const Enemy& enemy) const {
		return enemy.get_animation_player()->get_current_animation() == "shoot";
	}

	std::vector<Vector2> asked;
	std::vector<Unit*> sources;
	std::vector<int> charmers;
};

TEST_F(SpawningAttack, ALimitOfTwoWithThreeASummonAsksForThreeOnceThenStops) {
	auto made = std::make_unique<SpawningAttackBehavior>();
	// The limit is checked before a summon, not for each enemy in it: 0 is below 2, so all three
	// are requested, and 3 then blocks the next round.
	made->max_nb_of_spawns = 2;
	made->nb_to_spawn = 3;
	SpawningAttackBehavior& spawning = spawn_summoner(std::move(made));
	Enemy& enemy = *spawning.get_enemy();
	ticks(300);
	EXPECT_EQ(asked.size(), 3u);
	EXPECT_EQ(sources[0], &enemy);
	EXPECT_EQ(charmers[0], -1);
	// The blocked cooldown still counts down, so after 300 ticks it is only near NEVER, not equal
	// to it.
	EXPECT_GT(spawning.get_current_cd(), SpawningAttackBehavior::NEVER - 1000.0);
	EXPECT_FALSE(plays_shoot(enemy));
}

TEST_F(SpawningAttack, ALimitOfZeroNeverPlaysTheShootAnimation) {
	auto made = std::make_unique<SpawningAttackBehavior>();
	made->max_nb_of_spawns = 0;
	SpawningAttackBehavior& spawning = spawn_summoner(std::move(made));
	for (int i = 0; i < 200; ++i) {
		tree.step(TICK);
		// Checked on every tick, because an animation that came and went would be missed at the
		// end.
		ASSERT_FALSE(plays_shoot(*spawning.get_enemy())) << i;
	}
	EXPECT_TRUE(asked.empty());
}

TEST_F(SpawningAttack, ABossSummonScalesWithThePlayersEnemyCount) {
	// The effect is a percentage on 2: 50 gives 3, while −60 would give 0.8 and still summons 1.
	const std::pair<int, int> cases[] = {{-60, 1}, {50, 3}, {0, 2}};
	for (const auto& [more, expected] : cases) {
		SCOPED_TRACE(more);
		run().get_player_effects(0)["number_of_enemies"] = more;
		auto made = std::make_unique<SpawningAttackBehavior>();
		made->nb_to_spawn = 2;
		SpawningAttackBehavior& spawning = spawn_summoner<SummoningBoss>(std::move(made));
		EXPECT_EQ(spawning.get_nb_to_spawn(), expected);
		spawning.get_enemy()->queue_free();
		players->clear();
		tree.step(TICK);
	}
	auto plain = std::make_unique<SpawningAttackBehavior>();
	plain->nb_to_spawn = 2;
	EXPECT_EQ(spawn_summoner(std::move(plain)).get_nb_to_spawn(), 2); // not a boss: as set
}

TEST_F(SpawningAttack, SummonPositionsStayInsideTheZone) {
	game::ZoneService& zones = game::ZoneService::get();
	zones.current_zone_min_position = Vector2(0, 0);
	zones.current_zone_max_position = Vector2(2000, 1500);
	auto made = std::make_unique<SpawningAttackBehavior>();
	made->nb_to_spawn = 50;
	made->spawn_in_radius_around_unit = 200;
	// The square around x = 1950 would reach 2050, past the right edge of the zone. It is shifted
	// to end at 2000 − 64 = 1936 and so starts at 1736.
	SpawningAttackBehavior& spawning = spawn_summoner(std::move(made), Vector2(1950, 700));
	spawning.shoot();
	// The first 50 requests use the square and the next 50 the whole zone, which is why the
	// tighter limits below stop at index 50.
	spawning.spawn_at_random_pos = true;
	spawning.shoot();
	ASSERT_EQ(asked.size(), 100u);
	for (std::size_t i = 0; i < asked.size(); ++i) {
		SCOPED_TRACE(i);
		EXPECT_GE(asked[i].x, 0.0);
		EXPECT_LE(asked[i].x, 2000.0);
		EXPECT_GE(asked[i].y, 0.0);
		EXPECT_LE(asked[i].y, 1500.0);
		if (i < 50) { // the square of side 200 moved inside the map less its margin of 64
			// The 200 is the full side, so a summon is at most 100 away from the summoner in y,
			// where no shift was needed.
			EXPECT_LE(std::abs(asked[i].y - 700.0), 100.0);
			EXPECT_GE(asked[i].x, 2000.0 - 64.0 - 200.0);
			EXPECT_LE(asked[i].x, 2000.0 - 64.0);
		}
	}
}

} // namespace
} // namespace enemy_test
