#pragma once

namespace game {

// Makes the wave scene's node types known to scene files: Main, the wave
// clock, wave manager, entity spawner, birth markers and walls.
// Calling it again changes nothing.
void register_main_types();

// Every node type the game's scene files may name, the engine's and the
// game's, as the program registers them at start-up. Calling it again
// changes nothing.
void register_game_types();

} // namespace game
