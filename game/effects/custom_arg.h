#pragma once

#include "game/content/record_fields.h"
#include "game/effects/effect_enums.h"

#include "engine/core/variant.h"

#include <span>
#include <string>

namespace game {

// One rule that changes a single argument of an effect's text line: which
// argument, what it shows, how it is written and how it is coloured. Plain
// value; an effect keeps its rules in order and applies them in that order.
struct CustomArg {
	using Sign = game::Sign;
	using ArgValue = game::ArgValue;
	using Format = game::Format;

	int arg_index = 0; // beyond the end the argument list is padded with "" and NEUTRAL
	Sign arg_sign = Sign::FROM_ARG;
	ArgValue arg_value = ArgValue::USUAL;
	Format arg_format = Format::USUAL;
	std::string arg_key; // for KEY: the key shown instead of the effect's own

	engine::VariantMap serialize() const;
	// Missing keys keep their current values; numbers may come back as reals or text.
	void deserialize_and_merge(const engine::VariantMap& record);
	// Content: signs, values and formats by name ("from_arg", "percent") or number.
	void read_content(ContentReader& in);
	static std::span<const Field<CustomArg>> fields();

	friend bool operator==(const CustomArg&, const CustomArg&) = default;
};

} // namespace game
