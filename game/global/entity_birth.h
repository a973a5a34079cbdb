#pragma once

#include "game/entities/entity_type.h"

#include "engine/core/area_2d.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"

#include <string>

namespace engine {
class Sprite2D;
}

namespace game {

// The blinking mark that shows, for a moment before a unit is born, where it
// will be born. The entity spawner keeps a pool of them, colours and starts
// one per spawn request and builds the unit when `birth_timeout` comes.
// An enemy marker with a body on it does not give birth: it jumps to another
// point of the map and counts down again, so no enemy is born under a player.
//
// Its scene has the child sprite `Sprite` and the shape `Collision`; what
// its area detects is set in the scene, and every detected body counts as a
// player standing on it.
class EntityBirth : public engine::Area2D {
	ENGINE_NODE(EntityBirth, engine::Area2D)
public:
	static constexpr double FLICKER_TRANSPARENCY = 0.25; // the sprite's opacity while dim
	static constexpr double TIME_INVISIBLE = 6.0;        // ticks of each dim phase
	static constexpr double FLICKER_DIVISOR = 3.25;

	// Sent on every tick once the countdown is over, until the spawner takes
	// the marker back.
	engine::Signal<> birth_timeout;

	// Scene settings.
	double time_before_spawn = 60.0; // fixed-rate ticks
	std::string birth_begin_sound;   // content paths; empty plays nothing
	std::string birth_end_sound;
	double radius = 24.0; // of the circle its child `Collision` gets (made when missing)

	// State.
	bool started = false;
	EntityType type = EntityType::ENEMY;
	engine::Color color{1.0, 0.22, 0.22};
	double current_time_before_spawn = 0.0;
	double flicker_cd = 0.0;
	double time_invisible = 0.0;

	// Starts the countdown. The first blink phase is worked out from what the
	// countdown still holds (0 on a new marker), before it is reset; the
	// sprite's opacity and dim phase stay as the last use left them.
	void start();
	double get_flicker_cd() const { return current_time_before_spawn / FLICKER_DIVISOR; }
	// A body stands on the marker: the bodies that entered and did not leave.
	bool is_colliding_with_player() const { return _bodies_on_marker > 0; }

	engine::Sprite2D* get_sprite() const { return _sprite; }

protected:
	void _ready();
	void _physics_process(double delta);

private:
	void _on_body_entered(engine::PhysicsBody2D* body);
	void _on_body_exited(engine::PhysicsBody2D* body);
	void _play(const std::string& path, double volume_db) const;

	engine::Sprite2D* _sprite = nullptr; // own child
	int _bodies_on_marker = 0;
};

} // namespace game
