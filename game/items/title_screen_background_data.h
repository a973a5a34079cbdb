#pragma once

#include <string>
#include <vector>

namespace game {

// The look of the title screen: "base", or a content pack's own.
struct TitleScreenBackgroundData {
	std::string my_id;
	std::vector<std::string> scenes; // content paths
};

} // namespace game
