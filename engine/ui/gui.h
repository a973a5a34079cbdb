#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class CanvasLayer;
class Control;
class FocusContext;
class InputEvent;
class PopupPanel;
class Theme;

// The user interface of one scene tree: the screen size controls are laid
// out in, the default theme and font scale, the ordinary focus and any
// per-player focus contexts, open popups, the pointer's hover and the
// tooltip. Installed as a tree server; it takes the tree's GUI input hook,
// so an event goes `_input` handlers -> the GUI -> `_unhandled_input`, and
// one the GUI uses is marked handled.
//
// The GUI's part: mouse events go to the control under the pointer (then up
// through its ancestors until one uses it or one that stops the mouse);
// other events go to the routed focus contexts, then the ordinary focus.
// While a popup is open, a click outside it closes it (and is used) and
// "ui_cancel" closes it. Controls that cannot process (paused tree) are
// passed over.
class Gui final : public TreeServer {
public:
	struct Options {
		std::string content_dir;          // images named by TextureRefs are found here
		std::string font_dir;             // for the default theme; empty: content_dir + "/fonts"
		Vector2 viewport_size{1920, 1080}; // the game's base resolution
	};
	static constexpr double TOOLTIP_DELAY = 0.5;

	// The ordinary focus moved: the control that has it now (null: none).
	Signal<Control*> focus_changed;
	Signal<> font_scale_changed;

	// Adds a GUI to `tree` and hooks it into the tree's input delivery.
	static Gui& install(SceneTree& tree, const Options& options);
	// The tree's GUI, null when none is installed.
	static Gui* of(const SceneTree& tree);

	Gui(SceneTree& tree, const Options& options);
	~Gui() override;
	Gui(const Gui&) = delete;
	Gui& operator=(const Gui&) = delete;

	SceneTree& tree() const { return _tree; }

	Vector2 get_viewport_size() const { return _viewport_size; }
	// Re-lays out every top control.
	void set_viewport_size(Vector2 size);

	const std::shared_ptr<Theme>& default_theme() const { return _theme; }
	void set_default_theme(std::shared_ptr<Theme> theme);
	// Multiplies every font size (an accessibility setting); re-measures all controls.
	double get_font_scale() const { return _font_scale; }
	void set_font_scale(double scale);

	FocusContext& default_focus() { return *_default_focus; }
	const FocusContext& default_focus() const { return *_default_focus; }
	// The context on whose behalf a control is acting now (during handle_input
	// or a focus notification); the ordinary focus otherwise. Handlers of a
	// button's `pressed` ask it which player pressed.
	FocusContext& acting_context() const { return _acting ? *_acting : *_default_focus; }

	// A control or canvas layer entered or left the tree (tracked by itself);
	// call after changing a control's `top_level` or a layer's number.
	void roots_changed() { _roots_dirty = true; }
	struct RootEntry {
		int layer;
		NodeRef<Control> control;
		NodeRef<const CanvasLayer> canvas_layer; // none for a control outside any layer
	};

	// The GUI's part of delivering an event (installed as the tree's hook).
	void input(InputEvent& event);

	// Controls whose parent is no control, in drawing order (canvas layers
	// by layer, then tree order), then visible top-level controls and open popups.
	std::vector<Control*> root_controls() const;
	// The topmost control under the screen point that takes the mouse.
	Control* control_at(Vector2 point) const;
	Control* get_hovered() const { return _hovered.get(); }
	Vector2 get_mouse_position() const { return _mouse_position; }

	// Open popups, oldest first.
	std::vector<PopupPanel*> open_popups() const;
	PopupPanel* top_popup() const;

	// Size of an image in pixels (read once), {0, 0} when it cannot be read.
	Vector2 texture_size(const TextureRef& texture);
	const std::string& content_dir() const { return _content_dir; }

	// The tooltip to show now (empty: none) and where.
	const std::string& tooltip_text() const { return _tooltip; }
	Vector2 tooltip_position() const { return _tooltip_position; }

	void frame_step(double delta) override;

	// Plumbing for focus contexts and popups.
	void _register(FocusContext& context);
	void _unregister(FocusContext& context);
	void _set_acting(FocusContext* context) { _acting = context; }
	FocusContext* _acting_or_null() const { return _acting; }
	void _popup_opened(PopupPanel& popup);
	void _popup_closed(PopupPanel& popup);

private:
	void _mouse_input(InputEvent& event);
	bool _deliver_bubbling(Control* target, InputEvent& event, bool wheel);
	void _update_hover(Control* target);
	void _relayout_roots();
	void _rebuild_roots() const;

	SceneTree& _tree;
	std::string _content_dir;
	Vector2 _viewport_size;
	std::shared_ptr<Theme> _theme;
	double _font_scale = 1.0;
	std::unique_ptr<FocusContext> _default_focus;
	std::vector<FocusContext*> _contexts; // routed ones, in registration order
	FocusContext* _acting = nullptr;
	std::vector<NodeRef<PopupPanel>> _popups;
	NodeRef<Control> _hovered;
	NodeRef<Control> _mouse_capture;
	Vector2 _mouse_position;
	double _hover_time = 0.0;
	std::string _tooltip;
	Vector2 _tooltip_position;
	std::map<std::string, Vector2> _texture_sizes;
	mutable std::vector<RootEntry> _roots; // screens, then top-level controls
	mutable bool _roots_dirty = true;
};

// Sets the GUI's acting context for a scope.
class ActingContext {
public:
	ActingContext(Gui* gui, FocusContext* context);
	~ActingContext();
	ActingContext(const ActingContext&) = delete;
	ActingContext& operator=(const ActingContext&) = delete;

private:
	Gui* _gui;
	FocusContext* _previous;
};

} // namespace engine
