#include "game/dev_scene_options.h"

#include <charconv>
#include <filesystem>

namespace game {

namespace {

template <class T>
bool parse_number(std::string_view text, T& out) {
	auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
	return error == std::errc() && end == text.data() + text.size();
}

bool parse_presses(std::string_view text, std::vector<DevSceneOptions::Press>& out) {
	while (!text.empty()) {
		std::size_t comma = text.find(',');
		std::string_view one = text.substr(0, comma);
		std::size_t colon = one.find(':');
		int player = 0;
		if (colon == std::string_view::npos || !parse_number(one.substr(0, colon), player) || player < 1 ||
				player > DevSceneOptions::MAX_PLAYERS || colon + 1 >= one.size()) {
			return false;
		}
		out.push_back({player - 1, std::string(one.substr(colon + 1))});
		text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
	}
	return true;
}

} // namespace

bool DevSceneOptions::parse(
		const std::vector<std::string_view>& args, std::size_t& i, DevSceneOptions& out, std::string& error) {
	const std::string_view arg = args[i];
	if (arg != "--dev-scene" && arg != "--dev-players" && arg != "--dev-seed" && arg != "--dev-press" &&
			arg != "--screenshot") {
		return false;
	}
	if (i + 1 >= args.size()) {
		error = std::string(arg) + " needs a value";
		return true;
	}
	const std::string_view value = args[++i];
	if (arg == "--dev-scene") {
		out.scene_path = std::string(value);
	} else if (arg == "--dev-players") {
		if (!parse_number(value, out.players) || out.players < 1 || out.players > MAX_PLAYERS) {
			error = "--dev-players wants 1 to 4 players, not '" + std::string(value) + "'";
		}
	} else if (arg == "--dev-seed") {
		if (!parse_number(value, out.seed)) {
			error = "--dev-seed wants a whole number of 0 or more, not '" + std::string(value) + "'";
		}
	} else if (arg == "--dev-press") {
		if (!parse_presses(value, out.presses)) {
			error = "--dev-press wants PLAYER:ACTION[,PLAYER:ACTION...] with players 1 to 4, not '" +
					std::string(value) + "'";
		}
	} else {
		out.screenshot = std::string(value);
	}
	return true;
}

std::string DevSceneOptions::check(const std::string& content_dir, long long frames) const {
	if (!screenshot.empty() && frames <= 0) {
		return "--screenshot needs --frames N (the frame to capture)";
	}
	if (!requested()) {
		return players != 1 || !presses.empty() ? "--dev-players and --dev-press need --dev-scene" : "";
	}
	std::error_code ignored;
	if (!std::filesystem::is_regular_file(std::filesystem::path(content_dir) / scene_path, ignored)) {
		return "--dev-scene: no scene file '" + scene_path + "' in " + content_dir;
	}
	for (const Press& press : presses) {
		if (press.player_index >= players) {
			return "--dev-press names player " + std::to_string(press.player_index + 1) + " of " +
					std::to_string(players);
		}
	}
	return "";
}

std::string DevSceneOptions::usage() {
	return "  --dev-scene PATH  open the scene file PATH (in the content folder) in a developer run\n"
		   "  --dev-players N   players of that run, 1 to 4 (co-op for 2 or more: player 1 on the\n"
		   "                    keyboard, the others on virtual gamepads)\n"
		   "  --dev-seed S      seed of that run's generator (default 1)\n"
		   "  --dev-press P:ACTION,...  press player P's UI action, one per frame, after the scene opens\n"
		   "  --screenshot FILE write the last frame of a --frames run to FILE (PNG; needs a window)\n";
}

} // namespace game
