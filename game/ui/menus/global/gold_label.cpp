/*
 * Shows a number as text, styled by the theme's "GoldLabel" entries.
 */
#include "game/ui/menus/global/gold_label.h"

#include <string>

namespace game {

GoldLabel::GoldLabel() { theme_type_variation = "GoldLabel"; }

void GoldLabel::update_value(long long value) { set_text(std::to_string(value)); }

} // namespace game
