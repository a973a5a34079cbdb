#pragma once

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/scene_tree.h"
#include "engine/sdl/sdl_context.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

// A fresh tree with a GUI on a 1280x720 screen, fonts started (headless),
// and an input table with the arrow keys, Enter and Escape as the UI actions.
class UiFixture : public ::testing::Test {
protected:
	UiFixture() {
		engine::Input::set_current(&input);
		struct Binding {
			const char* action;
			int key;
		};
		for (auto [action, key] : {Binding{"ui_left", engine::key::LEFT}, Binding{"ui_right", engine::key::RIGHT},
					 Binding{"ui_up", engine::key::UP}, Binding{"ui_down", engine::key::DOWN},
					 Binding{"ui_accept", engine::key::ENTER}, Binding{"ui_cancel", engine::key::ESCAPE},
					 Binding{"ui_focus_next", engine::key::TAB}}) {
			input.map().add_action(action);
			engine::InputEventKey binding(key, true);
			binding.device = engine::InputEvent::ALL_DEVICES;
			input.map().action_add_event(action, binding);
		}
	}
	~UiFixture() override { engine::Input::set_current(nullptr); }
	// The nodes go first, while what a test's handlers write to still lives.
	void TearDown() override {
		for (engine::Node* child : tree.root().get_children()) {
			tree.root().remove_child(*child);
		}
	}

	// Adds `control` under the tree's root and hands it back.
	template <class T>
	T& add(std::unique_ptr<T> control) {
		return tree.root().add_child(std::move(control));
	}

	// Presses (and releases) a key through the input state and the tree.
	void tap_key(int keycode) {
		engine::InputEventKey down(keycode, true);
		input.dispatch(down, &tree);
		engine::InputEventKey up(keycode, false);
		input.dispatch(up, &tree);
	}
	// Delivers an action press (and release) for `device`.
	bool action(const std::string& name, int device = 0) {
		engine::InputEventAction down(name, true, device);
		input.dispatch(down, &tree);
		engine::InputEventAction up(name, false, device);
		input.dispatch(up, &tree);
		return down.handled;
	}
	void click(engine::Vector2 at) {
		engine::InputEventMouseMotion motion;
		motion.position = at;
		input.dispatch(motion, &tree);
		engine::InputEventMouseButton down(engine::MouseButton::LEFT, true);
		down.position = at;
		input.dispatch(down, &tree);
		engine::InputEventMouseButton up(engine::MouseButton::LEFT, false);
		up.position = at;
		input.dispatch(up, &tree);
	}

	engine::SdlContext sdl{{.headless = true}};
	engine::Input input;
	engine::SceneTree tree;
	engine::Gui& gui = engine::Gui::install(
			tree, {.content_dir = test::content_dir(), .font_dir = "", .viewport_size = {1280, 720}});
};

} // namespace test
