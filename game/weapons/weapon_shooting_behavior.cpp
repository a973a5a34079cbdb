/*
 * Finds the owning weapon by casting the behavior's parent node.
 */
#include "game/weapons/weapon_shooting_behavior.h"

#include "game/weapons/weapon.h"

namespace game {

Weapon* WeaponShootingBehavior::get_weapon() const { return dynamic_cast<Weapon*>(get_parent_node()); }

} // namespace game
