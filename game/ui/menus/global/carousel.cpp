/*
 * Keeps headings, pages and arrows in step with one index. Arrow presses and trigger input both
 * end in turn_left or turn_right, which go through set_index to clamp the index, show the page and
 * set the arrows. _apply_trigger_mode has to come after the arrows are set, since for a gamepad
 * player it disables both again. _ready finds the child nodes first and then runs the setters on
 * the stored values, so that these reach the nodes.
 */
#include "game/ui/menus/global/carousel.h"

#include "game/singletons/coop_service.h"
#include "game/singletons/utils.h"

#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/texture_button.h"

#include <algorithm>

namespace game {

namespace {

// A hidden arrow is made transparent and disabled but stays visible to the layout, so its
// neighbours do not move when it comes and goes.
void set_arrow(engine::TextureButton* arrow, bool shown) {
	if (!arrow) {
		return;
	}
	arrow->set_disabled(!shown);
	engine::Color tint = arrow->get_modulate();
	tint.a = shown ? Carousel::ARROW_ALPHA : 0.0;
	arrow->set_modulate(tint);
}

} // namespace

void Carousel::_ready() {
	_arrow_left = dynamic_cast<engine::TextureButton*>(find_child("ArrowLeft"));
	_arrow_right = dynamic_cast<engine::TextureButton*>(find_child("ArrowRight"));
	_headings = find_child("Headings");
	_content = dynamic_cast<engine::Control*>(find_child("Content"));
	// Only direct children are searched here, and the first margin box wins.
	for (engine::Node* child : get_children()) {
		if (auto* margin = dynamic_cast<engine::MarginContainer*>(child)) {
			_margin = margin;
			break;
		}
	}
	if (_arrow_left) {
		_arrow_left->pressed.connect(this, &Carousel::_on_ArrowLeft_pressed);
	}
	if (_arrow_right) {
		_arrow_right->pressed.connect(this, &Carousel::_on_ArrowRight_pressed);
	}
	set_enable_trigger_buttons(_enable_trigger_buttons);
	set_index(_index);
	set_player_index(_player_index);
	set_active(_active);
}

int Carousel::get_last_index() const {
	if (_max_index >= 0) {
		return _max_index;
	}
	// Four headings give 3; no headings give 0 and not -1, so the clamp in set_index keeps a valid
	// range.
	return std::max(0, (_headings ? _headings->get_child_count() : 0) - 1);
}

void Carousel::set_index(int index) {
	_index = std::clamp(index, 0, get_last_index());
	// There is nothing to update until _ready has looked for the nodes. Once either holder is
	// found the call goes through, ready or not.
	if (!is_node_ready() && !_headings && !_content) {
		return;
	}
	_show_page();
	set_arrow(_arrow_left, _index > 0);
	set_arrow(_arrow_right, _index < get_last_index());
	_apply_trigger_mode();
}

void Carousel::_show_page() {
	if (_headings) {
		for (engine::Node* heading : _headings->get_children()) {
			if (auto* item = dynamic_cast<engine::CanvasItem*>(heading)) {
				item->set_visible(heading->get_index() == _index);
			}
		}
	}
	if (_content) {
		bool any = false;
		for (engine::Node* page : _content->get_children()) {
			if (auto* item = dynamic_cast<engine::CanvasItem*>(page)) {
				bool shown = page->get_index() == _index;
				item->set_visible(shown);
				any = any || shown;
			}
		}
		// The holder itself is hidden when no page has this index, for instance when there are
		// more headings than pages.
		_content->set_visible(any);
	}
}

void Carousel::set_max_index(int max_index) {
	_max_index = max_index;
	if (is_node_ready()) {
		// Clamps again under the new limit: on page 4, a new maximum of 2 moves the carousel to
		// page 2.
		set_index(_index);
	}
}

void Carousel::set_player_index(int player_index) {
	_player_index = player_index;
	// A negative index means that no player owns the carousel, so there is no trigger image to
	// look up.
	if (_player_index >= 0 && is_node_ready()) {
		_apply_trigger_mode();
	}
}

void Carousel::set_active(bool active) {
	_active = active;
	if (_margin) {
		_margin->set_visible(active);
	}
}

void Carousel::set_enable_trigger_buttons(bool enable) {
	_enable_trigger_buttons = enable;
	if (is_inside_tree() && is_node_ready()) {
		_apply_trigger_mode();
	}
}

engine::Control* Carousel::get_content_element(int element_index) const {
	if (!_content || element_index < 0) {
		return nullptr;
	}
	return dynamic_cast<engine::Control*>(_content->get_child(element_index));
}

bool Carousel::are_trigger_buttons_active() const {
	// The index is tested first, so CoopService is asked only about an index of 0 or more.
	return _enable_trigger_buttons && _player_index >= 0 && CoopService::get().is_player_using_gamepad(_player_index);
}

void Carousel::_apply_trigger_mode() {
	if (!are_trigger_buttons_active()) {
		return;
	}
	const CoopService& coop = CoopService::get();
	const std::pair<engine::TextureButton*, std::string_view> arrows[] = {
			{_arrow_left, "ltrigger"}, {_arrow_right, "rtrigger"}};
	for (const auto& [arrow, action] : arrows) {
		if (!arrow) {
			continue;
		}
		// Disabled even if no image turns up below, because in this mode the triggers turn the
		// pages.
		arrow->set_disabled(true);
		engine::TextureRef image = coop.get_player_key_texture(action, _player_index);
		// Without an image the arrow keeps the textures it has.
		if (image.is_empty()) {
			continue;
		}
		arrow->set_texture_normal(image);
		// Each state gets the same image; the disabled one matters most, since the arrow has just
		// been disabled.
		arrow->texture_pressed = image;
		arrow->texture_hover = image;
		arrow->texture_disabled = image;
		arrow->texture_focused = image;
	}
}

void Carousel::_input(engine::InputEvent& event) {
	if (!_active || !are_trigger_buttons_active()) {
		return;
	}
	const int device = CoopService::get().get_remapped_player_device(_player_index);
	// A negative device leaves no action name to listen for.
	if (device < 0) {
		return;
	}
	// The action names are tied to this player's device, so another player's triggers do not turn
	// these pages.
	const std::string left = engine::InputMap::device_action_name("ltrigger", device);
	const std::string right = engine::InputMap::device_action_name("rtrigger", device);
	if (Utils::is_maybe_action_pressed(event, left)) {
		turn_left();
	} else if (Utils::is_maybe_action_pressed(event, right)) {
		turn_right();
	}
}

void Carousel::turn_left() {
	if (!_active) {
		return;
	}
	set_index(_index - 1);
	index_changed.emit(_index);
	// On the first page set_index has just disabled the left arrow, so the focus moves to the
	// right one. That arrow is disabled too when there is a single page or the triggers are in
	// use, and then the focus stays where it is.
	if (_index == 0 && _arrow_right && !_arrow_right->is_disabled()) {
		_focus_arrow(_arrow_right);
	}
}

void Carousel::turn_right() {
	if (!_active) {
		return;
	}
	set_index(_index + 1);
	index_changed.emit(_index);
	// The mirror case: on the last page the right arrow is disabled and the left one takes the
	// focus.
	if (_index == get_last_index() && _arrow_left && !_arrow_left->is_disabled()) {
		_focus_arrow(_arrow_left);
	}
}

// A carousel without an owner, at index -1, focuses for player 0.
void Carousel::_focus_arrow(engine::TextureButton* arrow) {
	// For the owning player only: in co-op through that player's cursor.
	Utils::get().focus_player_control(arrow, std::max(_player_index, 0));
}

} // namespace game
