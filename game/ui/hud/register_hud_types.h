#pragma once

namespace game {

// Registers the in-wave HUD classes for scene files: gold counters, the rows
// of things waiting after the wave, the wave clock label and its ticking, the
// dimming overlay and the frame counter. After the engine's core and UI types.
void register_hud_types();

} // namespace game
