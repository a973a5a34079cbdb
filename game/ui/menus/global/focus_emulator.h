#pragma once

#include "game/singletons/coop_service.h"
#include "game/singletons/utils.h"

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"
#include "engine/ui/control.h"
#include "engine/ui/side.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputEvent;
class OneShotUpdate;
class OptionButton;
class StyleBox;
} // namespace engine

namespace game {

class FocusEmulatorBaseData;

// What the focus emulators changed on a control they focus: kept on the
// control (an attachment) from the first player's arrival to the last
// player's departure, then everything is put back and the record dropped.
struct FocusRecord {
	static constexpr std::string_view KEY = "focus_emulator_record";
	// The players on the control, in arrival order; the first owns the style.
	std::vector<int> focus_player_indices;
	// The control's own overrides of the five background styles (null: none).
	std::map<std::string, std::shared_ptr<engine::StyleBox>, std::less<>> original_stylebox_overrides;
	// Its focused-state style, else its highlighted slider-area style.
	std::shared_ptr<engine::StyleBox> original_focus_stylebox;
	// Its own overrides of the three font colours (none: not overridden).
	std::map<std::string, std::optional<engine::Color>, std::less<>> original_color_overrides;
	// Buttons only. A screen that wants another flat look while a cursor is
	// on the button writes it here; it applies when the last cursor leaves.
	std::optional<bool> original_flat;
	// Image buttons only.
	std::optional<engine::TextureRef> original_texture_normal;
	engine::Color original_self_modulate;

	// Null when no emulator is on the control.
	static FocusRecord* of(const engine::Control& control);
};

// One co-op player's focus cursor on a shared screen. A screen holds one per
// player directly under its root, named "FocusEmulator1" to "FocusEmulator4"
// (the player index + 1), listed last so its rings draw over the screen.
//
// In a co-op run the emulator reads only its player's device actions (the
// "_<device>" copies), keeps its own focused control, paints it in the
// player's colour (the first player on a control owns its style, the others
// get rings around it), moves by explicit neighbours and a geometric search
// within its focus bases, and presses, toggles, slides and opens controls
// for the player. Every notification it raises on a control goes through
// FocusEmulatorSignal tagged with the player. Outside a co-op run, or while
// the player index names no joined player, it has no device and is inert.
//
// Routing happens in the input callback, before the GUI: the player's own
// actions are used; the cancel, pause and trigger actions of every sibling's
// player and the bug-report key pass to the screen; any event that is no
// player's UI action (stray keys, the pointer, other devices) is consumed,
// unless players may join. It keeps working while the tree is paused.
class FocusEmulator final : public engine::Control, public PlayerFocus {
	ENGINE_NODE(FocusEmulator, engine::Control)
public:
	static constexpr int MAX_SEARCH_STEPS = 512;
	static constexpr double STICK_DEAD_ZONE = 0.25;
	static constexpr double RING_STEP = 4.0;
	static constexpr double RING_RADIUS_GROWTH = 0.2;
	// The five background styles and three font colours a focused control shows.
	static constexpr std::string_view STYLE_SLOTS[] = {
			"normal", "focus", "pressed", "grabber_area", "grabber_area_highlight"};
	static constexpr std::string_view COLOR_SLOTS[] = {"font_color", "font_focus_color", "font_pressed_color"};

	// The bases, in priority order; set before the emulator enters the screen.
	std::vector<std::shared_ptr<FocusEmulatorBaseData>> focus_base_data;

	FocusEmulator();
	~FocusEmulator() override;

	int get_player_index() const { return _player_index; }
	// Carries the focused control over: focus-exited tagged with the old
	// player, then focus-entered tagged with the new one.
	void set_player_index(int player_index);
	// The player's remapped device; -1 while inert.
	int get_device() const { return _device; }

	// PlayerFocus. Setting a control focuses it with notifications; null
	// clears the focus and raises focus-exited on the control that had it.
	engine::Control* get_focused_control() const override { return _focused.get(); }
	void set_focused_control(engine::Control* control) override;

	// The base nodes found at set-up (missing ones left out), in order.
	std::vector<engine::Node*> base_nodes() const;
	// The record of the first base `control` lies inside; null for none.
	const FocusEmulatorBaseData* get_base_record(const engine::Node& control) const;

	// The control a move from `from` to `side` reaches after the containment
	// and entry rules; null for none.
	engine::Control* find_neighbour(engine::Control& from, engine::Side side) const;
	// The nearest selectable control wholly beyond `from`'s leading edge on
	// `side`, over `bases` (empty: `from`'s screen), depth-first order
	// breaking ties; null for none.
	static engine::Control* find_by_geometry(
			const engine::Control& from, engine::Side side, const std::vector<engine::Node*>& bases);
	// Visible with its ancestors, focus mode ALL, not a disabled button.
	static bool is_selectable(const engine::Control& control);

	// The other players' rings are worked out again on the next frame; they
	// follow the focused control's rectangle as it is drawn.
	void request_redraw();
	void _draw(engine::UiCanvas& canvas) override;

	// The item of an open list of choices the player is on (-1: no list).
	int get_list_current() const { return _list_current; }

protected:
	void _ready();
	void _exit_tree();
	void _input(engine::InputEvent& event);

private:
	struct Base {
		engine::NodeRef<engine::Node> node;
		std::shared_ptr<FocusEmulatorBaseData> data;
	};
	struct Ring {
		engine::Color color;
		int width = 0;
		int radius = 0;
		double reach = 0.0;
	};

	// Routing and handling.
	bool _route(engine::InputEvent& event);
	bool _handle(engine::InputEvent& event);
	bool _handle_open_list(engine::InputEvent& event, bool& used);
	bool _accept(engine::Control& control);
	void _open_list(engine::OptionButton& options);
	void _recover();
	std::string _action(std::string_view action) const;
	bool _is_player_action(const engine::InputEvent& event, std::string_view action, int device) const;
	std::vector<FocusEmulator*> _siblings() const;

	// Focus.
	void _take(engine::Control& control, bool notify);
	void _clear(bool notify);
	void _lookup_device();
	void on_connected_players_updated(const std::vector<CoopPlayer>& players);
	void on_ordinary_focus_changed(engine::Control* control);

	// Styling.
	void _apply_style(engine::Control& control);
	void _remove_style(engine::Control& control);
	bool _restyle(engine::Control& control);
	void _restore(engine::Control& control, const FocusRecord& record);
	void _update_rings();
	// The open list's current item shows in the player's colour.
	void _mark_list_item();

	// Search.
	engine::Control* _search(engine::Control& from, engine::Side side, const std::vector<engine::Node*>& bases,
			int step) const;
	std::vector<engine::Node*> _searched_bases(const engine::Control& from, engine::Side side) const;

	int _player_index = -1;
	int _device = -1;
	engine::NodeRef<engine::Control> _focused;
	engine::NodeRef<engine::Node> _remembered_parent;
	int _remembered_index = -1;
	std::vector<Base> _bases;
	engine::OneShotUpdate* _redraw = nullptr; // own child
	std::vector<Ring> _rings;
	engine::NodeRef<engine::Control> _ring_scroll; // the scroll container around the focused control
	int _list_current = -1;
	engine::NodeRef<engine::OptionButton> _list_owner;
	engine::NodeRef<engine::Control> _marked_item;
	std::shared_ptr<engine::StyleBox> _marked_item_styles[2]; // its own "normal" and "disabled" overrides
	bool _set_up = false;
};

} // namespace game
