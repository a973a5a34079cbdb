#pragma once

#include "game/overlap/hitbox.h"
#include "game/weapons/recyclable_projectile.h"

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Sprite2D;
class Timer;
class VisibleOnScreenNotifier2D;
} // namespace engine

namespace game {

class Entity;
struct EntityDieArgs;

// The base of everything fired across the arena: a node that carries its
// `Hitbox` at `velocity` and ends by being freed (after `delay_to_queue_free`
// ticks) or by being handed back to an owner that pools it (`to_be_recycled`).
//
// Children it reaches: `Sprite`, `Hitbox`, `DestroyTimer` (its wait time is
// how long the projectile may stay off screen; counted in ticks by the
// projectile, never started) and `VisibleOnScreenNotifier2D`. Missing ones
// are tolerated. Setters that reach the hitbox do nothing once it is gone,
// since owners often fill a projectile at the end of the frame it was made.
//
// Subclasses react to hits by overriding `_on_hit` (call the base last to
// send `hit_something`), and may switch the whole fixed-rate update off at
// set-up (set_physics_process(false)).
class Projectile : public engine::Node2D, public RecyclableProjectile {
	ENGINE_NODE(Projectile, engine::Node2D)
public:
	engine::Signal<engine::Node*, int> hit_something; // thing hit, damage dealt
	// `available` (from RecyclableProjectile): handed back to a pooling owner.

	// Scene settings.
	bool destroy_on_leaving_screen = true;
	double delay_to_queue_free = 0.0; // fixed-rate ticks

	// State.
	engine::Vector2 velocity; // pixels per second
	bool to_be_queue_freed = false;

	// The last call of the filling order; nothing here.
	virtual void init() {}
	int get_damage() const;
	void set_damage(double value, HitboxArgs hitbox_args = HitboxArgs());
	void set_damage_tracking_key(const std::string& key);
	void set_knockback_vector(engine::Vector2 direction, double amount, double piercing);
	void set_effect_scale(double scale);
	void set_speed_percent_modifier(int modifier);
	void set_from(engine::Node* node);
	void set_ignored_objects(const std::vector<engine::ObjectRef>& objects);
	void set_collision_layer(std::uint32_t value);
	void set_sprite_material(std::shared_ptr<engine::Material> material);
	void disable_hitbox();
	void enable_hitbox();

	// Ends the projectile: a pooled one is handed back once; any other has its
	// hitbox switched off at once and starts its removal countdown.
	virtual void set_to_be_destroyed();
	// Hides the sprite; removed after `delay_to_queue_free` ticks.
	virtual void set_to_be_queue_freed();
	// Wired to a shooter's `died` when its projectiles vanish with it.
	void on_entity_died(Entity* entity, const EntityDieArgs& die_args);

	Hitbox* get_hitbox() const { return _hitbox.get(); }
	engine::Sprite2D* get_sprite() const;
	// Ticks left before an off-screen projectile ends; 0 when not counting.
	int get_offscreen_ticks_left() const { return _offscreen_ticks_left; }

protected:
	void _ready();
	void _physics_process(double delta);

	// The hitbox hit something; the base sends `hit_something`.
	virtual void _on_hit(engine::Node* thing_hit, int damage_dealt);

	// False: the fixed-rate update leaves the position alone (the removal
	// countdown and the off-screen count still run).
	bool _moves = true;

private:
	void _on_Hitbox_hit_something(engine::Node* thing_hit, int damage_dealt);
	void _on_VisibleOnScreenNotifier2D_screen_exited();
	void _on_DestroyTimer_timeout();

	engine::NodeRef<Hitbox> _hitbox;
	engine::NodeRef<engine::Sprite2D> _sprite;
	engine::NodeRef<engine::Timer> _destroy_timer;
	engine::NodeRef<engine::VisibleOnScreenNotifier2D> _notifier;
	int _offscreen_ticks_left = 0;
};

} // namespace game
