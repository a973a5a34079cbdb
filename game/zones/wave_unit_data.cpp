/*
 * Fills one unit entry from content and reports a bad count range or chance to the reader under
 * the key concerned.
 */
#include "game/zones/wave_unit_data.h"

#include "game/content/content_reader.h"
#include "game/content/record_fields.h"

namespace game {

void WaveUnitData::load_content(ContentReader& in, bool is_template) {
	type = read_choice<TYPE_NAMES>(in, "type", ENEMY);
	unit_scene = is_template ? in.get_string("unit_scene") : in.require_string("unit_scene");
	min_number = static_cast<int>(in.get_int("min_number", 1));
	// Falls back to the minimum just read, so `min_number` 3 alone gives the range 3 to 3. A range
	// of 0 to 0 also passes the check below.
	max_number = static_cast<int>(in.get_int("max_number", min_number));
	if (min_number < 0 || max_number < min_number) {
		in.error("max_number", "needs 0 <= min_number <= max_number, got " + std::to_string(min_number) + " and " +
									   std::to_string(max_number));
	}
	spawn_chance = in.get_real("spawn_chance", 1.0);
	if (spawn_chance < 0.0) {
		in.error("spawn_chance", "must not be negative");
	}
	additional_min_distance_from_player = in.get_real("additional_min_distance_from_player", 0.0);
}

} // namespace game
