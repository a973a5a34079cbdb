#pragma once

#include "game/items/run_entry.h"

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"

#include <string>

namespace game {

class ContentReader;

// A map background. Its `my_id` is its lower-cased name, by which a saved run
// stores it.
class BackgroundData : public RunEntry {
	ENGINE_OBJECT(BackgroundData, RunEntry)
public:
	std::string name;
	engine::TextureRef icon;
	engine::Color outline_color{1.0, 1.0, 1.0, 1.0}; // map outline and running smoke
	engine::TextureRef tiles_sprite;

	void load_content(ContentReader& in);
};

} // namespace game
