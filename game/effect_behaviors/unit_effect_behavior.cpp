/*
 * Resolves the `_parent` reference that the derived classes' `init` sets.
 */
#include "game/effect_behaviors/unit_effect_behavior.h"

#include "game/entities/units/unit/unit.h"

namespace game {

Unit* UnitEffectBehavior::get_unit() const { return _parent.get(); }

} // namespace game
