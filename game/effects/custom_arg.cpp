/*
 * Saves, loads and reads an argument rule through one field table, so a member without a row there
 * is neither saved nor read.
 */
#include "game/effects/custom_arg.h"

namespace game {

std::span<const Field<CustomArg>> CustomArg::fields() {
	// Static storage keeps the returned span valid after the call, so callers may hold on to it.
	static constexpr Field<CustomArg> FIELDS[] = {
			field::whole<&CustomArg::arg_index>("arg_index"),
			field::choice<&CustomArg::arg_sign, SIGN_NAMES>("arg_sign"),
			field::choice<&CustomArg::arg_value, ARG_VALUE_NAMES>("arg_value"),
			field::choice<&CustomArg::arg_format, FORMAT_NAMES>("arg_format"),
			field::text<&CustomArg::arg_key>("arg_key"),
	};
	return FIELDS;
}

engine::VariantMap CustomArg::serialize() const {
	engine::VariantMap record;
	save_fields(fields(), *this, record);
	return record;
}

void CustomArg::deserialize_and_merge(const engine::VariantMap& record) { load_fields(fields(), *this, record); }

void CustomArg::read_content(ContentReader& in) { read_fields(fields(), *this, in); }

} // namespace game
