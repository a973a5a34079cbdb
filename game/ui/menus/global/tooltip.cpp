/*
 * Passes text to a child label and fits the panel to it; text that arrives before the label can be
 * found waits in _pending, which get_text reports meanwhile and _ready hands over.
 */
#include "game/ui/menus/global/tooltip.h"

#include "engine/ui/label.h"

namespace game {

Tooltip::Tooltip() { theme_type_variation = "Tooltip"; }

engine::Label* Tooltip::_label() const { return get_node<engine::Label>("Label"); }

void Tooltip::_ready() {
	if (!_pending.empty()) {
		set_text(std::move(_pending));
		_pending.clear();
	}
}

void Tooltip::set_text(std::string text) {
	engine::Label* label = _label();
	if (!label) {
		_pending = std::move(text);
		return;
	}
	label->set_text(std::move(text));
	if (is_inside_tree()) {
		// Deferred so that the minimum size is read after the label has taken the new text.
		call_deferred([this] { set_size(get_combined_minimum_size()); });
	}
}

std::string Tooltip::get_text() const {
	engine::Label* label = _label();
	return label ? label->get_text() : _pending;
}

} // namespace game
