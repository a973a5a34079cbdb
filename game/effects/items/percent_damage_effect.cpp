/*
 * Packs a damage bonus into a list entry and converts its outline colour between a colour value
 * and hex text. The filed entry and the saved record share that text form, so both are written by
 * color_to_argb and a change to it alters both. Loading goes back through color_from_argb, while
 * content supplies a colour directly.
 */
#include "game/effects/items/percent_damage_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

#include <cctype>
#include <cstdio>

namespace game {

std::string PercentDamageEffect::color_to_argb(const engine::Color& color) {
	// Four channels of two digits and the terminator take 9 of the 16 bytes.
	char buffer[16];
	std::snprintf(buffer, sizeof(buffer), "%02x%02x%02x%02x", color.a8(), color.r8(), color.g8(), color.b8());
	return buffer;
}

engine::Color PercentDamageEffect::color_from_argb(std::string_view digits, engine::Color fallback) {
	if (digits.size() != 8) {
		return fallback;
	}
	for (char c : digits) {
		// The cast matters: isxdigit is undefined for negative values other than EOF, and a plain
		// char may be negative.
		if (!std::isxdigit(static_cast<unsigned char>(c))) {
			return fallback;
		}
	}
	// Alpha moves from the front to the back, the order from_html is given: "ffbfebff" becomes
	// "bfebffff".
	const std::string rgba = std::string(digits.substr(2)) + std::string(digits.substr(0, 2));
	return engine::Color::from_html(rgba, fallback);
}

engine::VariantList PercentDamageEffect::to_array() const {
	return {source_id, key, value, duration_secs, max_stacks, max_procs, color_to_argb(outline_color)};
}

std::vector<std::string> PercentDamageEffect::get_args(int) const {
	// The last argument is the bonus at full stacks, multiplied in 64 bits: 5 stacks of 10 show
	// 50.
	return {Utils::whole_to_text(value), effect_helpers::tr_upper(key), Utils::whole_to_text(duration_secs),
			Utils::whole_to_text(static_cast<std::int64_t>(max_stacks) * value)};
}

namespace {
// The outline colour as eight hex digits, alpha first; content writes a colour.
struct ArgbColor : field_codec::Assign {
	static constexpr FieldKind KIND = FieldKind::TEXT;
	static void save(const engine::Color& value, const FieldInfo& f, engine::VariantMap& record) {
		record.set(f.name, PercentDamageEffect::color_to_argb(value));
	}
	static void load(engine::Color& value, const FieldInfo& f, const engine::VariantMap& record) {
		if (const engine::Variant* color = record.find(f.name); color && color->is_string()) {
			// The current colour is the fallback, so malformed text keeps it, just as a missing or
			// non-text value does.
			value = PercentDamageEffect::color_from_argb(color->as_string(), value);
		}
	}
	static void read(engine::Color& value, const FieldInfo& f, ContentReader& in) {
		value = in.get_color(f.name, value);
	}
};
} // namespace

// An absent "max_procs" goes back to -1, no limit, whatever the object held before.
std::span<const Field<PercentDamageEffect>> PercentDamageEffect::fields() {
	static constexpr Field<PercentDamageEffect> FIELDS[] = {
			field::text<&PercentDamageEffect::source_id>("source_id"),
			field::whole<&PercentDamageEffect::duration_secs>("duration_secs"),
			field::whole<&PercentDamageEffect::max_stacks>("max_stacks"),
			field::whole<&PercentDamageEffect::max_procs>("max_procs").resets_when_absent(-1.0),
			field::custom<ArgbColor, &PercentDamageEffect::outline_color>("outline_color", FieldKind::TEXT),
	};
	return FIELDS;
}

} // namespace game
