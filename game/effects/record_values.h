#pragma once

#include "engine/core/variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Saved records write whole numbers as decimal text or as numbers, and the
// save file hands every number back as a real. These read either form back.

// A whole number from a number (rounded to the nearest, so 2.9999999999 from a
// lossy writer still reads 3) or from decimal text ("3", "-2", "4.0");
// `fallback` for anything else.
std::int64_t read_whole(const engine::Variant& value, std::int64_t fallback = 0);
// The same, nothing for anything else.
std::optional<std::int64_t> try_read_whole(const engine::Variant& value);
// The whole number under `key` of `record`, or `fallback` when absent or unreadable.
std::int64_t read_whole(const engine::VariantMap& record, std::string_view key, std::int64_t fallback = 0);

// The strings of a list in order, other elements skipped; empty for a value
// that is no list.
std::vector<std::string> read_texts(const engine::VariantList& list);
std::vector<std::string> read_texts(const engine::Variant& value);
// The numbers of a list as whole numbers (rounded to the nearest), other
// elements skipped.
std::vector<int> read_wholes(const engine::VariantList& list);

} // namespace game
