/*
 * Sets off player explosions through WeaponService::explode and checks their size, damage, credit,
 * sound, lifetime and kill count. The explode helper builds the effect and its arguments for
 * player 0 and steps the tree once, so the explosion a test receives has already lived through its
 * first tick. Run data such as explosion_size has to be set before the call, and damage is read
 * after a further step.
 */
#include "game/projectiles/player_explosion.h"

#include "game/effects/weapons/exploding_effect.h"
#include "game/items/challenge_data.h"
#include "game/overlap/hitbox.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/weapon_service.h"
#include "tests/game/weapons/combat_fixture.h"
#include "tests/support/temp_dir.h"

#include "game/singletons/sound_manager_2d.h"

#include "engine/core/log.h"
#include "engine/core/silent_audio_server.h"

namespace combat_test {
namespace {

using game::PlayerExplosion;
using game::Unit;

class PlayerExplosionTest : public CombatFixture {
protected:
	PlayerExplosion* explode(double scale = 1.0, int damage = 10, engine::Node* from = nullptr, int sound_db_mod = -10) {
		game::ExplodingEffect effect;
		effect.sound_db_mod = sound_db_mod;
		effect.explosion_scene = "scenes/projectiles/player_explosion.json";
		effect.scale = scale;
		game::WeaponServiceExplodeArgs args;
		args.damage = damage;
		args.from_player_index = 0;
		args.from = from;
		// The cast gives null when no explosion was made or the scene's root is of another type,
		// so tests can check for that.
		auto* made = dynamic_cast<PlayerExplosion*>(game::WeaponService::get().explode(effect, args));
		tree.step(TICK);
		return made;
	}
};

TEST_F(PlayerExplosionTest, ExplosionSizeScalesItDownToAFloor) {
	struct Case {
		int explosion_size;
		double scale;
	};
	// The size counts as a percentage on top of 1: 50 gives 1.5 and 0 gives 1.0. -95 would give
	// 0.05 but is held at the floor of 0.1.
	for (const Case& c : {Case{50, 1.5}, Case{-95, 0.1}, Case{0, 1.0}}) {
		game::run_data().get_player_effects(0).set("explosion_size", c.explosion_size);
		PlayerExplosion* explosion = explode();
		ASSERT_NE(explosion, nullptr);
		EXPECT_NEAR(explosion->get_scale().x, c.scale, 1e-9) << c.explosion_size;
		EXPECT_NEAR(explosion->get_scale().y, c.scale, 1e-9);
	}
}

TEST_F(PlayerExplosionTest, ItHurtsWhatItCoversAndCreditsItsSourceOrItself) {
	Unit& near = spawn({.health = 100, .frozen = true}, Vector2(20, 0));
	Unit& far = spawn({.health = 100, .frozen = true}, Vector2(400, 0));
	PlayerExplosion* explosion = explode(1.0, 12);
	ASSERT_NE(explosion, nullptr);
	// With no source given, the explosion stands as its own source; with the landmine passed
	// below, the landmine does.
	EXPECT_EQ(explosion->get_hitbox()->from.get(), explosion);
	EXPECT_EQ(explosion->get_hit_player_index(), 0);
	tree.step(TICK);
	EXPECT_EQ(near.current_stats.health, 88);
	EXPECT_EQ(far.current_stats.health, 100);

	engine::Node2D& landmine = world->add_child(std::make_unique<engine::Node2D>());
	PlayerExplosion* credited = explode(1.0, 1, &landmine);
	EXPECT_EQ(credited->get_hitbox()->from.get(), &landmine);
}

TEST_F(PlayerExplosionTest, ItSoundsOnceUnlessTurnedDownToSilence) {
	auto& audio = tree.add_server(std::make_unique<engine::SilentAudioServer>(test::content_dir()));
	game::Services::get().attach_audio_server(&audio);
	// -50 is the point of silence: it queues no sound, while -49, one step louder, queues exactly
	// one.
	for (int db : {-50, -49}) {
		SCOPED_TRACE(db);
		// Taken before the explosion, so the difference counts its sounds alone. The two extra
		// ticks would show a second sound if it were queued again.
		const std::size_t queued = game::SoundManager2D::get().sounds_to_play().size();
		PlayerExplosion* explosion = explode(1.0, 10, nullptr, db); // its first tick has run
		EXPECT_EQ(explosion->sound_db_mod, db);
		tree.step(TICK);
		tree.step(TICK);
		EXPECT_EQ(game::SoundManager2D::get().sounds_to_play().size() - queued, db > -50 ? 1u : 0u);
	}
	// The tree owns the audio server, so the services' pointer to it is cleared before the test
	// ends.
	game::Services::get().attach_audio_server(nullptr);
}

TEST_F(PlayerExplosionTest, ItEndsWhenItsTimerRunsOut) {
	PlayerExplosion* explosion = explode();
	// The reference turns null when the node is freed; the raw pointer could not be tested after
	// that.
	engine::NodeRef<PlayerExplosion> ref = explosion;
	// Runs 0.3 * 60 + 2 = 20 ticks, on top of the one stepped by explode.
	for (int i = 0; i < 0.3 * 60 + 2; ++i) {
		tree.step(TICK);
	}
	EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(PlayerExplosionTest, AnEffectWithoutAnExplosionSceneIsReportedAndMakesNone) {
	engine::LogCapture log;
	game::ExplodingEffect effect;
	effect.key = "explode_on_hit";
	EXPECT_EQ(game::WeaponService::get().explode(effect, {}), nullptr);
	EXPECT_TRUE(log.contains("WeaponService: exploding effect \"explode_on_hit\" names no explosion scene"));
}

TEST_F(PlayerExplosionTest, TheFifteenthKillOfOneExplosionCompletesFireworks) {
	test::TempDir dir;
	// Points the progress data at a temporary folder before a challenge can be completed.
	ASSERT_TRUE(game::ProgressData::get().set_save_dir(dir.path()));
	auto challenge = std::make_shared<game::ChallengeData>();
	challenge->my_id = "chal_fireworks";
	game::ItemService::get().challenges.push_back(challenge);
	std::vector<std::string> completed;
	game::ChallengeService::get().challenge_completed.connect(
			[&completed](std::shared_ptr<game::ChallengeData> done) { completed.push_back(done->my_id); });
	PlayerExplosion* explosion = explode();
	Unit& victim = spawn({}, Vector2(1000, 1000));
	// Kills are emitted by hand on one distant unit, so the count follows the signal and not
	// distinct victims. No ticks run in the loop, so the explosion cannot time out between kills.
	for (int kill = 1; kill <= 14; ++kill) {
		explosion->get_hitbox()->emit_killed_something(&victim);
	}
	EXPECT_TRUE(completed.empty());
	explosion->get_hitbox()->emit_killed_something(&victim);
	EXPECT_EQ(completed, std::vector<std::string>{"chal_fireworks"});
	EXPECT_EQ(explosion->nb_killed, 15);
}

} // namespace
} // namespace combat_test
