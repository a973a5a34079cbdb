#pragma once

#include "game/weapons/ranged_weapon.h"

namespace game {

// A ranged weapon wrapped in flames: its `BurningParticles` child switches
// its emission on or off at every sprite swap (the cooldown sprite).
class Fireball : public RangedWeapon {
	ENGINE_NODE(Fireball, RangedWeapon)
public:
	void update_sprite(const engine::TextureRef& texture) override;
};

} // namespace game
