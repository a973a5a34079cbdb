#pragma once

#include "engine/core/math.h"

#include <optional>
#include <string>

namespace engine {

// Tells the size of an image file without drawing it, for the interface
// toolkit's layout (Gui::texture_size). The SDL layer installs one while it
// runs; a test may install its own. Without one every image is of unknown size.
class ImageSizeSource {
public:
	virtual ~ImageSizeSource() = default;
	// The size in pixels; nothing when the file cannot be read as an image.
	virtual std::optional<Vector2> image_size(const std::string& file) = 0;

	// The installed source, null for none. Not owned: whoever installs one
	// takes it out (null) before it dies.
	static ImageSizeSource* current();
	static void set_current(ImageSizeSource* source);
};

} // namespace engine
