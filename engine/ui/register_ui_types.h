#pragma once

namespace engine {

// Registers the UI's node classes and their properties with the ClassDB, so
// scene files can name them ("VBoxContainer", "Label", ...). Call it after
// register_core_types (their bases); safe to call more than once.
void register_ui_types();

} // namespace engine
