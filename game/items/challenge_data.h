#pragma once

#include "game/items/item_parent_data.h"

#include "engine/core/variant.h"

#include <memory>
#include <string>

namespace game {

// A challenge: completing it unlocks `reward`. `value` is its threshold and
// `tier` a colour code. Saved records hold only the base fields.
class ChallengeData : public ItemParentData {
	ENGINE_OBJECT(ChallengeData, ItemParentData)
	GAME_RECORD_FIELDS(ChallengeData, RunEntry)
public:
	using RewardType = game::RewardType;

	std::string description; // translation key
	RewardType reward_type = RewardType::ITEM;
	// The unlocked entry (or zone); linked by whoever owns the challenge list.
	std::shared_ptr<engine::Object> reward;
	std::string reward_id; // the content's id of `reward`
	int number = 0;        // shown in the name
	std::string stat;      // a stat key, for stat thresholds
	engine::VariantList additional_args;

	Category get_category() const override { return Category::CHALLENGE; }
	std::string get_name_text(const EntryText& texts) const override;
	std::string get_description_text(const EntryText& texts) const;
	std::string get_reward_type_string() const;

protected:
	std::shared_ptr<ItemParentData> _make_empty() const override { return std::make_shared<ChallengeData>(); }
};

} // namespace game
