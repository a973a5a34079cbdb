#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class StyleBox;
class UiFont;

// Named looks of controls, by control type ("Button", "Label") and item name
// ("font_color", "normal"): colours, constants, fonts, font sizes and style
// boxes. A control reads an item from its own overrides first, then from
// the themes of itself and its ancestors, then from the GUI's default theme,
// trying its type variation and then each type of its class chain.
// Shared between controls with shared_ptr.
class Theme {
public:
	std::shared_ptr<UiFont> default_font; // for types that name no font
	int default_font_size = 0;            // 0: none set

	void set_color(std::string_view type, std::string_view name, Color color);
	void set_constant(std::string_view type, std::string_view name, int value);
	void set_font(std::string_view type, std::string_view name, std::shared_ptr<UiFont> font);
	void set_font_size(std::string_view type, std::string_view name, int size);
	void set_stylebox(std::string_view type, std::string_view name, std::shared_ptr<StyleBox> style);

	std::optional<Color> get_color(std::string_view type, std::string_view name) const;
	std::optional<int> get_constant(std::string_view type, std::string_view name) const;
	std::shared_ptr<UiFont> get_font(std::string_view type, std::string_view name) const;
	std::optional<int> get_font_size(std::string_view type, std::string_view name) const;
	std::shared_ptr<StyleBox> get_stylebox(std::string_view type, std::string_view name) const;

	// The look the GUI starts with: dark panels, light text, a bright focus
	// ring. `font_dir` holds "DejaVuSans.ttf" and "DejaVuSans-Bold.ttf".
	static std::shared_ptr<Theme> make_default(const std::string& font_dir);

private:
	using Key = std::pair<std::string, std::string>;
	using View = std::pair<std::string_view, std::string_view>;
	// Orders keys by type then name; finds without building strings.
	struct KeyLess {
		using is_transparent = void;
		template <class A, class B>
		bool operator()(const A& a, const B& b) const {
			return View(a.first, a.second) < View(b.first, b.second);
		}
	};
	static Key _key(std::string_view type, std::string_view name) { return {std::string(type), std::string(name)}; }
	std::map<Key, Color, KeyLess> _colors;
	std::map<Key, int, KeyLess> _constants;
	std::map<Key, std::shared_ptr<UiFont>, KeyLess> _fonts;
	std::map<Key, int, KeyLess> _font_sizes;
	std::map<Key, std::shared_ptr<StyleBox>, KeyLess> _styles;
};

} // namespace engine
