#pragma once

#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <string_view>

namespace engine {
class Control;
} // namespace engine

namespace game {

// Tells a screen which co-op player caused a control's signal. Each player
// moves a focus of their own over a shared screen (the focus emulators),
// and the controls' own signals carry no player; the emulators therefore
// raise them through `emit`, which records the control and the player for
// the rest of the frame. A handler shared by all players asks
// `get_player_index` with its own control. A global service owned by
// Services (`FocusEmulatorSignal::get()`).
class FocusEmulatorSignal {
public:
	static FocusEmulatorSignal& get();

	FocusEmulatorSignal() = default;
	FocusEmulatorSignal(const FocusEmulatorSignal&) = delete;
	FocusEmulatorSignal& operator=(const FocusEmulatorSignal&) = delete;

	// Records the control and the player, then makes the control emit the
	// signal of that name: with `argument` unless it is nil. The handlers run
	// inside this call. Known signals: focus_entered, focus_exited,
	// mouse_entered, mouse_exited, resized (controls); pressed, button_down,
	// button_up, toggled(bool) (buttons); value_changed(real) (ranges);
	// item_selected(whole number) (option buttons). False, with an error
	// line, for a signal the control lacks or an argument of the wrong kind;
	// the record is kept either way.
	bool emit(engine::Control& control, std::string_view signal_name, int player_index,
			const engine::Variant& argument = {});
	// Records without emitting: the emulator is about to make the engine
	// raise one of the control's signals itself (a focus change).
	void set_expected_control(engine::Control* control, int player_index);
	// 0 outside a co-op run, whatever the control; otherwise the recorded
	// player when `expected_control` is the recorded control, else -1.
	int get_player_index(const engine::Control* expected_control) const;

	// Once a frame: the record is forgotten.
	void update();

private:
	engine::ObjectRef _control; // a handle: a freed control never matches a new
								// one at its address
	int _player_index = -1;
};

} // namespace game
