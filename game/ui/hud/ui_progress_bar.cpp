/*
 * Turns a current and a maximum value into a percentage and manages the colour of the fill.
 * Colours go through set_fill_color, which overrides the theme's fill with a recoloured copy;
 * outside the tree the colour is parked instead, and _ready applies it. A fall paints the flash
 * and starts the timer. While that runs, new resting colours are only stored, and the timeout then
 * brings back the resting colour or, if none was given, the theme's own fill.
 */
#include "game/ui/hud/ui_progress_bar.h"

#include "game/visual_effects/flasher.h"

#include "engine/core/class_db.h"
#include "engine/core/timer.h"
#include "engine/core/variant.h"
#include "engine/ui/style_box.h"

#include <algorithm>
#include <cmath>

namespace game {

UIProgressBar::UIProgressBar() {
	set_min(0.0);
	set_max(100.0);
	set_step(0.0);
}

void UIProgressBar::register_type(engine::ClassDB& db) {
	// Lets more than one caller register the type: a second call does nothing.
	if (db.class_exists("UIProgressBar")) {
		return;
	}
	db.register_class<UIProgressBar>()
			.property("progress_color", &UIProgressBar::get_progress_color, &UIProgressBar::set_progress_color)
			.property(
					"effect_colors",
					[](const UIProgressBar& bar) {
						engine::VariantMap map;
						for (const auto& [key, color] : bar.effect_colors) {
							map[key] = "#" + color.to_html();
						}
						return map;
					},
					[](UIProgressBar& bar, const engine::VariantMap& map) {
						bar.effect_colors.clear();
						for (const auto& [key, value] : map) {
							engine::Color color;
							// A value that does not convert to a colour is left out; the others
							// keep the map's order, which becomes their precedence.
							if (engine::VariantCast<engine::Color>::from(value, color)) {
								bar.effect_colors.emplace_back(key, color);
							}
						}
					});
}

void UIProgressBar::_ready() {
	_timer = get_node<engine::Timer>("Timer");
	if (_timer) {
		_timer->set_one_shot(true);
		_timer->timeout.connect(this, &UIProgressBar::_on_Timer_timeout);
	}
	_hide_flasher = get_node<Flasher>("HideFlasher");
	if (_pending_fill) {
		const engine::Color color = *_pending_fill;
		// Cleared before the call, because get_fill_color reports a pending colour ahead of the
		// real fill.
		_pending_fill.reset();
		set_fill_color(color);
	}
}

void UIProgressBar::update_value(double current_val, double max_val) {
	// For example 30 of 40 gives 75. The test of the maximum also keeps the division away from
	// zero.
	const double new_value = max_val > 0.0 ? std::max(0.0, current_val / max_val * 100.0) : 0.0;
	// Compared in hundredths of a per cent, so tiny differences are no fall: 50.001 and 50.0 both
	// round to 5000. This has to come before set_value, which replaces the old value.
	const bool rising_or_equal = std::round(new_value * 100.0) >= std::round(get_value() * 100.0);
	_last_update_fell = _updated_once && !rising_or_equal;
	_updated_once = true;
	set_value(new_value);
	// Without a timer there is no flash, as nothing would end it.
	if (_last_update_fell && _timer) {
		set_fill_color(FLASH_COLOR);
		_timer->start();
	}
}

void UIProgressBar::set_progress_color(engine::Color color) {
	_progress_color = color;
	_has_progress_color = true;
	if (!is_flashing()) {
		set_fill_color(_resting_color());
	}
}

engine::Color UIProgressBar::_resting_color() const { return _has_effect_color ? _effect_color : _progress_color; }

void UIProgressBar::update_color_from_effects(const engine::VariantMap& effects) {
	_has_effect_color = false;
	for (const auto& [key, color] : effect_colors) {
		const engine::Variant* value = effects.find(key);
		if (value && value->is_number() && value->as_real() > 0.0) {
			_effect_color = color;
			_has_effect_color = true;
			// The first matching key wins, so the order of effect_colors decides between several
			// active effects.
			break;
		}
	}
	if (!is_flashing() && (_has_progress_color || _has_effect_color)) {
		set_fill_color(_resting_color());
	}
}

bool UIProgressBar::is_flashing() const { return _timer && !_timer->is_stopped(); }

void UIProgressBar::_on_Timer_timeout() {
	if (_has_progress_color || _has_effect_color) {
		set_fill_color(_resting_color());
	} else if (_base_fill) {
		add_theme_stylebox_override("fill", _base_fill);
	}
}

engine::Color UIProgressBar::get_fill_color() const {
	if (_pending_fill) {
		return *_pending_fill;
	}
	// A fill that is not a flat box has no single background colour to report, so the progress
	// colour stands in.
	const auto* flat = dynamic_cast<const engine::StyleBoxFlat*>(get_theme_stylebox("fill").get());
	return flat ? flat->bg_color : _progress_color;
}

void UIProgressBar::set_fill_color(engine::Color color) {
	if (!is_inside_tree()) {
		_pending_fill = color; // the theme's fill is known once in the tree
		return;
	}
	// Taken once, ahead of the first override; later the lookup would find the override instead of
	// the theme's fill.
	if (!_base_fill) {
		_base_fill = get_theme_stylebox("fill");
	}
	std::shared_ptr<engine::StyleBoxFlat> fill;
	if (const auto* flat = dynamic_cast<const engine::StyleBoxFlat*>(_base_fill.get())) {
		// Works on a copy, since the theme's box may be shared with other controls.
		fill = std::make_shared<engine::StyleBoxFlat>(*flat);
		// A border of the same colour as the background follows the new colour; a distinct border
		// keeps its own.
		if (fill->border_color == flat->bg_color) {
			fill->border_color = color;
		}
	} else {
		fill = std::make_shared<engine::StyleBoxFlat>();
	}
	fill->bg_color = color;
	add_theme_stylebox_override("fill", fill);
}

void UIProgressBar::hide_with_flash() {
	if (_hide_flasher) {
		_hide_flasher->flash();
	} else {
		hide();
	}
}

} // namespace game
