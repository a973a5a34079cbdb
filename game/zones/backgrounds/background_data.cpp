#include "game/zones/backgrounds/background_data.h"

#include "game/content/content_reader.h"
#include "game/singletons/text.h"

namespace game {

void BackgroundData::load_content(ContentReader& in) {
	name = in.require_string("name");
	my_id = Text::to_lower(name);
	icon = engine::TextureRef(in.get_string("icon"));
	outline_color = in.get_color("outline_color", engine::Color(1.0, 1.0, 1.0, 1.0));
	tiles_sprite = engine::TextureRef(in.get_string("tiles_sprite"));
}

} // namespace game
