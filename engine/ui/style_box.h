#pragma once

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"
#include "engine/ui/side.h"

#include <memory>

namespace engine {

// How a control's background is drawn, and how far its content sits inside
// it. Data only: the painter draws it. Shared between controls and themes
// through shared_ptr; copy one (duplicate()) before changing it for one control.
class StyleBox {
public:
	virtual ~StyleBox() = default;
	// Content margins per side (left, top, right, bottom); a negative value
	// means "use the style's own default" (the border width, or the nine-patch margin).
	double content_margin[4] = {-1.0, -1.0, -1.0, -1.0};

	virtual std::shared_ptr<StyleBox> duplicate() const = 0;
	// The margin actually used on `side` (see content_margin).
	double get_margin(int side) const;
	Vector2 get_minimum_size() const;
	// Offset of the content's top-left corner from the box's.
	Vector2 get_offset() const { return {get_margin(0), get_margin(1)}; }
	void set_content_margin_all(double margin);

protected:
	virtual double _default_margin(int side) const {
		(void)side;
		return 0.0;
	}
};

// Draws nothing; only margins.
class StyleBoxEmpty final : public StyleBox {
public:
	std::shared_ptr<StyleBox> duplicate() const override { return std::make_shared<StyleBoxEmpty>(*this); }
};

// A filled rectangle with an optional border and rounded corners.
class StyleBoxFlat final : public StyleBox {
public:
	Color bg_color{0.15, 0.15, 0.18, 1.0};
	bool draw_center = true;
	Color border_color{0.8, 0.8, 0.8, 1.0};
	int border_width[4] = {0, 0, 0, 0};    // left, top, right, bottom
	int corner_radius[4] = {0, 0, 0, 0};   // top-left, top-right, bottom-right, bottom-left
	// Grows the drawn box beyond the control's rectangle (negative shrinks); per side.
	double expand_margin[4] = {0.0, 0.0, 0.0, 0.0};

	StyleBoxFlat() = default;
	explicit StyleBoxFlat(Color bg) : bg_color(bg) {}

	std::shared_ptr<StyleBox> duplicate() const override { return std::make_shared<StyleBoxFlat>(*this); }
	void set_border_width_all(int width);
	void set_corner_radius_all(int radius);
	void set_expand_margin_all(double margin);
	bool has_border() const;

protected:
	double _default_margin(int side) const override { return border_width[side]; }
};

// An image stretched as a nine-patch: the corners keep their size, edges
// stretch along one axis, the middle along both.
class StyleBoxTexture final : public StyleBox {
public:
	TextureRef texture;
	// Pixels of the image kept unstretched from each side (left, top, right, bottom).
	int patch_margin[4] = {0, 0, 0, 0};
	bool draw_center = true;
	Color modulate;

	std::shared_ptr<StyleBox> duplicate() const override { return std::make_shared<StyleBoxTexture>(*this); }
	void set_patch_margin_all(int margin);

protected:
	double _default_margin(int side) const override { return patch_margin[side]; }
};

} // namespace engine
