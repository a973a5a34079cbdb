#pragma once

#include "engine/core/variant.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

class ContentReader;
class Effect;

// Effects as content files write them:
//   {"effect_id": "effect", "key": "stat_armor", "value": 2}
// "effect_id" names a compiled effect class of the effect registry (default
// "effect"); "storage_method", "effect_sign" and the rules of "custom_args"
// may be written as names ("sum", "from_value", "percent") or numbers. Any
// other field is handed to the class, which must know it (the keys of its
// saved record) or it is warned about. An unknown class is an error.
std::shared_ptr<Effect> read_effect(ContentReader& in);
// The effects of the list field `key`; absent gives none. Bad members are
// reported and left out (and fail the reader).
std::vector<std::shared_ptr<Effect>> read_effects(ContentReader& in, std::string_view key);

// Saved records of a list of effects, and back through the effect registry
// (records of unknown classes vanish).
engine::VariantList serialize_effects(const std::vector<std::shared_ptr<Effect>>& effects);
std::vector<std::shared_ptr<Effect>> deserialize_effects(const engine::Variant& records);

} // namespace game
