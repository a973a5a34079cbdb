/*
 * Collects content problems in two lists, errors and warnings, and logs each one the moment it is
 * added.
 */
#include "game/content/content_errors.h"

#include "engine/core/log.h"

namespace game {

void ContentErrors::add_error(std::string message) {
	// Logging has to come first, because the move below empties `message`.
	engine::log_error("Content: " + message);
	_errors.push_back(std::move(message));
}

void ContentErrors::add_warning(std::string message) {
	engine::log_warning("Content: " + message);
	_warnings.push_back(std::move(message));
}

void ContentErrors::clear() {
	_errors.clear();
	_warnings.clear();
}

// Each line ends with a newline; with no problems the text is empty.
std::string ContentErrors::to_text() const {
	std::string text;
	for (const std::string& line : _errors) {
		text += "error: " + line + "\n";
	}
	for (const std::string& line : _warnings) {
		text += "warning: " + line + "\n";
	}
	return text;
}

} // namespace game
