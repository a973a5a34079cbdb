#pragma once

#include "engine/core/math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class FontFace;

// A font file used by the UI at any pixel size, optionally with an outline.
// The sizes are opened on first use, through the installed FontSource, and
// kept. Measuring works without a window; when the file cannot be opened (or
// no font source is installed) the font answers with rough fixed metrics so
// layouts still come out sensible, and draws nothing.
class UiFont {
public:
	explicit UiFont(std::string path, int outline_size = 0, Color outline_color = Color(0, 0, 0, 1));
	~UiFont();
	UiFont(const UiFont&) = delete;
	UiFont& operator=(const UiFont&) = delete;

	const std::string& path() const { return _path; }
	int outline_size() const { return _outline_size; }
	const Color& outline_color() const { return _outline_color; }

	// The opened font at `size` pixels (clamped to 1..512), null when it cannot be opened.
	FontFace* get(int size) const;
	// Width and height of one line of `text`, outline included.
	Vector2 measure(std::string_view text, int size) const;
	double line_height(int size) const;

private:
	std::string _path;
	int _outline_size;
	Color _outline_color;
	mutable std::map<int, std::unique_ptr<FontFace>> _sizes; // null entries: failed, not retried
};

} // namespace engine
