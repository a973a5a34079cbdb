#pragma once

namespace engine {

// Registers the particle emitter, the tile grid and the animated sprite
// with their scene-file properties; part of register_core_types.
void register_canvas_effect_types();

} // namespace engine
