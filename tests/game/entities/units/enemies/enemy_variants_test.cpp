// The regular enemy kinds with a rule of their own, and the pivot of
// orbiting projectiles.
#include "game/entities/units/enemies/attack_behaviors/shooting_attack_behavior.h"
#include "game/entities/units/enemies/buffer/buffer.h"
#include "game/entities/units/enemies/corrupted_tree/corrupted_tree.h"
#include "game/entities/units/enemies/fly/fly.h"
#include "game/entities/units/enemies/healer/healer.h"
#include "game/entities/units/enemies/lamprey/lamprey.h"
#include "game/entities/units/enemies/patrolling_enemy.h"
#include "game/entities/units/enemies/pivot.h"
#include "game/entities/units/enemies/pursuer/pursuer.h"
#include "game/entities/units/enemies/slasher_egg/slasher_egg.h"
#include "game/entities/units/enemies/spawner/spawner.h"
#include "game/entities/units/unit/healing_receiver.h"
#include "tests/game/entities/units/enemies/enemy_fixture.h"

#include "engine/core/area_2d.h"
#include "engine/core/packed_scene.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace enemy_test {
namespace {

// Counts the volleys it is asked for and fires nothing.
class CountingShooter final : public game::ShootingAttackBehavior {
	ENGINE_NODE(CountingShooter, game::ShootingAttackBehavior)
public:
	int shots = 0;
	void shoot() override { ++shots; }
};

// Takes the place of an enemy's attack, so a test can tell how often the enemy itself called
// shoot().
class CountingAttack final : public AttackBehavior {
	ENGINE_NODE(CountingAttack, AttackBehavior)
public:
	int shots = 0;
	void shoot() override { ++shots; }
};

// A player as the healer sees it: heals through its own operation.
class HealedPlayer final : public Unit, public game::HealingReceiver {
	ENGINE_NODE(HealedPlayer, Unit)
public:
	std::vector<int> heals_asked;
	int on_healing_effect(int value, std::string_view, bool) override {
		heals_asked.push_back(value);
		// Heals no more than what is missing and returns the amount really healed: 6 asked at 50
		// of 100 gives 6, at 98 of 100 it would give 2.
		const int healed = std::min(value, max_stats.health - current_stats.health);
		current_stats.health += healed;
		return healed;
	}
};

// A source of hits that is a ranged weapon or not.
class WeaponSource final : public engine::Node2D, public game::HitSource {
	ENGINE_NODE(WeaponSource, engine::Node2D)
public:
	bool ranged = false;
	// The hits are credited to player 0 in both settings, so only the weapon's kind differs.
	std::optional<int> get_hit_player_index() const override { return 0; }
	bool is_ranged_weapon() const override { return ranged; }
};

// Lets a test stand for the contact hit of the pursuer.
class ProbedPursuer final : public game::Pursuer {
public:
	using Pursuer::_on_hit_something;
};

engine::Area2D& add_zone(engine::Node& owner, double radius) {
	auto& zone = owner.add_child(std::make_unique<engine::Area2D>());
	zone.set_name("BoostZone");
	// The zone sits on no layer, so nothing detects it, while it sees both enemies and players.
	// Its name is the same for the buffer and the healer.
	zone.set_collision_layer(0);
	zone.set_collision_mask(game::collision_layers::ENEMIES | game::collision_layers::PLAYERS);
	zone.add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(radius))).set_name("Collision");
	return zone;
}

// Adds a way to place an enemy that the test has built itself. Kinds that need extra children or
// changed fields get them while still detached, which spawn_enemy() leaves no room for, as it
// builds and adds in one go.
class EnemyVariants : public EnemyFixture {
protected:
	template <class E>
	E& place(std::unique_ptr<E> made, Vector2 at = Vector2()) {
		E& enemy = world->add_child(std::move(made));
		enemy.set_position(at);
		// Position first and then init(), with the same bounds as in spawn_enemy().
		enemy.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return enemy;
	}
};

TEST_F(EnemyVariants, ABufferBoostsOneUnboostedUnitAtRandomPerPeriod) {
	auto made = make_enemy<game::Buffer>({}, nullptr);
	add_zone(*made, 10.0);
	auto& timer = made->add_child(std::make_unique<engine::Timer>());
	timer.set_name("BoostTimer");
	timer.wait_time = 2.0;
	// The buffer stands far from the others and its zone is small, so units count as inside only
	// through the handler called below.
	game::Buffer& buffer = place(std::move(made), Vector2(3000, 3000));
	int buffer_boosts = 0;
	buffer.stats_boosted.connect([&buffer_boosts](game::Entity*) { ++buffer_boosts; });
	std::vector<Enemy*> others;
	for (int i = 0; i < 3; ++i) {
		Enemy& other = spawn_enemy({.health = 100}, Vector2(100.0 * i, 0));
		other.can_be_boosted = true;
		buffer._on_BoostZone_body_entered(&other);
		others.push_back(&other);
	}
	std::set<Enemy*> chosen;
	for (int period = 0; period < 3; ++period) {
		// The timeout is called directly, so a period passes without waiting for the timer.
		buffer._on_BoostTimer_timeout();
		int boosted = 0;
		for (Enemy* other : others) {
			boosted += other->is_boosted ? 1 : 0;
			if (other->is_boosted) {
				chosen.insert(other);
			}
		}
		// Exactly one more unit is boosted per period, and since boosted ones are passed over,
		// three periods reach all three whatever the random order.
		EXPECT_EQ(boosted, period + 1);
		EXPECT_EQ(buffer_boosts, period + 1);
	}
	EXPECT_EQ(chosen.size(), 3u);
	EXPECT_EQ(others[0]->max_stats.health, 250); // +150 %
	EXPECT_EQ(others[0]->current_stats.health, 250);
	// The scene's wait of 2 seconds holds for the first period only; after that the timer runs on
	// the buffer's own cooldown.
	EXPECT_DOUBLE_EQ(timer.wait_time, buffer.boost_cooldown);

	buffer._on_BoostTimer_timeout(); // only boosted units left
	EXPECT_EQ(buffer_boosts, 3);
}

TEST_F(EnemyVariants, ABufferGivesPlayersStructuresAndEnemiesTheirOwnNumbers) {
	game::Buffer& buffer = place(make_enemy<game::Buffer>({}, nullptr));
	// Each field gets a different number, so a value taken from the wrong field or the wrong kind
	// shows up in the comparison.
	buffer.player_hp_boost = 11;
	buffer.player_speed_boost = 12;
	buffer.player_attack_speed_boost = 13;
	buffer.structure_damage_boost = 21;
	buffer.structure_range_boost = 22;
	buffer.structure_attack_speed_boost = 23;
	buffer.hp_boost = 31;
	buffer.damage_boost = 32;
	buffer.speed_boost = 33;

	// Also names a player index, so the index alone must not make a unit count as a player:
	// is_structure() has to decide first.
	class Structure final : public Unit, public game::HitSource {
	public:
		bool is_structure() const override { return true; }
		std::optional<int> get_hit_player_index() const override { return 0; }
	};
	class PlayerUnit final : public Unit, public game::HitSource {
	public:
		std::optional<int> get_hit_player_index() const override { return 1; }
	};
	const game::BoostArgs player = buffer.get_boost_args_for(PlayerUnit());
	const game::BoostArgs structure = buffer.get_boost_args_for(Structure());
	// A unit that is no source of hits gets the enemy numbers.
	const game::BoostArgs enemy = buffer.get_boost_args_for(Unit());
	// The trailing zeros check that fields not meant for the kind stay untouched.
	EXPECT_EQ((std::vector<int>{player.hp_boost, player.speed_boost, player.attack_speed_boost, player.damage_boost,
					  player.range_boost}),
			(std::vector<int>{11, 12, 13, 0, 0}));
	EXPECT_EQ((std::vector<int>{structure.damage_boost, structure.range_boost, structure.attack_speed_boost,
					  structure.hp_boost, structure.speed_boost}),
			(std::vector<int>{21, 22, 23, 0, 0}));
	EXPECT_EQ((std::vector<int>{enemy.hp_boost, enemy.damage_boost, enemy.speed_boost, enemy.range_boost,
					  enemy.attack_speed_boost}),
			(std::vector<int>{31, 32, 33, 0, 0}));
}

TEST_F(EnemyVariants, AHealerHealsEachEntryOnceByTheWavesAmounts) {
	// The amounts depend on the wave, which is set before the healer is made; at wave 11 they are
	// 200 for enemies and 6 for players.
	run().current_wave = 11;
	auto made = make_enemy<game::Healer>({}, nullptr);
	add_zone(*made, 50.0);
	game::Healer& healer = place(std::move(made), Vector2(0, 0));
	EXPECT_EQ(healer.get_enemy_heal(), 200);
	EXPECT_EQ(healer.get_player_heal(), 6);
	int healer_notices = 0;
	healer.healed.connect([&healer_notices](Enemy*) { ++healer_notices; });

	Enemy& hurt = spawn_enemy({.health = 1000}, Vector2(2000, 0));
	hurt.current_stats.health = 100;
	std::vector<std::string> notices;
	hurt.healed.connect([&notices](Enemy*) { notices.push_back("healed"); });
	// Both signals write into one list, so the order is tested too: the new health is announced
	// before the heal.
	hurt.health_updated.connect([&notices](Unit*, int current, int) { notices.push_back(std::to_string(current)); });
	// A unit at full health enters the zone as well but must cause no notice, neither its own nor
	// the healer's.
	Enemy& full = spawn_enemy({.health = 1000}, Vector2(2000, 200));
	full.healed.connect([&notices](Enemy*) { notices.push_back("full healed"); });
	HealedPlayer& player = world->add_child(make_unit<HealedPlayer>({.health = 100}));
	player.set_collision_layer(game::collision_layers::PLAYERS);
	player.set_position(Vector2(2000, 400));
	player.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
	// The player is built by hand and not through the fixture's spawn, so its current stats are
	// filled here before its health is lowered.
	player.init_current_stats();
	player.current_stats.health = 50;

	// The units spend two ticks outside the zone first, so that the move below counts as an entry.
	ticks(2);
	for (Unit* unit : std::vector<Unit*>{&hurt, &full, &player}) {
		unit->set_position(Vector2(0, 0)); // into the zone, staying there
	}
	// Thirty ticks inside bring a single heal, from 100 to 300; staying in the zone does not
	// repeat it.
	ticks(30);
	EXPECT_EQ(hurt.current_stats.health, 300);
	EXPECT_EQ(notices, (std::vector<std::string>{"300", "healed"}));
	EXPECT_EQ(player.heals_asked, (std::vector<int>{6})); // the player's own operation announces it
	EXPECT_EQ(player.current_stats.health, 56);
	// One notice for the hurt enemy and one for the player; the full enemy adds none.
	EXPECT_EQ(healer_notices, 2);

	// Two ticks outside are enough for the zone to notice that the unit left, and only then can it
	// enter again.
	hurt.set_position(Vector2(2000, 0));
	ticks(2);
	hurt.set_position(Vector2(0, 0));
	ticks(2);
	EXPECT_EQ(hurt.current_stats.health, 500); // healed again on coming back
	// The heal of 200 would lead to 1150, so this entry tests the cap.
	hurt.current_stats.health = 950;
	hurt.set_position(Vector2(2000, 0));
	ticks(2);
	hurt.set_position(Vector2(0, 0));
	ticks(2);
	EXPECT_EQ(hurt.current_stats.health, 1000); // never past the maximum
}

TEST_F(EnemyVariants, APursuerGrowsWithItsBoostsAndAContactHitStartsTheCountAgain) {
	auto made = make_enemy<ProbedPursuer>({.health = 100, .speed = 100, .damage = 10}, nullptr);
	made->max_boosts = 10;
	made->damage_on_boost = 10;
	made->speed_on_boost = 20;
	made->size_on_boost = 0.1;
	// A negative x scale is how the sprite faces the other way; the growth has to multiply it and
	// not replace it.
	made->get_node<engine::Node2D>("Animation/Sprite")->set_scale(Vector2(-1, 1));
	ProbedPursuer& pursuer = place(std::move(made));
	// Two timeouts more than max_boosts allows, so the last two must change nothing.
	for (int i = 0; i < 12; ++i) {
		pursuer._on_BoostTimer_timeout();
	}
	EXPECT_EQ(pursuer.nb_times_boosted, 10);
	EXPECT_EQ(pursuer.current_stats.damage, 20); // +100 %
	// Ten boosts of 20 each.
	EXPECT_EQ(pursuer.bonus_speed, 200);
	const Vector2 scale = pursuer.get_node<engine::Node2D>("Animation/Sprite")->get_scale();
	// Ten boosts of 0.1 add 1.0 to the size, which doubles the sprite from -1 to -2 and from 1 to
	// 2.
	EXPECT_NEAR(scale.x, -2.0, 1e-9); // the facing is kept
	EXPECT_NEAR(scale.y, 2.0, 1e-9);
	EXPECT_NEAR(pursuer.get_node<engine::Node2D>("Animation/Sprite")->get_position().y, -40.0, 1e-9);
	// The hurtbox and the contact hitbox grow by a quarter of what the sprite does: 1.25 where the
	// sprite has reached 2.
	EXPECT_NEAR(pursuer.get_hurtbox()->get_scale().x, 1.25, 1e-9);
	EXPECT_NEAR(pursuer.get_contact_hitbox()->get_scale().y, 1.25, 1e-9);

	// The hit clears the count and the speed at once, but damage is only worked out again by the
	// next boost. With the count back at 1 that gives 10 plus 10 %, which is 11.
	pursuer._on_hit_something(nullptr, 10);
	EXPECT_EQ(pursuer.nb_times_boosted, 0);
	EXPECT_EQ(pursuer.bonus_speed, 0);
	EXPECT_EQ(pursuer.current_stats.damage, 20); // kept until the next boost
	pursuer._on_BoostTimer_timeout();
	EXPECT_EQ(pursuer.current_stats.damage, 11);

	// Brings the scales back to their starting values, again without turning the sprite round.
	pursuer.reset_size();
	EXPECT_NEAR(pursuer.get_node<engine::Node2D>("Animation/Sprite")->get_scale().x, -1.0, 1e-9);
	EXPECT_NEAR(pursuer.get_hurtbox()->get_scale().x, 1.0, 1e-9);
}

TEST_F(EnemyVariants, ASpawnerAsksForThreeOnAKillAndNothingOnACleanUp) {
	// The scene stays empty; it serves only to check that the same one arrives in the signal.
	auto scene = std::make_shared<engine::PackedScene>();
	for (bool cleaning_up : {false, true}) {
		SCOPED_TRACE(cleaning_up ? "clean-up" : "kill");
		game::Spawner& spawner = place(make_enemy<game::Spawner>({}, nullptr), Vector2(400, 400));
		spawner.enemy_to_spawn = scene;
		std::vector<Vector2> asked;
		spawner.wanted_to_spawn_an_enemy.connect(
				[&](std::shared_ptr<const engine::PackedScene> what, Vector2 at, Unit* source, int charmed_by) {
					EXPECT_EQ(what, scene);
					EXPECT_EQ(source, &spawner);
					EXPECT_EQ(charmed_by, -1);
					asked.push_back(at);
				});
		game::Entity::DieArgs args;
		args.cleaning_up = cleaning_up;
		spawner.die(args);
		// The requests arrive while die() runs, so the list is complete here: three for a kill,
		// none for a clean-up.
		ASSERT_EQ(asked.size(), cleaning_up ? 0u : 3u);
		for (Vector2 at : asked) {
			// The places asked for are spread by up to 100 px on each axis around the spawner.
			EXPECT_LE(std::abs(at.x - 400), 100.0);
			EXPECT_LE(std::abs(at.y - 400), 100.0);
		}
	}
}

TEST_F(EnemyVariants, AFlyFiresBackOnlyAtRangedWeapons) {
	for (bool ranged : {false, true}) {
		SCOPED_TRACE(ranged ? "ranged" : "melee");
		auto attack = std::make_unique<CountingAttack>();
		// The pointer is taken before ownership moves into the enemy, and it stays valid while
		// that enemy lives.
		CountingAttack* counter = attack.get();
		auto made = make_enemy<game::Fly>({.health = 10000}, std::move(attack));
		// With a chance of 1.0 every hit that may be answered is answered, so the count is exact.
		made->proj_chance = 1.0;
		// The two flies stand 2000 px apart, out of each other's way.
		game::Fly& fly = place(std::move(made), Vector2(ranged ? 1000 : -1000, 0));
		WeaponSource& source = world->add_child(std::make_unique<WeaponSource>());
		source.ranged = ranged;
		for (int i = 0; i < 3; ++i) {
			strike(fly, make_hitbox(1, &source));
		}
		EXPECT_LT(fly.current_stats.health, 10000); // the hits were taken
		EXPECT_EQ(counter->shots, ranged ? 3 : 0);
	}
}

TEST_F(EnemyVariants, ALampreyVolleysOnlyWhileLockedInACharge) {
	auto made = make_enemy<game::Lamprey>({}, nullptr);
	auto& shooter = made->add_child(std::make_unique<CountingShooter>());
	// The lamprey finds its charging behaviour under this name, so the shooter is named and added
	// before the lamprey is placed.
	shooter.set_name("ChargingShootProjectilesBehavior");
	shooter.cooldown = 10;
	game::Lamprey& lamprey = place(std::move(made));
	EXPECT_EQ(lamprey.get_charging_behavior(), &shooter);
	ticks(60);
	EXPECT_EQ(shooter.shots, 0);
	lamprey.set_move_locked(true);
	ticks(60);
	// A cooldown of 10 ticks gives 60 / 10 = 6 volleys.
	EXPECT_EQ(shooter.shots, 6);
}

TEST_F(EnemyVariants, AnEggHatchesOnceAndDiesAsAKill) {
	game::SlasherEgg& egg = place(make_enemy<game::SlasherEgg>({}, nullptr));
	int asked = 0;
	egg.wanted_to_spawn_an_enemy.connect(
			[&asked](std::shared_ptr<const engine::PackedScene>, Vector2, Unit*, int) { ++asked; });
	std::vector<int> killers;
	egg.died.connect([&killers](game::Entity*, const game::Entity::DieArgs& args) {
		killers.push_back(args.killed_by_player_index);
		EXPECT_FALSE(args.cleaning_up);
	});
	auto scene = std::make_shared<engine::PackedScene>();
	egg._on_AttackBehavior_wanted_to_spawn_an_enemy(scene, Vector2());
	// The second request is ignored: the egg has already hatched, so it neither asks for another
	// enemy nor dies again.
	egg._on_AttackBehavior_wanted_to_spawn_an_enemy(scene, Vector2());
	EXPECT_EQ(asked, 1);
	// One death, credited to no player, and yet an ordinary one and not a clean-up.
	EXPECT_EQ(killers, (std::vector<int>{-1}));
}

TEST_F(EnemyVariants, ACorruptedTreeDiesWhenItsTimerEnds) {
	auto made = make_enemy<game::CorruptedTree>({}, nullptr);
	auto& timer = made->add_child(std::make_unique<engine::Timer>());
	timer.set_name("DeathTimer");
	timer.wait_time = 0.5;
	timer.set_one_shot(true);
	// The timer starts by itself on entering the tree, so it is set up before place().
	timer.autostart = true;
	game::CorruptedTree& tree_enemy = place(std::move(made));
	// Half a second is 30 ticks, so the tree still lives after 20 and is dead after 40.
	ticks(20);
	EXPECT_FALSE(tree_enemy.dead);
	ticks(20);
	EXPECT_TRUE(tree_enemy.dead);
}

TEST_F(EnemyVariants, APatrollingEnemyRunsFasterOnDetectionUnscaled) {
	run().current_run_accessibility_settings.speed = 0.5;
	game::PatrollingEnemy& patrolling = place(make_enemy<game::PatrollingEnemy>({}, nullptr));
	patrolling._on_MovementBehavior_detected_player();
	// The speed setting of 0.5 does not touch this bonus, which would otherwise be 150.
	EXPECT_EQ(patrolling.bonus_speed, 300);
}

TEST_F(EnemyVariants, APivotTurnsAtItsSpeedTimesTheEnemySpeedFactor) {
	run().current_run_accessibility_settings.speed = 0.5;
	auto made = make_enemy<Enemy>({}, nullptr);
	auto& pivot = made->add_child(std::make_unique<game::Pivot>());
	pivot.set_name("Pivot");
	pivot.start_rotation = 90.0;
	Enemy& enemy = place(std::move(made));
	// The start rotation is given in degrees and the node's rotation is in radians: 90 becomes pi
	// / 2.
	EXPECT_NEAR(pivot.get_rotation(), std::numbers::pi / 2, 1e-9);
	ticks(60);
	// One second at the default speed would be a half turn, and the factor of 0.5 halves it to pi
	// / 2. Only the size of the turn is tested, not its direction.
	EXPECT_NEAR(std::abs(pivot.get_rotation() - std::numbers::pi / 2), std::numbers::pi * 0.5, 1e-6);
	enemy.die();
	// The pivot is gone one step after the death, while the enemy node itself can still be asked
	// for it.
	tree.step(TICK);
	EXPECT_EQ(enemy.get_node_or_null("Pivot"), nullptr); // freed with its enemy
}

} // namespace
} // namespace enemy_test
