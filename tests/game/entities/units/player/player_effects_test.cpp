/*
 * Runs the player's reactions to dodges, hits, movement, consumables and boosts. Effects go
 * straight into the run's map before spawn(), and the outcome is read from health, TempStats and
 * the run's tracked values. Chances are set to 0 or 100 % so that no result depends on luck.
 * Explosions and projectiles end at spies installed as WeaponService hooks, which record the
 * arguments instead of fighting. The hooks, the resource loader and TempStats are reached through
 * globals, so the order of setup, spawn and restoring matters.
 */
#include "tests/game/entities/units/player/player_fixture.h"

#include "game/effects/items/item_exploding_effect.h"
#include "game/effects/items/item_exploding_when_below_hp_effect.h"
#include "game/items/consumable_data.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/weapons/recyclable_projectile.h"
#include "tests/support/temp_dir.h"

#include "engine/core/timer.h"

#include <cmath>
#include <numbers>

namespace player_test {
namespace {

using game::DamageResult;
using game::TakeDamageArgs;
using game::Unit;

constexpr int NO_PLAYER = game::RunData::DUMMY_PLAYER_INDEX;

// A dodge would skip the on-hit effects under test. Such a hit also opens no invincibility window,
// which lets a test land several in a row without waiting.
TakeDamageArgs undodgeable_hit() {
	TakeDamageArgs args(NO_PLAYER);
	args.dodgeable = false;
	return args;
}

// Reads player 0 only. The result of find() is dereferenced unchecked, so the stat must exist in
// that player's map.
int temp_stat(const char* stat) { return static_cast<int>(game::TempStats::get().player_stats[0].find(stat)->as_int()); }

class PlayerEffects : public PlayerFixture {
protected:
	Unit& spawn_dummy() {
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>("scenes/units/test_dummy.json", &error);
		EXPECT_NE(scene, nullptr) << error;
		Unit& dummy = world->add_child(scene->instantiate_as<Unit>());
		dummy.set_position(Vector2(60, 0));
		dummy.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		dummy.init_current_stats();
		return dummy;
	}
	// from is the link that a riposte follows back to its target. The caller keeps the package
	// alive for as long as take_damage uses it.
	std::unique_ptr<game::Hitbox> package_from(engine::Node* from) {
		auto hitbox = std::make_unique<game::Hitbox>();
		hitbox->damage = 3;
		hitbox->from = from;
		return hitbox;
	}
};

TEST_F(PlayerEffects, ARiposteHitsALiveSourceWithTheSumOfTheSuccessfulRolls) {
	struct Case {
		const char* name;
		double chance;
		bool source_dies;
		int dummy_health;
	};
	for (const Case& c : {Case{"both rolls succeed", 100, false, 20 - 16}, Case{"both fail", 0, false, 20},
				 Case{"source gone", 100, true, -1}}) {
		SCOPED_TRACE(c.name);
		start_run(1);
		effects()["stat_armor"] = 8;
		effects()["stat_dodge"] = 100;
		// The cap has to be raised along with the stat, as the default would hold the chance at 60
		// %.
		effects()["dodge_cap"] = 100;
		effects()["stat_percent_damage"] = 0;
		// Each entry names a stat, the percentage of it dealt as damage, and the chance. Armour 8
		// at 100 % gives 8 for each successful roll, so two make 16 and leave the dummy 20 - 16 =
		// 4 health.
		effects()["dmg_on_dodge"] = list({list({"stat_armor", 100, c.chance}), list({"stat_armor", 100, c.chance})});
		Player& player = spawn();
		Unit& dummy = spawn_dummy();
		auto package = package_from(&dummy);
		if (c.source_dies) {
			// The package still names the dummy as its source, but a dead source must not be hit
			// or add to the tracked damage.
			dummy.die();
		}
		const DamageResult result = player.take_damage(3, TakeDamageArgs(NO_PLAYER, package.get()));
		EXPECT_TRUE(result.dodged);
		if (!c.source_dies) {
			EXPECT_EQ(dummy.current_stats.health, c.dummy_health);
		}
		EXPECT_EQ(run().get_tracked_value("item_riposte", 0)->as_int(), c.chance > 0 && !c.source_dies ? 16 : 0);
		player.queue_free();
		dummy.queue_free();
		ticks(1);
	}
}

TEST_F(PlayerEffects, ADodgeHealsAndGivesItsTemporaryStats) {
	effects()["stat_dodge"] = 100;
	effects()["dodge_cap"] = 100;
	effects()["stat_max_hp"] = 30;
	// Each entry rolls for itself: 2 and 3 are certain and 9 has no chance, so the heal is 5.
	// Starting at 20 of 30 health leaves room for all of it.
	effects()["heal_on_dodge"] = list({list({"", 2, 100}), list({"", 3, 100}), list({"", 9, 0})});
	effects()["temp_stats_on_dodge"] = list({list({"stat_speed", 5})});
	Player& player = spawn();
	player.current_stats.health = 20;
	player.take_damage(4, TakeDamageArgs(NO_PLAYER));
	EXPECT_EQ(player.current_stats.health, 25);
	EXPECT_EQ(run().get_tracked_value("item_adrenaline", 0)->as_int(), 5);
	EXPECT_EQ(temp_stat("stat_speed"), 5);
}

TEST_F(PlayerEffects, ExplosionsLandNearThePlayerAndTheBelowHealthOneOncePerWave) {
	std::vector<game::WeaponServiceExplodeArgs> made;
	// The spy writes into made, which is therefore declared first and holds the arguments of each
	// explosion for the checks below.
	game::WeaponService::get().set_node_hooks(std::make_unique<ExplosionSpy>(made));
	auto on_hit = std::make_shared<game::ItemExplodingEffect>();
	on_hit->key = "explode_on_hit";
	on_hit->chance = 1.0;
	on_hit->tracking_key = "item_scared_sausage";
	on_hit->stats = engine::VariantMap{{"damage", 6}, {"accuracy", 0.9}, {"crit_chance", 0.1}};
	auto below = std::make_shared<game::ItemExplodingWhenBelowHPEffect>();
	below->key = "explode_when_below_hp";
	below->chance = 1.0;
	below->hp_threshold = 50;
	below->stats = engine::VariantMap{{"damage", 20}};
	// The same effect is listed twice, so one hit must set off two explosions.
	effects()["explode_on_hit"] = list({engine::Variant(on_hit), engine::Variant(on_hit)});
	effects()["explode_when_below_hp"] = list({engine::Variant(below)});
	effects()["stat_max_hp"] = 100;
	Player& player = spawn(Vector2(300, 200));
	player.take_damage(40, undodgeable_hit()); // 60 left: above the threshold
	ASSERT_EQ(made.size(), 2u);
	// Health falls from 60 to 55, 50, 45 and 40, so the threshold of 50 is met by the last three
	// hits.
	for (int i = 0; i < 4; ++i) {
		player.take_damage(5, undodgeable_hit()); // at or below half from the second
	}
	// Two for the first hit, two for each of the four others, and one for falling to the
	// threshold: 11 in all.
	EXPECT_EQ(made.size(), 2u + 4u * 2u + 1u);
	int big = 0;
	for (const auto& args : made) {
		EXPECT_LE(std::abs(args.pos.x - 300.0), 40.0);
		EXPECT_LE(std::abs(args.pos.y - 200.0), 40.0);
		EXPECT_EQ(args.from_player_index, 0);
		big += args.damage == 20 ? 1 : 0;
	}
	EXPECT_EQ(big, 1);
	EXPECT_EQ(made[0].damage_tracking_key, "item_scared_sausage");
	EXPECT_DOUBLE_EQ(made[0].accuracy, 0.9);
	EXPECT_EQ(player.get_explode_when_below_hp_triggers(), std::vector<int>{0});
}

TEST_F(PlayerEffects, IntervalStatsGrowAndOneDamagingHitTakesBackWhatEndsOnHit) {
	// An entry holds the stat, the amount, the interval in seconds, and whether a hit takes the
	// gains back.
	effects()["temp_stats_per_interval"] =
			list({list({"stat_melee_damage", 2, 3, true}), list({"stat_armor", 1, 0, false}), list({"stat_luck", 4, 2, false})});
	effects()["stat_max_hp"] = 100;
	Player& player = spawn();
	// In 6.05 s the 3 s interval ends twice and the 2 s interval three times, which gives 2 * 2 =
	// 4 and 3 * 4 = 12.
	seconds(6.05);
	EXPECT_EQ(temp_stat("stat_melee_damage"), 4);
	EXPECT_EQ(temp_stat("stat_armor"), 0); // an interval of 0 never fires
	EXPECT_EQ(temp_stat("stat_luck"), 12);
	player.take_damage(5, undodgeable_hit());
	EXPECT_EQ(temp_stat("stat_melee_damage"), 0);
	// Its flag is false, so the luck gained so far survives the hit.
	EXPECT_EQ(temp_stat("stat_luck"), 12);
	seconds(3.0);
	// The count starts over from zero after the hit; the 4 points lost do not come back.
	EXPECT_EQ(temp_stat("stat_melee_damage"), 2);
}

TEST_F(PlayerEffects, ADecayingStatHitAgainHoldsUntilTheLastHitsDurationEnds) {
	// The last value is the duration in seconds: 10 speed for 5 s.
	effects()["decaying_stats_on_hit"] = list({list({"stat_speed", 10, 5})});
	effects()["temp_stats_on_hit"] = list({list({"stat_armor", 1})});
	effects()["stat_max_hp"] = 100;
	Player& player = spawn();
	player.take_damage(2, undodgeable_hit());
	seconds(3.0);
	player.take_damage(2, undodgeable_hit());
	// The second hit renews the running entry instead of adding one, so speed stays at 10 while
	// the plain temporary armour adds up to 2. The end moves from 5 s to 3 + 5 = 8 s, which is why
	// 7.9 s still has the speed and 8.1 s does not.
	EXPECT_EQ(player.get_decaying_stats_on_hit().size(), 1u);
	EXPECT_EQ(temp_stat("stat_speed"), 10);
	EXPECT_EQ(temp_stat("stat_armor"), 2);
	seconds(4.9);
	EXPECT_EQ(temp_stat("stat_speed"), 10);
	seconds(0.2);
	EXPECT_EQ(temp_stat("stat_speed"), 0);
	EXPECT_TRUE(player.get_decaying_stats_on_hit().empty());
}

TEST_F(PlayerEffects, MovingAndStandingStillSwitchTheirStatsAndPayMaterials) {
	effects()["temp_stats_while_moving"] = list({list({"stat_armor", 3}), list({"percent_materials", 10})});
	effects()["temp_stats_while_not_moving"] = list({list({"stat_range", 20})});
	Player& player = spawn();
	// The checks take the movement vector, and zero means standing still. Each one looks after its
	// own list, so both have to be called when the movement changes.
	player.check_not_moving_stats(Vector2());
	player.check_moving_stats(Vector2());
	EXPECT_EQ(temp_stat("stat_range"), 20);
	EXPECT_EQ(temp_stat("stat_armor"), 0);
	player.check_not_moving_stats(Vector2(1, 0));
	player.check_moving_stats(Vector2(1, 0));
	EXPECT_EQ(temp_stat("stat_range"), 0);
	EXPECT_EQ(temp_stat("stat_armor"), 3);
	EXPECT_TRUE(player.moving_bonuses_applied);

	struct Case {
		int amount;
		int gold;
		int cap;
		int after;
	};
	// 10 % of 25 pays 2 and 10 % of nothing still pays 1. A negative share takes 2 from 25 but
	// never drops gold below 0, and the cap of 7 cuts the 50 due on 100.
	for (const Case& c : {Case{10, 25, -1, 27}, Case{10, 0, -1, 1}, Case{-10, 25, -1, 23}, Case{-10, 0, -1, 0},
				 Case{50, 100, 7, 107}}) {
		SCOPED_TRACE(std::to_string(c.amount) + "% of " + std::to_string(c.gold));
		engine::VariantList entry{"percent_materials", c.amount};
		// The cap is an optional third value; -1 in the table means that the entry is built
		// without one.
		if (c.cap >= 0) {
			entry.emplace_back(c.cap);
		}
		effects()["temp_stats_while_moving"] = list({engine::Variant(entry)});
		run().players_data[0].gold = c.gold;
		player.handle_gold_stat("temp_stats_while_moving");
		EXPECT_EQ(run().get_player_gold(0), c.after);
	}
}

TEST_F(PlayerEffects, ConsumablesAtFullHealthGiveTheirStatsUpToTheWavesMost) {
	effects()["stat_max_hp"] = 20;
	// The third value is the most this entry may give in one wave, so eight fruits add 5 and not
	// 8.
	effects()["consumable_stats_while_max"] = list({list({"stat_max_hp", 1, 5})});
	effects()["temp_consumable_stats_while_max"] = list({list({"stat_armor", 1})});
	effects()["stats_on_fruit"] = list({list({"stat_luck", 2, 100})});
	// The effects were written directly into the map, so stat values cached before that have to be
	// dropped for get_stat to see them.
	run().reset_cache();
	Player& player = spawn();
	const auto fruit = game::ItemService::get_element(catalogue().consumables, "consumable_fruit");
	const auto crate = game::ItemService::get_element(catalogue().consumables, "consumable_item_box");
	for (int i = 0; i < 8; ++i) {
		player.on_consumable_picked_up(*fruit);
	}
	EXPECT_EQ(run().get_stat("stat_max_hp", 0), 25.0);
	EXPECT_EQ(player.max_stats.health, 25);
	// Current health follows the raised max, so the player ends at full health. The temporary
	// armour has no limit and counts all eight fruits.
	EXPECT_EQ(player.current_stats.health, 25);
	EXPECT_EQ(run().get_tracked_value("item_extra_stomach", 0)->as_int(), 5);
	EXPECT_EQ(temp_stat("stat_armor"), 8);
	EXPECT_EQ(run().get_stat("stat_luck", 0), 16.0);
	EXPECT_EQ(run().get_tracked_value("character_druid", 0)->as_int(), 16);
	player.on_consumable_picked_up(*crate); // not a fruit
	EXPECT_EQ(run().get_stat("stat_luck", 0), 16.0);
	// The crate gives no fruit bonus but still counts as a pick-up: 8 + 1.
	EXPECT_EQ(run().players_data[0].consumables_picked_up_this_run, 9);

	start_run(1);
	effects()["stat_max_hp"] = 20;
	effects()["consumable_stats_while_max"] = list({list({"stat_max_hp", 1, 5})});
	run().reset_cache();
	Player& hurt = spawn();
	// At 10 of 20 health the condition of being at full health fails, so the max stays as it was.
	hurt.current_stats.health = 10;
	hurt.on_consumable_picked_up(*fruit);
	EXPECT_EQ(run().get_stat("stat_max_hp", 0), 20.0);
}

TEST_F(PlayerEffects, ABoostEndsTakingBackExactlyWhatItAdded) {
	effects()["stat_max_hp"] = 50;
	Player& player = spawn();
	game::BoostArgs boost;
	// A percentage of the max: 20 % of 50 adds 10, hence the 60 below.
	boost.hp_boost = 20;
	boost.speed_boost = 15;
	boost.attack_speed_boost = 10;
	player.boost(boost);
	EXPECT_EQ(player.max_stats.health, 60);
	EXPECT_EQ(player.current_stats.health, 60);
	EXPECT_EQ(temp_stat("stat_speed"), 15);
	// A level-up during the boost.
	run().add_stat("stat_max_hp", 1, 0);
	run().emit_stats_updated();
	// The level-up comes on top of the boost: 50 + 10 + 1.
	EXPECT_EQ(player.max_stats.health, 61);
	// Emitting the signal ends the boost without waiting for its duration. Just the 10 it added
	// are taken back, so the level-up's point stays: 61 - 10 = 51.
	player.get_node<engine::Timer>("BoostTimer")->timeout.emit();
	EXPECT_EQ(player.max_stats.health, 51);
	EXPECT_EQ(player.current_stats.health, 51);
	EXPECT_EQ(temp_stat("stat_max_hp"), 0);
	EXPECT_EQ(temp_stat("stat_speed"), 0);
	EXPECT_EQ(temp_stat("stat_attack_speed"), 0);
	EXPECT_FALSE(player.is_boosted);
}

// A pooled projectile the combat layer would launch.
class StandInProjectile final : public engine::Node2D, public game::RecyclableProjectile {
	ENGINE_NODE(StandInProjectile, engine::Node2D)
};

// Records every launch.
class LaunchSpy final : public game::CombatNodeHooks {
public:
	struct Launch {
		double angle;
		int player_index;
		std::string tracking_key;
		// A NodeRef rather than a pointer, because it reads as null once the node is freed, and
		// the end of the pool test depends on that.
		engine::NodeRef<StandInProjectile> projectile;
	};
	// Keeps a reference only, so the vector must outlive the spy's use by WeaponService.
	explicit LaunchSpy(std::vector<Launch>& launches) : _launches(launches) {}
	engine::Node* spawn_projectile(Vector2, const game::RangedWeaponStats&, double direction, engine::Node*,
			const game::WeaponServiceSpawnProjectileArgs& args) override {
		// The node comes from the player's pool through args. The cast gives null for any other
		// kind of node, and the test would notice that in the recorded launch.
		auto* projectile = dynamic_cast<StandInProjectile*>(args.instance_node.get());
		_launches.push_back({direction, args.from_player_index, args.damage_tracking_key, projectile});
		return projectile;
	}

private:
	std::vector<Launch>& _launches;
};

TEST_F(PlayerEffects, AlienEyesFireARingFromThePoolAndTakeProjectilesBack) {
	std::vector<LaunchSpy::Launch> launches;
	game::WeaponService::get().set_node_hooks(std::make_unique<LaunchSpy>(launches));
	// The scene below names this class, so it has to be registered before the scene is
	// instantiated.
	engine::ClassDB::get().register_class<StandInProjectile>();
	test::TempDir content;
	content.write("scenes/pooled.json",
			R"({"type": "PackedScene", "root": {"class": "StandInProjectile", "name": "Eye"}})");
	engine::ResourceLoader projectiles(content.path());
	game::Services::get().attach_resource_loader(&projectiles);
	const engine::VariantMap stats{{"type", "ranged"}, {"damage", 4}, {"projectile_scene", "scenes/pooled.json"}};
	// An entry holds the number of eyes, the weapon stats, a flag and the interval in seconds. The
	// two entries fire together, 2 + 1 = 3 projectiles, after the first one's interval of 1 s and
	// not the second one's 9 s.
	effects()["alien_eyes"] = list({list({2, stats, false, 1}), list({1, stats, true, 9})});
	Player& player = spawn();
	// The pool is filled at spawn with twice the volley: 2 * 3 = 6.
	EXPECT_EQ(player.get_alien_pool_size(), 6u);
	seconds(1.02);
	ASSERT_EQ(launches.size(), 3u);
	for (int i = 0; i < 3; ++i) {
		SCOPED_TRACE(i);
		// The volley is spread evenly over the circle: 0, a third and two thirds of a full turn.
		EXPECT_NEAR(launches[static_cast<std::size_t>(i)].angle, 2.0 * std::numbers::pi / 3.0 * i, 1e-12);
		EXPECT_EQ(launches[static_cast<std::size_t>(i)].player_index, 0);
		EXPECT_EQ(launches[static_cast<std::size_t>(i)].tracking_key, "item_alien_eyes");
		ASSERT_NE(launches[static_cast<std::size_t>(i)].projectile.get(), nullptr);
		EXPECT_FALSE(launches[static_cast<std::size_t>(i)].projectile.get()->recycled);
		// A launched projectile has moved from the pool into the world, so the pool is down to 3
		// afterwards.
		EXPECT_EQ(launches[static_cast<std::size_t>(i)].projectile.get()->get_parent(), world);
	}
	EXPECT_EQ(player.get_alien_pool_size(), 3u);
	StandInProjectile* done = launches[0].projectile.get();
	// The signal carries the projectile itself, which is how the player knows which one to take
	// back. The tick after it lets the move out of the world happen.
	done->available.emit(done);
	ticks(1);
	EXPECT_EQ(player.get_alien_pool_size(), 4u);
	EXPECT_EQ(done->get_parent(), nullptr);
	// The clean-up empties the pool, but the two projectiles still in flight belong to the world
	// and survive it.
	player.on_room_cleanup();
	EXPECT_EQ(player.get_alien_pool_size(), 0u);
	// Back after the clean-up: freed rather than pooled.
	engine::NodeRef<StandInProjectile> late = launches[1].projectile;
	late.get()->available.emit(late.get());
	ticks(1);
	EXPECT_EQ(late.get(), nullptr);
	EXPECT_EQ(player.get_alien_pool_size(), 0u);

	start_run(1);
	// An interval of 0 means that no timer is made at all.
	effects()["alien_eyes"] = list({list({2, stats, false, 0})});
	EXPECT_EQ(spawn().get_alien_eyes_timer(), nullptr);
	// The local loader and its folder end with this test, so the fixture's own loader is put back
	// in Services.
	game::Services::get().attach_resource_loader(&loader);
}

} // namespace
} // namespace player_test
