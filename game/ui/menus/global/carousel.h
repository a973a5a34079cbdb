#pragma once

#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace engine {
class InputEvent;
class TextureButton;
} // namespace engine

namespace game {

// A paged container: a row of headings (`Headings`, one child per page) and
// a stack of pages (`Content`) of which exactly one shows, with the image
// buttons `ArrowLeft` and `ArrowRight` to turn pages, all inside a margin
// box child that `active` shows or hides. A player on a gamepad turns the
// pages of their carousel with the triggers; its arrows then show that
// gamepad's trigger images and cannot be pressed or focused.
class Carousel : public engine::Control {
	ENGINE_NODE(Carousel, engine::Control)
public:
	static constexpr double ARROW_ALPHA = 0.9;

	// After every turn by an arrow or a trigger, also when the page stayed.
	engine::Signal<int> index_changed;

	Carousel() = default;

	int get_index() const { return _index; }
	// Clamped to 0 ... the last page.
	void set_index(int index);
	int get_max_index() const { return _max_index; }
	// 0 or more: the last page; otherwise the number of headings minus one.
	void set_max_index(int max_index);
	int get_last_index() const;
	int get_player_index() const { return _player_index; }
	void set_player_index(int player_index);
	bool is_active() const { return _active; }
	// An inactive carousel is hidden and ignores arrows and triggers.
	void set_active(bool active);
	bool get_enable_trigger_buttons() const { return _enable_trigger_buttons; }
	void set_enable_trigger_buttons(bool enable);

	// Null when there is no page there.
	engine::Control* get_content_element(int element_index) const;
	bool are_trigger_buttons_active() const;

	void turn_left();
	void turn_right();

protected:
	void _ready();
	void _input(engine::InputEvent& event);

private:
	void _apply_trigger_mode();
	void _show_page();
	void _focus_arrow(engine::TextureButton* arrow);
	void _on_ArrowLeft_pressed() { turn_left(); }
	void _on_ArrowRight_pressed() { turn_right(); }

	int _index = 0;
	int _max_index = -1;
	int _player_index = -1;
	bool _active = true;
	bool _enable_trigger_buttons = true;
	engine::TextureButton* _arrow_left = nullptr;  // descendants, found at set-up
	engine::TextureButton* _arrow_right = nullptr;
	engine::Node* _headings = nullptr;
	engine::Control* _content = nullptr;
	engine::Control* _margin = nullptr;
};

} // namespace game
