#pragma once

namespace game {

// Makes the shared menu widgets (focus emulator and its base record,
// carousel, menu buttons, sliders, tooltip, gold and count labels) known to
// scene files. Call after the engine's UI classes; safe to call more than once.
void register_global_menu_types();

} // namespace game
