/*
 * Checks which image the cursor manager gives to the pointer, using a backend that records each
 * one. An update picks the cross-hair while the current scene asks for a manual cursor and the
 * tree is not paused, and the plain pointer otherwise. It passes the image on only when it differs
 * from the last one, and holds it back while the mouse is hidden.
 */
#include "game/singletons/cursor_manager.h"

#include "game/singletons/input_service.h"
#include "game/singletons/services.h"

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::CursorManager;

// A wave scene as the cursor sees it.
class AimingScene final : public engine::Node, public game::ManualCursorQuery {
	ENGINE_NODE(AimingScene, engine::Node)
public:
	bool aiming = true;
	bool show_manual_cursor() const override { return aiming; }
};

// Remembers every image the pointer is given.
class RecordingPointer final : public engine::InputBackend {
public:
	void set_mouse_visible(bool visible) override { (void)visible; }
	// Image and hotspot are added together, so the same index in both lists belongs to one call.
	bool set_custom_mouse_cursor(std::string_view path, engine::Vector2 hotspot) override {
		images.emplace_back(path);
		hotspots.push_back(hotspot);
		return true;
	}
	std::vector<std::string> images;
	std::vector<engine::Vector2> hotspots;
};

class CursorManagerTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		input.set_backend(&pointer);
		game::InputService::get().attach_input(&input);
		game::services().attach_scene_tree(&tree);
		// The tree owns the scene; the fixture keeps a plain pointer to change its aiming flag.
		scene = &tree.root().add_child(std::make_unique<AimingScene>());
		tree.set_current_scene(scene);
	}
	// The services outlive the tree and the input, so both are detached before the fixture
	// destroys them.
	void TearDown() override {
		game::services().attach_scene_tree(nullptr);
		game::InputService::get().attach_input(nullptr);
	}
	CursorManager& cursor() { return CursorManager::get(); }

	RecordingPointer pointer;
	engine::Input input;
	engine::SceneTree tree;
	AimingScene* scene = nullptr;
};

TEST_F(CursorManagerTest, CrossHairWhileAimingUnpausedAndOnlyOnChange) {
	cursor().update();
	ASSERT_EQ(pointer.images.size(), 1u);
	EXPECT_EQ(pointer.images[0], cursor().crosshair_image);
	EXPECT_EQ(pointer.hotspots[0], engine::Vector2(35, 35));
	cursor().update();
	EXPECT_EQ(pointer.images.size(), 1u); // unchanged: not set again

	tree.set_pause(true);
	cursor().update();
	ASSERT_EQ(pointer.images.size(), 2u);
	EXPECT_EQ(pointer.images[1], cursor().pointer_image);
	EXPECT_EQ(pointer.hotspots[1], engine::Vector2(3, 3));
	tree.set_pause(false);
	cursor().update();
	EXPECT_EQ(cursor().current_image(), cursor().crosshair_image);

	scene->aiming = false;
	cursor().update();
	EXPECT_EQ(cursor().current_image(), cursor().pointer_image);
	tree.set_current_scene(nullptr);
	// The scene is still a child of the root, so the pointer stays valid. It aims again to show
	// that a scene which is not current has no say.
	scene->aiming = true;
	cursor().update();
	EXPECT_EQ(cursor().current_image(), cursor().pointer_image);
	EXPECT_EQ(cursor().get_tooltip_offset(), engine::Vector2(40, 40));
	// An image the manager does not know gets a hotspot of zero.
	EXPECT_EQ(cursor().get_hotspot("art/other.png"), engine::Vector2());
}

TEST_F(CursorManagerTest, HiddenPointerKeepsItsImageUntilShown) {
	cursor().update();
	game::InputService::get().set_hide_mouse(true);
	// Pausing calls for another image while the pointer is hidden. The change is not lost: the
	// first update after showing the mouse makes it.
	tree.set_pause(true);
	cursor().update();
	EXPECT_EQ(pointer.images.size(), 1u);
	game::InputService::get().set_hide_mouse(false);
	cursor().update();
	ASSERT_EQ(pointer.images.size(), 2u);
	EXPECT_EQ(pointer.images[1], cursor().pointer_image);
}

} // namespace
