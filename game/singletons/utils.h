#pragma once

#include "game/global/direction.h"
#include "game/global/ref_list.h"

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/variant.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Control;
class InputEvent;
class Material;
class PackedScene;
class Sprite2D;
class TextureRef;
} // namespace engine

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

// What the per-player focus operations of Utils ask of a screen's focus
// emulator (one node per co-op player, named "FocusEmulator1" to
// "FocusEmulator4", directly under the screen's root).
class PlayerFocus {
public:
	virtual ~PlayerFocus() = default;
	// The control that has this player's focus; null for none.
	virtual engine::Control* get_focused_control() const = 0;
	// Moves this player's focus there (null clears it).
	virtual void set_focused_control(engine::Control* control) = 0;
};

// Shared constants and small rules used everywhere: the run's seeded
// generator for selections, chance rolls on the engine's global generator,
// the cosmetic generator for what is only seen or heard,
// the stat-key registry and the full stat through the three stat layers,
// stat conversion, the curse curve, menu texts, map-edge positions and the
// start-up arguments, and small operations on the scene tree. A global
// service (see Services).
class Utils {
public:
	// The target nearest to a point and its distance; see get_nearest.
	template <class T>
	struct Nearest {
		T* target = nullptr;
		double distance = 0.0;
	};
	// The size in pixels of the image a texture names; {0, 0} when unknown.
	using TextureSizeSource = std::function<engine::Vector2(const engine::TextureRef&)>;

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

	// Seeds the generator from the OS, builds the stat registry and reads
	// the project's window size and command line.
	Utils();
	~Utils();
	Utils(const Utils&) = delete;
	Utils& operator=(const Utils&) = delete;

	// Fixed-rate ticks a second of the project settings (60 unless they say
	// otherwise; a setting below 1 counts as 60).
	int physics_fps() const;
	// Read-only: logs "physics_fps is readonly" and changes nothing.
	void set_physics_fps(int fps);

	// The project's base window size, read once when the service was made.
	int project_width = 1920;
	int project_height = 1080;
	// The one outline material of projectiles drawn outlined (highlighted
	// enemy projectiles). Shared: never change it for one projectile.
	std::shared_ptr<engine::Material> projectile_outline_shadermat;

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

	// Random numbers come from three streams. Gameplay: the service's own
	// generator for selections (below) and the engine's global one for chance
	// rolls and shuffles. Cosmetic: `cosmetic_rng` for whatever only changes
	// what is seen or heard (music order, sound pitch, particles), so playing
	// sound or not never moves a gameplay roll.
	engine::RandomNumberGenerator& cosmetic_rng() { return _cosmetic_rng; }
	// Seeds both gameplay generators from one number (the "--seed" start
	// option), so a run or a simulated wave repeats exactly. The chance
	// generator gets its own stream of that seed, not the same sequence.
	void seed_gameplay(std::uint64_t seed);
	std::optional<std::uint64_t> gameplay_seed() const { return _gameplay_seed; }
	// The start-up seeding of the chance generator: from the clock, or from
	// the gameplay seed when one was given.
	void seed_chance_generator_at_start_up();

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
	// The target nearest to `from` whose distance, cut to a whole number,
	// lies within [min_distance, max_range] (also cut to whole numbers);
	// nothing when none does. Ties keep the earlier target. Null pointers
	// and handles to freed nodes are skipped; nodes queued for deletion
	// still count (filter them out first where that matters). T needs
	// `get_global_position()`.
	template <class T>
	static std::optional<Nearest<T>> get_nearest(const std::vector<T*>& targets, engine::Vector2 from,
			double min_distance = 0.0, double max_range = static_cast<double>(LARGE_NUMBER)) {
		std::optional<Nearest<T>> nearest;
		for (T* target : targets) {
			_consider_nearest(nearest, target, from, min_distance, max_range);
		}
		return nearest;
	}
	template <class T>
	static std::optional<Nearest<T>> get_nearest(const RefList<T>& targets, engine::Vector2 from,
			double min_distance = 0.0, double max_range = static_cast<double>(LARGE_NUMBER)) {
		std::optional<Nearest<T>> nearest;
		for (const engine::NodeRef<T>& target : targets) {
			_consider_nearest(nearest, target.get(), from, min_distance, max_range);
		}
		return nearest;
	}
	template <class T>
	static std::optional<Nearest<T>> get_nearest(const std::vector<engine::NodeRef<T>>& targets, engine::Vector2 from,
			double min_distance = 0.0, double max_range = static_cast<double>(LARGE_NUMBER)) {
		std::optional<Nearest<T>> nearest;
		for (const engine::NodeRef<T>& target : targets) {
			_consider_nearest(nearest, target.get(), from, min_distance, max_range);
		}
		return nearest;
	}
	// How far from a unit's centre hit particles appear: a quarter of the
	// width of its sprite's image (the whole image, not one frame of a
	// sheet). 0 for no sprite, no texture or an image of unknown size.
	double get_effect_distance(const engine::Sprite2D* sprite) const;
	double get_effect_distance(const engine::TextureRef& texture) const;
	// The size in pixels of the image a texture names; {0, 0} for no texture
	// or an image of unknown size.
	engine::Vector2 get_texture_size(const engine::TextureRef& texture) const;
	// Where image sizes come from; the app plugs in its image reader. Until
	// then every image is of unknown size.
	void set_texture_size_source(TextureSizeSource source) { _texture_size_source = std::move(source); }
	Direction get_direction_from_pos(engine::Vector2 pos, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) const;
	Direction get_direction_from_side(
			Direction side, engine::Vector2 pos, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) const;
	engine::Vector2 get_rand_pos_from_direction_at_distance(
			Direction direction, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) const;
	engine::Vector2 get_rand_pos_from_direction_within_distance(
			Direction direction, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance);

	// Scene operations, on the scene tree attached to Services.
	// The root node of the scene shown now; null when there is none.
	engine::Node* get_scene_node() const;
	// A new instance of `scene` added under the current scene's root, then
	// placed at `position`: the world position of a 2D node, the top-left
	// corner of a control. Null (and a log line) when the scene cannot be
	// instanced or no scene is shown; the instance is then dropped.
	engine::Node* instance_scene_on_main(const engine::PackedScene& scene, engine::Vector2 position) const;
	// The same for the scene file at a content path, read through the
	// resource loader attached to Services.
	engine::Node* instance_scene_on_main(std::string_view scene_path, engine::Vector2 position) const;
	// The same for a node tree built in code.
	engine::Node* add_on_main(std::unique_ptr<engine::Node> instance, engine::Vector2 position) const;
	// Hides the node (when it can be drawn) and switches off, for it and
	// every node below it, the per-frame and fixed-rate updates and input
	// and unhandled-input handling.
	static void disable_node(engine::Node& node);
	// The nodes of `array`, in order, without those already queued to be
	// freed at the end of the frame, and without null pointers or handles to
	// nodes freed before.
	template <class T>
	static std::vector<T*> filter_out_freed_objects(const std::vector<T*>& array) {
		std::vector<T*> kept;
		for (T* object : array) {
			if (object && !object->is_queued_for_deletion()) {
				kept.push_back(object);
			}
		}
		return kept;
	}
	template <class T>
	static std::vector<engine::NodeRef<T>> filter_out_freed_objects(const std::vector<engine::NodeRef<T>>& array) {
		std::vector<engine::NodeRef<T>> kept;
		for (const engine::NodeRef<T>& object : array) {
			if (T* node = object.get(); node && !node->is_queued_for_deletion()) {
				kept.push_back(object);
			}
		}
		return kept;
	}

	// A deep copy of `a` with every key of `b` written over it, maps merged recursively.
	static engine::VariantMap merge_dictionaries(const engine::VariantMap& a, const engine::VariantMap& b);

	// The command line without the program name: the project settings' at
	// creation; a test or the app may hand over another.
	void set_command_line(std::vector<std::string> args) { _command_line = std::move(args); }
	// Key/value pairs of the command line: leading "-" removed from the key,
	// the value everything after the first "=" (empty without one), so a
	// token with "=" in it arrives whole; later keys win.
	std::map<std::string, std::string> get_startup_arguments() const;

	// Per-player input and focus. Solo, every question goes to the plain
	// actions and the ordinary focus; in a co-op run (`is_coop_run` of
	// RunData) to the copies of the player's device ("ui_cancel_7", see
	// CoopService for the numbers) and to the player's focus emulator. A
	// co-op player without a device never presses, releases or pushes anything.
	static constexpr double VALID_JOYPAD_MOTION = 0.25;
	// An action of that name exists and the event matches it (is a press of it).
	static bool is_maybe_action(const engine::InputEvent& event, std::string_view action);
	static bool is_maybe_action_pressed(const engine::InputEvent& event, std::string_view action);
	static bool is_maybe_action_released(const engine::InputEvent& event, std::string_view action);
	bool is_player_action_pressed(const engine::InputEvent& event, int player_index, std::string_view action) const;
	bool is_player_action_released(const engine::InputEvent& event, int player_index, std::string_view action) const;
	bool is_player_cancel_pressed(const engine::InputEvent& event, int player_index) const;
	bool is_player_pause_pressed(const engine::InputEvent& event, int player_index) const;
	bool is_player_select_pressed(const engine::InputEvent& event, int player_index) const;
	bool is_player_info_pressed(const engine::InputEvent& event, int player_index) const;
	// Co-op: the player's joined device is a gamepad; solo: the last input was a gamepad's.
	bool is_player_using_gamepad(int player_index) const;
	// The player's right stick ("rjoy_*" copies, dead zones their own, length
	// at most 1); zero for a player who is not on a gamepad.
	engine::Vector2 get_player_rjoy_vector(int player_index) const;
	// A gamepad axis pushed beyond VALID_JOYPAD_MOTION either way.
	static bool is_valid_joypad_motion_event(const engine::InputEvent& event);
	// The node "FocusEmulator<player_index + 1>" directly under `root` (null:
	// the current scene's root); null when there is none.
	engine::Node* get_focus_emulator(int player_index, engine::Node* root = nullptr) const;
	// Gives the player's focus to `control` at the end of the frame, so a
	// screen may call it while it still builds its controls. Nothing for a
	// null control or one not visible with all its parents (then or by the
	// end of the frame), or one freed meanwhile. Co-op: through
	// `focus_emulator` or the player's own.
	void focus_player_control(engine::Control* control, int player_index, engine::Node* focus_emulator = nullptr) const;
	// Co-op: the emulator's focused control; solo: the control that has the
	// ordinary focus in the UI of `some_control`'s tree. Null for none.
	engine::Control* get_player_focused_control(
			const engine::Control* some_control, int player_index, engine::Node* focus_emulator = nullptr) const;

	// Per-player last choices of the selection screens.
	std::vector<engine::ObjectRef> last_elt_selected = std::vector<engine::ObjectRef>(4);
	void reset_last_elt_selected() { last_elt_selected.assign(4, engine::ObjectRef()); }

private:
	template <class T>
	static void _consider_nearest(std::optional<Nearest<T>>& nearest, T* target, engine::Vector2 from,
			double min_distance, double max_range) {
		if (!target) {
			return;
		}
		const double distance = from.distance_to(target->get_global_position());
		if (!is_between(distance, min_distance, max_range)) {
			return;
		}
		if (!nearest || distance < nearest->distance) {
			nearest = Nearest<T>{target, distance};
		}
	}
	void _build_stat_keys();
	static std::uint64_t _chance_seed(std::uint64_t seed);
	TextureSizeSource _texture_size_source;

	engine::RandomNumberGenerator _rng;
	engine::RandomNumberGenerator _cosmetic_rng;
	std::optional<std::uint64_t> _gameplay_seed;
	std::set<std::string, std::less<>> _stat_keys;
	std::vector<std::string> _primary_stat_keys;
	std::vector<std::string> _command_line;
};

} // namespace game
