/*
 * Runs pick-up scenes from the content folder in a small scene tree with physics and checks how an
 * item moves and is taken. A dropped item slides towards its destination, rests for a fixed number
 * of ticks, then flies at whatever attracts it until it is picked up. The fixture wires its own
 * loader and tree into the global services, and the tests then advance time by hand, tick by tick.
 * Expected positions are exact, so they depend on both the tick length and the number of ticks
 * already spent.
 */
#include "game/items/materials/item.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/entities/register_entity_types.h"
#include "game/items/consumable.h"
#include "game/items/consumable_data.h"
#include "game/items/materials/gold.h"
#include "game/items/materials/gold_bag.h"
#include "game/overlap/collision_layers.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"
#include "game/singletons/sound_manager.h"
#include "game/singletons/utils.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/silent_audio_server.h"
#include "engine/core/sprite_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using engine::Vector2;
using game::Item;

// The expected distances below divide speeds by 60, so changing this step means changing them too.
constexpr double TICK = 1.0 / 60.0;

// The pick-up scenes of the content folder in a tree with physics.
class WorldPickups : public ::testing::Test {
protected:
	// Resetting the services first keeps state from an earlier test out, and the types are
	// registered before any content is loaded.
	void SetUp() override {
		game::Services::reset_for_tests();
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		errors = game::load_base_catalogue(game::Services::get(), loader);
		game::Services::get().attach_resource_loader(&loader);
		game::Services::get().attach_scene_tree(&tree);
		engine::PhysicsServer2D::of(tree);
		world = &tree.root().add_child(std::make_unique<engine::Node2D>());
	}
	// The services hold plain pointers to members of this fixture, which are destroyed after
	// TearDown, so every pointer is cleared here.
	void TearDown() override {
		game::Services::get().attach_audio_server(nullptr);
		game::Services::get().attach_scene_tree(nullptr);
		game::Services::get().attach_resource_loader(nullptr);
	}

	// Position and destination are set before the node enters the tree, so anything it does on
	// entry already sees them. For a type not derived from Item the destination is ignored.
	template <class T>
	T& make(const std::string& scene_path, Vector2 at, Vector2 destination) {
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>(scene_path, &error);
		EXPECT_NE(scene, nullptr) << error;
		std::unique_ptr<T> instance = scene->instantiate_as<T>();
		instance->set_position(at);
		if constexpr (std::is_base_of_v<Item, T>) {
			instance->push_back_destination = destination;
		}
		return world->add_child(std::move(instance));
	}
	game::Gold& gold(Vector2 at, Vector2 destination) {
		return make<game::Gold>("scenes/items/gold.json", at, destination);
	}
	// A piece that has slid and rested, ready to fly.
	game::Gold& resting_gold(Vector2 at) {
		// With the destination equal to the start, the slide ends on the first tick. The other
		// nine ticks use up the rest, so an attracted piece flies on the very next tick.
		game::Gold& piece = gold(at, at);
		ticks(10);
		EXPECT_TRUE(piece.is_monitorable());
		return piece;
	}
	void ticks(int count) {
		for (int i = 0; i < count; ++i) {
			tree.step(TICK);
		}
	}

	std::unique_ptr<engine::AudioServer> audio; // outlives the services' hold on it
	engine::ResourceLoader loader{test::content_dir()};
	game::ContentErrors errors;
	// Declared after the loader and the audio server, so it is destroyed before them, and its
	// nodes go while both still exist.
	engine::SceneTree tree;
	// Owned by the root of the tree; this is a plain pointer to it.
	engine::Node2D* world = nullptr;
};

TEST_F(WorldPickups, AnItemSlidesOutSlowingThenRestsTenTicksDetectable) {
	game::Gold& piece = gold(Vector2(0, 0), Vector2(100, 0));
	EXPECT_FALSE(piece.is_monitorable());
	EXPECT_EQ(piece.get_modulate(), game::Utils::GOLD_COLOR);
	ticks(1);
	// The first step covers 5/60 of the 100 units, about 8.33.
	EXPECT_NEAR(piece.get_position().x, 100.0 * 5.0 / 60.0, 1e-9);
	const double first_step = piece.get_position().x;
	ticks(1);
	EXPECT_LT(piece.get_position().x - first_step, first_step); // slower as it arrives
	EXPECT_TRUE(piece.push_back);
	EXPECT_FALSE(piece.is_monitorable());

	// Attracted during the slide: it still slides and rests first.
	engine::Node2D& magnet = world->add_child(std::make_unique<engine::Node2D>());
	magnet.set_position(Vector2(-500, 0));
	piece.attracted_by = &magnet;
	int sliding = 0;
	// The cap of 200 ticks keeps a slide that never ends from hanging the test.
	while (piece.push_back && sliding < 200) {
		ticks(1);
		++sliding;
	}
	// The slide ends a little short of its destination, so the bound is 80 and not 100.
	EXPECT_GT(piece.get_position().x, 80.0);
	EXPECT_TRUE(piece.is_monitorable());
	const Vector2 rest_spot = piece.get_position();
	// Nine ticks pass without movement; the tenth already moves the piece towards the magnet on
	// the left.
	ticks(9);
	EXPECT_EQ(piece.get_position(), rest_spot);
	ticks(1);
	EXPECT_LT(piece.get_position().x, rest_spot.x);
}

TEST_F(WorldPickups, AnItemDroppedNearItsDestinationRestsAtOnce) {
	// 15 units is close enough to count as arrived, so the slide ends without a single step.
	game::Gold& piece = gold(Vector2(0, 0), Vector2(15, 0));
	ticks(1);
	EXPECT_EQ(piece.get_position(), Vector2(0, 0));
	EXPECT_FALSE(piece.push_back);
	EXPECT_TRUE(piece.is_monitorable());
}

TEST_F(WorldPickups, FlightStartsAtFiveHundredGainsTwentyPerUpdateAndNeverOvershoots) {
	engine::Node2D& magnet = world->add_child(std::make_unique<engine::Node2D>());
	magnet.set_position(Vector2(1000, 0));
	game::Gold& piece = resting_gold(Vector2(0, 0));
	piece.attracted_by = &magnet;
	double last = 0.0;
	for (int update = 0; update < 4; ++update) {
		ticks(1);
		const double covered = piece.get_position().x - last;
		// The gain applies after the move: update 0 covers 500 / 60, about 8.33, and update 3
		// covers 560 / 60, about 9.33.
		EXPECT_NEAR(covered, (500.0 + 20.0 * update) / 60.0, 1e-9) << update;
		last = piece.get_position().x;
	}
	// One unit ahead is far less than the next step of over 9 units, so the piece must land
	// exactly on the magnet.
	magnet.set_position(Vector2(last + 1.0, 0));
	ticks(1);
	EXPECT_EQ(piece.get_position(), magnet.get_position());
}

TEST_F(WorldPickups, AFreedAttractorIsLikeADeadOneTheItemStopsAndStartsAgainAtFiveHundred) {
	auto magnet = std::make_unique<engine::Node2D>();
	magnet->set_position(Vector2(1000, 0));
	engine::Node2D& held = world->add_child(std::move(magnet));
	game::Gold& piece = resting_gold(Vector2(0, 0));
	piece.attracted_by = &held;
	ticks(5);
	ASSERT_GT(piece.get_current_speed(), Item::INITIAL_ATTRACT_SPEED);
	// The node is gone after the next tick, so held must not be used from then on.
	held.queue_free();
	ticks(1);
	// Read after the tick in which the magnet is freed, as the piece may still move during that
	// tick.
	const Vector2 stopped = piece.get_position();
	ticks(3);
	EXPECT_EQ(piece.get_position(), stopped);
	EXPECT_EQ(piece.attracted_by.get(), nullptr);
	EXPECT_DOUBLE_EQ(piece.get_current_speed(), Item::INITIAL_ATTRACT_SPEED);
}

TEST_F(WorldPickups, TheGoldBagTakesMaterialsWithIndexMinusOne) {
	game::GoldBag& bag = make<game::GoldBag>("scenes/items/gold_bag.json", Vector2(300, 0), Vector2());
	(void)bag;
	game::Gold& piece = resting_gold(Vector2(0, 0));
	piece.set_collision_layer(game::collision_layers::BONUS_GOLD);
	std::vector<int> taken_by;
	piece.picked_up.connect([&](Item* item, int index) {
		EXPECT_EQ(item, &piece);
		taken_by.push_back(index);
	});
	piece.attracted_by = &bag;
	// At 500 units a second and rising, 300 units take about 25 updates, so 120 leaves ample room.
	for (int i = 0; i < 120 && taken_by.empty(); ++i) {
		ticks(1);
	}
	EXPECT_EQ(taken_by, std::vector<int>{-1});
	// One more tick lets the deletion of the taken piece go through.
	ticks(1);
	EXPECT_EQ(world->get_children().size(), 1u); // the piece is gone, the bag stays
}

TEST_F(WorldPickups, ConsumablesKnowTheirEffectsAndPlayAPickupSound) {
	audio = std::make_unique<engine::SilentAudioServer>(test::content_dir());
	game::Services::get().attach_audio_server(audio.get());
	struct Case {
		const char* id;
		bool heals;
		bool hurts;
	};
	for (const Case& c : {Case{"consumable_fruit", true, false}, Case{"consumable_poisoned_fruit", false, true},
				 Case{"consumable_item_box", false, false}}) {
		SCOPED_TRACE(c.id);
		auto& consumable = make<game::Consumable>(
				std::string("scenes/items/consumables/") + c.id + ".json", Vector2(), Vector2());
		// The scene alone carries no data, as the bare consumable at the end shows, so it is
		// assigned here.
		consumable.consumable_data = game::ItemService::get_element(game::ItemService::get().consumables, c.id);
		ASSERT_NE(consumable.consumable_data, nullptr);
		EXPECT_EQ(consumable.has_healing_effect(), c.heals);
		EXPECT_EQ(consumable.has_damage_effect(), c.hurts);
		EXPECT_FALSE(consumable.consumable_data->pickup_sounds.empty());

		// The sound queue keeps growing over the cases, so the check is made against its size
		// before the pick-up.
		const std::size_t queued = game::SoundManager::get().sounds_to_play().size();
		int picked = 0;
		// Counts signals that carry index 2: a wrong index leaves 0 and a double signal gives 2.
		consumable.picked_up.connect([&](Item*, int index) { picked += index == 2 ? 1 : 0; });
		consumable.pickup(2);
		EXPECT_EQ(picked, 1);
		ASSERT_EQ(game::SoundManager::get().sounds_to_play().size(), queued + 1);
		const std::string played = game::SoundManager::get().sounds_to_play().back().sound->path();
		const auto& sounds = consumable.consumable_data->pickup_sounds;
		// Which of the listed sounds is played is not fixed, so any member of the list will do.
		EXPECT_NE(std::find(sounds.begin(), sounds.end(), played), sounds.end()) << played;
		EXPECT_TRUE(consumable.is_queued_for_deletion());
	}
	// A consumable without data is no heal and stays silent.
	auto& bare = make<game::Consumable>("scenes/items/consumables/consumable_fruit.json", Vector2(), Vector2());
	EXPECT_FALSE(bare.has_healing_effect());
	const std::size_t queued = game::SoundManager::get().sounds_to_play().size();
	bare.pickup(0);
	EXPECT_EQ(game::SoundManager::get().sounds_to_play().size(), queued);
}

} // namespace
