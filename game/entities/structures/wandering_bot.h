#pragma once

#include "game/entities/structures/turret.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class Hitbox;

// A turret that circles its owner at `distance` pixels, turning at
// `rotation_speed` radians a second, and slows what its `SlowHitbox`
// touches by SLOW_AMOUNT of decaying speed, with `slow_sound` at the unit.
class WanderingBot : public Turret {
	ENGINE_NODE(WanderingBot, Turret)
public:
	static constexpr int SLOW_AMOUNT = -250;

	// Scene settings.
	std::vector<std::string> slow_sound; // sound paths; one is played per slow

	// Drawn when it enters the scene: [100, 200] pixels, [2, 2.5] radians a second, an angle in [0, 2π].
	double distance = 150.0;
	double rotation_speed = 2.0;
	double angle = 0.0;

	void init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
			std::shared_ptr<const PlayerList> players_ref = nullptr, engine::Node* entity_spawner_ref = nullptr) override;

protected:
	void _ready();
	void _physics_process(double delta); // before Turret's

private:
	void _on_SlowHitbox_hit_something(engine::Node* thing_hit, int damage_dealt);
	std::shared_ptr<const PlayerList> _players_ref;
};

} // namespace game
