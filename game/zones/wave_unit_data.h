#pragma once

#include "game/global/enum_names.h"

#include <string>

namespace game {

class ContentReader;

// One kind of unit a spawn group sends, and how many.
class WaveUnitData {
public:
	// Same values and order as the entity types.
	enum Type : int { PLAYER = 0, ENEMY = 1, NEUTRAL = 2, STRUCTURE = 3, BOSS = 4 };
	static constexpr EnumName<Type> TYPE_NAMES[] = {
			{PLAYER, "player"}, {ENEMY, "enemy"}, {NEUTRAL, "neutral"}, {STRUCTURE, "structure"}, {BOSS, "boss"}};

	Type type = ENEMY;
	std::string unit_scene; // content path of the unit's scene
	int min_number = 1;     // the count is drawn between both, both included
	int max_number = 1;
	double spawn_chance = 1.0; // multiplies the count; the fraction is one more unit with that chance
	double additional_min_distance_from_player = 0.0;

	// A template (the zones service's extra units) gets its scene later and may leave it out.
	void load_content(ContentReader& in, bool is_template = false);
};

} // namespace game
