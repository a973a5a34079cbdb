#pragma once

#include "engine/core/math.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// One font file opened at one pixel size, as the interface toolkit measures
// it. The back end that opened it also draws with it.
class FontFace {
public:
	virtual ~FontFace() = default;
	// Width and height of one line of UTF-8 `text` ringed by an `outline`
	// pixels wide; {0, line height} for "".
	virtual Vector2 measure_text(std::string_view text, int outline) const = 0;
	virtual double text_line_height() const = 0;
};

// Opens font files for the interface toolkit (UiFont). The SDL layer
// installs one while its fonts are started; a test may install its own.
// Without one every UiFont answers with rough fixed metrics and draws
// nothing, so controls still lay out headless.
class FontSource {
public:
	virtual ~FontSource() = default;
	// Null, with the reason logged, when the file cannot be opened.
	virtual std::unique_ptr<FontFace> open(const std::string& path, int pixel_size) = 0;

	// The installed source, null for none. Not owned: whoever installs one
	// takes it out (null) before it dies.
	static FontSource* current();
	static void set_current(FontSource* source);
};

} // namespace engine
