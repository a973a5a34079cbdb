#pragma once

#include <string>
#include <string_view>

namespace game {

// Where the menus go: the content paths of the scenes each screen changes
// to, and the web pages the main menu opens in the browser. A global service
// owned by Services (`MenuData::get()`). The scene paths and the two pages of
// the maker are fixed; the store page of the content pack and the maker's
// other games come from the platform when the service is set up.
class MenuData {
public:
	static constexpr std::string_view TITLE_SCREEN_SCENE = "scenes/ui/title_screen.json";
	static constexpr std::string_view GAME_SCENE = "scenes/main.json";
	static constexpr std::string_view SHOP_SCENE = "scenes/ui/shop/shop.json";
	static constexpr std::string_view CHARACTER_SELECTION_SCENE = "scenes/ui/menus/run/character_selection.json";
	static constexpr std::string_view WEAPON_SELECTION_SCENE = "scenes/ui/menus/run/weapon_selection.json";
	static constexpr std::string_view DIFFICULTY_SELECTION_SCENE = "scenes/ui/menus/run/difficulty_selection.json";
	static constexpr std::string_view COMMUNITY_URL = "https://arena-game.example.org/community";
	static constexpr std::string_view NEWSLETTER_URL = "https://arena-game.example.org/newsletter";

	static MenuData& get();

	// Fills the two addresses of the platform.
	MenuData();

	std::string title_screen_scene{TITLE_SCREEN_SCENE};
	std::string game_scene{GAME_SCENE};
	std::string shop_scene{SHOP_SCENE};
	std::string character_selection_scene{CHARACTER_SELECTION_SCENE};
	std::string weapon_selection_scene{WEAPON_SELECTION_SCENE};
	std::string difficulty_selection_scene{DIFFICULTY_SELECTION_SCENE};

	std::string community_url{COMMUNITY_URL};
	std::string newsletter_url{NEWSLETTER_URL};
	std::string more_games_url; // empty when the platform has none: the menu then opens nothing
	std::string dlc_url;
};

} // namespace game
