#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Facts about the running program that the whole game reads: the size the
// game is laid out for (the window scales it), the fixed-rate frequency, the
// command line, where the program lives and what it runs on. Filled once by
// the app at start-up; tests set what they need.
struct ProjectSettings {
	int base_width = 1920;
	int base_height = 1080;
	int physics_ticks_per_second = 60;
	std::vector<std::string> command_line_args; // without the program name
	std::filesystem::path program_dir;           // folder of the executable; empty when unknown
	std::filesystem::path content_dir;

	static ProjectSettings& get();
	// "Linux", "Windows", "macOS" or "Unknown".
	static std::string_view os_name();
	double physics_step() const { return 1.0 / physics_ticks_per_second; }
	bool has_arg(std::string_view arg) const;
};

} // namespace engine
