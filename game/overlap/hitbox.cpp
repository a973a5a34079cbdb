/*
 * Holds the steps that fill an attack's damage package and send the results of its hits on as
 * signals. `set_damage` and `set_knockback` overwrite their whole part of the package, so direct
 * changes to those fields belong after them. The collision child is looked up once at set-up;
 * until then the hitbox counts as disabled, and `enable` and `disable` do nothing.
 */
#include "game/overlap/hitbox.h"

#include "game/effects/burning_data.h"
#include "game/overlap/hit_source.h"
#include "game/singletons/run_data.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/collision_shape_2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

std::optional<int> hit_player_index_of(const engine::Node* from) {
	// The cast goes sideways from the engine base to the HitSource base of the same object. A null
	// `from` makes it fail as well, so callers need no check of their own.
	if (const auto* source = dynamic_cast<const HitSource*>(from)) {
		return source->get_hit_player_index();
	}
	return std::nullopt;
}

HitboxArgs::HitboxArgs() : burning_data(std::make_shared<BurningData>()) {}

HitboxArgs& HitboxArgs::set_from_explode_args(const WeaponServiceExplodeArgs& args) {
	return set_from_weapon_stats(args);
}

void Hitbox::_ready() { _collision = get_node<engine::CollisionShape2D>("Collision"); }

void Hitbox::set_damage(double value, Args args) {
	// Drops the fraction toward zero: 7.9 becomes 7 and -7.9 becomes -7.
	damage = static_cast<int>(std::trunc(value));
	scaling_stats = std::move(args.scaling_stats);
	accuracy = args.accuracy;
	crit_chance = args.crit_chance;
	crit_damage = args.crit_damage;
	// Replaces the record even when no args were given: the default brings a fresh one, so earlier
	// burning data is gone.
	burning_data = std::move(args.burning_data);
	is_healing = args.is_healing;
}

void Hitbox::set_knockback(engine::Vector2 direction, double amount, double piercing) {
	knockback_direction = direction;
	knockback_amount = amount;
	knockback_piercing = piercing;
}

bool Hitbox::is_ignoring(const engine::Object& object) const {
	const engine::ObjectId id = object.get_instance_id();
	// Compared by id, and only through live references, so an entry whose object is gone matches
	// nothing.
	return std::any_of(ignored_objects.begin(), ignored_objects.end(),
			[id](const engine::ObjectRef& ref) { return ref.is_valid() && ref.id() == id; });
}

void Hitbox::emit_hit_something(engine::Node* thing_hit, int damage_dealt) {
	// Sent whether or not the damage is tracked; the key and the player only decide about the
	// statistics below.
	hit_something.emit(thing_hit, damage_dealt);
	if (damage_tracking_key.empty()) {
		return;
	}
	if (const std::optional<int> player_index = hit_player_index_of(from.get())) {
		RunData::get().add_tracked_value(*player_index, damage_tracking_key, damage_dealt);
	}
}

void Hitbox::emit_critically_hit_something(engine::Node* thing_hit, int damage_dealt) {
	critically_hit_something.emit(thing_hit, damage_dealt);
}

void Hitbox::emit_killed_something(engine::Node* thing_killed) { killed_something.emit(thing_killed); }

void Hitbox::emit_added_gold_on_crit(int gold_added) { added_gold_on_crit.emit(gold_added); }

bool Hitbox::is_disabled() const { return _collision == nullptr || _collision->is_disabled(); }

void Hitbox::enable() { _switch_shape(false); }

void Hitbox::disable() { _switch_shape(true); }

void Hitbox::_switch_shape(bool disabled) {
	if (_collision == nullptr) {
		return;
	}
	// Queued on the shape, so the call is dropped once the shape is gone and
	// may hold a bare pointer: small enough for the call's own storage, as
	// every projectile that ends switches its shape off this way.
	engine::CollisionShape2D* shape = _collision;
	shape->call_deferred([shape, disabled] { shape->set_disabled(disabled); });
}

} // namespace game
