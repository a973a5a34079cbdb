/*
 * Holds the player's options and turns them into saved records, command texts and calls on the
 * running game. The FIELDS table ties each saved key to a member of Settings, and loading, saving,
 * defaults and text parsing all go through it, so they agree on keys and types. Loading starts
 * from the defaults and overwrites what fits; a value of the wrong kind is logged and skipped, and
 * unknown keys are carried along for the next save. Values held for one run are swapped for the
 * player's own on saving. Changes reach the screen, the sound and the run state through apply() or
 * one of the single setters.
 */
#include "game/singletons/settings.h"

#include "game/singletons/debug_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings_target.h"

#include "engine/core/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/translation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

namespace game {

namespace {

// The group decides which init_ function lists a field and whether reset_gameplay_options touches
// it; loading and saving treat all groups alike.
enum class Group { RUN, GENERAL, GAMEPLAY };

// How a real is checked on reading; a value that fails keeps the default.
// FONT: a positive factor, cut down to Settings::MAX_FONT_SIZE.
enum class Range { ANY, UNIT, POSITIVE, FONT };

// Keeps the allowed range beside the member, so the loader and the text parser apply the same
// limits.
struct RealField {
	double Settings::*member;
	Range range;
};

using Member = std::variant<bool Settings::*, int Settings::*, RealField, std::string Settings::*,
		std::vector<std::string> Settings::*, VolumeSettings Settings::*, EnemyScaling Settings::*>;

// The type held by `member` selects the conversion. A setting of a known type needs just a row in
// FIELDS; a new type stops to_saved and from_saved from compiling until they handle it, while
// read_text would report it as not settable from a text.
struct Field {
	std::string_view key;
	Group group;
	Member member;
};

// Merges several lambdas into one callable, so std::visit picks the one that matches the held
// type. There is no deduction guide, so this relies on the C++20 rule for aggregates.
template <class... F>
struct Overload : F... {
	using F::operator()...;
};

// Every saved key, in saved order, once.
const Field FIELDS[] = {
		{"version", Group::RUN, &Settings::version},
		{"endless_mode_toggled", Group::RUN, &Settings::endless_mode_toggled},
		{"coop_mode_toggled", Group::RUN, &Settings::coop_mode_toggled},
		{"zone_selected", Group::RUN, &Settings::zone_selected},

		{"volume", Group::GENERAL, &Settings::volume},
		{"fullscreen", Group::GENERAL, &Settings::fullscreen},
		{"screenshake", Group::GENERAL, &Settings::screenshake},
		{"language", Group::GENERAL, &Settings::language},
		{"background", Group::GENERAL, &Settings::background},
		{"visual_effects", Group::GENERAL, &Settings::visual_effects},
		{"damage_display", Group::GENERAL, &Settings::damage_display},
		{"optimize_end_waves", Group::GENERAL, &Settings::optimize_end_waves},
		{"limit_fps", Group::GENERAL, &Settings::limit_fps},
		{"mute_on_focus_lost", Group::GENERAL, &Settings::mute_on_focus_lost},
		{"pause_on_focus_lost", Group::GENERAL, &Settings::pause_on_focus_lost},
		{"streamer_mode_tracks", Group::GENERAL, &Settings::streamer_mode_tracks},
		{"legacy_tracks", Group::GENERAL, &Settings::legacy_tracks},
		{"deactivated_dlc_tracks", Group::GENERAL, &Settings::deactivated_dlc_tracks},

		{"mouse_only", Group::GAMEPLAY, &Settings::mouse_only},
		{"manual_aim", Group::GAMEPLAY, &Settings::manual_aim},
		{"manual_aim_on_mouse_press", Group::GAMEPLAY, &Settings::manual_aim_on_mouse_press},
		{"movement_with_gamepad", Group::GAMEPLAY, &Settings::movement_with_gamepad},
		{"hp_bar_on_character", Group::GAMEPLAY, &Settings::hp_bar_on_character},
		{"hp_bar_on_bosses", Group::GAMEPLAY, &Settings::hp_bar_on_bosses},
		{"keep_lock", Group::GAMEPLAY, &Settings::keep_lock},
		{"lock_coop_camera", Group::GAMEPLAY, &Settings::lock_coop_camera},
		{"endless_score_storing", Group::GAMEPLAY, &Settings::endless_score_storing},
		{"enemy_scaling", Group::GAMEPLAY, &Settings::enemy_scaling},
		{"explosion_opacity", Group::GAMEPLAY, RealField{&Settings::explosion_opacity, Range::UNIT}},
		{"projectile_opacity", Group::GAMEPLAY, RealField{&Settings::projectile_opacity, Range::UNIT}},
		{"font_size", Group::GAMEPLAY, RealField{&Settings::font_size, Range::FONT}},
		{"character_highlighting", Group::GAMEPLAY, &Settings::character_highlighting},
		{"weapon_highlighting", Group::GAMEPLAY, &Settings::weapon_highlighting},
		{"projectile_highlighting", Group::GAMEPLAY, &Settings::projectile_highlighting},
		{"alt_gold_sounds", Group::GAMEPLAY, &Settings::alt_gold_sounds},
		{"darken_screen", Group::GAMEPLAY, &Settings::darken_screen},
		{"retry_wave", Group::GAMEPLAY, &Settings::retry_wave},
		{"share_coop_loot", Group::GAMEPLAY, &Settings::share_coop_loot},
		{"deactivated_dlcs", Group::GAMEPLAY, &Settings::deactivated_dlcs},
};

// Just logs. Leaving the member alone is the caller's part: during loading it then holds the
// default, during hold_for_run its current value.
void warn_kind(std::string_view key, std::string_view kind) {
	engine::log_warning(
			"Settings: \"" + std::string(key) + "\" should be " + std::string(kind) + ", keeping the default");
}

// Infinity and NaN are refused for every range, even ANY. FONT is tested like POSITIVE, because
// too large a font size is cut down afterwards and not refused.
bool real_fits(double value, Range range) {
	if (!std::isfinite(value)) {
		return false;
	}
	switch (range) {
	case Range::ANY:
		return true;
	case Range::UNIT:
		return value >= 0.0 && value <= 1.0;
	case Range::POSITIVE:
	case Range::FONT:
		return value > 0.0;
	}
	return false;
}

// Expects a value that passed real_fits, as it checks the upper limit alone; `what` is used in the
// warning.
double clamped_font_size(std::string_view what, double value) {
	if (value > Settings::MAX_FONT_SIZE) {
		engine::log_warning("Settings: " + std::string(what) + " " + std::to_string(value) + " is above " +
				std::to_string(Settings::MAX_FONT_SIZE) + ", using that");
		return Settings::MAX_FONT_SIZE;
	}
	return value;
}

// The member is written after both checks pass, so a refused value leaves it unchanged.
void read_real(const engine::Variant& value, std::string_view key, Range range, double& out) {
	if (!value.is_number() || !real_fits(value.as_real(), range)) {
		warn_kind(key, range == Range::UNIT                               ? "a number from 0 to 1"
					   : range == Range::POSITIVE || range == Range::FONT ? "a positive number"
																		  : "a number");
		return;
	}
	out = range == Range::FONT ? clamped_font_size(key, value.as_real()) : value.as_real();
}

void read_int(const engine::Variant& value, std::string_view key, int& out) {
	// Whole numbers come back from the save as reals.
	const double number = value.as_real();
	// The range is tested before the cast, since casting a double that does not fit an int is
	// undefined.
	if (!value.is_number() || !std::isfinite(number) || number < std::numeric_limits<int>::min() ||
			number > std::numeric_limits<int>::max()) {
		warn_kind(key, "a whole number");
		return;
	}
	// The cast drops a fraction: 3.0 and 3.7 both give 3.
	out = static_cast<int>(number);
}

// A list replaces the old entries completely, so an empty one clears them. One bad entry costs
// that entry alone, whereas a value that is no list at all changes nothing.
void read_strings(const engine::Variant& value, std::string_view key, std::vector<std::string>& out) {
	if (!value.is_list()) {
		warn_kind(key, "a list of ids");
		return;
	}
	out.clear();
	for (const engine::Variant& entry : value.as_list()) {
		if (entry.is_string()) {
			out.push_back(entry.as_string());
		} else {
			engine::log_warning(
					"Settings: \"" + std::string(key) + "\" holds " + entry.to_string() + ", not an id; left out");
		}
	}
}

// A record of reals: a missing member keeps its default.
void read_record(const engine::Variant& value, std::string_view key,
		std::initializer_list<std::pair<std::string_view, double*>> members, Range range) {
	if (!value.is_map()) {
		warn_kind(key, "a record");
		return;
	}
	const engine::VariantMap& record = value.as_map();
	for (const auto& [name, out] : members) {
		// Each member stands alone. A volume of {"master": 0.5, "sound": 3} sets master to 0.5,
		// warns about \"volume.sound\" and leaves sound and music as they were. Names that are not
		// asked for are ignored.
		if (const engine::Variant* member = record.find(name)) {
			read_real(*member, std::string(key) + "." + std::string(name), range, *out);
		}
	}
}

// The inverse of from_saved. A member gives the same kind of Variant each time, which to_variant
// relies on when it compares a held value with the current one.
engine::Variant to_saved(const Settings& settings, const Member& member) {
	return std::visit(Overload{
							  [&](bool Settings::*m) { return engine::Variant(settings.*m); },
							  [&](int Settings::*m) { return engine::Variant(settings.*m); },
							  [&](const RealField& f) { return engine::Variant(settings.*(f.member)); },
							  [&](std::string Settings::*m) { return engine::Variant(settings.*m); },
							  [&](std::vector<std::string> Settings::*m) {
								  engine::VariantList list;
								  for (const std::string& id : settings.*m) {
									  list.emplace_back(id);
								  }
								  return engine::Variant(std::move(list));
							  },
							  [&](VolumeSettings Settings::*m) {
								  const VolumeSettings& v = settings.*m;
								  return engine::Variant(engine::VariantMap{
										  {"master", v.master}, {"sound", v.sound}, {"music", v.music}});
							  },
							  [&](EnemyScaling Settings::*m) {
								  const EnemyScaling& e = settings.*m;
								  return engine::Variant(engine::VariantMap{
										  {"health", e.health}, {"damage", e.damage}, {"speed", e.speed}});
							  },
					  },
			member);
}

// Writes one field if the value fits and warns otherwise, so callers need no check of their own.
// Volumes must lie from 0 to 1, while enemy factors may be any finite number.
void from_saved(Settings& settings, const Field& field, const engine::Variant& value) {
	std::visit(Overload{
					   [&](bool Settings::*m) {
						   if (value.is_bool()) {
							   settings.*m = value.as_bool();
						   } else {
							   warn_kind(field.key, "true or false");
						   }
					   },
					   [&](int Settings::*m) { read_int(value, field.key, settings.*m); },
					   [&](const RealField& f) { read_real(value, field.key, f.range, settings.*(f.member)); },
					   [&](std::string Settings::*m) {
						   if (value.is_string()) {
							   settings.*m = value.as_string();
						   } else {
							   warn_kind(field.key, "a text");
						   }
					   },
					   [&](std::vector<std::string> Settings::*m) { read_strings(value, field.key, settings.*m); },
					   [&](VolumeSettings Settings::*m) {
						   VolumeSettings& v = settings.*m;
						   read_record(value, field.key,
								   {{"master", &v.master}, {"sound", &v.sound}, {"music", &v.music}}, Range::UNIT);
					   },
					   [&](EnemyScaling Settings::*m) {
						   EnemyScaling& e = settings.*m;
						   read_record(value, field.key,
								   {{"health", &e.health}, {"damage", &e.damage}, {"speed", &e.speed}}, Range::ANY);
					   },
			   },
			field.member);
}

// Null for an unknown key. The match is exact, including case, and the pointer stays valid because
// the table is static.
const Field* find_field(std::string_view key) {
	const Field* field =
			std::find_if(std::begin(FIELDS), std::end(FIELDS), [&](const Field& f) { return f.key == key; });
	return field == std::end(FIELDS) ? nullptr : field;
}

// Succeeds when the whole text is one number. \"12px\" stops before the end and is refused, as is
// \"2.5\" for an int, which stops at the point. std::from_chars ignores the locale and accepts
// neither leading spaces nor a plus sign.
template <class T>
bool whole_text(std::string_view text, T& out) {
	const char* end = text.data() + text.size();
	auto [rest, error] = std::from_chars(text.data(), end, out);
	return !text.empty() && error == std::errc() && rest == end;
}

// The value of `text` for a field: "" when read, else the kind it should
// be; none for a list or a record, which are not read from a text.
std::optional<std::string> read_text(const Field& field, std::string_view text, engine::Variant& value) {
	return std::visit(Overload{
							  [&](bool Settings::*) -> std::optional<std::string> {
								  // Just these two spellings count; \"1\" or \"True\" is refused.
								  if (text != "true" && text != "false") {
									  return "true or false";
								  }
								  value = engine::Variant(text == "true");
								  return "";
							  },
							  [&](int Settings::*) -> std::optional<std::string> {
								  int number = 0;
								  if (!whole_text(text, number)) {
									  return "a whole number";
								  }
								  value = engine::Variant(number);
								  return "";
							  },
							  [&](const RealField& f) -> std::optional<std::string> {
								  double number = 0.0;
								  // std::from_chars reads \"inf\" and \"nan\" as numbers, so the
								  // range check is what keeps them out.
								  if (!whole_text(text, number) || !real_fits(number, f.range)) {
									  return f.range == Range::UNIT ? "a number from 0 to 1"
											  : f.range == Range::ANY ? "a number"
																	  : "a positive number";
								  }
								  // A font size above the maximum passes here uncut; from_saved
								  // reduces it when the value is stored.
								  value = engine::Variant(number);
								  return "";
							  },
							  [&](std::string Settings::*) -> std::optional<std::string> {
								  value = engine::Variant(std::string(text));
								  return "";
							  },
							  [&](const auto&) -> std::optional<std::string> { return std::nullopt; },
					  },
			field.member);
}

// Reads the defaults off a fresh Settings, so they are written down in one place, the class
// itself.
engine::VariantMap group_defaults(Group group) {
	const Settings fresh;
	engine::VariantMap out;
	for (const Field& field : FIELDS) {
		if (field.group == group) {
			out.set(field.key, to_saved(fresh, field.member));
		}
	}
	return out;
}

} // namespace

engine::VariantMap Settings::init_run_options() { return group_defaults(Group::RUN); }
// The language listed here is that of a plain Settings, not the platform's, which defaults() fills
// in.
engine::VariantMap Settings::init_general_options() { return group_defaults(Group::GENERAL); }
engine::VariantMap Settings::init_gameplay_options() { return group_defaults(Group::GAMEPLAY); }

Settings Settings::defaults(std::string language) {
	Settings settings;
	settings.language = std::move(language);
	return settings;
}

// Never fails as a whole: a key that is missing or holds an unfit value keeps its default, and the
// rest is still read.
Settings Settings::from_variant(const engine::VariantMap& stored, std::string default_language) {
	Settings settings = defaults(std::move(default_language));
	for (const auto& [key, value] : stored) {
		const Field* field = find_field(key);
		if (!field) {
			// Kept as it is, so that to_variant writes it back and a key this table does not know
			// survives loading and saving.
			settings.extra.set(key, value);
			continue;
		}
		from_saved(settings, *field, value);
	}
	return settings;
}

// Three passes whose order matters: the table's fields, then unknown keys where no field has that
// name, and last the held values, which have to find the current ones already in place.
engine::VariantMap Settings::to_variant() const {
	engine::VariantMap out;
	for (const Field& field : FIELDS) {
		out.set(field.key, to_saved(*this, field.member));
	}
	for (const auto& [key, value] : extra) {
		if (!out.has(key)) {
			out.set(key, value);
		}
	}
	for (const HeldValue& held : held_for_run) {
		// The player's own value is saved while the field still has the run's value. With
		// explosion_opacity at 1.0 and held at 0.5, the record gets 1.0; if the player changes it
		// to 0.8 during the run, the two differ and 0.8 is saved.
		if (out.get(held.key) == held.run) {
			out.set(held.key, held.own);
		}
	}
	return out;
}

// Parses without changing any setting. An empty result means `value` was filled; otherwise the
// result is the message to show and `value` is untouched.
std::string Settings::read_value(std::string_view key, std::string_view text, engine::Variant& value) {
	const Field* field = find_field(key);
	if (!field) {
		return "unknown key '" + std::string(key) + "'";
	}
	const std::optional<std::string> kind = read_text(*field, text, value);
	// No kind at all means the field cannot come from a text, which differs from an empty kind,
	// the sign of success.
	if (!kind) {
		return std::string(key) + " is a list or a record, not set this way";
	}
	if (!kind->empty()) {
		return std::string(key) + " wants " + *kind + ", not '" + std::string(text) + "'";
	}
	return "";
}

// Changes the field at once but remembers what the player had, so that saving during the run does
// not store the run's value as the player's choice.
void Settings::hold_for_run(std::string_view key, const engine::Variant& value) {
	const Field* field = find_field(key);
	if (!field) {
		engine::log_warning("Settings: no key \"" + std::string(key) + "\" to set for the run");
		return;
	}
	auto held = std::find_if(
			held_for_run.begin(), held_for_run.end(), [&](const HeldValue& h) { return h.key == key; });
	if (held == held_for_run.end()) {
		// The own value is recorded at the first hold only. Holding 0.5 and then 0.2 over an own
		// value of 1.0 keeps 1.0 as the own one and makes 0.2 the run's.
		held = held_for_run.insert(held_for_run.end(), HeldValue{std::string(key), to_saved(*this, field->member), {}});
	}
	from_saved(*this, *field, value);
	// Read back from the field and not taken from the argument, since from_saved may refuse, cut
	// or convert it. to_variant compares with what is really stored, so the raw argument might not
	// match.
	held->run = to_saved(*this, field->member);
}

// Copies through the saved form, so it needs no code per type. Run and general options, among them
// volume and language, are kept.
void Settings::reset_gameplay_options() {
	const Settings fresh;
	for (const Field& field : FIELDS) {
		if (field.group == Group::GAMEPLAY) {
			from_saved(*this, field, to_saved(fresh, field.member));
		}
	}
}

// A copy of the few options the run state reads; later changes here do not show in it until it is
// made again.
RunSettings Settings::run_settings() const {
	RunSettings out;
	out.enemy_scaling = enemy_scaling;
	out.background = background;
	out.font_size = font_size;
	return out;
}

int Settings::smallest_font_size() const {
	// The fraction is dropped: a factor of 1.5 gives 31 pixels.
	return static_cast<int>(SMALLEST_FONT_BASE_SIZE * font_size);
}

// Pushes the whole record out, whatever has changed, so it suits the moment after loading. It also
// resets the run's background, which the single setters below do not.
void Settings::apply(SettingsTarget& target) const {
	target.set_bus_volume_db(engine::AudioServer::MASTER, engine::AudioServer::linear_to_db(volume.master));
	target.set_bus_volume_db(engine::AudioServer::SOUND, engine::AudioServer::linear_to_db(volume.sound));
	target.set_bus_volume_db(engine::AudioServer::MUSIC, engine::AudioServer::linear_to_db(volume.music));

	Services& all = Services::get();
	all.translations().set_locale(language);

	// With the debug flag set, the window mode is left as the target has it.
	if (!DebugService::get().flags.no_fullscreen_on_launch) {
		target.set_fullscreen(fullscreen);
	}

	target.set_smallest_font_size(smallest_font_size());

	// The run state reads its options through the progress store: hand it this record's before it draws.
	all.progress_store().settings() = run_settings();
	all.run_data().reset_background();

	// 0 is what the target gets when the limit is off; set_fps_limit follows the same rule.
	target.set_max_fps(limit_fps ? FPS_LIMIT : 0);
}

void Settings::set_fps_limit(bool enabled, SettingsTarget& target) {
	limit_fps = enabled;
	target.set_max_fps(enabled ? FPS_LIMIT : 0);
}

void Settings::set_font_size(double value, SettingsTarget& target) {
	// Zero, negative and non-finite sizes are refused and the old one stays. A size above the
	// maximum is accepted and cut down below.
	if (!real_fits(value, Range::POSITIVE)) {
		engine::log_warning(
				"Settings: font size " + std::to_string(value) + " refused, keeping " + std::to_string(font_size));
		return;
	}
	// Stored before the target is told, because smallest_font_size() computes from the member.
	font_size = clamped_font_size("font size", value);
	target.set_smallest_font_size(smallest_font_size());
}

} // namespace game
