#pragma once

#include "game/entities/structures/structure.h"

#include "engine/core/texture_ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Area2D;
class PhysicsBody2D;
} // namespace engine

namespace game {

class ExplodingEffect;

// A mine: a body stepping on its `Trigger` area presses it (a sound and
// `pressed_sprite`), and the body stepping off sets off the explosion of its
// first effect, credited to the mine; then the mine dies. A boost makes the
// coming explosion stronger and wider and never ends.
class Landmine : public Structure {
	ENGINE_NODE(Landmine, Structure)
public:
	// Scene settings.
	engine::TextureRef pressed_sprite;
	std::vector<std::string> pressed_sounds; // sound paths; one plays when pressed

	void set_data(const StructureEffect& data) override;
	void boost(const BoostArgs& boost_args) override;

	// The explosion the mine sets off; null without effects.
	const ExplodingEffect* get_explosion_effect() const { return _explosion_effect.get(); }
	bool is_pressed() const;

protected:
	void _ready();

private:
	void _on_Trigger_body_entered(engine::PhysicsBody2D* body);
	void _on_Trigger_body_exited(engine::PhysicsBody2D* body);
	std::shared_ptr<const ExplodingEffect> _explosion_effect;
	std::string _tracking_key;
};

} // namespace game
