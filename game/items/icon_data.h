#pragma once

#include "engine/core/texture_ref.h"

#include <string>

namespace game {

// A named icon ("icon_elite", "icon_upgrade_to_process").
struct IconData {
	std::string my_id;
	engine::TextureRef icon;
};

} // namespace game
