/*
 * Reads a zone's own fields from content and picks the zone's picture for three consumables. Spawn
 * groups are built in full here, while waves and default backgrounds are stored as plain names to
 * be resolved later. Values out of range are reported to the reader under a key of the zone.
 */
#include "game/zones/zone_data.h"

#include "game/content/content_reader.h"
#include "game/items/consumable_data.h"
#include "game/zones/wave_group_data.h"

namespace game {

namespace {

// Groups keep the order of the content list. Unknown keys are checked after `load_content`, once
// the group has asked for the keys it knows.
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

// Matches by id alone. For the three ids the zone's sprite is returned even if the content left it
// out; the consumable's own icon is no fallback there.
engine::TextureRef ZoneData::get_zone_consumable_sprite(const ConsumableData& consumable) const {
	if (consumable.my_id == "consumable_fruit") {
		return fruit_sprite;
	}
	if (consumable.my_id == "consumable_item_box") {
		return item_box_sprite;
	}
	if (consumable.my_id == "consumable_legendary_item_box") {
		return legendary_box_sprite;
	}
	return consumable.icon;
}

void ZoneData::load_content(ContentReader& in) {
	my_id = static_cast<int>(in.require_int("my_id"));
	if (my_id < 0 || my_id > 9999) {
		in.error("my_id", "a zone id from 0 to 9999");
	}
	unlocked_by_default = in.get_bool("unlocked_by_default", false);
	name = in.require_string("name");
	icon = engine::TextureRef(in.get_string("icon"));
	width = static_cast<int>(in.get_int("width", 32));
	height = static_cast<int>(in.get_int("height", 24));
	if (width < 1 || height < 1) {
		in.error("width", "the map needs at least one tile each way");
	}
	wave_files = in.get_string_list("waves");
	// Counts file names, before any wave is opened: 19 names are reported, 20 pass.
	if (wave_files.size() < MIN_WAVES) {
		in.error("waves", "a zone needs at least " + std::to_string(MIN_WAVES) + " waves, got " +
								  std::to_string(wave_files.size()));
	}
	loot_alien_groups = read_groups(in, "loot_alien_groups");
	groups_data_in_all_waves = read_groups(in, "groups_data_in_all_waves");
	horde_groups = read_groups(in, "horde_groups");
	endless_enemy_scenes = in.get_string_list("endless_enemy_scenes");
	default_background_names = in.get_string_list("default_backgrounds");
	fruit_sprite = engine::TextureRef(in.get_string("fruit_sprite"));
	item_box_sprite = engine::TextureRef(in.get_string("item_box_sprite"));
	legendary_box_sprite = engine::TextureRef(in.get_string("legendary_box_sprite"));
	ui_background = engine::TextureRef(in.get_string("ui_background"));
}

} // namespace game
