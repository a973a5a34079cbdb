#pragma once

#include "game/effects/applied_entries.h"
#include "game/effects/effect.h"

#include <memory>
#include <string>

namespace game {

class WaveGroupData;

// Extra enemies next wave: a counted entry [group path, amount] under
// `key`; at the start of the next wave the wave manager adds the group that
// many times and empties the list (so a later unapply usually finds nothing).
class ExtraEnemyEffect : public Effect {
	ENGINE_OBJECT(ExtraEnemyEffect, Effect)
public:
	GAME_EFFECT_ID("extra_enemy")

	// The content path of the group's file, by which entries are told apart
	// and saved; `extra_group_data` is the group read from it (none when no
	// content loader is attached or the file does not read as a group).
	std::string extra_group_path;
	std::shared_ptr<WaveGroupData> extra_group_data;

	void apply(int player_index) override;
	void unapply(int player_index) override;

	engine::VariantMap serialize() const override;
	void deserialize_and_merge(const engine::VariantMap& record) override;

protected:
	void _copy_content_from(const Effect& from) override;

private:
	engine::VariantList _entry() const;
	AppliedEntries _applied;
};

} // namespace game
