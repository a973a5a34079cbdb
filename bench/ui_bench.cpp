// One focus move of a co-op player's cursor across a screen of 2,000
// controls: the key press goes through the input state and the tree to the
// emulator, which routes it, searches the screen geometrically and moves
// (style taken off one button, put on the next). Alternates right and left
// so every iteration is one whole move.
#include "game/singletons/coop_service.h"
#include "game/singletons/input_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/ui/menus/global/focus_emulator.h"
#include "game/ui/menus/global/focus_emulator_base_data.h"

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/sdl/sdl_context.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int COLUMNS = 50;
constexpr int ROWS = 40; // 2,000 buttons

void BM_FocusMoveAcrossTwoThousandControls(benchmark::State& state) {
	engine::LogCapture quiet;
	engine::SdlContext sdl({.headless = true});
	game::Services::reset_for_tests();
	engine::Input input;
	engine::Input::set_current(&input);
	input.map() = game::InputService::default_action_table();
	game::InputService::get().attach_input(&input);
	engine::SceneTree tree;
	engine::Gui::install(tree, {.content_dir = "", .font_dir = "", .viewport_size = {1920, 1080}});
	game::services().attach_scene_tree(&tree);

	game::CoopService& coop = game::CoopService::get();
	coop.listening_for_inputs = true;
	auto enter = engine::InputEventKey::make(engine::key::ENTER, true);
	input.dispatch(*enter);
	coop.input(*enter);
	coop.update(1.0);
	coop.listening_for_inputs = false;
	game::RunData::get().is_coop_run = true;
	game::RunData::get().set_player_count(1);

	auto& screen = tree.root().add_child(std::make_unique<engine::Control>());
	screen.set_name("Screen");
	tree.set_current_scene(&screen);
	auto& field = screen.add_child(std::make_unique<engine::Control>());
	field.set_name("Field");
	engine::Button* start = nullptr;
	for (int row = 0; row < ROWS; ++row) {
		for (int column = 0; column < COLUMNS; ++column) {
			auto& button = field.add_child(std::make_unique<engine::Button>());
			button.set_focus_mode(engine::Control::FocusMode::ALL);
			button.set_position({column * 38.0, row * 27.0});
			button.set_size({36.0, 25.0});
			if (row == ROWS / 2 && column == COLUMNS / 2) {
				start = &button;
			}
		}
	}
	auto emulator = std::make_unique<game::FocusEmulator>();
	emulator->set_name("FocusEmulator1");
	auto base = std::make_shared<game::FocusEmulatorBaseData>();
	base->path = "../Field";
	base->apply_player_color = true;
	emulator->focus_base_data.push_back(base);
	emulator->set_player_index(0);
	auto& cursor = screen.add_child(std::move(emulator));
	cursor.set_focused_control(start);

	bool right = true;
	if (state.range(0) == 1) { // the search alone
		for (auto _ : state) {
			benchmark::DoNotOptimize(cursor.find_neighbour(*start, right ? engine::SIDE_RIGHT : engine::SIDE_LEFT));
			right = !right;
		}
	} else {
	for (auto _ : state) {
		engine::InputEventKey press(right ? engine::key::RIGHT : engine::key::LEFT, true);
		input.dispatch(press, &tree);
		engine::InputEventKey release(press.keycode, false);
		input.dispatch(release, &tree);
		right = !right;
	}
	}
	if (cursor.get_focused_control() == nullptr) {
		state.SkipWithError("the cursor was lost");
	}
	tree.root().remove_child(screen);
	game::services().attach_scene_tree(nullptr);
	game::InputService::get().attach_input(nullptr);
	engine::Input::set_current(nullptr);
}
// 0: the whole move from the key press; 1: the neighbour search alone.
BENCHMARK(BM_FocusMoveAcrossTwoThousandControls)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
