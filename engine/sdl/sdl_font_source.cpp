#include "engine/sdl/sdl_font_source.h"

#include "engine/sdl/font.h"

namespace engine {

std::unique_ptr<FontFace> SdlFontSource::open(const std::string& path, int pixel_size) {
	return Font::load(path, pixel_size);
}

} // namespace engine
