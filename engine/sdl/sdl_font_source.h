#pragma once

#include "engine/core/font_source.h"

namespace engine {

// Opens TrueType fonts through SDL_ttf (engine::Font); needs an SdlContext
// with fonts started. SdlContext installs one for as long as it lives.
class SdlFontSource final : public FontSource {
public:
	std::unique_ptr<FontFace> open(const std::string& path, int pixel_size) override;
};

} // namespace engine
