#include "game/items/stat_data.h"

#include "game/content/content_reader.h"

namespace game {

void StatData::load_content(ContentReader& in) {
	stat_name = in.require_string("stat_name");
	icon = engine::TextureRef(in.get_string("icon"));
	small_icon = engine::TextureRef(in.get_string("small_icon"));
	is_primary_stat = in.get_bool("is_primary_stat", false);
	is_dlc_stat = in.get_bool("is_dlc_stat", false);
	color_override = in.get_color("color_override", engine::Color(0.0, 0.0, 0.0, 1.0));
	reverse = in.get_bool("reverse", false);
}

} // namespace game
