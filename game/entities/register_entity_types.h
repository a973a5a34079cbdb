#pragma once

namespace game {

// Makes the node and resource classes of the arena's bodies known to scene
// and resource files. Registers the engine's core and physics classes first;
// safe to call more than once.
void register_entity_types();

} // namespace game
