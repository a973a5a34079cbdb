#pragma once

#include "game/singletons/direction.h"

#include "engine/core/math.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/variant.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One stat conversion: chunks of `key` (a stat, or "materials" for gold)
// given up for `to_value` of `to_stat` each, over `pct_converted` percent of
// what the player has. What the conversion effects hand to `convert_stats`.
struct StatConversion {
	std::string key;
	int value = 1; // chunk size; always positive in content
	std::string to_stat = "stat_max_hp";
	int to_value = 1;
	double pct_converted = 1.0;
};

// Shared constants and small rules used everywhere: the run's seeded
// generator for selections, chance rolls on the engine's global generator,
// the stat-key registry and the full stat through the three stat layers,
// stat conversion, the curse curve, menu texts, map-edge positions and the
// start-up arguments. A global service (see Services).
class Utils {
public:
	static constexpr long long LARGE_NUMBER = 99'999'999;
	static constexpr int EDGE_MAP_DIST = 64;
	static constexpr int TILE_SIZE = 64;
	static constexpr int CHARM_DURATION = 8;
	static constexpr int TICKS_PER_SECOND = 60;
	static constexpr engine::Vector2 BASE_INVENTORY_ELEMENT_SIZE{96.0, 96.0};

	static constexpr engine::Color BOOST_COLOR = engine::Color::from_rgba8(0xa3, 0x00, 0x00);
	static constexpr engine::Color CURSE_COLOR = engine::Color::from_rgba8(0xca, 0x61, 0xff);
	static constexpr engine::Color CHARM_COLOR = engine::Color::from_rgba8(0x9b, 0xc6, 0xdd);
	static constexpr engine::Color HIGHLIGHT_COLOR = engine::Color::from_rgba8(0x72, 0xff, 0xf2);
	static constexpr engine::Color SECONDARY_FONT_COLOR = engine::Color::from_rgba8(0xea, 0xe2, 0xb0);
	static constexpr engine::Color GOLD_COLOR = engine::Color::from_rgba8(0x76, 0xff, 0x76);
	static constexpr engine::Color DLC_BUTTON_TEXT_COLOR = engine::Color::from_rgba8(0xff, 0xd7, 0x00);
	static constexpr std::string_view GRAY_COLOR_STR = "#555555";
	static constexpr std::string_view POS_COLOR_STR = "#00ff00";
	static constexpr std::string_view NEG_COLOR_STR = "red";

	static constexpr int NO_COLLISION_BIT = 0;
	static constexpr int NEUTRAL_BIT = 1;
	static constexpr int PLAYER_BIT = 2;
	static constexpr int ENEMIES_BIT = 4;
	static constexpr int PLAYER_PROJECTILES_BIT = 8;
	static constexpr int ENEMY_PROJECTILES_BIT = 16;
	static constexpr int ITEMS_BIT = 32;
	static constexpr int GOLD_BIT = 64;
	static constexpr int OBSTACLES_BIT = 128;
	static constexpr int BONUS_GOLD_BIT = 256;
	static constexpr int PETS_BIT = 512;
	static constexpr int PET_PROJECTILES_BIT = 1024;
	static constexpr int STRUCTURES_BIT = 2048;

	static Utils& get();

	// Seeds the generator from the OS and builds the stat registry.
	Utils();
	Utils(const Utils&) = delete;
	Utils& operator=(const Utils&) = delete;

	int physics_fps() const { return TICKS_PER_SECOND; }
	// Read-only: logs "physics_fps is readonly" and changes nothing.
	void set_physics_fps(int fps);

	// Stats.
	// Rebuilds the stat registry from the stat tables and the catalogue,
	// then gives every player a fresh effects dictionary.
	void reset_stat_keys();
	bool is_stat_key(std::string_view key) const; // on the lower-cased key
	std::vector<std::string> get_primary_stat_keys() const { return _primary_stat_keys; }
	// Permanent (with gain) + temporary + linked value of a stat. Dummy: yes.
	double get_stat(std::string_view stat_name, int player_index) const;
	double sum_all_player_stats(std::string_view stat_name) const;
	double average_all_player_stats(std::string_view stat_name) const;
	// Carries out the conversions in order; the first one with no whole chunk
	// ends the list. Ends with one stats update unless the list is empty.
	void convert_stats(const std::vector<StatConversion>& stats, int player_index, bool permanent = true);
	// max_val × (1 − 1 / (1 + value / 50)); a negative value counts as 0.
	double get_curse_factor(double value, double max_val = 100.0) const;

	// Texts.
	std::string get_enemy_scaling_text(double enemy_health, double enemy_damage, double enemy_speed, int retries,
			bool is_coop = false, bool with_hyphen = true) const;
	std::string get_scaling_stat_icon_text(std::string_view stat, double scaling = 1.0, bool show_plus_prefix = true) const;
	static std::string get_lang_key(std::string_view lang);

	// Numbers in texts: whole numbers in plain decimal; reals to six decimals
	// without trailing zeros or point. A text read as a whole number is the
	// integer part of the decimal number it holds, 0 when it holds none.
	static std::string whole_to_text(std::int64_t number);
	static std::string real_to_text(double number);
	static std::int64_t text_to_whole(std::string_view text);
	static double text_to_real(std::string_view text);
	// The whole part of a real, after rounding to 1e-9 so that 0.57 × 100 gives 57.
	static std::int64_t whole_part(double number);

	// Random selections (the service's own generator).
	engine::RandomNumberGenerator& rng() { return _rng; }
	std::uint32_t randi() { return _rng.randi(); }
	std::int64_t randi_range(std::int64_t from, std::int64_t to) { return _rng.randi_range(from, to); }
	template <class T>
	std::optional<T> get_rand_element(const std::vector<T>& array) {
		if (array.empty()) {
			return std::nullopt;
		}
		return array[static_cast<std::size_t>(randi_range(0, static_cast<std::int64_t>(array.size()) - 1))];
	}
	engine::Vector2 get_random_offset_position(engine::Vector2 position, int max_offset);

	// Chance rolls and shuffles (the engine's global generator).
	// False at exactly 0; otherwise a uniform real of [0, 1] at most `chance`.
	static bool get_chance_success(double chance);
	static std::vector<int> shuffled_range(int n);

	// Geometry.
	static bool is_between(double number, double min_value, double max_value, bool including = true);
	static bool is_facing_right(double rotation_degrees) { return rotation_degrees > -90.0 && rotation_degrees < 90.0; }
	static bool vectors_approx_equal(engine::Vector2 a, engine::Vector2 b, double precision);
	double physics_one(double delta) const { return physics_fps() * delta; }
	Direction get_direction_from_pos(engine::Vector2 pos, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) const;
	Direction get_direction_from_side(
			Direction side, engine::Vector2 pos, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) const;
	engine::Vector2 get_rand_pos_from_direction_at_distance(
			Direction direction, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) const;
	engine::Vector2 get_rand_pos_from_direction_within_distance(
			Direction direction, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance);

	// A deep copy of `a` with every key of `b` written over it, maps merged recursively.
	static engine::VariantMap merge_dictionaries(const engine::VariantMap& a, const engine::VariantMap& b);

	// The command line without the program name, handed over at start-up.
	void set_command_line(std::vector<std::string> args) { _command_line = std::move(args); }
	// Key/value pairs of the command line: leading "-" removed from the key,
	// the value after the first "=" (empty without one); later keys win.
	std::map<std::string, std::string> get_startup_arguments() const;

	// Per-player last choices of the selection screens.
	std::vector<engine::ObjectRef> last_elt_selected = std::vector<engine::ObjectRef>(4);
	void reset_last_elt_selected() { last_elt_selected.assign(4, engine::ObjectRef()); }

private:
	void _build_stat_keys();

	engine::RandomNumberGenerator _rng;
	std::set<std::string, std::less<>> _stat_keys;
	std::vector<std::string> _primary_stat_keys;
	std::vector<std::string> _command_line;
};

} // namespace game
