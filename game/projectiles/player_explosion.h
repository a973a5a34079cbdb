#pragma once

#include "game/overlap/hit_source.h"
#include "game/projectiles/explosion_smoke.h"

#include "engine/core/node_2d.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class Hitbox;
struct WeaponServiceExplodeArgs;

// The short area blast of a player's exploding effect (exploding hits,
// landmines, explosions on kill). Made and filled by WeaponService::explode
// at the end of the frame; removed when its `Timer` period has passed
// (counted in ticks, the timer is never started).
//
// Children: `Sprite`, `Hitbox`, `ExplosionSmoke`, `AnimationPlayer` (its
// "explode" animation calls emit_smoke; one is made when the scene has
// none) and `Timer`. Its hits count for `player_index` unless `set_from`
// names another source. Setters do nothing before it is in the scene.
class PlayerExplosion : public engine::Node2D, public HitSource {
	ENGINE_NODE(PlayerExplosion, engine::Node2D)
public:
	static constexpr double SILENT_DB = -50.0; // at or below: no sound
	static constexpr int FIREWORKS_KILLS = 15;
	static constexpr double DEFAULT_DURATION = 0.5; // seconds, without a `Timer`

	engine::Signal<engine::Node*, int> hit_something; // thing hit, damage dealt

	// Scene settings.
	std::vector<std::string> explosion_sounds; // content paths
	double sound_db_mod = -10.0;

	// State.
	int player_index = -1; // set by the creator before the explosion enters the scene
	bool sound_played = false;
	int nb_killed = 0;

	void set_damage(const WeaponServiceExplodeArgs& args);
	// Scale = max(0.1, area × (1 + "explosion_size" / 100)).
	void set_area(double area);
	void set_from(engine::Node* node);
	void set_smoke_amount(int amount);
	void set_damage_tracking_key(const std::string& key);
	void emit_smoke();

	Hitbox* get_hitbox() const { return _hitbox.get(); }
	ExplosionSmoke* get_smoke() const { return _smoke.get(); }

	std::optional<int> get_hit_player_index() const override;

protected:
	void _ready();
	void _physics_process(double delta);

private:
	void _on_Hitbox_hit_something(engine::Node* thing_hit, int damage_dealt);
	void _on_Hitbox_killed_something(engine::Node* thing_killed);

	engine::NodeRef<Hitbox> _hitbox;
	engine::NodeRef<ExplosionSmoke> _smoke;
	int _ticks_left = 0;
};

} // namespace game
