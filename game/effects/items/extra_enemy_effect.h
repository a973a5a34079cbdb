#pragma once

#include "game/effects/entry_list_effect.h"

#include <memory>
#include <string>

namespace game {

class WaveGroupData;

// Extra enemies next wave: a counted entry [group path, amount] under
// `key`; at the start of the next wave the wave manager adds the group that
// many times and empties the list (so a later unapply usually finds nothing).
class ExtraEnemyEffect : public EntryListEffect {
	GAME_EFFECT(ExtraEnemyEffect, EntryListEffect, "extra_enemy")
public:
	// The content path of the group's file, by which entries are told apart
	// and saved; `extra_group_data` is the group read from it (none when no
	// content loader is attached or the file does not read as a group).
	std::string extra_group_path;
	std::shared_ptr<WaveGroupData> extra_group_data;


private:
	static void _save_group(const ExtraEnemyEffect& effect, const FieldInfo& f, engine::VariantMap& record);
	static void _load_group(ExtraEnemyEffect& effect, const FieldInfo& f, const engine::VariantMap& record);
	static void _copy_group(ExtraEnemyEffect& into, const ExtraEnemyEffect& from);
	static void _read_group(ExtraEnemyEffect& effect, const FieldInfo& f, ContentReader& in);
	engine::VariantList _entry() const override;
	Filing _filing() const override { return Filing::COUNTED; }
	std::string _list_key() const override { return key; }
};

} // namespace game
