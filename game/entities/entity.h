#pragma once

#include "game/entities/boost_args.h"

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rigid_body_2d.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

#include <memory>
#include <vector>

namespace engine {
class AnimationPlayer;
class CollisionShape2D;
class Material;
class Node2D;
class Sprite2D;
} // namespace engine

namespace game {

class Unit;

// How one death happened; made fresh for each death. Known as Entity::DieArgs.
// (Declared outside Entity so it can be a default argument of Entity's own functions.)
struct EntityDieArgs {
	engine::Vector2 knockback_vector; // the push a dying unit keeps sliding with
	bool cleaning_up = false;          // end-of-wave clean-up: no loot, no kill, no challenge
	bool play_animation = true;        // false: freed at the end of the frame instead
	bool enemy_killed_by_player = true;
	int killed_by_player_index = -1; // 123 for a source that is no player; -1 when not given
	int killing_blow_dmg_value = 0;
};

// The base of every body on the arena that can die: units (players, enemies,
// bosses, trees) and the players' structures. Owns what they all share: the
// movement bounds inside the zone, death with its record, temporary boosts
// and a stack of coloured outlines around the sprite.
//
// Its scene has the children `Animation` (a Node2D holding everything drawn)
// with the main sprite `Animation/Sprite`, an `AnimationPlayer` whose "death"
// animation ends by calling `death_animation_finished`, and `Collision`.
// Missing children are tolerated: what needs them then does nothing.
class Entity : public engine::RigidBody2D {
	ENGINE_NODE(Entity, engine::RigidBody2D)
public:
	using DieArgs = EntityDieArgs;

	// The spawner's own list of players, shared so it fills as players spawn.
	using PlayerList = std::vector<engine::NodeRef<Unit>>; // players are units

	static constexpr int MAX_OUTLINES = 5;

	// Sent by `die` once the entity is marked dead and its death animation started.
	engine::Signal<Entity*, const DieArgs&> died;
	// Sent by whoever boosts this entity (a buffer enemy, a self-boosting enemy).
	engine::Signal<Entity*> stats_boosted;

	// Scene settings.
	bool can_be_boosted = false;
	bool get_entity_spawner_ref_on_spawn = false;

	// State.
	engine::NodeRef<engine::Node> entity_spawner; // set by the spawner when asked to
	bool dead = false;                             // test before acting on an entity
	bool cleaning_up = false;
	bool is_boosted = false;

	Entity();
	~Entity() override;

	// Every rebuild of the outlines draws with a fresh copy of this (never null).
	const std::shared_ptr<const engine::Material>& get_outline_material() const { return _outline_material; }
	// Null puts back the plain outline material.
	void set_outline_material(std::shared_ptr<const engine::Material> material);
	// The scene files' form: the outline material's parameters by name (see
	// Material::set_shader_param), numbers or colours, over the plain material.
	// Unknown slots and values of other types are logged and skipped.
	void set_outline_material_params(const engine::VariantMap& params);
	const engine::VariantMap& get_outline_material_params() const { return _outline_material_params; }

	// Called once by the wave spawner once the entity is in the scene: the
	// bounds are the zone shrunk by half the main sprite's image on each side.
	virtual void init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
			std::shared_ptr<const PlayerList> players_ref = nullptr, engine::Node* entity_spawner_ref = nullptr);
	// A second death of the same entity is refused with an error.
	virtual void die(const DieArgs& args = DieArgs{});
	// Frees the entity at the end of the frame (players keep their body).
	virtual void death_animation_finished();
	// Nothing here; units stop their burn spread.
	virtual void deactivate_burning_spread() {}
	// Acts only when `can_be_boosted`. Its end (a timer of the subclass) calls boost_ended().
	virtual void boost(const BoostArgs& boost_args);
	// Acts whatever `can_be_boosted` says.
	virtual void boost_ended();
	virtual bool has_outline(const engine::Color& color) const;
	// A colour already shown changes nothing (its alpha and desaturation are ignored too).
	virtual void add_outline(const engine::Color& color, double alpha = 1.0, double desaturation = 0.0);
	// Rebuilds with the defaults even when the colour was absent.
	virtual void remove_outline(const engine::Color& color);

	const BoostArgs& get_boosted_args() const { return _boosted_args; }
	const std::vector<engine::Color>& get_outline_colors() const { return _outline_colors; }
	engine::Vector2 get_min_pos() const { return _min_pos; }
	engine::Vector2 get_max_pos() const { return _max_pos; }

	engine::Sprite2D* get_sprite() const { return _sprite; }
	engine::AnimationPlayer* get_animation_player() const { return _animation_player; }
	engine::Node2D* get_animation_node() const { return _animation_node; }
	engine::CollisionShape2D* get_collision() const { return _collision; }

protected:
	void _ready();

	// Puts a fresh copy of the outline material with the outlines on the
	// sprite, or no material at all when there are none. An alpha below 1 or
	// a desaturation above 0 is remembered and used by every later rebuild.
	virtual void _set_outlines(double alpha = 1.0, double desaturation = 0.0);

	BoostArgs _boosted_args;
	std::vector<engine::Color> _outline_colors; // each at most once, in order of addition
	engine::Vector2 _min_pos;
	engine::Vector2 _max_pos;
	double _current_material_alpha = 1.0;
	double _current_material_desaturation = 0.0;

	// Own children, found at set-up.
	engine::Node2D* _animation_node = nullptr;
	engine::Sprite2D* _sprite = nullptr;
	engine::AnimationPlayer* _animation_player = nullptr;
	engine::CollisionShape2D* _collision = nullptr;

private:
	std::shared_ptr<const engine::Material> _outline_material;
	engine::VariantMap _outline_material_params;
};

} // namespace game
