#include "game/effects/custom_arg.h"

#include "game/effects/record_values.h"

namespace game {

engine::VariantMap CustomArg::serialize() const {
	return {
			{"arg_index", arg_index},
			{"arg_sign", static_cast<int>(arg_sign)},
			{"arg_value", static_cast<int>(arg_value)},
			{"arg_format", static_cast<int>(arg_format)},
			{"arg_key", arg_key},
	};
}

void CustomArg::deserialize_and_merge(const engine::VariantMap& record) {
	arg_index = static_cast<int>(read_whole(record, "arg_index", arg_index));
	arg_sign = static_cast<Sign>(read_whole(record, "arg_sign", static_cast<int>(arg_sign)));
	arg_value = static_cast<ArgValue>(read_whole(record, "arg_value", static_cast<int>(arg_value)));
	arg_format = static_cast<Format>(read_whole(record, "arg_format", static_cast<int>(arg_format)));
	if (const engine::Variant* key = record.find("arg_key"); key && key->is_string()) {
		arg_key = key->as_string();
	}
}

} // namespace game
