#pragma once

#include "game/visual_effects/floating_text_manager_base.h"

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"

#include <memory>
#include <string>

namespace game {

// The shop's floating texts: stat gains at a point on screen and the
// caught-stealing icon.
class FloatingTextManagerShop : public FloatingTextManagerBase {
	ENGINE_NODE(FloatingTextManagerShop, FloatingTextManagerBase)
public:
	static constexpr double CAUGHT_SOUND_DB = -2.0;

	std::shared_ptr<engine::Sound> caught_sound;
	// A content path for `caught_sound`, loaded at set-up (scene files).
	std::string caught_sound_path;

	void stat_added(std::string stat, int value, double db_mod, engine::Vector2 position);
	// The icon alone at full scale for twice `duration`, always shown, with
	// `caught_sound` at −2 dB (pitch ±0.2, always heard).
	FloatingText* display_shop_icon(const engine::TextureRef& icon, engine::Vector2 pos, engine::Vector2 p_direction);

protected:
	void _ready();
};

} // namespace game
