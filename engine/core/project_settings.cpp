/*
 * Holds the one settings object, built on the first get() and shared by later callers, and answers
 * platform and argument queries.
 */
#include "engine/core/project_settings.h"

#include <algorithm>

namespace engine {

ProjectSettings& ProjectSettings::get() {
	static ProjectSettings settings;
	return settings;
}

std::string_view ProjectSettings::os_name() {
#if defined(_WIN32)
	return "Windows";
#elif defined(__APPLE__)
	return "macOS";
#elif defined(__linux__)
	return "Linux";
#else
	return "Unknown";
#endif
}

bool ProjectSettings::has_arg(std::string_view arg) const {
	// Compares whole arguments: "--a" does not match "--a=1".
	return std::find(command_line_args.begin(), command_line_args.end(), arg) != command_line_args.end();
}

} // namespace engine
