/*
 * Raises a control's signal by name on behalf of one player and remembers that pair until the next
 * update. emit records first, then looks for the name among the signals of all controls, then
 * among those of buttons, option buttons and ranges. Handlers run inside emit and can call
 * get_player_index to learn who acted.
 */
#include "game/singletons/focus_emulator_signal.h"

#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"
#include "engine/ui/base_button.h"
#include "engine/ui/control.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"

#include <string>

namespace game {

namespace {

// Logs the reason and returns false, so emit can leave with a single return statement.
bool refuse(const engine::Control& control, std::string_view signal_name, std::string_view why) {
	engine::log_error("FocusEmulatorSignal: cannot emit '" + std::string(signal_name) + "' on '" + control.get_name() +
			"': " + std::string(why));
	return false;
}

} // namespace

FocusEmulatorSignal& FocusEmulatorSignal::get() { return Services::get().focus_emulator_signal(); }

bool FocusEmulatorSignal::emit(
		engine::Control& control, std::string_view signal_name, int player_index, const engine::Variant& argument) {
	// Must come before the emission, since the handlers ask for the player while emit is still
	// running.
	set_expected_control(&control, player_index);
	const bool has_argument = !argument.is_nil();
	// Shared by the signals without a parameter: a stray argument is refused and nothing is
	// emitted.
	auto no_argument = [&](engine::Signal<>& signal) {
		if (has_argument) {
			return refuse(control, signal_name, "it takes no argument");
		}
		signal.emit();
		return true;
	};
	if (signal_name == "focus_entered") {
		return no_argument(control.focus_entered);
	}
	if (signal_name == "focus_exited") {
		return no_argument(control.focus_exited);
	}
	if (signal_name == "mouse_entered") {
		return no_argument(control.mouse_entered);
	}
	if (signal_name == "mouse_exited") {
		return no_argument(control.mouse_exited);
	}
	if (signal_name == "resized") {
		return no_argument(control.resized);
	}
	// A name that belongs to another kind of control falls through these casts to the final
	// refusal, for example "pressed" on a range.
	if (auto* button = dynamic_cast<engine::BaseButton*>(&control)) {
		if (signal_name == "pressed") {
			return no_argument(button->pressed);
		}
		if (signal_name == "button_down") {
			return no_argument(button->button_down);
		}
		if (signal_name == "button_up") {
			return no_argument(button->button_up);
		}
		if (signal_name == "toggled") {
			if (!argument.is_bool()) {
				return refuse(control, signal_name, "it takes a bool");
			}
			// Only the signal is raised here; the button's own state is not set by this call.
			button->toggled.emit(argument.as_bool());
			return true;
		}
	}
	if (auto* options = dynamic_cast<engine::OptionButton*>(&control); options && signal_name == "item_selected") {
		if (!argument.is_int()) {
			return refuse(control, signal_name, "it takes a whole number");
		}
		options->item_selected.emit(static_cast<int>(argument.as_int()));
		return true;
	}
	if (auto* range = dynamic_cast<engine::Range*>(&control); range && signal_name == "value_changed") {
		// Accepts more than one numeric kind and passes the value on as a real, unlike
		// item_selected, which insists on a whole number.
		if (!argument.is_number()) {
			return refuse(control, signal_name, "it takes a number");
		}
		range->value_changed.emit(argument.as_real());
		return true;
	}
	return refuse(control, signal_name, "no such signal");
}

void FocusEmulatorSignal::set_expected_control(engine::Control* control, int player_index) {
	_control = engine::ObjectRef(control);
	_player_index = player_index;
}

int FocusEmulatorSignal::get_player_index(const engine::Control* expected_control) const {
	if (!RunData::get().is_coop_run) {
		return 0;
	}
	const engine::Object* recorded = _control.get();
	// The null test matters: without it a null argument would match an empty or expired record and
	// get the stored player back.
	if (!recorded || recorded != expected_control) {
		return -1;
	}
	return _player_index;
}

void FocusEmulatorSignal::update() {
	_control = engine::ObjectRef();
	_player_index = -1;
}

} // namespace game
