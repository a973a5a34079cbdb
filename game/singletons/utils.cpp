/*
 * Gathers the game's shared helpers: stat lookups and conversions, number and text formatting,
 * random draws, edge positions, scene instancing, and per-player input and focus. Most take their
 * state from services reached through Services, so they hold little of their own beyond the stat
 * key sets, the stored seed and the random generators. Chance rolls, shuffles and edge positions
 * draw on the engine's global generator, which seed_gameplay seeds together with this class's own
 * one, so the order of calls shapes a seeded run. Input and focus helpers first branch on whether
 * the run is co-op: solo play uses plain actions and the engine's default focus, co-op uses
 * device-specific actions and a focus emulator per player.
 */
#include "game/singletons/utils.h"

#include "game/singletons/coop_service.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/input_service.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/player_run_data.h"
#include "game/singletons/progress_store.h"
#include "game/singletons/run_catalogue.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"

#include "engine/core/canvas_item.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/project_settings.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/strings.h"
#include "engine/core/texture_ref.h"
#include "engine/ui/control.h"
#include "engine/ui/focus_context.h"
#include "engine/ui/gui.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <system_error>

namespace game {

namespace {

using engine::strings::to_lower;
using engine::strings::to_upper;

// Parses the whole text or nothing: "12abc", "", " 5" and "inf" give no value, while "+5" gives 5.
// The callers turn the missing value into 0.
std::optional<double> parse_real(std::string_view text) {
	// std::from_chars accepts a leading "-" but not a leading "+", so the plus has to go first or
	// "+5" would fail to parse.
	if (!text.empty() && text.front() == '+') {
		text.remove_prefix(1);
	}
	double number = 0.0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
	// The end pointer must reach the end of the text, which is what refuses trailing characters.
	// The finite check is needed because from_chars reads "inf" and "nan" as valid numbers.
	if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
		return std::nullopt;
	}
	return number;
}

constexpr std::string_view MATERIALS = "materials";

} // namespace

Utils& Utils::get() { return Services::get().utils(); }

// Both generators start from random seeds, so gameplay draws differ between launches until
// seed_gameplay is called. Building the stat keys reads the catalogue through the services, so
// that must already be reachable when this object is constructed.
Utils::Utils() {
	_rng.randomize();
	_cosmetic_rng.randomize();
	_build_stat_keys();
	const engine::ProjectSettings& project = engine::ProjectSettings::get();
	project_width = project.base_width;
	project_height = project.base_height;
	_command_line = project.command_line_args;
	projectile_outline_shadermat = std::make_shared<engine::Material>();
	projectile_outline_shadermat->set_shader_param("outline_color_0", engine::Color(1.0, 1.0, 1.0, 1.0));
}

Utils::~Utils() = default;

// Falls back to TICKS_PER_SECOND when the project setting is zero or negative, so callers can
// divide by the result.
int Utils::physics_fps() const {
	const int ticks = engine::ProjectSettings::get().physics_ticks_per_second;
	return ticks > 0 ? ticks : TICKS_PER_SECOND;
}

// Ignores the value and only logs; the rate comes from the project settings.
void Utils::set_physics_fps(int) { engine::log_warning("physics_fps is readonly"); }

// Clears both containers before filling them, since this also runs on reset and the primary list,
// being a vector, would otherwise collect duplicates. Primary keys keep the catalogue's order.
void Utils::_build_stat_keys() {
	_stat_keys.clear();
	for (const auto& [key, value] : PlayerRunData::init_stats()) {
		_stat_keys.insert(key);
	}
	_primary_stat_keys.clear();
	for (const StatEntry& entry : services().catalogue().stats) {
		if (entry.is_primary_stat) {
			_primary_stat_keys.push_back(entry.stat_name);
		}
	}
}

// Rebuilds the key sets before the players' stats and effects are reset, so that the reset runs
// with the new keys in place.
void Utils::reset_stat_keys() {
	_build_stat_keys();
	RunData::get().reset_players_data_stats_and_effects();
}

// Only the argument is lower-cased, so a key from init_stats must itself be lower-case to be found
// here.
bool Utils::is_stat_key(std::string_view key) const { return _stat_keys.count(to_lower(key)) > 0; }

// Adds three layers for one player: the run's stat, the temporary one and the linked one. With 5,
// 2 and -1 the result is 6.
double Utils::get_stat(std::string_view stat_name, int player_index) const {
	// The layers' tables hold lower-case keys; the case is settled once here
	// so that "STAT_ARMOR" reads every layer, not just the permanent one.
	const std::string stat = to_lower(stat_name);
	Services& all = services();
	return all.run_data().get_stat(stat, player_index) + all.temp_stats().get_stat(stat, player_index) +
			all.linked_stats().get_stat(stat, player_index);
}

double Utils::sum_all_player_stats(std::string_view stat_name) const {
	double sum = 0.0;
	for (int i = 0; i < RunData::get().get_player_count(); ++i) {
		sum += get_stat(stat_name, i);
	}
	return sum;
}

// Returns 0 when there are no players, which avoids a division by zero.
double Utils::average_all_player_stats(std::string_view stat_name) const {
	const int count = RunData::get().get_player_count();
	return count > 0 ? sum_all_player_stats(stat_name) / count : 0.0;
}

// Trades whole chunks of one stat or of materials for another. With 37 materials, pct_converted
// 50, value 10 and to_value 5, 37 * 50 / 100 / 10 is 1.85, so one chunk is traded: 10 materials go
// and 5 of the target stat come. Permanent conversions write to the run data and others to the
// temporary stats, but materials are always taken from or added to the run's gold. An empty list
// returns without signalling an update.
void Utils::convert_stats(const std::vector<StatConversion>& stats, int player_index, bool permanent) {
	if (stats.empty()) {
		return;
	}
	RunData& run = RunData::get();
	TempStats& temp = services().temp_stats();
	// Materials have no gain modifier, so they count with a gain of 1 and are moved at face value.
	auto gain_of = [&](const std::string& stat) { return stat == MATERIALS ? 1.0 : run.get_stat_gain(stat, player_index); };
	// Divides an amount by the stat's gain and rounds to the nearest whole: 5 at a gain of 1.25 is
	// written as 4. A gain of zero or less leaves the amount as it is, which also keeps the
	// division away from zero.
	auto actual = [](std::int64_t base, double gain) {
		return gain > 0.0 ? static_cast<int>(std::llround(static_cast<double>(base) / gain)) : static_cast<int>(base);
	};

	for (const StatConversion& conversion : stats) {
		if (conversion.value <= 0) {
			engine::log_warning("Utils: stat conversion of '" + conversion.key + "' with a chunk size below 1, skipped");
			break;
		}
		// The amount is read anew for each conversion, so one that draws on materials sees the
		// gold an earlier entry has already added or removed. Fractions of a stat are dropped
		// before the percentage is applied.
		const double current = conversion.key == MATERIALS
				? run.get_player_gold(player_index)
				: std::trunc(run.get_stat(conversion.key, player_index));
		// Rounds down so that an incomplete chunk is never traded, and clamps at 0 so that a
		// negative stat cannot produce a reversed trade.
		const auto chunks = std::max<std::int64_t>(
				0, static_cast<std::int64_t>(std::floor(current * conversion.pct_converted / 100.0 / conversion.value)));
		if (chunks == 0) {
			break;
		}
		const std::int64_t given = chunks * conversion.value;
		const std::int64_t received = chunks * conversion.to_value;
		const int actual_given = actual(given, gain_of(conversion.key));
		const int actual_received = actual(received, gain_of(conversion.to_stat));

		if (conversion.key == MATERIALS) {
			run.remove_gold(actual_given, player_index);
		} else if (permanent) {
			run.remove_stat(conversion.key, actual_given, player_index);
		} else {
			temp.remove_stat(conversion.key, actual_given, player_index);
		}

		if (conversion.to_stat == MATERIALS) {
			run.add_gold(actual_received, player_index);
		} else if (permanent) {
			run.add_stat(conversion.to_stat, actual_received, player_index);
		} else {
			temp.add_stat(conversion.to_stat, actual_received, player_index);
			// Listeners get the amount before the gain division, while the temporary stats were
			// given the divided one.
			run.stat_added.emit(conversion.to_stat, static_cast<int>(received), 0.0, player_index);
		}
	}
	run.emit_stats_updated();
}

// Rises towards max_val with diminishing returns and stays below it: with max_val 1, a value of 50
// gives 0.5 and 150 gives 0.75. Negative values count as 0 and give 0. The always_curse debug flag
// bypasses the curve and its limit.
double Utils::get_curse_factor(double value, double max_val) const {
	if (services().debug_flags().always_curse) {
		return static_cast<double>(LARGE_NUMBER);
	}
	value = std::max(0.0, value);
	return max_val * (1.0 - 1.0 / (1.0 + value / 50.0));
}

// Shows the three enemy multipliers as one percentage, their geometric mean, and leaves it out
// when all three are exactly 100%. Multipliers of 1.5, 1 and 1 give the cube root of 1,500,000,
// shown as "114%". The with_hyphen flag affects only that percentage; the co-op and retry marks
// bring their own " - " regardless.
std::string Utils::get_enemy_scaling_text(double enemy_health, double enemy_damage, double enemy_speed, int retries,
		bool is_coop, bool with_hyphen) const {
	const std::int64_t h = whole_part(enemy_health * 100.0);
	const std::int64_t d = whole_part(enemy_damage * 100.0);
	const std::int64_t s = whole_part(enemy_speed * 100.0);
	std::string text;
	if (!(h == 100 && d == 100 && s == 100)) {
		// The product is formed in double because three large percentages multiplied as 64-bit
		// integers could overflow.
		const double product = static_cast<double>(h) * static_cast<double>(d) * static_cast<double>(s);
		text = (with_hyphen ? " - " : "") + whole_to_text(std::llround(std::cbrt(product))) + "%";
	}
	if (is_coop) {
		text += " - C";
	}
	if (retries > 0) {
		text += " - R" + std::to_string(retries);
	}
	return text;
}

// Writes the scaling as a coloured percentage, followed by the stat's icon if the catalogue has
// one. A scaling of 0.5 with the prefix reads "+50%" in white; zero takes the same colour as a
// negative scaling and gets no plus.
std::string Utils::get_scaling_stat_icon_text(std::string_view stat, double scaling, bool show_plus_prefix) const {
	const std::string color = scaling > 0.0 ? "white" : "#f6617c";
	const std::string prefix = show_plus_prefix && scaling > 0.0 ? "+" : "";
	std::string text = "[color=" + color + "]" + prefix + whole_to_text(std::llround(scaling * 100.0)) + "%[/color]";
	const std::string icon = services().catalogue().get_stat_small_icon(to_lower(stat));
	if (!icon.empty()) {
		// The icon's size follows the player's font size setting so that it stays in proportion to
		// the text: a setting of 1.0 gives 15x15, and 1.2 gives 18x18.
		const std::string size = real_to_text(15.0 * services().progress_store().settings().font_size);
		text += "[img=" + size + "x" + size + "]" + icon + "[/img]";
	}
	return text;
}

std::string Utils::get_lang_key(std::string_view lang) { return "LANGUAGE_" + to_upper(lang); }

std::string Utils::whole_to_text(std::int64_t number) { return std::to_string(number); }

// Writes up to six decimals and strips the padding: 2.5 is printed as "2.500000" and becomes
// "2.5", and 3.0 becomes "3".
std::string Utils::real_to_text(double number) {
	if (!std::isfinite(number)) {
		return std::isnan(number) ? "nan" : (number > 0 ? "inf" : "-inf");
	}
	char buffer[64];
	std::snprintf(buffer, sizeof(buffer), "%.6f", number);
	std::string text(buffer);
	// Zeros are stripped only when there is a decimal point, as otherwise "100" would shrink to
	// "1".
	if (text.find('.') != std::string::npos) {
		while (!text.empty() && text.back() == '0') {
			text.pop_back();
		}
		if (!text.empty() && text.back() == '.') {
			text.pop_back();
		}
	}
	// A tiny negative number such as -0.0000001 rounds to "-0.000000" and is stripped to "-0", so
	// the sign is removed here.
	if (text == "-0") {
		text = "0";
	}
	return text;
}

// Drops the fraction towards zero, so "12.7" gives 12 and "-12.7" gives -12. Unreadable text gives
// 0, as does a number beyond 9.2e18, which lies just inside the 64-bit range; converting a double
// outside that range is undefined.
std::int64_t Utils::text_to_whole(std::string_view text) {
	const std::optional<double> number = parse_real(text);
	if (!number || std::abs(*number) > 9.2e18) {
		return 0;
	}
	return static_cast<std::int64_t>(std::trunc(*number));
}

double Utils::text_to_real(std::string_view text) { return parse_real(text).value_or(0.0); }

// Truncates after rounding to nine decimals, so that binary rounding noise does not cost a whole
// unit: 1.15 * 100 comes out just below 115 and would otherwise truncate to 114. Infinity and NaN
// give 0.
std::int64_t Utils::whole_part(double number) {
	// Above 9.2e9 the number is truncated directly, without being scaled by 1e9 first.
	if (!std::isfinite(number) || std::abs(number) > 9.2e9) {
		return std::isfinite(number) ? static_cast<std::int64_t>(std::trunc(number)) : 0;
	}
	return static_cast<std::int64_t>(std::trunc(std::round(number * 1e9) / 1e9));
}

// Shifts each axis by a whole number from -max_offset to max_offset, both included: an offset of 3
// gives a span of 7, so the remainder 0 to 6 becomes -3 to 3. An offset of zero or less returns
// the position without drawing a number.
engine::Vector2 Utils::get_random_offset_position(engine::Vector2 position, int max_offset) {
	if (max_offset <= 0) {
		return position;
	}
	const std::uint32_t span = 2U * static_cast<std::uint32_t>(max_offset) + 1U;
	const double dx = -max_offset + static_cast<double>(randi() % span);
	const double dy = -max_offset + static_cast<double>(randi() % span);
	return {position.x + dx, position.y + dy};
}

// Stores the seed, then seeds this class's generator with it and the global one with a value
// derived from it, so one seed fixes both sequences. The cosmetic generator is left alone and
// cannot disturb a seeded run.
void Utils::seed_gameplay(std::uint64_t seed) {
	_gameplay_seed = seed;
	_rng.seed(seed);
	engine::global_rng().seed(_chance_seed(seed));
}

// A gameplay seed set earlier takes priority, so calling this afterwards restarts the derived
// sequence rather than replacing it with a clock-based one.
void Utils::seed_chance_generator_at_start_up() {
	if (_gameplay_seed) {
		engine::global_rng().seed(_chance_seed(*_gameplay_seed));
		return;
	}
	const auto now = std::chrono::system_clock::now().time_since_epoch();
	const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
	engine::global_rng().seed(static_cast<std::uint64_t>(nanoseconds));
}

std::uint64_t Utils::_chance_seed(std::uint64_t seed) {
	// SplitMix64's finaliser: a different, well-mixed seed, so the two
	// generators never run the same sequence side by side.
	std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
	z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
	z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
	return z ^ (z >> 31);
}

// A chance of exactly 0 returns before the draw, because a draw of 0.0 would pass the "<=" test.
// That early return also leaves the global generator where it was, whereas any other chance uses
// up one draw.
bool Utils::get_chance_success(double chance) {
	if (chance == 0.0) {
		return false;
	}
	return engine::global_rng().randf() <= chance;
}

// Returns the numbers 0 to n - 1 in random order; zero or a negative n gives an empty list.
std::vector<int> Utils::shuffled_range(int n) {
	std::vector<int> order(static_cast<std::size_t>(std::max(0, n)));
	std::iota(order.begin(), order.end(), 0);
	engine::global_rng().shuffle(order);
	return order;
}

// Compares whole parts only, so 5.9 counts as within 1 to 5 when the bounds are included.
bool Utils::is_between(double number, double min_value, double max_value, bool including) {
	const double n = std::trunc(number);
	const double low = std::trunc(min_value);
	const double high = std::trunc(max_value);
	return including ? (n >= low && n <= high) : (n > low && n < high);
}

bool Utils::vectors_approx_equal(engine::Vector2 a, engine::Vector2 b, double precision) {
	return std::hypot(a.x - b.x, a.y - b.y) <= precision;
}

// Names the edge a position lies within the given distance of, or NONE in the middle. Left and
// right are tested first and hand over to get_direction_from_side, which settles corners; top and
// bottom are thus reached only away from the side edges.
Direction Utils::get_direction_from_pos(
		engine::Vector2 pos, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) const {
	if (pos.x <= min_pos.x + distance) {
		return get_direction_from_side(Direction::LEFT, pos, min_pos, max_pos, distance);
	}
	if (pos.x >= max_pos.x - distance) {
		return get_direction_from_side(Direction::RIGHT, pos, min_pos, max_pos, distance);
	}
	if (pos.y <= min_pos.y + distance) {
		return Direction::TOP;
	}
	if (pos.y >= max_pos.y - distance) {
		return Direction::BOTTOM;
	}
	return Direction::NONE;
}

// In a corner, picks the vertical edge or the given side with even odds. With min_pos at (0, 0)
// and a distance of 10, the point (5, 5) is reported as TOP or LEFT. That coin toss advances the
// global generator, so the same corner can give different answers on repeated calls.
Direction Utils::get_direction_from_side(
		Direction side, engine::Vector2 pos, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) const {
	if (pos.y <= min_pos.y + distance) {
		return get_chance_success(0.5) ? Direction::TOP : side;
	}
	if (pos.y >= max_pos.y - distance) {
		return get_chance_success(0.5) ? Direction::BOTTOM : side;
	}
	return side;
}

// Picks a random point on the line that runs parallel to the chosen edge, inset by the distance,
// and keeps the same inset from both ends. NONE gives the origin, not a point on the map.
engine::Vector2 Utils::get_rand_pos_from_direction_at_distance(
		Direction direction, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) const {
	engine::RandomNumberGenerator& global = engine::global_rng();
	switch (direction) {
	case Direction::TOP:
		return {global.randf_range(min_pos.x + distance, max_pos.x - distance), min_pos.y + distance};
	case Direction::BOTTOM:
		return {global.randf_range(min_pos.x + distance, max_pos.x - distance), max_pos.y - distance};
	case Direction::RIGHT:
		return {max_pos.x - distance, global.randf_range(min_pos.y + distance, max_pos.y - distance)};
	case Direction::LEFT:
		return {min_pos.x + distance, global.randf_range(min_pos.y + distance, max_pos.y - distance)};
	case Direction::NONE:
		break;
	}
	return {0.0, 0.0};
}

// Picks a random point in a band along one edge, between half of EDGE_MAP_DIST and the given
// distance from it.
engine::Vector2 Utils::get_rand_pos_from_direction_within_distance(
		Direction direction, engine::Vector2 min_pos, engine::Vector2 max_pos, double distance) {
	constexpr double near = EDGE_MAP_DIST / 2.0;
	// NONE, or a number outside the enumeration, is replaced by a random side, so here it still
	// yields a point along an edge, unlike in the fixed-distance variant.
	if (direction == Direction::NONE || static_cast<int>(direction) < 0 || static_cast<int>(direction) > 4) {
		constexpr Direction sides[] = {Direction::BOTTOM, Direction::RIGHT, Direction::LEFT, Direction::TOP};
		direction = sides[randi_range(0, 3)];
	}
	engine::RandomNumberGenerator& global = engine::global_rng();
	// Both coordinates are drawn although only one is used, so the global generator moves on by
	// the same calls whichever side is chosen.
	const double along_x = global.randf_range(min_pos.x + near, max_pos.x - near);
	const double along_y = global.randf_range(min_pos.y + near, max_pos.y - near);
	switch (direction) {
	case Direction::TOP:
		return {along_x, global.randf_range(min_pos.y + near, min_pos.y + distance)};
	case Direction::BOTTOM:
		return {along_x, global.randf_range(max_pos.y - near, max_pos.y - distance)};
	case Direction::RIGHT:
		return {global.randf_range(max_pos.x - distance, max_pos.x - near), along_y};
	case Direction::LEFT:
	default:
		return {global.randf_range(min_pos.x + near, min_pos.x + distance), along_y};
	}
}

double Utils::get_effect_distance(const engine::Sprite2D* sprite) const {
	return sprite ? get_effect_distance(sprite->get_texture()) : 0.0;
}

// A quarter of the texture's width: 64 pixels give 16. An empty texture, a missing size source or
// an unusable width gives 0.
double Utils::get_effect_distance(const engine::TextureRef& texture) const {
	if (texture.is_empty() || !_texture_size_source) {
		return 0.0;
	}
	const double width = _texture_size_source(texture).x;
	return std::isfinite(width) && width > 0.0 ? width / 4.0 : 0.0;
}

// Both dimensions must be finite and positive; otherwise the default vector is returned, never a
// half-valid size.
engine::Vector2 Utils::get_texture_size(const engine::TextureRef& texture) const {
	if (texture.is_empty() || !_texture_size_source) {
		return {};
	}
	const engine::Vector2 size = _texture_size_source(texture);
	if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0.0 || size.y <= 0.0) {
		return {};
	}
	return size;
}

engine::Node* Utils::get_scene_node() const {
	engine::SceneTree* tree = services().scene_tree();
	return tree ? tree->current_scene() : nullptr;
}

// Returns the node now in the tree, or null after logging an error. The current scene owns it, so
// callers must not delete it through this pointer as if it were theirs.
engine::Node* Utils::instance_scene_on_main(const engine::PackedScene& scene, engine::Vector2 position) const {
	std::unique_ptr<engine::Node> instance = scene.instantiate();
	if (!instance) {
		engine::log_error("Utils: cannot instance a scene that was never loaded");
		return nullptr;
	}
	return add_on_main(std::move(instance), position);
}

engine::Node* Utils::instance_scene_on_main(std::string_view scene_path, engine::Vector2 position) const {
	engine::ResourceLoader* loader = services().resource_loader();
	if (!loader) {
		engine::log_error("Utils: no resource loader to read \"" + std::string(scene_path) + "\"");
		return nullptr;
	}
	std::shared_ptr<engine::PackedScene> scene = loader->load_as<engine::PackedScene>(scene_path);
	if (!scene) {
		engine::log_error("Utils: cannot instance \"" + std::string(scene_path) + "\"");
		return nullptr;
	}
	return instance_scene_on_main(*scene, position);
}

// Takes ownership of the instance. If no scene is shown, the node is destroyed on return and the
// caller gets null.
engine::Node* Utils::add_on_main(std::unique_ptr<engine::Node> instance, engine::Vector2 position) const {
	if (!instance) {
		return nullptr;
	}
	engine::Node* main = get_scene_node();
	if (!main) {
		engine::log_error("Utils: no scene shown to add '" + instance->get_name() + "' to");
		return nullptr;
	}
	engine::Node& added = main->add_child(std::move(instance));
	// The position is global, so it is set after the node has its parent, whose transform counts
	// towards it. A node that is neither a Control nor a Node2D is added without a position.
	if (auto* control = dynamic_cast<engine::Control*>(&added)) {
		control->set_global_position(position);
	} else if (auto* node_2d = dynamic_cast<engine::Node2D*>(&added)) {
		node_2d->set_global_position(position);
	}
	return &added;
}

// Hides the node itself and turns off processing and input callbacks for it and its whole subtree.
// The walk covers the children present now, so a child added later keeps its own processing state.
void Utils::disable_node(engine::Node& node) {
	if (auto* item = dynamic_cast<engine::CanvasItem*>(&node)) {
		item->hide();
	}
	// An explicit stack replaces recursion, so a deep tree does not use up the call stack.
	std::vector<engine::Node*> pending{&node};
	while (!pending.empty()) {
		engine::Node* current = pending.back();
		pending.pop_back();
		current->set_process(false);
		current->set_physics_process(false);
		current->set_process_input(false);
		current->set_process_unhandled_input(false);
		for (engine::Node* child : current->get_children()) {
			pending.push_back(child);
		}
	}
}

// Values from b win, except where both sides hold a map, which are merged recursively. Merging {x:
// 1, m: {p: 1}} with {x: 2, m: {q: 3}} gives {x: 2, m: {p: 1, q: 3}}. Neither input is changed.
engine::VariantMap Utils::merge_dictionaries(const engine::VariantMap& a, const engine::VariantMap& b) {
	engine::VariantMap merged = a;
	for (const auto& [key, value] : b) {
		engine::Variant* mine = merged.find(key);
		if (mine && mine->is_map() && value.is_map()) {
			*mine = merge_dictionaries(mine->as_map(), value.as_map());
		} else {
			merged.set(key, value);
		}
	}
	return merged;
}

// Splits each command-line argument into a key without its leading dashes and a value:
// "--mode=fast" gives "mode" with "fast", and "--verbose" gives "verbose" with empty text. A
// repeated key keeps its last value.
std::map<std::string, std::string> Utils::get_startup_arguments() const {
	std::map<std::string, std::string> arguments;
	for (const std::string& argument : _command_line) {
		const std::size_t equals = argument.find('=');
		std::string key = argument.substr(0, equals);
		const std::size_t start = key.find_first_not_of('-');
		// An argument made up only of dashes has no first other character, so the whole key is
		// erased and it is stored under the empty key.
		key.erase(0, start == std::string::npos ? key.size() : start);
		// Everything after the first "=" is the value: launcher tokens may end in "=" padding.
		arguments[key] = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
	}
	return arguments;
}

// Checks that the action is in the current input map before asking the event about it, so an
// unregistered name simply answers false, as does a missing Input.
bool Utils::is_maybe_action(const engine::InputEvent& event, std::string_view action) {
	const engine::Input* input = engine::Input::current();
	return input && input->map().has_action(action) && event.is_action(action);
}

bool Utils::is_maybe_action_pressed(const engine::InputEvent& event, std::string_view action) {
	return is_maybe_action(event, action) && event.is_action_pressed(action);
}

bool Utils::is_maybe_action_released(const engine::InputEvent& event, std::string_view action) {
	return is_maybe_action(event, action) && event.is_action_released(action);
}

namespace {

// The action a player's input arrives on: the plain one solo, the copy of
// the player's device in co-op; empty for a co-op player without a device.
std::string player_action(int player_index, std::string_view action) {
	if (!RunData::get().is_coop_run) {
		return std::string(action);
	}
	const int device = CoopService::get().get_remapped_player_device(player_index);
	return device < 0 ? std::string() : engine::InputMap::device_action_name(action, device);
}

} // namespace

// A co-op player without a device gets an empty action name, which is refused here, so no event
// counts as theirs.
bool Utils::is_player_action_pressed(const engine::InputEvent& event, int player_index, std::string_view action) const {
	const std::string name = player_action(player_index, action);
	return !name.empty() && is_maybe_action_pressed(event, name);
}

bool Utils::is_player_action_released(
		const engine::InputEvent& event, int player_index, std::string_view action) const {
	const std::string name = player_action(player_index, action);
	return !name.empty() && is_maybe_action_released(event, name);
}

bool Utils::is_player_cancel_pressed(const engine::InputEvent& event, int player_index) const {
	return is_player_action_pressed(event, player_index, "ui_cancel");
}

bool Utils::is_player_pause_pressed(const engine::InputEvent& event, int player_index) const {
	return is_player_action_pressed(event, player_index, "ui_pause");
}

bool Utils::is_player_select_pressed(const engine::InputEvent& event, int player_index) const {
	return is_player_action_pressed(event, player_index, "ui_select");
}

bool Utils::is_player_info_pressed(const engine::InputEvent& event, int player_index) const {
	return is_player_action_pressed(event, player_index, "ui_info");
}

bool Utils::is_player_using_gamepad(int player_index) const {
	if (RunData::get().is_coop_run) {
		return CoopService::get().is_player_using_gamepad(player_index);
	}
	return InputService::get().using_gamepad();
}

// Reads the right stick through device-specific actions even in solo play, where device 0 is used.
// A player not on a gamepad, or a co-op player without a device, gets a zero vector.
engine::Vector2 Utils::get_player_rjoy_vector(int player_index) const {
	const engine::Input* input = engine::Input::current();
	if (!input || !is_player_using_gamepad(player_index)) {
		return {};
	}
	int device = 0;
	if (RunData::get().is_coop_run) {
		device = CoopService::get().get_remapped_player_device(player_index);
		if (device < 0) {
			return {};
		}
	}
	auto name = [device](std::string_view action) { return engine::InputMap::device_action_name(action, device); };
	return input->get_vector(name("rjoy_left"), name("rjoy_right"), name("rjoy_up"), name("rjoy_down"));
}

bool Utils::is_valid_joypad_motion_event(const engine::InputEvent& event) {
	const auto* motion = dynamic_cast<const engine::InputEventJoypadMotion*>(&event);
	return motion && std::abs(motion->axis_value) > VALID_JOYPAD_MOTION;
}

// Player indices start at 0 but node names at 1, so player 0 has "FocusEmulator1". Without a root
// the current scene is searched.
engine::Node* Utils::get_focus_emulator(int player_index, engine::Node* root) const {
	if (!root) {
		root = get_scene_node();
	}
	if (!root) {
		return nullptr;
	}
	return root->get_node_or_null("FocusEmulator" + std::to_string(player_index + 1));
}

// Gives a player's focus to a control through a deferred call: the engine's own focus in solo
// play, the player's emulator in co-op. A control that is null, outside the tree or hidden is
// ignored.
void Utils::focus_player_control(engine::Control* control, int player_index, engine::Node* focus_emulator) const {
	if (!control || !control->is_inside_tree() || !control->is_visible_in_tree()) {
		return;
	}
	// The deferred call runs later, when the control may be gone or hidden, so it holds a NodeRef
	// instead of a raw pointer and checks both again before focusing.
	engine::NodeRef<engine::Control> target(control);
	if (!RunData::get().is_coop_run) {
		control->call_deferred([target] {
			if (engine::Control* still = target.get(); still && still->is_visible_in_tree()) {
				still->grab_focus();
			}
		});
		return;
	}
	engine::Node* emulator = focus_emulator ? focus_emulator : get_focus_emulator(player_index);
	// The cast yields null both for a missing emulator and for a node that is not a PlayerFocus,
	// so one test covers both.
	if (!dynamic_cast<PlayerFocus*>(emulator)) {
		engine::log_warning("Utils: no focus emulator for player " + std::to_string(player_index));
		return;
	}
	engine::NodeRef<engine::Node> emulator_ref(emulator);
	control->call_deferred([target, emulator_ref] {
		engine::Control* still = target.get();
		auto* focus = dynamic_cast<PlayerFocus*>(emulator_ref.get());
		if (still && focus && still->is_visible_in_tree()) {
			focus->set_focused_control(still);
		}
	});
}

// In co-op the answer comes from the player's emulator and some_control is not consulted. In solo
// play that control only serves to find the tree, with the services' scene tree as the fallback.
// Returns null when the emulator, tree or GUI is missing.
engine::Control* Utils::get_player_focused_control(
		const engine::Control* some_control, int player_index, engine::Node* focus_emulator) const {
	if (RunData::get().is_coop_run) {
		engine::Node* emulator = focus_emulator ? focus_emulator : get_focus_emulator(player_index);
		const auto* focus = dynamic_cast<const PlayerFocus*>(emulator);
		return focus ? focus->get_focused_control() : nullptr;
	}
	const engine::SceneTree* tree = some_control && some_control->is_inside_tree() ? some_control->get_tree()
																					: services().scene_tree();
	engine::Gui* gui = tree ? engine::Gui::of(*tree) : nullptr;
	return gui ? gui->default_focus().get_focused() : nullptr;
}

} // namespace game
