#pragma once

#include "game/content/record_fields.h"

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
// may be written as names ("sum", "from_value", "percent") or numbers. The
// other fields are the class's table, checked by kind and range; a key the
// class lacks is warned about. An unknown class is an error.
std::shared_ptr<Effect> read_effect(ContentReader& in);
// The effects of the list field `key`; absent gives none. Bad members are
// reported and left out (and fail the reader).
std::vector<std::shared_ptr<Effect>> read_effects(ContentReader& in, std::string_view key);

// Saved records of a list of effects, and back through the effect registry
// (records of unknown classes vanish).
engine::VariantList serialize_effects(const std::vector<std::shared_ptr<Effect>>& effects);
std::vector<std::shared_ptr<Effect>> deserialize_effects(const engine::Variant& records);
// New copies of the effects, each owned by the caller.
std::vector<std::shared_ptr<Effect>> duplicate_effects(const std::vector<std::shared_ptr<Effect>>& effects);

namespace field_codec {
// A list of effects: saved as their records, rebuilt through the effect
// registry as new objects, read from content as effect objects. A copy
// shares the objects: the catalogue's effect objects are applied for every
// holder of a copy, and a run's snapshot must name the objects its effects
// dictionary files.
struct Effects : Assign {
	static constexpr FieldKind KIND = FieldKind::EFFECTS;
	using List = std::vector<std::shared_ptr<Effect>>;
	static void save(const List& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(List& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(List& value, const FieldInfo& f, ContentReader& in);
};
} // namespace field_codec

namespace field {
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> effects(std::string_view name) {
	return custom<field_codec::Effects, M, R>(name);
}
} // namespace field

} // namespace game
