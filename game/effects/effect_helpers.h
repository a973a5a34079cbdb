#pragma once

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

// The effects of a saved list, rebuilt through the effect registry (records
// of unknown classes are left out), and back.
std::vector<std::shared_ptr<Effect>> read_effect_records(const engine::Variant& records);
engine::VariantList write_effect_records(const std::vector<std::shared_ptr<Effect>>& effects);

// Reads a flag, real or text of a record into `into` when present with the right kind.
void read_flag(const engine::VariantMap& record, std::string_view key, bool& into);
void read_real(const engine::VariantMap& record, std::string_view key, double& into);
void read_text(const engine::VariantMap& record, std::string_view key, std::string& into);

} // namespace effect_helpers

} // namespace game
