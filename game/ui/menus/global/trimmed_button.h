#pragma once

#include "game/ui/menus/global/my_menu_button.h"

#include <string>

namespace game {

// A menu button that shows its translated text shortened with "..." to fit
// its width (less the side margins of its "normal" style). The text set from
// outside is the key; showing a shortened text never replaces it. Its
// width never follows its text (the text follows the width).
class TrimmedButton : public MyMenuButton {
	ENGINE_NODE(TrimmedButton, MyMenuButton)
public:
	static constexpr std::string_view ELLIPSIS = "...";

	TrimmedButton();

	// Stores `text` as the key and shows its trimmed translation; the trimmed
	// text now shown is ignored (the key stays).
	void set_text(std::string text);
	const std::string& get_key() const { return _key; }
	const std::string& get_trimmed_text() const { return get_text(); }
	// Translates, measures and trims again.
	void recompute();

	void _size_changed() override;

protected:
	void _ready();

private:
	std::string _key;
	bool _keyed = false;
};

} // namespace game
