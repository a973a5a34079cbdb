#pragma once

#include "engine/core/texture_ref.h"
#include "engine/ui/base_button.h"

namespace engine {

// A button drawn with images: normal, pressed, hover, disabled, and a
// focused image drawn over it while it has some focus. A missing state
// image falls back to the normal one. The normal image's size is its
// minimum size unless `ignore_texture_size`.
class TextureButton final : public BaseButton {
	ENGINE_NODE(TextureButton, BaseButton)
public:
	enum class StretchMode { SCALE, KEEP_CENTERED, KEEP_ASPECT_CENTERED };
	friend constexpr int enum_value_count(StretchMode) { return static_cast<int>(StretchMode::KEEP_ASPECT_CENTERED) + 1; }

	TextureButton();
	TextureRef texture_normal;
	TextureRef texture_pressed;
	TextureRef texture_hover;
	TextureRef texture_disabled;
	TextureRef texture_focused;
	void set_texture_normal(TextureRef texture);
	bool ignore_texture_size = false;
	StretchMode stretch_mode = StretchMode::SCALE;

	// The image for the current state.
	const TextureRef& get_current_texture() const;

	Vector2 _get_minimum_size() const override;
	void _draw(UiCanvas& canvas) override;

protected:
	void _enter_tree() { update_minimum_size(); }
};

} // namespace engine
