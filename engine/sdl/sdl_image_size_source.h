#pragma once

#include "engine/core/image_size_source.h"

namespace engine {

// Reads image sizes through SDL_image (PNG, and SVG where it can); needs an
// SdlContext. SdlContext installs one for as long as it lives.
class SdlImageSizeSource final : public ImageSizeSource {
public:
	std::optional<Vector2> image_size(const std::string& file) override;
};

} // namespace engine
