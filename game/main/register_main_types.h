#pragma once

namespace game {

// Makes the wave scene's node types known to scene files: Main, the wave
// clock, wave manager, entity spawner, birth markers and walls.
// Calling it again changes nothing.
void register_main_types();

} // namespace game
