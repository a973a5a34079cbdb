/*
 * Keeps a translation key apart from the shortened text on show, so the full wording can be
 * rebuilt at any time. A new key, a new size or a change of language leads to recompute, which
 * starts again from the key, so a widened button regains its lost letters.
 */
#include "game/ui/menus/global/trimmed_button.h"

#include "game/singletons/services.h"

#include "engine/core/translation.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_font.h"

namespace game {

namespace {

// Drops the last UTF-8 character.
void pop_character(std::string& text) {
	while (!text.empty()) {
		const unsigned char last = static_cast<unsigned char>(text.back());
		text.pop_back();
		// Bytes of the form 10xxxxxx continue a character, so removal goes on to its first byte:
		// for "é" (C3 A9), A9 is dropped and the loop continues, then C3 is dropped and it stops.
		if ((last & 0xC0) != 0x80) {
			return;
		}
	}
}

} // namespace

TrimmedButton::TrimmedButton() { set_clip_text(true); }

void TrimmedButton::_ready() {
	if (!_keyed) {
		_key = get_text();
		_keyed = true;
	}
	Services::get().translations().locale_changed.connect(this, &TrimmedButton::recompute);
	recompute();
}

void TrimmedButton::set_text(std::string text) {
	if (_keyed && text == get_text()) {
		return; // the trimmed text handed back: the key stays
	}
	_key = std::move(text);
	_keyed = true;
	recompute();
}

void TrimmedButton::_size_changed() {
	engine::Button::_size_changed();
	// Before a key is taken, recomputing would overwrite the text that _ready still has to read as
	// the key.
	if (_keyed) {
		recompute();
	}
}

void TrimmedButton::recompute() {
	std::string text = Services::get().translations().translate(_key);
	std::shared_ptr<engine::UiFont> font = get_theme_font();
	if (font) {
		const int size = get_theme_font_size();
		double room = get_size().x;
		if (std::shared_ptr<engine::StyleBox> style = get_theme_stylebox("normal")) {
			room -= style->get_margin(engine::SIDE_LEFT) + style->get_margin(engine::SIDE_RIGHT);
		}
		if (font->measure(text, size).x > room) {
			const double ellipsis = font->measure(ELLIPSIS, size).x;
			// With room for 100, an ellipsis of 12 leaves 88 for the text. If even that is too
			// much, the text empties and the ellipsis stands alone.
			while (!text.empty() && font->measure(text, size).x + ellipsis > room) {
				pop_character(text);
			}
			text += ELLIPSIS;
		}
	}
	// The base setter is called because this class's own would store the shortened text as the key
	// and call recompute again.
	engine::Button::set_text(std::move(text));
}

} // namespace game
