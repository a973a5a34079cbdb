/*
 * Reads a wave's length, enemy cap and spawn groups from content, with one helper building both
 * the plain group list and the lists of conditional alternatives.
 */
#include "game/zones/wave_data.h"

#include "game/content/content_reader.h"
#include "game/zones/wave_group_data.h"

namespace game {

namespace {

std::vector<std::shared_ptr<WaveGroupData>> read_groups(ContentReader& in, std::string_view key) {
	std::vector<std::shared_ptr<WaveGroupData>> groups;
	for (ContentReader& member : in.get_object_list(key)) {
		auto group = std::make_shared<WaveGroupData>();
		group->load_content(member);
		member.warn_unknown_keys();
		groups.push_back(std::move(group));
	}
	return groups;
}

} // namespace

void WaveData::load_content(ContentReader& in) {
	wave_duration = static_cast<int>(in.get_int("wave_duration", 60));
	// A bad duration is reported, but the field keeps it.
	if (wave_duration < 1) {
		in.error("wave_duration", "must be at least 1 second");
	}
	max_enemies = in.get_real("max_enemies", 100);
	groups_data = read_groups(in, "groups_data");
	// These lists are appended, while groups_data above is replaced, so load into a fresh record.
	for (ContentReader& choice : in.get_object_list("conditional_groups_data")) {
		conditional_groups_data.push_back(read_groups(choice, "groups"));
		choice.warn_unknown_keys();
	}
}

} // namespace game
