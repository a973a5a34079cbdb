#pragma once

#include "game/entities/entity.h"
#include "game/global/spawnable.h"
#include "game/overlap/hit_source.h"

#include "engine/core/math.h"
#include "engine/core/signal.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node2D;
}

namespace game {

class Effect;
class RangedWeaponStats;
class StructureEffect;

// A player-owned body the spawner places in the arena from one of the
// player's structure effects (turrets, mines, the garden, the bot). Its live
// numbers are derived from the effect's stats the way a weapon's are, again
// each time its owner's stats change (`reload_data`).
//
// Scene: the entity's children plus `Animation/Muzzle`, where shots leave
// from. A cursed structure shows `curse_particles` under its muzzle.
class Structure : public Entity, public HitSource, public Spawnable {
	ENGINE_NODE(Structure, Entity)
public:
	// The wave controller drops a fruit there.
	engine::Signal<engine::Vector2> wanted_to_spawn_fruit;

	// Scene settings.
	std::string curse_particles; // scene path; empty for none
	double death_animation_length = 0.2; // seconds of the "death" animation made when the scene has none

	// State.
	std::shared_ptr<RangedWeaponStats> base_stats; // a copy of the effect's stats; boosts change it
	std::shared_ptr<RangedWeaponStats> stats;      // live, derived from base_stats
	std::vector<std::shared_ptr<Effect>> effects;  // the effect's own, shared with it
	int player_index = -1;
	bool is_cursed = false;

	// Called by the spawner after it set `player_index` and the position,
	// before the structure enters the scene.
	virtual void set_data(const StructureEffect& data);
	// Derives `stats` from `base_stats` for the owner. Does nothing before set_data.
	virtual void reload_data();

	std::optional<int> get_hit_player_index() const override;
	bool is_structure() const override { return true; }

	// Spawnable: the spawner gives the owner and the structure effect it was
	// built from; anything but a structure effect is left alone.
	void set_spawn_player_index(int index) override { player_index = index; }
	void set_spawn_data(const engine::Variant& data) override;

	engine::Node2D* get_muzzle() const { return _muzzle; }
	// Where shots leave from: the muzzle, or the structure itself without one.
	engine::Vector2 get_muzzle_position() const;

protected:
	void _ready();

	// Plays one of `paths` (drawn with the cosmetic generator) at the structure.
	void _play_sound(const std::vector<std::string>& paths, double volume_db, double pitch_rand,
			bool always_play = false) const;
	// The same at another point (a unit the structure acts on).
	void _play_sound_at(const std::vector<std::string>& paths, engine::Vector2 position, double volume_db,
			double pitch_rand, bool always_play = false) const;

	engine::Node2D* _muzzle = nullptr; // own child

private:
	void _add_curse_particles();
};

} // namespace game
