#pragma once

#include "engine/ui/label.h"

#include <string>

namespace engine {

// A label that keeps its own font and font colour: overrides of either
// (from code, a scene file or a widget re-styling its labels) are dropped,
// so its look comes from the theme alone (set a `theme_type_variation`).
// Every other override (font size, styles, constants) applies as usual.
class LockedLabel : public Label {
	ENGINE_NODE(LockedLabel, Label)
public:
	LockedLabel() = default;
	explicit LockedLabel(std::string text) : Label(std::move(text)) {}

	bool _accepts_font_override(std::string_view name) const override;
	bool _accepts_color_override(std::string_view name) const override;
};

} // namespace engine
