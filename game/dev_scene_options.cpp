/*
 * Turns the text of --dev-press into a list of presses and checks the start options against each
 * other and the content folder before a run begins.
 */
#include "game/dev_scene_options.h"

#include <charconv>
#include <filesystem>

namespace game {

bool DevSceneOptions::read_presses(std::string_view text, std::vector<Press>& out) {
	if (text.empty()) {
		return false;
	}
	// Each pass cuts off one entry at the next comma. Entries read before a faulty one stay in
	// `out`, so a caller must not use it after false.
	while (!text.empty()) {
		std::size_t comma = text.find(',');
		std::string_view one = text.substr(0, comma);
		std::size_t colon = one.find(':');
		int player = 0;
		const char* number_end = colon == std::string_view::npos ? nullptr : one.data() + colon;
		// The number must reach exactly to the colon. An empty or overflowing number leaves
		// `player` at 0, which the range test refuses.
		if (!number_end || std::from_chars(one.data(), number_end, player).ptr != number_end || player < 1 ||
				player > MAX_PLAYERS || colon + 1 >= one.size()) {
			return false;
		}
		out.push_back({player - 1, std::string(one.substr(colon + 1))});
		text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
	}
	return true;
}

std::string DevSceneOptions::check(const std::string& content_dir) const {
	if (!requested()) {
		const bool dev_only = players != 1 || !presses.empty() || start_wave;
		return dev_only ? "--dev-players, --dev-press and --start-wave need --dev-scene (--dev-players also goes with --start-wave)" : "";
	}
	std::error_code ignored;
	if (!std::filesystem::is_regular_file(std::filesystem::path(content_dir) / scene_path, ignored)) {
		return "--dev-scene: no scene file '" + scene_path + "' in " + content_dir;
	}
	for (const Press& press : presses) {
		// With 2 players, index 2 is refused and reported as player 3.
		if (press.player_index >= players) {
			return "--dev-press names player " + std::to_string(press.player_index + 1) + " of " +
					std::to_string(players);
		}
	}
	return "";
}

} // namespace game
