/*
 * Drives one player's focus cursor: it filters input events, turns the player's device actions
 * into moves, presses, slider steps and list choices, and raises the results as tagged signals. An
 * event enters at _input, passes the gates of _route and reaches _handle, which serves an open
 * list first, then recovers a lost focus, then acts on the focused control. _take and _clear keep
 * the focused reference, the remembered place, the style and the redraw connection in step, so
 * focus changes go through them. While _device is -1, _route lets events pass untouched.
 */
#include "game/ui/menus/global/focus_emulator.h"

#include "game/singletons/bug_reporter.h"
#include "game/singletons/focus_emulator_signal.h"
#include "game/singletons/run_data.h"
#include "game/ui/menus/global/focus_emulator_base_data.h"

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/core/log.h"
#include "engine/ui/base_button.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"
#include "engine/ui/one_shot_update.h"
#include "engine/ui/option_button.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/range.h"
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// _route tests these before _handle runs, so they reach the screen even while a list of choices is
// open.
constexpr std::string_view PASSING_ACTIONS[] = {"ui_cancel", "ui_pause", "ltrigger", "rtrigger"};
constexpr std::string_view UI_ACTIONS[] = {"ui_accept", "ui_select", "ui_info", "ui_left", "ui_right", "ui_up", "ui_down"};
constexpr std::string_view MOVE_ACTIONS[] = {"ui_left", "ui_right", "ui_up", "ui_down"};

bool action_exists(const std::string& name) {
	const engine::Input* input = engine::Input::current();
	return input && input->map().has_action(name);
}

bool is_pressed(const engine::InputEvent& event, const std::string& name, bool allow_echo) {
	// The names are built at run time from a device number, so one may be missing from the map;
	// the first test keeps such a name out of the event query.
	return action_exists(name) && event.is_action_pressed(name, allow_echo);
}

// Emits for `player` through the relay, so shared handlers learn who acted.
void emit_tagged(engine::Control& control, std::string_view signal, int player, const engine::Variant& argument = {}) {
	FocusEmulatorSignal::get().emit(control, signal, player, argument);
}

} // namespace

FocusEmulator::FocusEmulator() {
	top_level = true; // draws over the screen, in screen coordinates
	mouse_filter = MouseFilter::IGNORE;
	set_process_mode(engine::ProcessMode::ALWAYS);
	_redraw = &add_child(std::make_unique<engine::OneShotUpdate>());
	_redraw->set_name("RedrawUpdate");
	_redraw->updated.connect(this, &FocusEmulator::_update_rings);
}

FocusEmulator::~FocusEmulator() = default;

void FocusEmulator::_ready() {
	// The signal connected next reports later changes, so the current player list has to be read
	// once here.
	_lookup_device();
	CoopService::get().connected_players_updated.connect(this, &FocusEmulator::on_connected_players_updated);
	_bases.clear();
	for (const std::shared_ptr<FocusEmulatorBaseData>& data : focus_base_data) {
		engine::Node* node = data ? get_node_or_null(data->path) : nullptr;
		if (!node) {
			engine::log_warning("FocusEmulator: Focus base not found: " + (data ? data->path : std::string("(none)")));
			continue;
		}
		// The node is held by a reference that reads null once the node is gone; base_nodes and
		// get_base_record skip such entries, so indices here need not match focus_base_data.
		_bases.push_back({engine::NodeRef<engine::Node>(node), data});
	}
	if (engine::Gui* gui = get_gui()) {
		gui->focus_changed.connect(this, &FocusEmulator::on_ordinary_focus_changed);
	}
	_set_up = true;
}

void FocusEmulator::_exit_tree() {
	// The list state is reset before _mark_list_item, which then finds no current item to show.
	_list_current = -1;
	_list_owner.reset();
	_mark_list_item();
	if (_focused.get()) {
		_clear(false);
	}
}

// --- device and player ---

void FocusEmulator::_lookup_device() {
	// Starting from -1 leaves the emulator inert on both ways out. With two players joined, index
	// 1 gets the second player's device and index 2 stays at -1.
	_device = -1;
	if (!RunData::get().is_coop_run) {
		return; // inert outside co-op, whatever the co-op service lists
	}
	const std::vector<CoopPlayer>& players = CoopService::get().connected_players();
	if (_player_index >= 0 && _player_index < static_cast<int>(players.size())) {
		_device = players[static_cast<std::size_t>(_player_index)].device;
	}
}

// When the player drops out, the focus is cleared without a signal and the remembered place goes
// with it, so a player who returns has no focus until one is set. A mere change of device keeps
// the focus.
void FocusEmulator::on_connected_players_updated(const std::vector<CoopPlayer>& players) {
	if (_player_index < 0 || _player_index >= static_cast<int>(players.size()) || !RunData::get().is_coop_run) {
		if (_focused.get()) {
			_clear(false);
		}
		_device = -1;
		return;
	}
	_device = players[static_cast<std::size_t>(_player_index)].device;
}

void FocusEmulator::set_player_index(int player_index) {
	if (player_index == _player_index) {
		return;
	}
	engine::Control* focused = _focused.get();
	// The exit handlers below may free the control, so it is read again through this reference
	// before the new player takes it.
	engine::NodeRef<engine::Control> carried(focused);
	if (focused && _player_index >= 0) {
		int old_player = _player_index;
		// Runs while _player_index still names the old player, because the style record on the
		// control lists its players by index.
		_clear(false);
		emit_tagged(*focused, "focus_exited", old_player);
	}
	_player_index = player_index;
	_lookup_device();
	if (engine::Control* control = carried.get(); control && _player_index >= 0) {
		_take(*control, false);
		emit_tagged(*control, "focus_entered", _player_index);
	}
}

void FocusEmulator::set_focused_control(engine::Control* control) {
	if (!control) {
		if (engine::Control* old = _focused.get()) {
			// Cleared before the signal, so a handler that asks for the focused control gets null.
			_clear(false);
			emit_tagged(*old, "focus_exited", _player_index);
		}
		return;
	}
	_take(*control, true);
}

std::vector<engine::Node*> FocusEmulator::base_nodes() const {
	std::vector<engine::Node*> nodes;
	for (const Base& base : _bases) {
		if (engine::Node* node = base.node.get()) {
			nodes.push_back(node);
		}
	}
	return nodes;
}

// With nested bases the list order decides, not the depth: an outer base listed first hides the
// record of the inner one.
const FocusEmulatorBaseData* FocusEmulator::get_base_record(const engine::Node& control) const {
	for (const Base& base : _bases) {
		engine::Node* node = base.node.get();
		if (node && (node == &control || node->is_ancestor_of(control))) {
			return base.data.get();
		}
	}
	return nullptr;
}

// The result includes this emulator itself, so the loops in _route test its own device too.
std::vector<FocusEmulator*> FocusEmulator::_siblings() const {
	std::vector<FocusEmulator*> siblings;
	if (engine::Node* parent = get_parent()) {
		for (engine::Node* child : parent->get_children()) {
			if (auto* emulator = dynamic_cast<FocusEmulator*>(child)) {
				siblings.push_back(emulator);
			}
		}
	}
	return siblings;
}

// --- taking and clearing ---

void FocusEmulator::_take(engine::Control& control, bool notify) {
	// Taking the control that already has the focus does nothing and raises no signal.
	engine::Control* previous = _focused.get();
	if (previous == &control) {
		return;
	}
	engine::NodeRef<engine::Control> previous_ref(previous);
	if (previous) {
		_clear(false);
	}
	control.item_rect_changed.connect(this, &FocusEmulator::request_redraw);
	_focused = &control;
	// Parent and index outlive the control: if it is freed, _recover uses them to find the child
	// that now stands in its place.
	_remembered_parent = control.get_parent();
	_remembered_index = control.get_index();
	for (engine::Control* parent = control.get_parent_control(); parent; parent = parent->get_parent_control()) {
		if (auto* scroll = dynamic_cast<engine::ScrollContainer*>(parent)) {
			scroll->ensure_control_visible(control);
			// The nearest scroll container alone is scrolled; outer ones stay as they are.
			break;
		}
	}
	_apply_style(control);
	request_redraw();
	engine::NodeRef<engine::Control> taken(&control);
	engine::Control* released = nullptr;
	if (engine::Gui* gui = get_gui()) {
		if (engine::Control* owner = gui->default_focus().get_focused()) {
			released = owner;
			// Set before release_focus, so the relay already knows the next control and player
			// while the release runs.
			FocusEmulatorSignal::get().set_expected_control(&control, _player_index);
			owner->release_focus();
		}
	}
	if (!notify) {
		return;
	}
	// A control that has just released the ordinary focus gets no second exit from here.
	if (engine::Control* old = previous_ref.get(); old && old != released) {
		emit_tagged(*old, "focus_exited", _player_index);
	}
	// An exit handler may have moved the focus or freed the control, so the entry is raised only
	// if the control still holds the focus.
	if (engine::Control* now = taken.get(); now && _focused.get() == now) {
		emit_tagged(*now, "focus_entered", _player_index);
	}
}

// The fields are reset even if the control is already gone, which also forgets the remembered
// place: after this call _recover has nowhere to return to.
void FocusEmulator::_clear(bool notify) {
	engine::Control* control = _focused.get();
	_focused.reset();
	_remembered_parent.reset();
	_remembered_index = -1;
	if (!control) {
		return;
	}
	control->item_rect_changed.disconnect(this, &FocusEmulator::request_redraw);
	_remove_style(*control);
	request_redraw();
	if (notify) {
		emit_tagged(*control, "focus_exited", _player_index);
	}
}

// Takes over when the ordinary focus lands on a control inside a base; _take then releases the
// ordinary focus. Controls outside the bases keep it.
void FocusEmulator::on_ordinary_focus_changed(engine::Control* control) {
	if (!control || _device < 0 || control == _focused.get() || !get_base_record(*control)) {
		return;
	}
	_take(*control, true);
}

// --- input ---

std::string FocusEmulator::_action(std::string_view action) const {
	return engine::InputMap::device_action_name(action, _device);
}

// Matches releases as well as presses, unlike is_pressed. A negative device matches nothing, so
// inert siblings claim no events.
bool FocusEmulator::_is_player_action(const engine::InputEvent& event, std::string_view action, int device) const {
	if (device < 0) {
		return false;
	}
	const std::string name = engine::InputMap::device_action_name(action, device);
	return action_exists(name) && event.is_action(name);
}

void FocusEmulator::_input(engine::InputEvent& event) {
	if (_route(event)) {
		event.handled = true;
	}
}

bool FocusEmulator::_route(engine::InputEvent& event) {
	if (_device < 0 || _bases.empty()) {
		return false;
	}
	// A remembered parent is enough to go on, since _recover may still find a control there.
	if (!_focused.get() && !_remembered_parent.get()) {
		return false;
	}
	const std::vector<FocusEmulator*> siblings = _siblings();
	for (const FocusEmulator* sibling : siblings) {
		for (std::string_view action : PASSING_ACTIONS) {
			if (_is_player_action(event, action, sibling->_device)) {
				return false;
			}
		}
	}
	if (const auto* key = dynamic_cast<const engine::InputEventKey*>(&event);
			key && key->keycode == BugReporter::get_toggle_key()) {
		return false;
	}
	const std::vector<engine::Node*> bases = base_nodes();
	bool any_visible = std::any_of(bases.begin(), bases.end(), [](engine::Node* node) {
		auto* item = dynamic_cast<engine::CanvasItem*>(node);
		// A base that is no canvas item cannot be hidden, so it counts as visible.
		return !item || item->is_visible_in_tree();
	});
	if (!any_visible) {
		return false;
	}
	if (_handle(event)) {
		return true;
	}
	// Asked after _handle has declined. As the siblings include this emulator, its own player's
	// unused actions, such as ui_info, pass on to the screen too.
	for (const FocusEmulator* sibling : siblings) {
		for (std::string_view action : UI_ACTIONS) {
			if (_is_player_action(event, action, sibling->_device)) {
				return false; // that player's emulator takes it
			}
		}
	}
	return !CoopService::get().listening_for_inputs;
}

bool FocusEmulator::_handle(engine::InputEvent& event) {
	bool used = false;
	// An open list takes over completely: even an event it does not use never reaches the focused
	// control behind it.
	if (_handle_open_list(event, used)) {
		return used;
	}
	_recover();
	engine::Control* focused = _focused.get();
	if (!focused) {
		return false;
	}
	if (auto* slider = dynamic_cast<engine::HSlider*>(focused)) {
		bool left = is_pressed(event, _action("ui_left"), true);
		if (left || is_pressed(event, _action("ui_right"), true)) {
			// A slider without a step moves by a hundredth of its range: from 0 to 50 that is 0.5,
			// and a move right from 49.8 gives 50.3, clamped to 50.
			double step = slider->get_step() > 0.0 ? slider->get_step() : (slider->get_max() - slider->get_min()) / 100.0;
			double value = std::clamp(slider->get_value() + (left ? -step : step), slider->get_min(), slider->get_max());
			slider->set_value_no_signal(value);
			// The value is set silently and then announced through the relay; it is read back, so
			// handlers get what the slider really holds.
			emit_tagged(*slider, "value_changed", _player_index, slider->get_value());
			return true;
		}
	}
	if (is_pressed(event, _action("ui_accept"), false)) {
		_accept(*focused);
		// The press counts as used even if _accept refuses it, for instance on a disabled button.
		return true;
	}
	bool matched = false;
	for (std::string_view action : MOVE_ACTIONS) {
		matched = matched || _is_player_action(event, action, _device);
	}
	if (!matched) {
		return false;
	}
	const engine::Input* input = engine::Input::current();
	constexpr std::pair<engine::Side, std::string_view> MOVES[] = {{engine::SIDE_LEFT, "ui_left"},
			{engine::SIDE_RIGHT, "ui_right"}, {engine::SIDE_TOP, "ui_up"}, {engine::SIDE_BOTTOM, "ui_down"}};
	for (const auto& [side, action] : MOVES) {
		const std::string name = _action(action);
		if (!_is_player_action(event, action, _device)) {
			continue;
		}
		// An axis value of 0.2 is within the 0.25 dead zone and ends here; 0.6 goes on to the
		// move.
		if (const auto* motion = dynamic_cast<const engine::InputEventJoypadMotion*>(&event);
				motion && std::abs(motion->axis_value) <= STICK_DEAD_ZONE) {
			return true; // a resting stick: used, nothing moves
		}
		// A release matches the action too, but the action is no longer held by then, so it moves
		// nothing.
		if (!input || !input->is_action_pressed(name)) {
			continue;
		}
		engine::Control* found = find_neighbour(*focused, side);
		if (!found || found == focused) {
			return true;
		}
		engine::NodeRef<engine::Control> previous(focused);
		// Taken silently because both signals follow here; the old control gets its exit even if
		// it has just released the ordinary focus, which _take would leave out.
		_take(*found, false);
		if (engine::Control* old = previous.get()) {
			emit_tagged(*old, "focus_exited", _player_index);
		}
		if (engine::Control* now = _focused.get(); now == found) {
			emit_tagged(*found, "focus_entered", _player_index);
		}
		return true;
	}
	return true; // a matched move that goes nowhere (a release) is still used
}

bool FocusEmulator::_accept(engine::Control& control) {
	auto* button = dynamic_cast<engine::BaseButton*>(&control);
	if (!control.is_visible_in_tree() || !button || button->is_disabled()) {
		return false;
	}
	// Has to come before the plain button cases, since an option button is also a BaseButton and
	// would otherwise just be pressed.
	if (auto* options = dynamic_cast<engine::OptionButton*>(button)) {
		_open_list(*options);
		return true;
	}
	if (button->toggle_mode) {
		bool now = !button->is_pressed();
		button->set_pressed_no_signal(now);
		emit_tagged(*button, "toggled", _player_index, now);
		return true;
	}
	emit_tagged(*button, "pressed", _player_index);
	return true;
}

void FocusEmulator::_open_list(engine::OptionButton& options) {
	int count = options.get_item_count();
	if (count == 0) {
		return;
	}
	int current = options.get_selected();
	// Starts on the selected choice, or on the first enabled one: with nothing selected and item 0
	// disabled, the cursor starts on item 1 if that is enabled.
	if (current < 0 || options.get_item(current).disabled) {
		current = -1;
		for (int i = 0; i < count && current < 0; ++i) {
			if (!options.get_item(i).disabled) {
				current = i;
			}
		}
	}
	if (current < 0) {
		return; // every choice disabled: nothing to offer
	}
	engine::Rect2 rect = options.get_global_rect();
	// Opens along the button's lower edge at its width: a button at (100, 40) sized 200 by 30
	// gives a popup at (100, 70), 200 wide.
	options.get_popup().popup({{rect.position.x, rect.position.y + rect.size.y}, {rect.size.x, 0.0}});
	_list_owner = &options;
	_list_current = current;
	_mark_list_item();
}

// Returns whether the player's list is in charge; `used` tells separately whether it used the
// event, and is left alone when the result is false.
bool FocusEmulator::_handle_open_list(engine::InputEvent& event, bool& used) {
	engine::Gui* gui = get_gui();
	engine::PopupPanel* popup = gui ? gui->top_popup() : nullptr;
	auto* options = popup ? dynamic_cast<engine::OptionButton*>(popup->get_parent()) : nullptr;
	if (!options || options != _list_owner.get() || !get_base_record(*popup)) {
		// The list was closed by other means or another popup is on top, so the stale cursor and
		// its mark are dropped.
		if (_list_current >= 0 && !(options && options == _list_owner.get())) {
			_list_current = -1;
			_list_owner.reset();
			_mark_list_item();
		}
		return false;
	}
	int count = options->get_item_count();
	used = true;
	if (count > 0 && is_pressed(event, _action("ui_up"), true)) {
		// Adding count keeps the remainder from going negative: with 4 items, up from 0 gives 3,
		// and down from 3 gives 0. Disabled items are stepped on as well.
		_list_current = (_list_current - 1 + count) % count;
	} else if (count > 0 && is_pressed(event, _action("ui_down"), true)) {
		_list_current = (_list_current + 1) % count;
	} else if (count > 0 && is_pressed(event, _action("ui_accept"), false)) {
		// The list may have shrunk since it opened: a cursor at 5 with 3 items left chooses item
		// 2.
		int index = std::clamp(_list_current, 0, count - 1);
		if (options->get_item(index).disabled) {
			return true; // a disabled choice cannot be taken; the list stays open
		}
		// The popup and the list state are put away before the signal, so a handler can open a
		// list again without its state being wiped.
		popup->hide_popup();
		_list_current = -1;
		_list_owner.reset();
		_mark_list_item();
		options->select(index);
		emit_tagged(*options, "item_selected", _player_index, static_cast<long long>(index));
	} else {
		used = false;
	}
	_mark_list_item();
	return true;
}

void FocusEmulator::_recover() {
	engine::Control* focused = _focused.get();
	if (focused && !focused->is_queued_for_deletion()) {
		return;
	}
	// Copied first, because _clear resets both fields.
	engine::Node* parent = _remembered_parent.get();
	int index = _remembered_index;
	if (focused) {
		_clear(false);
	}
	_focused.reset();
	_remembered_parent.reset();
	_remembered_index = -1;
	if (!parent || parent->is_queued_for_deletion() || parent->get_child_count() == 0) {
		return; // nothing left to stand on: the focus is cleared silently
	}
	// If the last of four children (index 3) is gone, three remain and the focus goes to index 2.
	index = std::clamp(index, 0, parent->get_child_count() - 1);
	if (auto* control = dynamic_cast<engine::Control*>(parent->get_child(index));
			control && !control->is_queued_for_deletion()) {
		_take(*control, false);
	}
}

void FocusEmulator::request_redraw() {
	if (_redraw) {
		_redraw->request();
	}
}

} // namespace game
