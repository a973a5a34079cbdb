#pragma once

#include "engine/core/object.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {
class Sound;
}

namespace game {

// The arguments of one application of damage to a unit. Who is credited and
// which hit package carried it are fixed when the record is built; the rest
// are plain fields a source may change from the defaults.
//
// The hit package is held by handle: a record that outlives it (a deferred
// listener of `took_damage`) sees no hit package rather than a dangling one.
class TakeDamageArgs {
public:
	// 0..3: the player credited; RunData::DUMMY_PLAYER_INDEX (123): a source
	// without a player; -1: a player's own effects hurting that player.
	explicit TakeDamageArgs(int from_player_index) : _from_player_index(from_player_index) {}
	TakeDamageArgs(int from_player_index, std::nullptr_t) : _from_player_index(from_player_index) {}
	// `hitbox` (may be null) is any hit package class with an `effect_scale` member.
	template <class H>
		requires std::is_base_of_v<engine::Object, H>
	TakeDamageArgs(int from_player_index, H* hitbox) : _from_player_index(from_player_index), _hitbox(hitbox) {
		if (hitbox) {
			_hitbox_effect_scale = [](const engine::Object& object) {
				return static_cast<double>(static_cast<const H&>(object).effect_scale);
			};
		}
	}

	int get_from_player_index() const { return _from_player_index; }
	// Read-only after construction: logs "from_player_index is readonly" and changes nothing.
	void set_from_player_index(int index);

	// The hit package, or null when there was none or it was freed since.
	engine::Object* get_hitbox() const { return _hitbox.get(); }
	template <class H>
	H* get_hitbox_as() const {
		return dynamic_cast<H*>(_hitbox.get());
	}
	// Read-only after construction: logs "hitbox is readonly" and changes nothing.
	void set_hitbox(const engine::Object* hitbox);

	bool dodgeable = true;     // a player may dodge it; also whether it opens an invincibility window
	bool armor_applied = true; // armour reduces it
	std::shared_ptr<engine::Sound> custom_sound; // replaces the hurt, crit or dodge sound when set
	double base_effect_scale = 1.0;              // hit particle scale without a hit package
	bool bypass_invincibility = false;
	bool is_burning = false; // a burn tick

	// The hit package's effect scale while it exists, else base_effect_scale.
	double get_effect_scale() const;

private:
	int _from_player_index;
	engine::ObjectRef _hitbox;
	std::function<double(const engine::Object&)> _hitbox_effect_scale;
};

} // namespace game
