/*
 * Selects the theme type that styles the label, once at construction.
 */
#include "game/ui/menus/global/count_label.h"

namespace game {

CountLabel::CountLabel() { theme_type_variation = "CountLabel"; }

} // namespace game
