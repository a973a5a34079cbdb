#pragma once

#include "game/singletons/progress_store.h"

#include "engine/core/variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class SettingsTarget;

// Linear volumes, 0 to 1, of the buses "Master", "Sound" and "Music".
struct VolumeSettings {
	double master = 0.5;
	double sound = 0.75;
	double music = 0.25;
};

// The player's options: one record, kept in the save file under "settings".
// Every part of the program that has an option reads its field here; the
// options pages and the run set-up screens change them, and the next save
// writes them. A copyable value.
//
// Saved form: a map of the keys below. Reading lays the stored keys over the
// defaults key by key: a missing key (or one of a wrong kind, with a warning)
// keeps its default, numbers may come back as reals, and stored keys this
// build has no field for are kept in `extra` and written back.
struct Settings {
	static constexpr int FPS_LIMIT = 60;
	static constexpr int SMALLEST_FONT_BASE_SIZE = 21;
	// The largest font factor kept; a larger saved or chosen one is cut to it.
	static constexpr double MAX_FONT_SIZE = 4.0;

	// Run set-up.
	std::string version; // the program version, stamped when the saved run is reset
	bool endless_mode_toggled = false;
	bool coop_mode_toggled = false;
	int zone_selected = 0; // beyond the zone list counts as 0

	// General page.
	VolumeSettings volume;
	bool fullscreen = true;
	bool screenshake = true;
	std::string language = "en"; // replaced by the platform's language in a fresh record
	int background = 0;          // 0: drawn from the zone; n: the n-th background; beyond the list counts as 0
	bool visual_effects = true;
	bool damage_display = true;
	bool optimize_end_waves = false;
	bool limit_fps = false;
	bool mute_on_focus_lost = false;
	bool pause_on_focus_lost = true;
	bool streamer_mode_tracks = true;                // the newer music tracks are in the playlist
	bool legacy_tracks = false;                      // the older music tracks are in the playlist
	std::vector<std::string> deactivated_dlc_tracks; // content packs whose music is left out

	// Gameplay page.
	bool mouse_only = false;
	bool manual_aim = false;
	bool manual_aim_on_mouse_press = false;
	bool movement_with_gamepad = true;
	bool hp_bar_on_character = true;
	bool hp_bar_on_bosses = true;
	bool keep_lock = true;
	bool lock_coop_camera = false;
	int endless_score_storing = 0; // 0: the highest wave counts, 1: the highest difficulty
	EnemyScaling enemy_scaling;
	double explosion_opacity = 1.0;
	double projectile_opacity = 1.0;
	double font_size = 1.0; // factor of the smallest text font
	bool character_highlighting = false;
	bool weapon_highlighting = false;
	bool projectile_highlighting = false;
	bool alt_gold_sounds = false;
	bool darken_screen = true;
	bool retry_wave = false;
	bool share_coop_loot = true;
	std::vector<std::string> deactivated_dlcs;

	engine::VariantMap extra; // stored keys without a field here

	// A key given a value for this run of the program only, with the
	// player's own value it stands in for.
	struct HeldValue {
		std::string key;
		engine::Variant own; // saved form, as the record held it before
		engine::Variant run; // saved form, as set for the run
	};
	std::vector<HeldValue> held_for_run;

	// The defaults of each group, built fresh, in saved form.
	static engine::VariantMap init_run_options();
	static engine::VariantMap init_general_options();
	static engine::VariantMap init_gameplay_options();

	// The record of a fresh save: every default, with the given language.
	static Settings defaults(std::string language = "en");
	// A saved record laid over `defaults(default_language)`.
	static Settings from_variant(const engine::VariantMap& stored, std::string default_language = "en");
	engine::VariantMap to_variant() const;

	// Reads `text` as a value of `key` by the key's kind: "true" or "false",
	// a whole number, a number in the key's range, or a text. Lists and
	// records are not read this way. The fault ("unknown key 'x'", "manual_aim
	// wants true or false, not 'yes'"), or "" with `value` set.
	static std::string read_value(std::string_view key, std::string_view text, engine::Variant& value);
	// Sets a key to a value read by read_value for this run only: the saved
	// form keeps the player's own value as long as the field holds the run's
	// (a change made in the options during the run is saved as usual).
	void hold_for_run(std::string_view key, const engine::Variant& value);

	// The gameplay page's default button: every gameplay key back to its default.
	void reset_gameplay_options();

	// What the run state and the text helpers read through the progress store.
	RunSettings run_settings() const;
	int smallest_font_size() const;

	// Once, at start-up: bus volumes (linear to decibels), the translation
	// language, full screen (unless the debug switch no_fullscreen_on_launch
	// is on), the smallest font, the run's map background, the frame-rate cap.
	void apply(SettingsTarget& target) const;
	// The general page's toggle: caps the frame rate at FPS_LIMIT or removes the cap.
	void set_fps_limit(bool enabled, SettingsTarget& target);
	// The gameplay page's slider: the smallest font becomes 21 pixels times `value`.
	void set_font_size(double value, SettingsTarget& target);
};

} // namespace game
