#pragma once

namespace game {

// Registers the enemy kinds, bosses, their phases, the pivot, trees and the
// boss health bar for scene files, with the functions their animations call.
void register_enemy_kinds();

} // namespace game
