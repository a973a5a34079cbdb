/*
 * Turns a weapon's stats into coloured card text, raises single stats by name, and saves them to
 * and rebuilds them from a record. Two tables map content names to members; add_to_field and
 * deserialize_and_merge both go through them, so a name has to match the key that serialize
 * writes. The text methods set the live stats against a base record passed in by the caller,
 * colour the value by which is better, and get_text joins their results into one block.
 */
#include "game/weapons/weapon_stats.h"

#include "game/effects/burning_data.h"
#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/effects/weapons/player_health_stat_effect.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"
#include "game/weapons/melee_weapon_stats.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Pairs a content name with a pointer to member, so one loop can read or raise the field on
// whichever record it runs for.
struct WholeField {
	std::string_view name;
	int WeaponStats::*member;
};
struct RealField {
	std::string_view name;
	double WeaponStats::*member;
};

// The numeric content fields a bonus entry may name.
constexpr WholeField WHOLE_FIELDS[] = {
		{"cooldown", &WeaponStats::cooldown},
		{"damage", &WeaponStats::damage},
		{"min_range", &WeaponStats::min_range},
		{"max_range", &WeaponStats::max_range},
		{"knockback", &WeaponStats::knockback},
		{"sound_db_mod", &WeaponStats::sound_db_mod},
		{"recoil", &WeaponStats::recoil},
		{"additional_cooldown_every_x_shots", &WeaponStats::additional_cooldown_every_x_shots},
		{"speed_percent_modifier", &WeaponStats::speed_percent_modifier},
};
// Kept apart from the whole fields because a pointer to member has one fixed type; a new numeric
// field belongs in the table of its type and in serialize under the same name.
constexpr RealField REAL_FIELDS[] = {
		{"accuracy", &WeaponStats::accuracy},
		{"crit_chance", &WeaponStats::crit_chance},
		{"crit_damage", &WeaponStats::crit_damage},
		{"knockback_piercing", &WeaponStats::knockback_piercing},
		{"effect_scale", &WeaponStats::effect_scale},
		{"lifesteal", &WeaponStats::lifesteal},
		{"recoil_duration", &WeaponStats::recoil_duration},
		{"additional_cooldown_multiplier", &WeaponStats::additional_cooldown_multiplier},
};

std::string filled(const std::string& key, const std::vector<std::string>& args) {
	return Text::get().text(key, args);
}

std::string whole(std::int64_t number) { return Utils::whole_to_text(number); }

} // namespace

WeaponStatsRunTime::WeaponStatsRunTime() : burning_data(std::make_shared<BurningData>()) {}
// Copying takes nothing from the source: the copy gets burning data of its own, so two records
// never share one object through a copy.
WeaponStatsRunTime::WeaponStatsRunTime(const WeaponStatsRunTime&) : WeaponStatsRunTime() {}
// Assignment also resets the run-time part, so stats assigned from another record start without
// its attack speed bonus.
WeaponStatsRunTime& WeaponStatsRunTime::operator=(const WeaponStatsRunTime&) {
	burning_data = std::make_shared<BurningData>();
	attack_speed_mod = 0.0;
	return *this;
}
WeaponStatsRunTime::~WeaponStatsRunTime() = default;

// At most one of the two pointers is set, and both are null for an unknown name. They point into
// this object, so they must not outlive it.
WeaponStats::FieldRef WeaponStats::_find_field(std::string_view field) {
	for (const WholeField& entry : WHOLE_FIELDS) {
		if (entry.name == field) {
			return {&(this->*entry.member), nullptr};
		}
	}
	for (const RealField& entry : REAL_FIELDS) {
		if (entry.name == field) {
			return {nullptr, &(this->*entry.member)};
		}
	}
	// Being outside the tables, this field can be raised by a bonus but is not read back by
	// deserialize_and_merge.
	if (field == "attack_speed_mod") {
		return {nullptr, &attack_speed_mod}; // the one run-time field bonuses may raise
	}
	return {};
}

// Returns false, changing nothing, when the name is unknown. A whole field is an int, so a
// fraction is not carried from one call to the next: adding 0.5 twice need not equal adding 1
// once.
bool WeaponStats::add_to_field(std::string_view field, double amount) {
	const FieldRef ref = _find_field(field);
	if (ref.whole) {
		*ref.whole = static_cast<int>(Utils::whole_part(*ref.whole + amount));
		return true;
	}
	if (ref.real) {
		*ref.real += amount;
		return true;
	}
	return false;
}

// The base class has no timing of its own; with zero here and in the base value, get_cooldown_text
// yields a white "0s".
double WeaponStats::get_cooldown_value(int, double) const { return 0.0; }

double WeaponStats::get_base_cooldown_value(const WeaponStats&, double) const { return 0.0; }

// Keeps about six significant digits and drops trailing zeros: 1234.5678 has four digits before
// the point, so two decimals remain and it reads "1234.57"; 0.05 comes out as "0.05".
std::string WeaponStats::format_number(double number) {
	if (!std::isfinite(number)) {
		return Utils::real_to_text(number);
	}
	// Digits before the point (0 or less below 1: the leading zeros after it).
	const double magnitude = std::abs(number);
	// Zero is handled apart because its logarithm is minus infinity, which cannot be cast to int.
	const int digits_before = magnitude > 0.0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
	const int decimals = std::clamp(6 - digits_before, 0, 15);
	char buffer[64];
	std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, number);
	std::string text(buffer);
	// Without a point the zeros belong to the number itself: 1000000 must keep them.
	if (text.find('.') != std::string::npos) {
		while (text.back() == '0') {
			text.pop_back();
		}
		if (text.back() == '.') {
			text.pop_back();
		}
	}
	// A tiny negative number rounded to zero keeps its sign in printf output.
	if (text == "-0") {
		text = "0";
	}
	return text;
}

std::string WeaponStats::get_label(std::string_view key) {
	return "[color=#ff" + Utils::SECONDARY_FONT_COLOR.to_html(false) + "]" + tr(key) + std::string(COLOR_CLOSE);
}

// Returns only the opening tag; the caller has to append COLOR_CLOSE. Higher counts as better, so
// callers negate or swap the arguments where lower is better.
std::string WeaponStats::get_signed_opener(double value, double base_value) {
	if (value > base_value) {
		return "[color=" + std::string(Utils::POS_COLOR_STR) + "]";
	}
	if (value < base_value) {
		return "[color=" + std::string(Utils::NEG_COLOR_STR) + "]";
	}
	return "[color=white]";
}

std::string WeaponStats::get_base_suffix(const std::string& base_text) {
	return " [color=" + std::string(Utils::GRAY_COLOR_STR) + "]| " + base_text + std::string(COLOR_CLOSE);
}

std::string WeaponStats::get_text(const WeaponStats& base_stats, int player_index,
		const std::vector<std::shared_ptr<Effect>>& effects) const {
	std::vector<std::string> lines;
	lines.push_back(filled("DAMAGE_FORMATTED",
			{get_label("STAT_DAMAGE"), get_damage_text(base_stats, player_index, effects)}));
	lines.push_back(filled("CRITICAL_FORMATTED",
			{get_label("CRITICAL"), get_crit_damage_text(base_stats), get_crit_chance_text(base_stats)}));
	lines.push_back(
			filled("STAT_FORMATTED", {get_label("COOLDOWN"), get_cooldown_text(base_stats, player_index)}));
	if (knockback != 0) {
		lines.push_back(get_knockback_text(base_stats));
	}
	lines.push_back(get_range_text(base_stats));
	_append_type_lines(lines, base_stats);
	if (lifesteal > 0.0) {
		lines.push_back(get_lifesteal_text(base_stats));
	}
	// -1 stands for no extra cooldown; any other value adds the line.
	if (additional_cooldown_every_x_shots != -1) {
		lines.push_back(get_additional_cooldown_text(base_stats, player_index));
	}
	_append_last_lines(lines);
	std::string text;
	for (const std::string& line : lines) {
		text += (text.empty() ? "" : "\n") + line;
	}
	return text;
}

// Hooks for subclasses: these lines land between range and lifesteal, those of _append_last_lines
// at the very end.
void WeaponStats::_append_type_lines(std::vector<std::string>&, const WeaponStats&) const {}

void WeaponStats::_append_last_lines(std::vector<std::string>&) const {}

std::string WeaponStats::get_damage_text(
		const WeaponStats& base_stats, int player_index, const std::vector<std::shared_ptr<Effect>>& effects) const {
	// Health-based bonuses are added to the shown number only; the damage field stays as it is.
	// With damage 12, a bonus of 3 and base damage 10, the card shows 15 followed by the grey base
	// 10.
	int shown = damage;
	for (const auto& effect : effects) {
		if (const auto* health = dynamic_cast<const PlayerHealthStatEffect*>(effect.get());
				health && health->key == "stat_damage") {
			shown += health->get_bonus_damage(player_index);
		}
	}
	const std::string projectiles = _projectiles_suffix();
	std::string text = get_signed_opener(shown, base_stats.damage) + whole(shown) + std::string(COLOR_CLOSE) + projectiles;
	if (shown != base_stats.damage) {
		text += get_base_suffix(whole(base_stats.damage) + projectiles);
	}
	std::string icons;
	for (const auto& [stat, coefficient] : scaling_stats) {
		icons += Utils::get().get_scaling_stat_icon_text(stat, coefficient);
	}
	return text + " (" + icons + ")";
}

std::string WeaponStats::get_crit_damage_text(const WeaponStats& base_stats) const {
	return get_signed_opener(crit_damage, base_stats.crit_damage) + "x" + format_number(crit_damage) +
			std::string(COLOR_CLOSE);
}

// The chance is a fraction, so 0.25 shows as 25. A negative chance shows as 0, though the colour
// still compares the raw values.
std::string WeaponStats::get_crit_chance_text(const WeaponStats& base_stats) const {
	return get_signed_opener(crit_chance, base_stats.crit_chance) + format_number(std::max(crit_chance * 100.0, 0.0)) +
			std::string(COLOR_CLOSE);
}

std::string WeaponStats::get_cooldown_text(const WeaponStats& base_stats, int player_index, double multiplier) const {
	const double cd = get_cooldown_value(player_index, multiplier);
	const double base_cd = get_base_cooldown_value(base_stats, multiplier);
	// Short cooldowns get a third decimal so that small gains stay visible: 0.1234 shows as 0.123,
	// but 1.234 as 1.23.
	const double step = cd < 0.2 ? 0.001 : 0.01;
	const double shown = std::round(cd / step) * step;
	// Both sides are negated because a shorter cooldown is better: 0.8 against 1.0 compares -0.8
	// with -1.0 and takes the positive colour.
	return get_signed_opener(-cd, -base_cd) + format_number(shown) + "s" + std::string(COLOR_CLOSE);
}

std::string WeaponStats::get_knockback_text(const WeaponStats& base_stats) const {
	// For a weapon that can only pull, a lower value is the improvement, so the arguments swap:
	// -20 against a base of -10 takes the positive colour.
	const bool only_negative = base_stats.can_have_negative_knockback && !base_stats.can_have_positive_knockback;
	const std::string opener = only_negative ? get_signed_opener(base_stats.knockback, knockback)
											 : get_signed_opener(knockback, base_stats.knockback);
	return filled("STAT_FORMATTED", {get_label("KNOCKBACK"), opener + whole(knockback)}) + std::string(COLOR_CLOSE);
}

std::string WeaponStats::get_range_text(const WeaponStats& base_stats) const {
	auto range_of = [](const WeaponStats& stats) {
		return stats.min_range != 0 ? whole(stats.min_range) + "-" + whole(stats.max_range) : whole(stats.max_range);
	};
	std::string value = get_signed_opener(max_range, base_stats.max_range) + range_of(*this) + std::string(COLOR_CLOSE);
	// Only max_range decides the colour and the base suffix; a change of min_range alone shows
	// neither.
	if (max_range != base_stats.max_range) {
		value += get_base_suffix(range_of(base_stats));
	}
	return filled("RANGE_FORMATTED", {get_label("STAT_RANGE"), value, get_type_text()});
}

std::string WeaponStats::get_lifesteal_text(const WeaponStats& base_stats) const {
	// The closing tag comes after the percent sign below, so the sign shares the value's colour.
	const std::string value = get_signed_opener(lifesteal, base_stats.lifesteal) + whole(std::llround(lifesteal * 100.0));
	return filled("STAT_FORMATTED", {get_label("LIFESTEAL"), value}) + "%" + std::string(COLOR_CLOSE);
}

std::string WeaponStats::get_additional_cooldown_text(const WeaponStats& base_stats, int player_index) const {
	return filled("ADDITIONAL_COOLDOWN_EVERY_X_SHOTS",
			{get_cooldown_text(base_stats, player_index, additional_cooldown_multiplier),
					whole(additional_cooldown_every_x_shots)});
}

// The "type" entry is what from_record uses to pick the class. Run-time values such as
// attack_speed_mod are not written.
engine::VariantMap WeaponStats::serialize() const {
	engine::VariantList pairs;
	for (const auto& [stat, coefficient] : scaling_stats) {
		pairs.emplace_back(engine::VariantList{stat, coefficient});
	}
	engine::VariantList sounds;
	for (const std::string& path : shooting_sounds) {
		sounds.emplace_back(path);
	}
	engine::VariantMap record = {
			{"type", std::string(type_name())},
			{"cooldown", cooldown},
			{"damage", damage},
			{"accuracy", accuracy},
			{"crit_chance", crit_chance},
			{"crit_damage", crit_damage},
			{"min_range", min_range},
			{"max_range", max_range},
			{"knockback", knockback},
			{"knockback_piercing", knockback_piercing},
			{"can_have_positive_knockback", can_have_positive_knockback},
			{"can_have_negative_knockback", can_have_negative_knockback},
			{"effect_scale", effect_scale},
			{"scaling_stats", std::move(pairs)},
			{"lifesteal", lifesteal},
			{"shooting_sounds", std::move(sounds)},
			{"sound_db_mod", sound_db_mod},
			{"is_healing", is_healing},
			{"recoil", recoil},
			{"recoil_duration", recoil_duration},
			{"additional_cooldown_every_x_shots", additional_cooldown_every_x_shots},
			{"additional_cooldown_multiplier", additional_cooldown_multiplier},
			{"speed_percent_modifier", speed_percent_modifier},
	};
	if (!custom_on_cooldown_sprite.empty()) {
		record.set("custom_on_cooldown_sprite", custom_on_cooldown_sprite);
	}
	return record;
}

// Merges over the present values: each whole field passes its current value as the fallback. Lists
// are replaced whole, and only when the record holds a list under that key.
void WeaponStats::deserialize_and_merge(const engine::VariantMap& record) {
	for (const WholeField& entry : WHOLE_FIELDS) {
		int& field = this->*entry.member;
		field = static_cast<int>(read_whole(record, entry.name, field));
	}
	for (const RealField& entry : REAL_FIELDS) {
		effect_helpers::read_real(record, entry.name, this->*entry.member);
	}
	effect_helpers::read_flag(record, "can_have_positive_knockback", can_have_positive_knockback);
	effect_helpers::read_flag(record, "can_have_negative_knockback", can_have_negative_knockback);
	effect_helpers::read_flag(record, "is_healing", is_healing);
	effect_helpers::read_text(record, "custom_on_cooldown_sprite", custom_on_cooldown_sprite);
	if (const engine::Variant* saved = record.find("scaling_stats"); saved && saved->is_list()) {
		scaling_stats.clear();
		for (const engine::Variant& pair : saved->as_list()) {
			const bool readable = pair.is_list() && pair.as_list().size() >= 2 && pair.as_list()[0].is_string() &&
					pair.as_list()[1].is_number();
			// A bad pair is dropped with a warning, while the readable ones around it are still
			// taken.
			if (!readable) {
				engine::log_warning("WeaponStats: skipped a malformed scaling pair " + pair.to_string());
				continue;
			}
			scaling_stats.emplace_back(pair.as_list()[0].as_string(), pair.as_list()[1].as_real());
		}
	}
	if (const engine::Variant* saved = record.find("shooting_sounds"); saved && saved->is_list()) {
		shooting_sounds = read_texts(*saved);
	}
}

// The class is chosen first, then the record is merged over that class's defaults. A missing or
// unknown type gives a plain WeaponStats, not null.
std::shared_ptr<WeaponStats> WeaponStats::from_record(const engine::VariantMap& record) {
	const std::string type = record.get("type", "base").to_string();
	std::shared_ptr<WeaponStats> stats;
	if (type == "ranged") {
		stats = std::make_shared<RangedWeaponStats>();
	} else if (type == "melee") {
		stats = std::make_shared<MeleeWeaponStats>();
	} else {
		stats = std::make_shared<WeaponStats>();
	}
	stats->deserialize_and_merge(record);
	return stats;
}

} // namespace game
