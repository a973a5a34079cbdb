#pragma once

#include "engine/core/area_2d.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"

namespace engine {
class Sprite2D;
}

namespace game {

// Something lying on the map for a player to take: materials or a
// consumable. It slides out from where it dropped, rests a few ticks, then
// flies, faster and faster, toward whatever attracts it, until a pick-up
// area takes it. Undetectable while sliding. The wave scene creates it,
// sets `push_back_destination`, its picture and value, and handles
// `picked_up`. Child: `Sprite`.
class Item : public engine::Area2D {
	ENGINE_NODE(Item, engine::Area2D)
public:
	static constexpr double INITIAL_ATTRACT_SPEED = 500.0; // pixels per second
	static constexpr double ATTRACT_ACCELERATION = 20.0;   // added every fixed-rate update
	static constexpr double SLIDE_END_DISTANCE = 20.0;

	engine::Signal<Item*, int> picked_up; // item, player_index (-1: the gold bag)

	bool push_back = true; // still sliding out
	engine::Vector2 push_back_destination;
	// A unit or the gold bag; none while it lies still.
	engine::NodeRef<engine::Node2D> attracted_by;
	double idle_time_after_pushed_back = 10.0; // fixed-rate ticks of rest after the slide

	// Sets the picture when the sprite exists.
	void set_texture(const engine::TextureRef& texture);
	// Sends `picked_up` and frees the item at the end of the frame.
	virtual void pickup(int player_index);

	double get_current_speed() const { return _current_speed; }

protected:
	void _ready();
	void _physics_process(double delta);

	int _push_back_speed = 5; // share of the remaining way per second
	double _current_speed = INITIAL_ATTRACT_SPEED;
	engine::Sprite2D* _sprite = nullptr; // own child

private:
	void _fly(double delta);
};

} // namespace game
