#pragma once

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"
#include "engine/ui/label.h"

#include <string>

namespace engine {
class TextureRect;
class Tween;
} // namespace engine

namespace game {

// A short text that rises from a point and vanishes: a damage number, a
// stat gain with its icon. Kept by a FloatingTextManagerBase's pool; each
// `display` animates it once and ends with `available`. It is centred on its
// point: `set_centre` places it, and the shrink keeps it there.
//
// The life is two steps of `duration`: the rise (elastic, easing out), then
// the shrink (elastic, in and out) with a linear fade.
class FloatingText : public engine::Label {
	ENGINE_NODE(FloatingText, engine::Label)
public:
	static constexpr int DEFAULT_FONT_SIZE = 26;

	// Sent once a display is over (its icons freed).
	engine::Signal<FloatingText*> available;

	// Text shown translated (a text key) or as it is.
	bool need_translate = true;
	int font_size = DEFAULT_FONT_SIZE; // at full scale

	FloatingText();

	void display(std::string content, engine::Vector2 direction, double duration, double spread,
			engine::Color color = engine::Color(), bool all_caps = false);
	// An icon after the text: `scale` of its own size, 8 pixels right of the
	// text. `icon_size` is the image's size in pixels.
	void add_icon(const engine::TextureRef& icon, engine::Vector2 icon_size, engine::Vector2 scale);

	void set_centre(engine::Vector2 centre);
	engine::Vector2 get_centre() const { return _centre; }
	double get_text_scale() const { return _scale; }
	void set_text_scale(double scale);
	// The text as shown (translated when asked).
	const std::string& get_content() const { return _content; }
	bool is_displaying() const { return _displaying; }
	int get_icon_count() const;
	engine::Tween* get_tween() const { return _tween; }

private:
	void _on_display_finished();
	void _relayout();

	engine::Tween* _tween = nullptr; // own child
	engine::Vector2 _centre;
	std::string _content;
	double _scale = 1.0;
	bool _displaying = false;
};

} // namespace game
