/*
 * Each getter does one lookup and tests the kind before any as_ call, so a value is read only as a
 * kind it was tested for. Nothing is parsed: a field holding the text "5" gives get_real its
 * fallback.
 */
#include "engine/core/json_object.h"

#include <utility>

namespace engine::json_object {

// Only a missing key gives the fallback; a key stored with a null value gives that null.
Variant get(const VariantMap& object, std::string_view key, Variant fallback) {
	const Variant* value = object.find(key);
	return value ? *value : std::move(fallback);
}

VariantList get_list(const VariantMap& object, std::string_view key) {
	const Variant* value = object.find(key);
	return value && value->is_list() ? value->as_list() : VariantList();
}

VariantMap get_map(const VariantMap& object, std::string_view key) {
	const Variant* value = object.find(key);
	return value && value->is_map() ? value->as_map() : VariantMap();
}

bool get_flag(const VariantMap& object, std::string_view key, bool fallback) {
	const Variant* value = object.find(key);
	return value && (value->is_bool() || value->is_number()) ? value->as_bool() : fallback;
}

double get_real(const VariantMap& object, std::string_view key, double fallback) {
	const Variant* value = object.find(key);
	return value && value->is_number() ? value->as_real() : fallback;
}

std::string get_text(const VariantMap& object, std::string_view key, std::string fallback) {
	const Variant* value = object.find(key);
	return value && value->is_string() ? value->as_string() : std::move(fallback);
}

} // namespace engine::json_object
