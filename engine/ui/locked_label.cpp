/*
 * Refuses overrides named exactly "font" or "font_color" and accepts other names.
 */
#include "engine/ui/locked_label.h"

namespace engine {

bool LockedLabel::_accepts_font_override(std::string_view name) const { return name != "font"; }

bool LockedLabel::_accepts_color_override(std::string_view name) const { return name != "font_color"; }

} // namespace engine
