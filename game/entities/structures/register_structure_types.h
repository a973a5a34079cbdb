#pragma once

namespace game {

// Registers the structure classes and their scene settings (called by register_entity_types).
void register_structure_types();

} // namespace game
