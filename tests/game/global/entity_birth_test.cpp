/*
 * Checks when a birth marker reports a birth, how a player standing on it delays that, and how its
 * sprite blinks meanwhile. The fixture records the tick number of each birth_timeout, and run
 * steps the tree until the first one arrives. Players are imitated by emitting the marker's body
 * signals by hand with two static bodies. A marker is reused by clearing started and calling start
 * again.
 */
#include "game/global/entity_birth.h"

#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"

#include "engine/core/class_db.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/static_body_2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::EntityBirth;
using game::EntityType;
constexpr double TICK = 1.0 / 60.0;

class EntityBirthTest : public ::testing::Test {
protected:
	void SetUp() override {
		engine::register_core_types();
		engine::register_physics_types();
		services = &game::Services::reset_for_tests();
		services->attach_scene_tree(&tree);
		game::ZoneService::get().current_zone_max_position = {2000.0, 2000.0};
		birth = &tree.root().add_child(make_birth());
		birth->birth_timeout.connect(birth, [this] { timeouts.push_back(tick); });
		body_a = &tree.root().add_child(std::make_unique<engine::StaticBody2D>());
		body_b = &tree.root().add_child(std::make_unique<engine::StaticBody2D>());
		// This tick passes before start and is not counted, so tick 1 is the first step after
		// start.
		tree.step(TICK);
	}
	static std::unique_ptr<EntityBirth> make_birth() {
		auto marker = std::make_unique<EntityBirth>();
		// The marker gets the sprite child it blinks, under the name "Sprite".
		marker->add_child(std::make_unique<engine::Sprite2D>()).set_name("Sprite");
		return marker;
	}
	// Runs until the first birth or `max` ticks.
	void run(int max) {
		// The tick count carries over between calls, so run(59) then run(1) ends at 60. Once a
		// birth is recorded, further calls do nothing.
		for (int i = 0; i < max && timeouts.empty(); ++i) {
			++tick;
			tree.step(TICK);
		}
	}

	game::Services* services = nullptr;
	engine::SceneTree tree;
	EntityBirth* birth = nullptr;
	engine::StaticBody2D* body_a = nullptr;
	engine::StaticBody2D* body_b = nullptr;
	std::vector<int> timeouts;
	int tick = 0;
};

TEST_F(EntityBirthTest, BirthComesOnTheSixtiethTick) {
	birth->start();
	run(100);
	EXPECT_EQ(timeouts, std::vector<int>{60});
}

TEST_F(EntityBirthTest, AnEnemyIsNeverBornUnderAPlayerOtherKindsAre) {
	struct Case {
		EntityType type;
		int birth_tick;
	};
	for (const Case& c : {Case{EntityType::ENEMY, 120}, Case{EntityType::NEUTRAL, 60}, Case{EntityType::BOSS, 60},
				 Case{EntityType::STRUCTURE, 60}}) {
		SCOPED_TRACE(static_cast<int>(c.type));
		// All cases share one marker, so the record and tick count start afresh; otherwise run
		// would stop at once on the old birth.
		timeouts.clear();
		tick = 0;
		birth->set_global_position({100.0, 100.0});
		birth->type = c.type;
		birth->start();
		birth->body_entered.emit(body_a);
		run(59);
		EXPECT_EQ(birth->get_global_position(), engine::Vector2(100.0, 100.0));
		// The 60th tick is where the kinds part: the blocked enemy marker moves and waits another
		// 60 ticks, giving 120, while the others are born at once.
		run(1);
		if (c.type == EntityType::ENEMY) {
			EXPECT_NE(birth->get_global_position(), engine::Vector2(100.0, 100.0)) << "moved elsewhere";
			birth->body_exited.emit(body_a);
		}
		// Only the enemy still has ticks to run here; the other kinds already have their birth
		// recorded.
		run(200);
		EXPECT_EQ(timeouts, std::vector<int>{c.birth_tick});
		birth->body_exited.emit(body_a);
		birth->started = false;
	}
}

TEST_F(EntityBirthTest, TwoPlayersOnTheMarkerOneLeavesNoBirth) {
	birth->type = EntityType::ENEMY;
	birth->start();
	birth->body_entered.emit(body_a);
	birth->body_entered.emit(body_b);
	// One of two bodies leaves, so the marker has to keep track of how many are on it; a simple
	// yes/no flag would be cleared here.
	birth->body_exited.emit(body_a);
	run(60);
	EXPECT_TRUE(timeouts.empty());
	EXPECT_TRUE(birth->is_colliding_with_player());
}

TEST_F(EntityBirthTest, BlinkPhasesShortenAndAPooledMarkerKeepsItsOpacity) {
	engine::Sprite2D* sprite = birth->get_sprite();
	ASSERT_NE(sprite, nullptr);
	birth->color = engine::Color(0.1, 0.2, 0.3);
	birth->start();
	// The colour goes into modulate while the blinking works on self_modulate, so neither
	// overwrites the other.
	EXPECT_EQ(sprite->modulate, engine::Color(0.1, 0.2, 0.3));
	// A new marker: the first dim phase comes on the first tick.
	std::vector<int> dim_starts;
	double last_alpha = sprite->self_modulate.a;
	// Steps the tree directly to read the opacity after every tick, and stops one tick short of
	// the birth at 60.
	for (tick = 1; tick <= 59; ++tick) {
		tree.step(TICK);
		const double alpha = sprite->self_modulate.a;
		// Counts only the drop from lit to dim, so a dim phase lasting several ticks gives one
		// entry.
		if (alpha <= EntityBirth::FLICKER_TRANSPARENCY && last_alpha > EntityBirth::FLICKER_TRANSPARENCY) {
			dim_starts.push_back(tick);
		}
		last_alpha = alpha;
	}
	ASSERT_GE(dim_starts.size(), 3u);
	EXPECT_EQ(dim_starts[0], 1);
	// Each dim phase lasts 6 ticks; the lit phases between them get shorter.
	const int first_gap = dim_starts[1] - dim_starts[0];
	const int last_gap = dim_starts.back() - dim_starts[dim_starts.size() - 2];
	EXPECT_GT(first_gap, last_gap);
	// Two starts cannot be closer than the 6 ticks one dim phase takes.
	EXPECT_GE(last_gap, 6);

	// Imitates a marker put away while dim: starting it again must leave the opacity as it was.
	sprite->self_modulate.a = EntityBirth::FLICKER_TRANSPARENCY;
	birth->started = false;
	birth->start();
	EXPECT_DOUBLE_EQ(sprite->self_modulate.a, EntityBirth::FLICKER_TRANSPARENCY);
}

} // namespace
