#pragma once

#include "game/content/record_fields.h"

#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Effect;

// Small pieces shared by the effect classes of this folder.
namespace effect_helpers {

// The translation of `key` in upper case.
std::string tr_upper(std::string_view key);

// Self-filing effects: the effect object itself is appended to (and removed
// by identity from) the list under `list_key` of the player's dictionary.
// `owned` keeps the object alive in the list (a run read back from a save
// holds the only reference there); null files a plain handle. Nothing
// happens for the dummy player, or (with a warning) when the dictionary
// has no list under that key.
void file_effect(const Effect& effect, std::shared_ptr<Effect> owned, std::string_view list_key, int player_index);
// Removes the first entry naming `effect`; true when one was there.
bool unfile_effect(const Effect& effect, std::string_view list_key, int player_index);

// Reads a flag, real or text of a record into `into` when present with the right kind.
void read_flag(const engine::VariantMap& record, std::string_view key, bool& into);
void read_real(const engine::VariantMap& record, std::string_view key, double& into);
void read_text(const engine::VariantMap& record, std::string_view key, std::string& into);

// Weapon stats of a structure or projectile: an object kept as written,
// saved only when it holds something; stats that hold something are always
// ranged, so loading and reading mark them so.
struct RangedStats : field_codec::Assign {
	static constexpr FieldKind KIND = FieldKind::MAP;
	static void save(const engine::VariantMap& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(engine::VariantMap& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(engine::VariantMap& value, const FieldInfo& f, ContentReader& in);
};

} // namespace effect_helpers

} // namespace game
