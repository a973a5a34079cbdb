#pragma once

namespace game {

// Registers the arena's view classes for scene files: the camera, floor and
// shaker, the effects manager and its particles and hit sprite, the damage
// vignette, the flasher and the floating texts. After the engine's core and
// UI types.
void register_visual_effect_types();

} // namespace game
