#pragma once

#include "game/entities/entity.h"
#include "game/entities/units/unit/hit_type.h"

#include "engine/core/node_2d.h"
#include "engine/core/object.h"

namespace game {

class Hitbox;
class TakeDamageArgs;
class Unit;

// The base of the behaviours items, weapons and content packs plug into a
// unit: children of the unit's `EffectBehaviors`, asked in child order at
// fixed points of its life. Every hook does nothing here.
class UnitEffectBehavior : public engine::Node2D {
	ENGINE_NODE(UnitEffectBehavior, engine::Node2D)
public:
	// Whether the behaviour is wanted. An enemy behaviour is asked as a probe
	// bound to no unit, so its answer may rest on the run state only.
	virtual bool should_add_on_spawn() const { return false; }
	// Added up over a dying unit's behaviours: the loot value is multiplied by (1 + sum).
	virtual double get_gold_value_modifier() const { return 0.0; }
	// A damaging hit entered the unit's hurtbox, before the unit's own reaction.
	virtual void on_hurt(Hitbox& hitbox) { (void)hitbox; }
	// After the health is lowered and `health_updated` sent, before any death.
	// Anything but NORMAL becomes the hit type (the last one wins).
	virtual HitType on_taken_damage(const TakeDamageArgs& args) {
		(void)args;
		return HitType::NORMAL;
	}
	// Last step of the unit's death.
	virtual void on_death(const Entity::DieArgs& die_args) { (void)die_args; }

	// The unit it belongs to, or null before `init` or once it is gone.
	Unit* get_unit() const;

protected:
	engine::NodeRef<Unit> _parent;
};

} // namespace game
