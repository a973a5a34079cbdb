#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Gui;
class InputEvent;

// One focus: the control a player's key and gamepad input goes to, and how
// it moves. The GUI owns the ordinary one (the mouse/keyboard player's,
// `Gui::default_focus`); a game-side object may make more, one per player,
// so that several cursors share one screen. A control may hold several
// contexts' focus at once; each is drawn with the focus look, tinted by the
// context's `color` when set.
//
// Actions: with `device` -1 a context answers to the plain action names
// ("ui_accept" of any device); with a device number it answers only to that
// device's copies ("ui_accept_3", see InputMap::device_action_name).
//
// Routing: a context made with `routed` true gets every key, gamepad and
// action event from the GUI (after `_input` handlers, before the ordinary
// focus) while it is `active`; otherwise its owner feeds it with
// handle_input() from its own `_input`.
class FocusContext : public Object {
	ENGINE_OBJECT(FocusContext, Object)
public:
	// Arguments: the control that lost this focus, the one that has it now (either may be null).
	Signal<Control*, Control*> focus_changed;

	explicit FocusContext(Gui& gui, int device = -1, bool routed = false);
	~FocusContext() override;

	Gui* gui() const { return _gui; }
	int device = -1;
	std::optional<Color> color;
	bool active = true;
	// Subtrees the focus may move within (empty: the screen of the focused control).
	std::vector<NodeRef<Control>> bases;

	Control* get_focused() const { return _focused.get(); }
	// Moves the focus (null clears it). With `notify`, focus_exited and
	// focus_entered are emitted on the controls while this context is the
	// GUI's acting context. False when `control` cannot take focus (mode NONE,
	// outside the tree).
	bool set_focused(Control* control, bool notify = true);

	std::string action_name(std::string_view action) const;
	// This context's player pressed `action` with this event.
	bool is_action_pressed(const InputEvent& event, std::string_view action, bool allow_echo = false) const;
	bool is_action_released(const InputEvent& event, std::string_view action) const;
	bool is_action(const InputEvent& event, std::string_view action) const;

	// Hands the event to the focused control, then navigates by "ui_left",
	// "ui_right", "ui_up", "ui_down", "ui_focus_next" and "ui_focus_prev".
	// True when the event was used (the GUI then marks it handled). A move
	// that finds no control leaves the event unused.
	bool handle_input(InputEvent& event);

	// The control a move from `from` to `side` reaches: the explicit
	// neighbour (walking through hidden or disabled ones, at most 512 steps),
	// else the nearest selectable control wholly beyond `from`'s edge on that
	// side. Null when there is none.
	Control* find_neighbor(Control& from, Side side) const;
	// `focus_next`/`focus_previous` of `from`, else the next selectable
	// control in tree order (wrapping).
	Control* find_next(Control& from, bool backwards) const;
	// The searched subtrees for a move from `from`: the bases, else the
	// topmost open popup, else `from`'s top control.
	std::vector<Control*> search_roots(const Control& from) const;

	// Geometric neighbour search over `roots` (exposed for custom cursors).
	static Control* find_by_geometry(const Control& from, Side side, const std::vector<Control*>& roots);
	// Whether `control` can take a moving focus now (visible, mode ALL, enabled, running).
	static bool is_selectable(const Control& control);

	// Plumbing.
	void _forget(Control& control, bool notify = false);
	void _gui_gone() { _gui = nullptr; }
	bool _routed() const { return _is_routed; }

private:
	Gui* _gui;
	NodeRef<Control> _focused;
	bool _is_routed;
};

} // namespace engine
