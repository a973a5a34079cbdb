/*
 * Turns held accept buttons into joined players and answers lookups about a player's device,
 * icons, colour and material bonus. `input` only starts a hold timer for the event's remapped
 * device; `update` then advances, drops or completes the timers and hands a finished one to
 * `_add_player`. Lookups by player index read the list of joined players, and a signal announces
 * each change to it. `_update_progress` publishes the timers as fractions on a second signal.
 * Without calls to `update` a started hold neither grows nor ends.
 */
#include "game/singletons/coop_service.h"

#include "game/singletons/debug_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/core/strings.h"
#include "engine/ui/style_box.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>

namespace game {

namespace {

struct Hsv {
	double h = 0.0; // 0..1
	double s = 0.0;
	double v = 0.0;
};

// The largest channel gives the value, its distance to the smallest gives the saturation, and
// which channel is largest picks the third of the hue circle. For (161, 252, 237) / 255 green is
// largest: saturation 91 / 252 ≈ 0.36, hue (2 + 76 / 91) / 6 ≈ 0.47. A grey has no spread and
// keeps hue 0.
Hsv to_hsv(const engine::Color& c) {
	const double max = std::max({c.r, c.g, c.b});
	const double min = std::min({c.r, c.g, c.b});
	const double delta = max - min;
	Hsv hsv;
	hsv.v = max;
	// Black would divide by zero here, so its saturation is set to 0.
	hsv.s = max > 0.0 ? delta / max : 0.0;
	if (delta > 0.0) {
		double h = 0.0;
		if (max == c.r) {
			h = (c.g - c.b) / delta;
		} else if (max == c.g) {
			h = 2.0 + (c.b - c.r) / delta;
		} else {
			h = 4.0 + (c.r - c.g) / delta;
		}
		h /= 6.0;
		// Only the red branch can fall below 0, when blue exceeds green; adding 1 wraps it round
		// the circle, so −0.1 becomes 0.9.
		hsv.h = h < 0.0 ? h + 1.0 : h;
	}
	return hsv;
}

// Inverse of `to_hsv`. The hue circle has six sectors; p is the lowest channel, while q falls and
// t rises across a sector by the fraction f. Hue 0.5 gives h = 3, sector 3 and f = 0, so q equals
// the value and full saturation yields cyan (0, v, v).
engine::Color from_hsv(const Hsv& hsv, double alpha) {
	// Dropping whole turns makes hue 1.0 read as 0.0 and keeps the sector within 0 to 5.
	const double h = (hsv.h - std::floor(hsv.h)) * 6.0;
	const int sector = static_cast<int>(h) % 6;
	const double f = h - std::floor(h);
	const double p = hsv.v * (1.0 - hsv.s);
	const double q = hsv.v * (1.0 - hsv.s * f);
	const double t = hsv.v * (1.0 - hsv.s * (1.0 - f));
	switch (sector) {
	case 0: return {hsv.v, t, p, alpha};
	case 1: return {q, hsv.v, p, alpha};
	case 2: return {p, hsv.v, t, alpha};
	case 3: return {p, q, hsv.v, alpha};
	case 4: return {t, p, hsv.v, alpha};
	default: return {hsv.v, p, q, alpha};
	}
}

bool is_joypad_event(const engine::InputEvent& event) {
	return dynamic_cast<const engine::InputEventJoypadButton*>(&event) ||
			dynamic_cast<const engine::InputEventJoypadMotion*>(&event);
}

// Frame times add up with rounding errors: 42 frames of 1/60 s are a full hold.
constexpr double TIME_EPSILON = 1e-9;

bool is_gamepad_type(PlayerType type) { return type != PlayerType::KEYBOARD_AND_MOUSE; }

// Asking for a device's own copy of an action keeps one player's button from feeding another
// player's hold.
std::string action_copy(std::string_view action, int device) {
	return engine::InputMap::device_action_name(action, device);
}

} // namespace

CoopService& CoopService::get() { return Services::get().coop_service(); }

CoopService::CoopService()
	: player_colors{engine::Color::from_html("a1fced"), engine::Color::from_html("f2ad87"),
			  engine::Color::from_html("a9fca1"), engine::Color::from_html("fcf08f")},
	  keyboard_ui_accept_icon("art/ui/keyboard_ui_accept.svg"),
	  gamepad_xbox_ui_accept_icon("art/ui/xbox_ui_accept.svg"),
	  gamepad_playstation_ui_accept_icon("art/ui/playstation_ui_accept.svg"),
	  gamepad_switch_ui_accept_icon("art/ui/switch_ui_accept.svg"),
	  keyboard_ui_select_icon("art/ui/keyboard_ui_select.svg"),
	  gamepad_xbox_ui_select_icon("art/ui/xbox_ui_select.svg"),
	  gamepad_playstation_ui_select_icon("art/ui/playstation_ui_select.svg"),
	  gamepad_switch_ui_select_icon("art/ui/switch_ui_select.svg"),
	  keyboard_ui_info_icon("art/ui/keyboard_ui_info.svg"), gamepad_xbox_ui_info_icon("art/ui/xbox_ui_info.svg"),
	  gamepad_playstation_ui_info_icon("art/ui/playstation_ui_info.svg"),
	  gamepad_switch_ui_info_icon("art/ui/switch_ui_info.svg"), gamepad_ltrigger_icon("art/ui/gamepad_ltrigger.svg"),
	  gamepad_rtrigger_icon("art/ui/gamepad_rtrigger.svg") {}

CoopService::~CoopService() = default;

int CoopService::remapped_joypad(int engine_device) {
	if (engine_device == 0) {
		return GAMEPAD_REMAPPED_DEVICE_ID;
	}
	if (engine_device > 0 && engine_device < JOYPAD_REMAP_COUNT) {
		return engine_device;
	}
	return -1;
}

int CoopService::engine_joypad(int remapped_device) {
	if (remapped_device == GAMEPAD_REMAPPED_DEVICE_ID || remapped_device == 0) {
		return 0;
	}
	if (remapped_device > 0 && remapped_device < JOYPAD_REMAP_COUNT) {
		return remapped_device;
	}
	return -1;
}

int CoopService::remapped_device_of_event(const engine::InputEvent& event) const {
	if (is_joypad_event(event)) {
		return remapped_joypad(event.device);
	}
	if (dynamic_cast<const engine::InputEventKey*>(&event) && DebugService::get().flags.coop_multiple_keyboard_inputs) {
		// A block counts as free until its player has joined: keys map to 8 until 8 is taken, then
		// to 9, and so on. With all four taken the result is −1 and `input` drops the event.
		for (int device = FIRST_DEBUG_DEVICE_ID; device < FIRST_DEBUG_DEVICE_ID + DEBUG_DEVICE_COUNT; ++device) {
			if (!is_device_assigned(device)) {
				return device;
			}
		}
		return -1;
	}
	return KEYBOARD_REMAPPED_DEVICE_ID;
}

int CoopService::get_remapped_player_device(int player_index) const {
	if (player_index < 0 || player_index >= static_cast<int>(_connected_players.size())) {
		return -1;
	}
	return _connected_players[static_cast<std::size_t>(player_index)].device;
}

bool CoopService::is_player_using_gamepad(int player_index) const {
	if (player_index < 0 || player_index >= static_cast<int>(_connected_players.size())) {
		return false;
	}
	return is_gamepad_type(_connected_players[static_cast<std::size_t>(player_index)].type);
}

PlayerType CoopService::get_player_input_type(int player_index) const {
	if (player_index < 0 || player_index >= static_cast<int>(_connected_players.size())) {
		return PlayerType::KEYBOARD_AND_MOUSE;
	}
	return _connected_players[static_cast<std::size_t>(player_index)].type;
}

engine::TextureRef CoopService::get_player_key_texture(std::string_view action, int player_index) const {
	if (player_index < 0 || player_index >= static_cast<int>(_connected_players.size())) {
		return {};
	}
	return get_input_type_key_texture(action, get_player_input_type(player_index));
}

engine::TextureRef CoopService::get_input_type_key_texture(std::string_view action, PlayerType input_type) const {
	// The four pointers share one type, so the initialisers below must keep this order; a swapped
	// pair would compile and show the wrong device's icon.
	struct Icons {
		const engine::TextureRef* keyboard;
		const engine::TextureRef* xbox;
		const engine::TextureRef* playstation;
		const engine::TextureRef* nintendo;
	};
	auto pick = [input_type](const Icons& icons) -> engine::TextureRef {
		switch (input_type) {
		case PlayerType::KEYBOARD_AND_MOUSE: return *icons.keyboard;
		case PlayerType::GAMEPAD_XBOX: return *icons.xbox;
		case PlayerType::GAMEPAD_PLAYSTATION: return *icons.playstation;
		case PlayerType::GAMEPAD_SWITCH: return *icons.nintendo;
		}
		// Reached only by a value outside the enumeration, since each enumerator returns above.
		return {};
	};
	if (action == "ui_accept") {
		return pick({&keyboard_ui_accept_icon, &gamepad_xbox_ui_accept_icon, &gamepad_playstation_ui_accept_icon,
				&gamepad_switch_ui_accept_icon});
	}
	if (action == "ui_select") {
		return pick({&keyboard_ui_select_icon, &gamepad_xbox_ui_select_icon, &gamepad_playstation_ui_select_icon,
				&gamepad_switch_ui_select_icon});
	}
	if (action == "ui_info") {
		return pick({&keyboard_ui_info_icon, &gamepad_xbox_ui_info_icon, &gamepad_playstation_ui_info_icon,
				&gamepad_switch_ui_info_icon});
	}
	if (action == "ltrigger" || action == "rtrigger") {
		// Triggers exist on gamepads only, and both trigger icons serve every gamepad kind.
		if (!is_gamepad_type(input_type)) {
			return {};
		}
		return action == "ltrigger" ? gamepad_ltrigger_icon : gamepad_rtrigger_icon;
	}
	return {};
}

bool CoopService::is_device_assigned(int device) const {
	return std::any_of(_connected_players.begin(), _connected_players.end(),
			[device](const CoopPlayer& player) { return player.device == device; });
}

engine::Color CoopService::get_player_color(int player_index, double value) const {
	if (player_index < 0 || player_index >= MAX_PLAYER_COUNT) {
		return {};
	}
	const engine::Color& base = player_colors[static_cast<std::size_t>(player_index)];
	Hsv hsv = to_hsv(base);
	// The base colours are pale, so saturation is raised: the first one goes from about 0.36 to
	// 0.86. The cap keeps both parts in the range that `from_hsv` expects.
	hsv.s = std::min(hsv.s + 0.5, 1.0);
	hsv.v = std::min(hsv.v * value, 1.0);
	return from_hsv(hsv, base.a);
}

void CoopService::change_stylebox_for_player(engine::StyleBoxFlat& style, int player_index) const {
	style.border_color = get_player_color(player_index, 1.0);
	// Read before the background is overwritten below. The clamp lets even a black box take a
	// visible tint (value 0 counts as 0.2) and keeps a white one from turning glaring (1 counts as
	// 0.75).
	const double old_value = std::clamp(to_hsv(style.bg_color).v, 0.2, 0.75);
	const double old_alpha = style.bg_color.a;
	// The blend mixes alpha along with the colour channels, so the old alpha is put back
	// afterwards.
	style.bg_color = style.bg_color.lerp(get_player_color(player_index, old_value), 0.7).with_alpha(old_alpha);
}

// Compares the growth in players with the growth in enemies and spreads the shortfall over the
// extra players. With 2 players and 0.5 additional enemies each, e = 1.5 and the result is (2 /
// 1.5 − 1) / 1 × 0.8 ≈ 0.27; with 4 players, e = 2.5 and it is 0.6 / 3 × 0.8 = 0.16.
double CoopService::get_additional_materials_per_coop_player() const {
	const int n = RunData::get().get_player_count();
	// Besides meaning no bonus, this guards the division by n − 1 below.
	if (n <= 1) {
		return 0.0;
	}
	const double e = 1.0 + additional_enemies_per_coop_player * (n - 1);
	return ((n / e) - 1.0) / (n - 1) * ADDITIONAL_MATERIALS_FACTOR;
}

// The share of all extra players together: 4 players at 0.16 each give 0.48. It is a bonus on top,
// so a single player gets 0 rather than 1.
double CoopService::get_coop_materials_factor() const {
	const int n = RunData::get().get_player_count();
	if (n <= 1) {
		return 0.0;
	}
	return get_additional_materials_per_coop_player() * (n - 1);
}

void CoopService::clear() {
	// Switched off before the signal goes out, so its listeners already find joining closed.
	// Running holds are not touched here; the next `update` discards them.
	listening_for_inputs = false;
	clear_coop_players();
}

void CoopService::clear_coop_players() {
	_connected_players.clear();
	connected_players_updated.emit(_connected_players);
}

void CoopService::input(const engine::InputEvent& event) {
	const int device = remapped_device_of_event(event);
	if (device < 0) {
		return;
	}
	// Neither the listening flag nor the device's assignment is checked here; `update` does both
	// and drops a hold that may not continue.
	if (!event.is_action_pressed(action_copy("ui_accept", device))) {
		return;
	}
	auto running = std::find_if(
			_hold_timers.begin(), _hold_timers.end(), [device](const auto& hold) { return hold.first == device; });
	// A further press event from a device whose hold is running must not add a second timer or
	// restart the first.
	if (running == _hold_timers.end()) {
		_hold_timers.emplace_back(device, 0.0);
	}
}

void CoopService::update(double delta) {
	if (_hold_timers.empty()) {
		return;
	}
	// No return after clearing: the code below then runs with no holds and publishes the empty
	// progress, so that displayed bars disappear.
	if (!listening_for_inputs || static_cast<int>(_connected_players.size()) >= MAX_PLAYER_COUNT) {
		_hold_timers.clear();
	}
	const engine::Input* input = engine::Input::current();
	std::vector<std::pair<int, double>> kept;
	std::size_t index = 0;
	for (; index < _hold_timers.size(); ++index) {
		auto [device, held] = _hold_timers[index];
		const bool still_held = input && input->is_action_pressed(action_copy("ui_accept", device));
		// Letting go discards the time held so far, and a device that already belongs to a player
		// can't join twice. Without a current input object every hold counts as released.
		if (!still_held || is_device_assigned(device)) {
			continue;
		}
		held += delta;
		if (held + TIME_EPSILON < HOLD_DURATION) {
			kept.emplace_back(device, held);
			continue;
		}
		// This one joins; the holds behind it wait, untouched, for the next frame.
		kept.insert(kept.end(), _hold_timers.begin() + static_cast<std::ptrdiff_t>(index) + 1, _hold_timers.end());
		// The finished hold leaves the list before any signal is sent, so progress listeners no
		// longer see it when the new player is announced.
		_hold_timers = std::move(kept);
		_update_progress();
		_add_player(device, _device_type(device));
		_update_progress();
		return;
	}
	_hold_timers = std::move(kept);
	_update_progress();
}

void CoopService::on_joy_connection_changed(int engine_device, bool connected) {
	// A new pad needs no action, because joining takes a hold. Once listening is off, a lost pad
	// keeps its player, so the player indices stay stable.
	if (connected || !listening_for_inputs) {
		return;
	}
	const int device = remapped_joypad(engine_device);
	if (device < 0) {
		return;
	}
	auto player = std::find_if(_connected_players.begin(), _connected_players.end(),
			[device](const CoopPlayer& p) { return p.device == device; });
	if (player == _connected_players.end()) {
		return;
	}
	// Players behind the removed one move up, so their index, and with it their colour, changes.
	_connected_players.erase(player);
	connected_players_updated.emit(_connected_players);
}

PlayerType CoopService::_device_type(int remapped_device) const {
	// The debug keyboard blocks and number 7 have no engine gamepad and come out as keyboards.
	const int joypad = engine_joypad(remapped_device);
	if (joypad < 0) {
		return PlayerType::KEYBOARD_AND_MOUSE;
	}
	// Only gamepad events give these numbers, so a pad the engine knows no
	// name for is still a gamepad.
	const engine::Input* input = engine::Input::current();
	const std::string name = engine::strings::to_lower(input ? input->get_joy_name(joypad) : std::string());
	std::istringstream words(name);
	std::vector<std::string> split;
	for (std::string word; words >> word;) {
		split.push_back(word);
	}
	// Compares whole words, not parts of words: "PS4 Controller" matches after lower-casing,
	// "ps4-controller" does not.
	auto has = [&split](std::initializer_list<std::string_view> wanted) {
		return std::any_of(split.begin(), split.end(), [&wanted](const std::string& word) {
			return std::find(wanted.begin(), wanted.end(), word) != wanted.end();
		});
	};
	if (has({"ps4", "ps5", "playstation"})) {
		return PlayerType::GAMEPAD_PLAYSTATION;
	}
	if (has({"nintendo", "switch"})) {
		return PlayerType::GAMEPAD_SWITCH;
	}
	return PlayerType::GAMEPAD_XBOX;
}

void CoopService::_add_player(int remapped_device, PlayerType type) {
	// Keeps the rule that a device belongs to one player at most, which the lookup by device
	// relies on.
	if (is_device_assigned(remapped_device)) {
		return;
	}
	_connected_players.push_back({remapped_device, type});
	connected_players_updated.emit(_connected_players);
}

void CoopService::_update_progress() {
	std::vector<double> progress;
	progress.reserve(_hold_timers.size());
	for (const auto& [device, held] : _hold_timers) {
		progress.push_back(std::min(held / HOLD_DURATION, 1.0));
	}
	// Sorting means a position says nothing about which device it belongs to. Holds of 0.14 and
	// 0.35 seconds give 0.5, 0.2.
	std::sort(progress.begin(), progress.end(), std::greater<>());
	_connection_progress = progress;
	connection_progress_updated.emit(_connection_progress);
}

} // namespace game
