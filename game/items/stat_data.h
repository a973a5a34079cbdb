#pragma once

#include "game/content/record_fields.h"

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"

#include <span>
#include <string>

namespace game {

class ContentReader;

// One stat as the menus show it.
class StatData {
public:
	std::string stat_name; // the stat key, "stat_armor"
	engine::TextureRef icon;
	engine::TextureRef small_icon;
	bool is_primary_stat = false;
	// From a content pack: its key joins every effects dictionary at 0 and the stats panel gets a row.
	bool is_dlc_stat = false;
	engine::Color color_override{0.0, 0.0, 0.0, 1.0}; // black: no override
	bool reverse = false;                              // a higher value is worse

	void load_content(ContentReader& in);
	static std::span<const Field<StatData>> fields(); // content only: stats are never saved
};

} // namespace game
