#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class DLCData;

// Our small mod-loading layer: where the game is installed (the save folder
// "user" lies under it) and which content packs are loaded. A value owned
// by the progress store; the app adds the packs it loads.
class ModLoader {
public:
	static constexpr const char* SAVE_FOLDER_NAME = "user";
	static constexpr const char* SAVE_DIR_OPTION = "save-dir";
	static constexpr const char* APP_FOLDER = "arena";

	// The folder of the running program, or, when that folder cannot be
	// written (or is unknown), the per-user data folder of the game.
	static std::filesystem::path install_folder();
	// The save folder: the "--save-dir=PATH" option of the command line
	// when given, else "user" under the install folder.
	static std::filesystem::path save_folder(const std::map<std::string, std::string>& startup_arguments);

	// Loaded content packs, in load order.
	std::vector<std::shared_ptr<DLCData>> packs;
};

} // namespace game
