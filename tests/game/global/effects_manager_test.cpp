/*
 * Runs the effects manager inside a small wave scene, using the real effect scenes from the
 * content folder, and checks what it adds to that scene and when it goes away. Effects are started
 * either through play or through the game events that lead to it, then frames are stepped until
 * they end. Two things are watched: the nodes under the scene, through count_of, and the manager's
 * current_graphical_effects, which must fall again as effects finish. The services hold pointers
 * to the fixture's tree and loader, so both are attached in SetUp and detached in TearDown.
 */
#include "game/global/effects_manager.h"

#include "game/entities/units/unit/take_damage_args.h"
#include "game/entities/units/unit/unit.h"
#include "game/items/materials/gold.h"
#include "game/particles/gold_pickup_particles.h"
#include "game/particles/my_particles.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"
#include "game/visual_effects/hit_effect.h"
#include "game/visual_effects/register_visual_effect_types.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/register_ui_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
using engine::Vector2;
using game::EffectsManager;
using game::HitType;

constexpr double FRAME = 1.0 / 60.0;

// A wave scene holding the manager, with the content's effect scenes.
class EffectsManagerTest : public ::testing::Test {
protected:
	void SetUp() override {
		// Registration comes before loading, since the scenes are built from these node types.
		engine::register_core_types();
		engine::register_ui_types();
		game::register_visual_effect_types();
		game::services().attach_scene_tree(&tree);
		game::services().attach_resource_loader(&loader);
		scene = &tree.root().add_child(std::make_unique<engine::Node2D>());
		tree.set_current_scene(scene);
		manager = &scene->add_child(std::make_unique<EffectsManager>());
		manager->hit_particles = loader.load_as<engine::PackedScene>("scenes/particles/hit_particles.json");
		std::string error;
		manager->hit_effect = loader.load_as<engine::PackedScene>("scenes/visual_effects/hit_effect.json", &error);
		EXPECT_EQ(error, "");
		manager->gold_pickup_particles = loader.load_as<engine::PackedScene>("scenes/particles/gold_pickup_particles.json");
		manager->heal_particles = loader.load_as<engine::PackedScene>("scenes/particles/heal_particles.json");
		// A fatal failure here skips the test body but not TearDown, which needs just the scene
		// pointer set above.
		ASSERT_NE(manager->hit_particles, nullptr);
		ASSERT_NE(manager->hit_effect, nullptr);
		enemy = &scene->add_child(std::make_unique<game::Unit>());
		enemy->set_position({400, 300});
	}
	void TearDown() override {
		// The scene goes first, so its nodes are destroyed while the services still point to a
		// live tree and loader.
		tree.root().remove_child(*scene);
		// The services outlive this fixture, so they must not keep pointers to its members.
		game::services().attach_scene_tree(nullptr);
		game::services().attach_resource_loader(nullptr);
	}
	// Reports a plain, non-critical hit whose knockback points right; the scale travels in the
	// damage arguments.
	void hit(int value, double scale = 1.0) {
		game::TakeDamageArgs args(0);
		args.base_effect_scale = scale;
		manager->on_unit_took_damage(enemy, value, {1, 0}, 10.0, false, false, false, false, args, HitType::NORMAL);
	}
	void frames(int count) {
		for (int i = 0; i < count; ++i) {
			tree.step(FRAME);
		}
	}
	// Looks at direct children of the scene and leaves out nodes already queued for deletion, so
	// an effect that has ended does not count while it waits to be freed.
	int count_of(const char* cls) const {
		int n = 0;
		for (engine::Node* child : scene->get_children()) {
			n += child->is_class(cls) && !child->is_queued_for_deletion();
		}
		return n;
	}

	// Members are destroyed in reverse order, so being first keeps the capture in place until the
	// tree and loader are gone.
	engine::LogCapture log;
	engine::SceneTree tree;
	engine::ResourceLoader loader{test::content_dir()};
	engine::Node2D* scene = nullptr;
	EffectsManager* manager = nullptr;
	game::Unit* enemy = nullptr;
};

TEST_F(EffectsManagerTest, EveryEffectSceneLoadsAndBuilds) {
	int scenes = 0;
	for (const char* folder : {"scenes/particles", "scenes/visual_effects"}) {
		// Reading the folders means a newly added effect scene is tested without a change here.
		for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(test::content_dir()) / folder)) {
			const std::string path = std::string(folder) + "/" + entry.path().filename().string();
			SCOPED_TRACE(path);
			std::string error;
			auto loaded = loader.load_as<engine::PackedScene>(path, &error);
			ASSERT_NE(loaded, nullptr) << error;
			EXPECT_NE(loaded->instantiate(), nullptr);
			++scenes;
		}
	}
	// Guards against the loops passing because the folders held next to nothing.
	EXPECT_GE(scenes, 10);
}

TEST_F(EffectsManagerTest, BurstsEndThemselvesAndAreCountedOut) {
	engine::Node* burst = manager->play(manager->gold_pickup_particles, {10, 20}, {});
	ASSERT_NE(burst, nullptr);
	auto* gold = dynamic_cast<game::GoldPickupParticles*>(burst);
	ASSERT_NE(gold, nullptr);
	EXPECT_EQ(gold->get_global_position(), Vector2(10, 20));
	EXPECT_EQ(manager->current_graphical_effects, 1);
	// The gold colour is checked after a frame has run, not straight after play.
	frames(1);
	EXPECT_EQ(gold->color, game::Utils::GOLD_COLOR);
	EXPECT_GT(gold->alive_count(), 0);
	// One second in all is enough for the burst to finish, lower the counter and leave the scene.
	frames(60);
	EXPECT_EQ(manager->current_graphical_effects, 0);
	EXPECT_EQ(count_of("GoldPickupParticles"), 0);
}

TEST_F(EffectsManagerTest, PastTheCapNewHitsAreSkippedUntilOneEnds) {
	manager->current_graphical_effects = 101;
	EXPECT_EQ(manager->play(manager->hit_particles, {}, {1, 0}), nullptr);
	// The last argument set to false gets past the cap, so the effect is created even at 101.
	EXPECT_EQ(manager->play(manager->hit_particles, {}, {1, 0}, true, 1.0, false)->is_class("MyParticles"), true);
	// The limit is tested before the new effect is counted: 100 still lets one in and makes 101,
	// and from there the next is refused.
	manager->current_graphical_effects = 100;
	EXPECT_NE(manager->play(manager->hit_particles, {}, {1, 0}), nullptr);
	EXPECT_EQ(manager->current_graphical_effects, 101); // 101 may live
	EXPECT_EQ(manager->play(manager->hit_particles, {}, {1, 0}), nullptr);
}

TEST_F(EffectsManagerTest, HitsShowParticlesAlongTheKnockbackScaledByTheHit) {
	// Either a scale of 0 or a damage value of 0 is enough to show nothing.
	hit(5, 0.0);
	hit(0, 1.0);
	EXPECT_EQ(count_of("MyParticles"), 0);
	EXPECT_EQ(count_of("HitEffect"), 0);

	hit(5, 1.0); // a scale of 1: the sprite always shows
	EXPECT_EQ(count_of("MyParticles"), 1);
	EXPECT_EQ(count_of("HitEffect"), 1);
	// The particles are added before the sprite, so with the sprite last they are the child just
	// before it. Any other order gives null and fails the check below.
	auto* particles = scene->get_children().back()->is_class("HitEffect")
							  ? dynamic_cast<engine::Particles2D*>(scene->get_children()[scene->get_child_count() - 2])
							  : nullptr;
	ASSERT_NE(particles, nullptr);
	EXPECT_NEAR(particles->get_rotation(), 0.0 - engine::PI, 1e-9); // knockback (1, 0), turned by −π

	auto* half = dynamic_cast<engine::Particles2D*>(manager->play(manager->hit_particles, {}, {1, 0}, true, 0.5));
	EXPECT_EQ(half->amount, 4); // 8 × 0.5
	// 8 x 0.01 is 0.08, which would round away to no particles, so the amount is kept at 1 or
	// more.
	auto* tiny = dynamic_cast<engine::Particles2D*>(manager->play(manager->hit_particles, {}, {1, 0}, true, 0.01));
	EXPECT_EQ(tiny->amount, 1);

	game::Services::get().settings().visual_effects = false;
	// Counted again here, because the two direct plays above have added bursts of their own.
	int before = count_of("MyParticles");
	// With the setting off, even a full-scale hit adds nothing.
	hit(5);
	EXPECT_EQ(count_of("MyParticles"), before);
}

TEST_F(EffectsManagerTest, HitSpriteFreesItselfWhenItsAnimationEnds) {
	auto* sprite = dynamic_cast<game::HitEffect*>(manager->play(manager->hit_effect, {5, 5}, {0, 1}, false));
	ASSERT_NE(sprite, nullptr);
	EXPECT_EQ(manager->current_graphical_effects, 1);
	// Two frames in, the animation is still running; 20 more carry it past its end, which must
	// free the node and lower the counter.
	frames(2);
	EXPECT_TRUE(sprite->is_playing());
	frames(20);
	EXPECT_EQ(manager->current_graphical_effects, 0);
	EXPECT_EQ(count_of("HitEffect"), 0);
}

TEST_F(EffectsManagerTest, GoldBurstsStopWhileTheRoomIsCleanedUp) {
	game::Gold gold;
	manager->on_gold_picked_up(&gold, 0);
	EXPECT_EQ(count_of("GoldPickupParticles"), 1);
	manager->clean_up_room();
	// No frame runs in between, so the first burst is still there and the count of 1 shows that no
	// second one was added.
	manager->on_gold_picked_up(&gold, 0);
	EXPECT_EQ(count_of("GoldPickupParticles"), 1);
}

TEST_F(EffectsManagerTest, CritRollsAreTheSameWithAndWithoutEffectsOnScreen) {
	auto rolls = [this](bool with_effects) {
		// Both runs start from the same seed. If an effect drew from this generator, each later
		// crit roll would shift and the two lists would differ.
		engine::global_rng().seed(99);
		std::vector<bool> crits;
		for (int i = 0; i < 30; ++i) {
			if (with_effects) {
				hit(7);
				manager->on_enemy_healed(enemy);
			}
			frames(1);
			crits.push_back(game::Utils::get_chance_success(0.3));
		}
		return crits;
	};
	std::vector<bool> plain = rolls(false);
	EXPECT_EQ(rolls(true), plain);
	// Without this the comparison could pass simply because no effect had been shown.
	EXPECT_GT(count_of("MyParticles"), 0);
}

} // namespace
