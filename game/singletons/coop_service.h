#pragma once

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class InputEvent;
class StyleBoxFlat;
} // namespace engine

namespace game {

// The kind of device a co-op player holds.
enum class PlayerType {
	KEYBOARD_AND_MOUSE,
	GAMEPAD_XBOX,
	GAMEPAD_PLAYSTATION,
	GAMEPAD_SWITCH,
};

// One joined player: the remapped number of their device and its kind.
struct CoopPlayer {
	int device = -1;
	PlayerType type = PlayerType::KEYBOARD_AND_MOUSE;
	bool operator==(const CoopPlayer&) const = default;
};

// Local co-op joining: up to four players join, each on a device of their
// own, by holding that device's accept button for HOLD_DURATION seconds
// while `listening_for_inputs` is on (the screens switch it). Answers what
// screens and the game ask about a player's device: its remapped number,
// whether it is a gamepad, its button icons, the player's colour; and holds
// the co-op tuning factors. A global service owned by Services
// (`CoopService::get()`).
//
// Remapped device numbers (the suffix of the per-device action copies that
// InputService makes):
//   0       single-player: the first gamepad and the keyboard together
//   1 to 5  gamepads 1 to 5
//   6       the first gamepad (engine gamepad 0) of a co-op player
//   7       the keyboard and mouse of a co-op player
//   8 to 11 the debug keyboard blocks (debug flag
//   coop_multiple_keyboard_inputs)
// Engine gamepad numbers are mapped through `remapped_joypad`: 0 gives 6,
// 1 to 5 keep their number, anything else has no remapped number and is
// ignored, so that no gamepad can ever pass for the first gamepad or for the
// keyboard. The engine hands out the lowest free number to each new pad, so
// every pad of a four-player game gets one.
//
// The service sees every input event through `input` and advances holds in
// `update`, once a frame, paused or not (InputServiceNode drives both).
class CoopService {
public:
	static constexpr int MAX_PLAYER_COUNT = 4;
	static constexpr double HOLD_DURATION = 0.7;
	static constexpr int REMAP_END = 8;
	static constexpr int GAMEPAD_REMAPPED_DEVICE_ID = 6;
	static constexpr int KEYBOARD_REMAPPED_DEVICE_ID = 7;
	static constexpr int FIRST_DEBUG_DEVICE_ID = 8;
	static constexpr int DEBUG_DEVICE_COUNT = 4;
	static constexpr int JOYPAD_REMAP_COUNT = 6; // engine gamepads 0 to 5 have a remapped number
	static constexpr double ADDITIONAL_MATERIALS_FACTOR = 0.8;

	// The joined players changed (a join, a leave, a clear).
	engine::Signal<std::vector<CoopPlayer>> connected_players_updated;
	// The hold progress was recomputed: fractions 0..1, largest first.
	engine::Signal<std::vector<double>> connection_progress_updated;

	static CoopService& get();

	CoopService();
	~CoopService();
	CoopService(const CoopService&) = delete;
	CoopService& operator=(const CoopService&) = delete;

	// Tuning, assigned where the service is set up: fractions 0..1.
	double additional_enemies_per_coop_player = 0.0;
	double additional_enemy_health_per_coop_player = 0.0;
	double additional_enemy_damage_per_coop_player = 0.0;
	std::array<engine::Color, MAX_PLAYER_COUNT> player_colors;

	// Button icons (content paths; empty: no image).
	engine::TextureRef keyboard_ui_accept_icon;
	engine::TextureRef gamepad_xbox_ui_accept_icon;
	engine::TextureRef gamepad_playstation_ui_accept_icon;
	engine::TextureRef gamepad_switch_ui_accept_icon;
	engine::TextureRef keyboard_ui_select_icon;
	engine::TextureRef gamepad_xbox_ui_select_icon;
	engine::TextureRef gamepad_playstation_ui_select_icon;
	engine::TextureRef gamepad_switch_ui_select_icon;
	engine::TextureRef keyboard_ui_info_icon;
	engine::TextureRef gamepad_xbox_ui_info_icon;
	engine::TextureRef gamepad_playstation_ui_info_icon;
	engine::TextureRef gamepad_switch_ui_info_icon;
	engine::TextureRef gamepad_ltrigger_icon;
	engine::TextureRef gamepad_rtrigger_icon;

	// Whether holds may start and finish.
	bool listening_for_inputs = false;

	// The joined players, in joining order; a player's index is their place here.
	const std::vector<CoopPlayer>& connected_players() const { return _connected_players; }
	// The running holds' progress, largest first.
	const std::vector<double>& connection_progress() const { return _connection_progress; }

	// Remapped number of an engine gamepad: 6 for 0, 1 to 5 unchanged, -1 for any
	// other.
	static int remapped_joypad(int engine_device);
	// The engine gamepad behind a remapped number: 0 for 6 (and for 0), the
	// number itself for 1 to 5, -1 for the keyboard numbers.
	static int engine_joypad(int remapped_device);
	// The remapped number an event would join with: gamepad events through
	// `remapped_joypad`, every other event the keyboard's 7 (with the debug
	// flag, a key event takes the first debug block no player holds). -1: none.
	int remapped_device_of_event(const engine::InputEvent& event) const;

	// -1 when no player has that index.
	int get_remapped_player_device(int player_index) const;
	// False when no player has that index.
	bool is_player_using_gamepad(int player_index) const;
	// The index must be valid (KEYBOARD_AND_MOUSE otherwise).
	PlayerType get_player_input_type(int player_index) const;
	// An empty reference means no image.
	engine::TextureRef get_player_key_texture(std::string_view action, int player_index) const;
	engine::TextureRef get_input_type_key_texture(std::string_view action, PlayerType input_type) const;
	bool is_device_assigned(int device) const;
	// The player's colour, HSV saturation + 0.5 and value × `value`, each at
	// most 1. White for an index outside 0..3.
	engine::Color get_player_color(int player_index, double value = 1.0) const;
	// Border in the player's colour; background 70 % toward the player's
	// colour taken at the old background's value (clamped 0.2..0.75), old alpha
	// kept.
	void change_stylebox_for_player(engine::StyleBoxFlat& style, int player_index) const;
	double get_additional_materials_per_coop_player() const;
	double get_coop_materials_factor() const;

	// Stops listening and lets every player go.
	void clear();
	void clear_coop_players();

	// Every input event: may start a hold.
	void input(const engine::InputEvent& event);
	// Once a frame: advances the holds; at most one player joins per frame.
	void update(double delta);
	// A gamepad came or went (the engine's joy_connection_changed).
	void on_joy_connection_changed(int engine_device, bool connected);
	// True while some hold runs (the per-frame update has work).
	bool is_updating() const { return !_hold_timers.empty(); }

private:
	PlayerType _device_type(int remapped_device) const;
	void _add_player(int remapped_device, PlayerType type);
	void _update_progress();

	std::vector<CoopPlayer> _connected_players;
	std::vector<double> _connection_progress;
	std::vector<std::pair<int, double>> _hold_timers; // remapped number and seconds held, in starting order
};

} // namespace game
