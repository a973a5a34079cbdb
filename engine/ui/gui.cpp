/*
 * Routes a scene tree's input to its controls and keeps the state they share. install() hooks
 * input() into the tree. Mouse events are hit-tested and climb from the control found, while other
 * events go to the active focus contexts, then the default one, then the top popup's cancel. The
 * root list is a cache that node signals mark dirty and the next root_controls() call rebuilds.
 * Hovered, captured and popup controls are held as NodeRefs, because delivery runs control code
 * that can change the tree.
 */
#include "engine/ui/gui.h"

#include "engine/core/generated_texture.h"

#include "engine/core/canvas_layer.h"
#include "engine/core/image_size_source.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/ui/control.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/theme.h"


#include <algorithm>
#include <optional>
#include <utility>

namespace engine {

namespace {
constexpr Vector2 TOOLTIP_OFFSET{16, 20};

bool is_wheel(MouseButton button) {
	return button == MouseButton::WHEEL_UP || button == MouseButton::WHEEL_DOWN || button == MouseButton::WHEEL_LEFT ||
		   button == MouseButton::WHEEL_RIGHT;
}

// Searches depth first, and from the last child to the first, so a later sibling wins over an
// earlier one and a child over its parent. The point stays in screen coordinates on the way down,
// as each control converts it for itself. Top-level children are left out because they are roots
// of their own.
Control* find_at(Control& control, Vector2 point) {
	if (!control.is_visible()) {
		return nullptr;
	}
	Vector2 local = control.to_local(point);
	// Only a clipping control rules out its children here; otherwise a child that sticks out of
	// its parent can still be hit.
	if (control.clip_contents && !control.has_point(local)) {
		return nullptr;
	}
	std::vector<Node*> children = control.get_children();
	for (auto it = children.rbegin(); it != children.rend(); ++it) {
		if (auto* child = dynamic_cast<Control*>(*it); child && !child->top_level) {
			if (Control* hit = find_at(*child, point)) {
				return hit;
			}
		}
	}
	if (control.mouse_filter != Control::MouseFilter::IGNORE && control.has_point(local)) {
		return &control;
	}
	return nullptr;
}

// Walks the whole tree. A canvas layer resets `inside_control`, so a control below it is a root
// again even if the layer itself sits under a control. Popups are not listed, since
// root_controls() adds the open ones, but their descendants are still searched for top-level
// controls.
void collect_roots(Node& node, int layer, const CanvasLayer* canvas_layer, bool inside_control,
		std::vector<Gui::RootEntry>& roots, std::vector<Gui::RootEntry>& top_level) {
	for (Node* child : node.get_children()) {
		if (auto* inner_layer = dynamic_cast<CanvasLayer*>(child)) {
			collect_roots(*child, inner_layer->layer, inner_layer, false, roots, top_level);
			continue;
		}
		auto* control = dynamic_cast<Control*>(child);
		if (control && !dynamic_cast<PopupPanel*>(control)) {
			if (control->top_level) {
				top_level.push_back({layer, control, canvas_layer});
			} else if (!inside_control) {
				roots.push_back({layer, control, canvas_layer});
			}
		}
		collect_roots(*child, layer, canvas_layer, inside_control || control, roots, top_level);
	}
}
} // namespace

// Remembers the context that was acting before, so nested scopes unwind in order. With a null GUI
// both ends do nothing.
ActingContext::ActingContext(Gui* gui, FocusContext* context)
	: _gui(gui), _previous(gui ? gui->_acting_or_null() : nullptr) {
	if (_gui) {
		_gui->_set_acting(context);
	}
}

ActingContext::~ActingContext() {
	if (_gui) {
		_gui->_set_acting(_previous);
	}
}

Gui& Gui::install(SceneTree& tree, const Options& options) {
	Gui& gui = tree.add_server(std::make_unique<Gui>(tree, options));
	Gui* pointer = &gui;
	tree.set_gui_input_hook([pointer](InputEvent& event) { pointer->input(event); });
	return gui;
}

Gui* Gui::of(const SceneTree& tree) { return tree.get_server<Gui>(); }

Gui::Gui(SceneTree& tree, const Options& options)
	: _tree(tree), _content_dir(options.content_dir), _viewport_size(options.viewport_size) {
	std::string font_dir = options.font_dir.empty() ? options.content_dir + "/fonts" : options.font_dir;
	_theme = Theme::make_default(font_dir);
	_default_focus = std::make_unique<FocusContext>(*this, -1, false);
	// Only controls and canvas layers can change the root list, so other nodes leave the cache
	// valid.
	auto watch = [this](Node* node) {
		if (dynamic_cast<Control*>(node) || dynamic_cast<CanvasLayer*>(node)) {
			_roots_dirty = true;
		}
	};
	tree.node_added.connect(nullptr, watch);
	tree.node_removed.connect(nullptr, watch);
}

Gui::~Gui() {
	// The contexts are not owned here and may live longer than the GUI, so each is told before the
	// members go.
	for (FocusContext* context : _contexts) {
		context->_gui_gone();
	}
	_default_focus->_gui_gone();
}

void Gui::set_viewport_size(Vector2 size) {
	_viewport_size = size;
	_relayout_roots();
}

void Gui::set_default_theme(std::shared_ptr<Theme> theme) {
	_theme = std::move(theme);
	for (Control* root : root_controls()) {
		root->propagate_theme_changed();
	}
}

void Gui::set_font_scale(double scale) {
	// Clamping comes before the comparison: asking for 5.0 twice gives 4.0 both times, and the
	// second call does nothing.
	scale = std::clamp(scale, 0.25, 4.0);
	if (scale == _font_scale) {
		return;
	}
	_font_scale = scale;
	for (Control* root : root_controls()) {
		root->propagate_theme_changed();
	}
	font_scale_changed.emit();
}

void Gui::_relayout_roots() {
	for (Control* root : root_controls()) {
		if (!root->top_level) {
			root->set_anchor(SIDE_LEFT, root->get_anchor(SIDE_LEFT)); // re-places it in the new screen
		}
	}
}

void Gui::_rebuild_roots() const {
	_roots.clear();
	std::vector<RootEntry> top_level;
	collect_roots(_tree.root(), 0, nullptr, false, _roots, top_level);
	// The sort must be stable to keep tree order within a layer: A, B, C on layers 1, 0, 1 become
	// B, A, C. Top-level controls are appended afterwards, whatever their layer.
	std::stable_sort(_roots.begin(), _roots.end(), [](const RootEntry& a, const RootEntry& b) { return a.layer < b.layer; });
	_roots.insert(_roots.end(), top_level.begin(), top_level.end());
	_roots_dirty = false;
}

std::vector<Control*> Gui::root_controls() const {
	if (_roots_dirty) {
		_rebuild_roots();
	}
	std::vector<Control*> result;
	result.reserve(_roots.size());
	for (const RootEntry& entry : _roots) {
		Control* control = entry.control.get();
		const CanvasLayer* layer = entry.canvas_layer.get();
		// A nonzero id with a null pointer means the layer is gone, and the entry is dropped; id 0
		// means the control was never in a layer.
		if (!control || (entry.canvas_layer.id() != 0 && (!layer || !layer->is_visible()))) {
			continue;
		}
		// Hidden ordinary roots stay in the result, so theme and layout changes still reach them;
		// control_at() tests visibility itself.
		if (!control->top_level || control->is_visible_in_tree()) {
			result.push_back(control);
		}
	}
	for (PopupPanel* popup : open_popups()) {
		result.push_back(popup);
	}
	return result;
}

Control* Gui::control_at(Vector2 point) const {
	std::vector<Control*> roots = root_controls();
	// An open popup is the only thing searched, so a point outside it finds nothing, even with a
	// control there.
	if (PopupPanel* popup = top_popup()) {
		return find_at(*popup, point);
	}
	for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
		if ((*it)->is_visible_in_tree()) {
			if (Control* hit = find_at(**it, point)) {
				return hit;
			}
		}
	}
	return nullptr;
}

std::vector<PopupPanel*> Gui::open_popups() const {
	std::vector<PopupPanel*> result;
	for (const auto& ref : _popups) {
		if (PopupPanel* popup = ref.get(); popup && popup->is_inside_tree() && popup->is_visible()) {
			result.push_back(popup);
		}
	}
	return result;
}

PopupPanel* Gui::top_popup() const {
	std::vector<PopupPanel*> popups = open_popups();
	return popups.empty() ? nullptr : popups.back();
}

void Gui::_popup_opened(PopupPanel& popup) {
	// Reopening moves a popup to the end: with A, B open, opening A again gives B, A, and A is the
	// top one. References to dead popups are swept out too.
	std::erase_if(_popups, [&](const NodeRef<PopupPanel>& ref) { return !ref.get() || ref.get() == &popup; });
	_popups.emplace_back(&popup);
}

void Gui::_popup_closed(PopupPanel& popup) {
	std::erase_if(_popups, [&](const NodeRef<PopupPanel>& ref) { return !ref.get() || ref.get() == &popup; });
}

void Gui::_register(FocusContext& context) { _contexts.push_back(&context); }

void Gui::_unregister(FocusContext& context) {
	std::erase(_contexts, &context);
	// Makes acting_context() fall back to the default focus and not to a context that has left.
	if (_acting == &context) {
		_acting = nullptr;
	}
}

void Gui::input(InputEvent& event) {
	if (event.handled) {
		return;
	}
	if (dynamic_cast<InputEventMouse*>(&event)) {
		_mouse_input(event);
		return;
	}
	_tooltip.clear();
	// Loops over a copy because a handler may register or unregister contexts. The lookup in the
	// live list comes first, so a context removed meanwhile is compared by address but not
	// dereferenced.
	for (FocusContext* context : std::vector<FocusContext*>(_contexts)) {
		if (std::find(_contexts.begin(), _contexts.end(), context) == _contexts.end() || !context->active) {
			continue;
		}
		if (context->handle_input(event)) {
			event.handled = true;
			return;
		}
	}
	if (_default_focus->handle_input(event)) {
		event.handled = true;
		return;
	}
	if (PopupPanel* popup = top_popup(); popup && popup->can_process() && event.is_action_pressed("ui_cancel")) {
		popup->hide_popup();
		event.handled = true;
	}
}

void Gui::_mouse_input(InputEvent& event) {
	auto& mouse = static_cast<InputEventMouse&>(event);
	// Distance is taken from the previous mouse event, so jitter of up to 3 units keeps the
	// tooltip and its timer.
	if (mouse.position.distance_to(_mouse_position) > 3.0) {
		_hover_time = 0.0;
		_tooltip.clear();
	}
	_mouse_position = mouse.position;
	auto* button = dynamic_cast<InputEventMouseButton*>(&event);
	Control* captured = _mouse_capture.get();
	if (captured && !captured->is_visible_in_tree()) {
		_mouse_capture.reset();
		captured = nullptr;
	}
	// While captured, motion and the left release go to the captured control wherever the pointer
	// is; other button events take the normal path below. The release ends the capture before it
	// is delivered, and the event counts as handled even if the control cannot process.
	if (captured && (!button || (!button->pressed && button->button_index == MouseButton::LEFT))) {
		if (button) {
			_mouse_capture.reset();
		}
		if (captured->can_process()) {
			captured->_deliver_gui_input(event);
		}
		event.handled = true;
		_update_hover(control_at(mouse.position));
		return;
	}
	Control* target = control_at(mouse.position);
	_update_hover(target);
	if (button && button->pressed) {
		_tooltip.clear();
		PopupPanel* popup = top_popup();
		if (popup && (!target || !(popup == target || popup->is_ancestor_of(*target)))) {
			popup->hide_popup();
			event.handled = true;
			return;
		}
	}
	if (!target) {
		return;
	}
	bool wheel = button && is_wheel(button->button_index);
	// Focus and capture are set before delivery, so the press handler runs with both in place and
	// the matching release comes back to this control.
	if (button && button->pressed && button->button_index == MouseButton::LEFT) {
		if (target->focus_mode != Control::FocusMode::NONE && target->can_process()) {
			target->grab_focus();
		}
		_mouse_capture = target;
	}
	if (_deliver_bubbling(target, event, wheel)) {
		event.handled = true;
	}
}

// Offers the event to the target and then to each parent control, passing over those that ignore
// the mouse or cannot process. STOP ends the climb and counts as used even when the control did
// nothing with the event. The wheel climbs past STOP, so a scrolling parent can take it from a
// button inside. A top-level control ends the climb for the wheel too.
bool Gui::_deliver_bubbling(Control* target, InputEvent& event, bool wheel) {
	NodeRef<Control> current = target;
	while (Control* control = current.get()) {
		if (control->mouse_filter != Control::MouseFilter::IGNORE && control->can_process()) {
			if (control->_deliver_gui_input(event) || event.handled) {
				return true;
			}
		}
		if (control->mouse_filter == Control::MouseFilter::STOP && !wheel) {
			return true;
		}
		if (control->top_level) {
			return control->mouse_filter == Control::MouseFilter::STOP;
		}
		current = control->get_parent_control();
	}
	return false;
}

void Gui::_update_hover(Control* target) {
	Control* old = _hovered.get();
	if (old == target) {
		return;
	}
	// Stored before either control is told, because the old control's handler may change the hover
	// or remove the target. The check below then skips a target that is no longer the hovered one.
	_hovered = target;
	_hover_time = 0.0;
	_tooltip.clear();
	if (old) {
		old->_set_hovered(false);
	}
	if (target && _hovered.get() == target) {
		target->_set_hovered(true);
	}
}

void Gui::frame_step(double delta) {
	Control* hovered = _hovered.get();
	if (!hovered || !hovered->is_visible_in_tree()) {
		_tooltip.clear();
		return;
	}
	_hover_time += delta;
	if (_hover_time < TOOLTIP_DELAY || !_tooltip.empty()) {
		return;
	}
	// The nearest control with a text wins, so a child without one shows its parent's. The
	// position is fixed at this moment: a pointer at (100, 100) puts the tooltip at (116, 120).
	for (Control* c = hovered; c; c = c->get_parent_control()) {
		if (!c->tooltip_text.empty()) {
			_tooltip = c->tooltip_text;
			_tooltip_position = _mouse_position + TOOLTIP_OFFSET;
			return;
		}
	}
}

// Sizes are cached by path, failures included as {0, 0}, so an unreadable image is logged once and
// not tried again.
Vector2 Gui::texture_size(const TextureRef& texture) {
	if (texture.is_empty()) {
		return {};
	}
	auto it = _texture_sizes.find(texture.path());
	if (it != _texture_sizes.end()) {
		return it->second;
	}
	const std::string& path = texture.path();
	if (is_generated_texture(path)) {
		// A made picture carries its size in its path.
		const Vector2 size = generated_texture_size(path).value_or(Vector2());
		if (size == Vector2()) {
			log_warning("Gui: cannot read the size of image \"" + path + "\"");
		}
		_texture_sizes[path] = size;
		return size;
	}
	std::string base = !path.empty() && path[0] == '/' ? path : _content_dir + "/" + path;
	// The dot must come after the first character of the file name. "v1.2/icon" has its dot before
	// the slash and "icons/.a" starts its name with one, so both count as having no extension and
	// are tried as .png, then .svg. Without a slash, npos + 1 wraps to 0 and "a.png" still passes.
	bool has_extension = path.rfind('.') != std::string::npos && path.rfind('.') > path.rfind('/') + 1;
	std::vector<std::string> tries = has_extension ? std::vector<std::string>{base}
												   : std::vector<std::string>{base + ".png", base + ".svg"};
	Vector2 size;
	ImageSizeSource* source = ImageSizeSource::current();
	for (const std::string& file : tries) {
		if (std::optional<Vector2> found = source ? source->image_size(file) : std::nullopt) {
			size = *found;
			break;
		}
	}
	if (size == Vector2()) {
		log_warning("Gui: cannot read the size of image \"" + path + "\"");
	}
	_texture_sizes[path] = size;
	return size;
}

} // namespace engine
