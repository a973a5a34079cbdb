#pragma once

namespace game {

// Makes the node and resource classes of the arena's bodies known to scene
// and resource files. Call it after the engine's core and physics classes
// are registered (their bases); safe to call more than once.
void register_entity_types();

} // namespace game
