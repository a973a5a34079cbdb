#pragma once

#include "engine/core/math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Translation;
}

namespace game {

class BackgroundData;
class ChallengeData;
class CharacterData;
class ConsumableData;
class DifficultyData;
class ItemData;
class SetData;
class StatData;
class UpgradeData;
class WaveGroupData;
class WaveUnitData;
class WeaponData;
class ZoneData;
struct EnemyData;
struct IconData;
struct TitleScreenBackgroundData;

// Everything read from one content folder tree: the base game's content/ or
// a content pack's folder. Lists are in file-name order.
struct CatalogueContent {
	std::vector<std::shared_ptr<CharacterData>> characters;
	std::vector<std::shared_ptr<ItemData>> items;
	std::vector<std::shared_ptr<WeaponData>> weapons;
	std::vector<std::shared_ptr<ConsumableData>> consumables;
	std::vector<std::shared_ptr<UpgradeData>> upgrades;
	std::vector<std::shared_ptr<DifficultyData>> difficulties;
	std::vector<std::shared_ptr<ChallengeData>> challenges;
	std::vector<std::shared_ptr<SetData>> sets;
	std::vector<std::shared_ptr<StatData>> stats;
	std::vector<std::shared_ptr<IconData>> icons;
	std::vector<std::shared_ptr<EnemyData>> elites;
	std::vector<std::shared_ptr<EnemyData>> bosses;
	std::vector<std::shared_ptr<BackgroundData>> backgrounds;
	std::vector<std::shared_ptr<ZoneData>> zones;
	// The zones service's templates of extra spawn groups (a "ZoneServiceData" entry; base game only).
	std::vector<std::shared_ptr<WaveGroupData>> endless_groups;
	std::vector<std::shared_ptr<WaveUnitData>> endless_unit_groups;
	std::vector<std::string> extra_enemy_scenes;
	std::vector<std::shared_ptr<TitleScreenBackgroundData>> title_screen_backgrounds;
	std::vector<engine::Color> background_colors;
	std::shared_ptr<UpgradeData> weapon_slot_upgrade_data;
	std::vector<std::shared_ptr<engine::Translation>> translations;
};

} // namespace game
