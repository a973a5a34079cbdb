#pragma once

#include "engine/core/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reading fields of a JSON object (a VariantMap from parse_json, a save or a
// record) with a default at the read site. A field that is missing or of
// the wrong kind gives the default; nothing is logged, so the caller decides
// what a bad field means. Content files go through the content reader,
// which also names the faults.
namespace engine::json_object {

// The value itself, whatever its kind.
Variant get(const VariantMap& object, std::string_view key, Variant fallback = Variant());
// A list; an empty one when missing or not a list.
VariantList get_list(const VariantMap& object, std::string_view key);
// A map; an empty one when missing or not a map.
VariantMap get_map(const VariantMap& object, std::string_view key);
// A flag written as a boolean or a number (non-zero is true).
bool get_flag(const VariantMap& object, std::string_view key, bool fallback = false);
// Any number, as a real.
double get_real(const VariantMap& object, std::string_view key, double fallback = 0.0);
// A text.
std::string get_text(const VariantMap& object, std::string_view key, std::string fallback = {});

} // namespace engine::json_object
