#include "game/effects/items/percent_damage_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

#include <cctype>
#include <cstdio>

namespace game {

std::string PercentDamageEffect::color_to_argb(const engine::Color& color) {
	char buffer[16];
	std::snprintf(buffer, sizeof(buffer), "%02x%02x%02x%02x", color.a8(), color.r8(), color.g8(), color.b8());
	return buffer;
}

engine::Color PercentDamageEffect::color_from_argb(std::string_view digits, engine::Color fallback) {
	if (digits.size() != 8) {
		return fallback;
	}
	for (char c : digits) {
		if (!std::isxdigit(static_cast<unsigned char>(c))) {
			return fallback;
		}
	}
	const std::string rgba = std::string(digits.substr(2)) + std::string(digits.substr(0, 2));
	return engine::Color::from_html(rgba, fallback);
}

engine::VariantList PercentDamageEffect::to_array() const {
	return {source_id, key, value, duration_secs, max_stacks, max_procs, color_to_argb(outline_color)};
}

void PercentDamageEffect::apply(int player_index) {
	entry_lists::append(*this, _applied, custom_key, to_array(), player_index);
}

void PercentDamageEffect::unapply(int player_index) {
	entry_lists::remove(*this, _applied, custom_key, to_array(), player_index);
}

std::vector<std::string> PercentDamageEffect::get_args(int) const {
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(key), Utils::whole_to_text(duration_secs),
			Utils::whole_to_text(static_cast<std::int64_t>(max_stacks) * value)};
}

engine::VariantMap PercentDamageEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("source_id", source_id);
	record.set("duration_secs", duration_secs);
	record.set("max_stacks", max_stacks);
	record.set("max_procs", max_procs);
	record.set("outline_color", color_to_argb(outline_color));
	return record;
}

void PercentDamageEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	effect_helpers::read_text(record, "source_id", source_id);
	duration_secs = static_cast<int>(read_whole(record, "duration_secs", duration_secs));
	max_stacks = static_cast<int>(read_whole(record, "max_stacks", max_stacks));
	max_procs = static_cast<int>(read_whole(record, "max_procs", -1));
	if (const engine::Variant* color = record.find("outline_color"); color && color->is_string()) {
		outline_color = color_from_argb(color->as_string(), outline_color);
	}
}

void PercentDamageEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const PercentDamageEffect*>(&from)) {
		source_id = other->source_id;
		duration_secs = other->duration_secs;
		max_stacks = other->max_stacks;
		max_procs = other->max_procs;
		outline_color = other->outline_color;
	}
}

} // namespace game
