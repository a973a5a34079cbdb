#pragma once

#include "engine/core/texture_ref.h"
#include "engine/ui/control.h"

namespace engine {

// An image in a rectangle.
class TextureRect : public Control {
	ENGINE_NODE(TextureRect, Control)
public:
	enum class StretchMode {
		SCALE,                // stretched to the rectangle
		TILE,                 // repeated at its own size
		KEEP,                 // own size, at the top-left
		KEEP_CENTERED,        // own size, centred
		KEEP_ASPECT,          // as large as fits, aspect kept, at the top-left
		KEEP_ASPECT_CENTERED, // as large as fits, aspect kept, centred
		KEEP_ASPECT_COVERED,  // covers the rectangle, aspect kept, cut to it
	};
	// Whether the image's size is the minimum size.
	enum class ExpandMode { KEEP_SIZE, IGNORE_SIZE };
	friend constexpr int enum_value_count(StretchMode) { return static_cast<int>(StretchMode::KEEP_ASPECT_COVERED) + 1; }
	friend constexpr int enum_value_count(ExpandMode) { return static_cast<int>(ExpandMode::IGNORE_SIZE) + 1; }

	TextureRect();
	explicit TextureRect(TextureRef texture) : TextureRect() { set_texture(std::move(texture)); }

	const TextureRef& get_texture() const { return _texture; }
	void set_texture(TextureRef texture);
	StretchMode stretch_mode = StretchMode::SCALE;
	ExpandMode expand_mode = ExpandMode::KEEP_SIZE;
	void set_expand_mode(ExpandMode mode);
	bool flip_h = false;
	bool flip_v = false;

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;

protected:
	void _enter_tree() { update_minimum_size(); }

private:
	TextureRef _texture;
};

} // namespace engine
