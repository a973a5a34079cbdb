#include "game/items/challenge_data.h"

#include "game/content/content_reader.h"
#include "game/singletons/services.h"
#include "game/singletons/text.h"
#include "game/singletons/utils.h"

namespace game {

std::string ChallengeData::get_name_text() const { return Text::get().text(name, {Utils::whole_to_text(number)}); }

std::string ChallengeData::get_description_text() const {
	std::vector<std::string> args;
	if (name.starts_with("CHARACTER_")) {
		args.push_back(tr(name));
	} else {
		args.push_back(Utils::whole_to_text(value));
		args.push_back(tr(Text::to_upper(stat)));
		for (const engine::Variant& arg : additional_args) {
			args.push_back(tr(arg.is_string() ? arg.as_string() : arg.to_string()));
		}
	}
	return Text::get().text(description, args);
}

std::string ChallengeData::get_reward_type_string() const {
	switch (reward_type) {
	case RewardType::ITEM: return "ITEM";
	case RewardType::WEAPON: return "WEAPON";
	case RewardType::ZONE: return "ZONE";
	case RewardType::STARTING_WEAPON: return "STARTING_WEAPON";
	case RewardType::CONSUMABLE: return "CONSUMABLE";
	case RewardType::UPGRADE: return "UPGRADE";
	case RewardType::CHARACTER: return "CHARACTER";
	case RewardType::DIFFICULTY: return "DIFFICULTY";
	}
	return "";
}

void ChallengeData::_copy_to(ItemParentData& into) const {
	ItemParentData::_copy_to(into);
	auto& challenge = static_cast<ChallengeData&>(into);
	challenge.description = description;
	challenge.reward_type = reward_type;
	challenge.reward = reward;
	challenge.reward_id = reward_id;
	challenge.number = number;
	challenge.stat = stat;
	challenge.additional_args = additional_args;
}

void ChallengeData::load_content(ContentReader& in) {
	ItemParentData::load_content(in);
	description = in.get_string("description");
	reward_type = static_cast<RewardType>(in.get_choice("reward_type",
			{"item", "weapon", "zone", "starting_weapon", "consumable", "upgrade", "character", "difficulty"}, 0));
	reward_id = in.get_string("reward");
	number = static_cast<int>(in.get_int("number", 0));
	stat = in.get_string("stat");
	if (const engine::Variant* args = in.get_raw("additional_args")) {
		if (args->is_list()) {
			additional_args = args->as_list();
		} else {
			in.error("additional_args", "expected a list");
		}
	}
}

} // namespace game
