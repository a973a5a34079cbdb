/*
 * Fills a stat's description from content through a field table.
 */
#include "game/items/stat_data.h"

namespace game {

std::span<const Field<StatData>> StatData::fields() {
	// Every row is content only, and the class has no save or copy method. A new field needs a row
	// here, or `load_content` leaves it at its default.
	static constexpr Field<StatData> FIELDS[] = {
			field::text<&StatData::stat_name>("stat_name").required().content_only(),
			field::texture<&StatData::icon>("icon").content_only(),
			field::texture<&StatData::small_icon>("small_icon").content_only(),
			field::flag<&StatData::is_primary_stat>("is_primary_stat").content_only(),
			field::flag<&StatData::is_dlc_stat>("is_dlc_stat").content_only(),
			field::colour<&StatData::color_override>("color_override").content_only(),
			field::flag<&StatData::reverse>("reverse").content_only(),
	};
	return FIELDS;
}

void StatData::load_content(ContentReader& in) { read_fields(fields(), *this, in); }

} // namespace game
