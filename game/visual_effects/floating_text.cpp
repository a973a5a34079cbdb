/*
 * Animates one reusable label around a fixed centre. display sets the text and look, then queues
 * tween steps that call set_centre and set_text_scale, both of which lay the label out again. When
 * the steps are over, the icons are freed and available is sent, after which the object can
 * display again.
 */
#include "game/visual_effects/floating_text.h"

#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/translation.h"
#include "engine/core/tween.h"
#include "engine/ui/texture_rect.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

namespace {
constexpr const char* ICON_PREFIX = "Icon";
constexpr double ICON_GAP = 8.0;
} // namespace

FloatingText::FloatingText() {
	set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
	auto tween = std::make_unique<engine::Tween>();
	tween->set_name("Tween");
	_tween = &add_child(std::move(tween));
	set_font_size(font_size);
}

void FloatingText::set_centre(engine::Vector2 centre) {
	_centre = centre;
	_relayout();
}

void FloatingText::set_text_scale(double scale) {
	_scale = scale;
	// Most steps of the shrink round to the size already set: the override
	// (and the theme change it sends down) is rewritten only when it differs.
	const int size = std::max(1, static_cast<int>(std::lround(font_size * std::max(0.0, scale))));
	const auto& overrides = theme_font_size_overrides();
	if (auto it = overrides.find("font_size"); it == overrides.end() || it->second != size) {
		set_font_size(size);
	}
	_relayout();
}

void FloatingText::_relayout() {
	engine::Vector2 size = get_combined_minimum_size();
	set_size(size);
	// A 40 by 20 text centred on (100, 50) is placed at (80, 40). The size must be set first, as
	// the position depends on it.
	set_position(_centre - size * 0.5);
}

void FloatingText::display(std::string content, engine::Vector2 direction, double duration, double spread,
		engine::Color color, bool all_caps) {
	_content = need_translate ? Services::get().translations().translate(content) : std::move(content);
	set_text(_content);
	set_uppercase(all_caps);
	self_modulate = color;
	modulate.a = 1.0;
	_displaying = true;
	// The previous display left the scale at 0; this restores full size and lays out the new text.
	set_text_scale(1.0);
	// Looks vary on the cosmetic stream: a text's angle never moves a gameplay roll.
	double turn = Utils::get().cosmetic_rng().randf_range(-spread / 2.0, spread / 2.0);
	engine::Vector2 move = direction.rotated(turn);
	// The rise starts from the current centre, so set_centre has to be called before display.
	engine::Vector2 start = _centre;

	// Clears what remains of an interrupted display, so its steps do not mix with the new ones.
	_tween->kill();
	_tween->set_trans(engine::Transition::ELASTIC).set_ease(engine::Ease::OUT);
	_tween->tween_method(this, [this](const engine::Vector2& at) { set_centre(at); }, start, start + move, duration);
	_tween->set_trans(engine::Transition::ELASTIC).set_ease(engine::Ease::IN_OUT);
	_tween->tween_method(this, [this](const double& s) { set_text_scale(s); }, 1.0, 0.0, duration);
	_tween->set_trans(engine::Transition::LINEAR);
	// parallel makes the fade run beside the shrink instead of after it, so the whole display
	// lasts twice the duration.
	_tween->parallel().tween_method(this, [this](const double& a) { modulate.a = a; }, 1.0, 0.0, duration);
	_tween->tween_callback(this, &FloatingText::_on_display_finished);
}

void FloatingText::add_icon(const engine::TextureRef& icon, engine::Vector2 icon_size, engine::Vector2 scale) {
	auto rect = std::make_unique<engine::TextureRect>(icon);
	rect->set_name(ICON_PREFIX);
	rect->expand_mode = engine::TextureRect::ExpandMode::IGNORE_SIZE;
	// Measured from the text as it is now, so the text must be set before an icon is added: a 40
	// pixel wide text puts it at 48.
	rect->set_position(engine::Vector2(get_combined_minimum_size().x + ICON_GAP, 0.0));
	rect->set_size(engine::Vector2(icon_size.x * scale.x, icon_size.y * scale.y));
	add_child(std::move(rect));
}

int FloatingText::get_icon_count() const {
	int count = 0;
	for (engine::Node* child : get_children()) {
		// An icon queued for deletion is still a child until it is really freed, so it is left out
		// of the count.
		count += dynamic_cast<engine::TextureRect*>(child) != nullptr && !child->is_queued_for_deletion();
	}
	return count;
}

void FloatingText::_on_display_finished() {
	for (engine::Node* child : get_children()) {
		if (dynamic_cast<engine::TextureRect*>(child)) {
			child->queue_free();
		}
	}
	// Cleared before the signal, so a listener sees the text as free and may call display on it
	// straight away.
	_displaying = false;
	available.emit(this);
}

} // namespace game
