/*
 * Chooses the save folder: a non-empty command-line option wins, and otherwise a trial write
 * decides between the program's folder and the per-user one.
 */
#include "game/singletons/mod_loader.h"

#include "engine/core/files.h"

#include <string>

namespace game {

namespace {
// Whether a file can be created in the folder (tried, then removed).
bool is_writable(const std::filesystem::path& folder) {
	if (folder.empty() || !engine::files::is_dir(folder)) {
		return false;
	}
	// Writing a real file lets the system itself answer, rather than working it out from
	// permissions.
	const std::filesystem::path probe = folder / ".arena_write_probe";
	if (!engine::files::write_text(probe, "").ok()) {
		return false;
	}
	(void)engine::files::remove(probe);
	return true;
}
} // namespace

std::filesystem::path ModLoader::install_folder() {
	const std::filesystem::path program = engine::files::executable_dir();
	if (is_writable(program)) {
		return program;
	}
	return engine::files::user_data_dir(APP_FOLDER);
}

std::filesystem::path ModLoader::save_folder(const std::map<std::string, std::string>& startup_arguments) {
	// An option given with no value counts as not given; a path is used as it stands, without the
	// trial write.
	if (auto option = startup_arguments.find(SAVE_DIR_OPTION);
			option != startup_arguments.end() && !option->second.empty()) {
		return std::filesystem::path(option->second);
	}
	return install_folder() / SAVE_FOLDER_NAME;
}

} // namespace game
