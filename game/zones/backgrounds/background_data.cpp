/*
 * Fills a map background from its content entry; the name is read as required, and a missing
 * outline colour becomes opaque white.
 */
#include "game/zones/backgrounds/background_data.h"

#include "game/content/content_reader.h"

#include <algorithm>
#include <cctype>

namespace game {

void BackgroundData::load_content(ContentReader& in) {
	name = in.require_string("name");
	my_id = name;
	// Going through unsigned char keeps std::tolower defined for bytes above 127.
	std::transform(my_id.begin(), my_id.end(), my_id.begin(),
			[](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	icon = engine::TextureRef(in.get_string("icon"));
	outline_color = in.get_color("outline_color", engine::Color(1.0, 1.0, 1.0, 1.0));
	tiles_sprite = engine::TextureRef(in.get_string("tiles_sprite"));
}

} // namespace game
