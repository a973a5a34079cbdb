#pragma once

#include "game/items/item_parent_data.h"

#include "engine/core/variant.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class SetData;
class WeaponStats;

// One tier of a weapon. Its tiers share `weapon_id`, by which unlocks and
// duplicate checks go; `upgrades_into` is the next tier reached by combining.
class WeaponData : public ItemParentData {
	ENGINE_OBJECT(WeaponData, ItemParentData)
	GAME_RECORD_FIELDS(WeaponData, RunEntry)
public:
	WeaponData();

	WeaponType type = WeaponType::MELEE;
	std::vector<std::shared_ptr<SetData>> sets; // the weapon classes it counts for
	std::string scene;                          // content path of the weapon node's scene
	// The base numbers: a MeleeWeaponStats or RangedWeaponStats after
	// `weapon_type`; the weapon service builds the live stats from it. Never
	// null; a copy of the entry takes its own copy of the record.
	std::shared_ptr<WeaponStats> stats;
	std::shared_ptr<WeaponData> upgrades_into;
	std::vector<std::string> add_to_chars_as_starting; // character ids a content pack gives it to
	// Run counters of a player's copy.
	int dmg_dealt_last_wave = 0;
	int tracked_value = 0;
	int tracked_value_added_this_wave = 0;

	// The content's ids of `sets` and `upgrades_into`, linked by the catalogue.
	std::vector<std::string> set_ids;
	std::string upgrades_into_id;

	Category get_category() const override { return Category::WEAPON; }
	// The name, a blank and the tier numeral (none at tier 0).
	std::string get_name_text(const EntryText& texts) const override;
	std::string get_effects_text(int player_index, const EntryText& texts) const override {
		return get_effects_text(player_index, texts, true);
	}
	// With `with_tracking_text`, one more line with this copy's own `tracked_value`.
	std::string get_effects_text(int player_index, const EntryText& texts, bool with_tracking_text) const;
	// The weapon's node (and the builder turret) call this on its tracked event.
	void on_tracked_value_updated();
	// The run clears these counters of every weapon copy at each reset and wave start.
	void reset_dmg_dealt_last_wave() override { dmg_dealt_last_wave = 0; }
	void reset_tracked_value_added_this_wave() override { tracked_value_added_this_wave = 0; }

protected:
	std::shared_ptr<ItemParentData> _make_empty() const override { return std::make_shared<WeaponData>(); }
	// Sets become copies of the catalogue's sets with the records' ids (an id
	// the catalogue lacks is skipped).
	void _load_links(const engine::VariantMap& record, const EntryCatalogue* catalogue) override;

private:
	static void _save_sets(const WeaponData& weapon, const FieldInfo& f, engine::VariantMap& record);
	static void _save_stats(const WeaponData& weapon, const FieldInfo& f, engine::VariantMap& record);
	static void _load_stats(WeaponData& weapon, const FieldInfo& f, const engine::VariantMap& record);
	static void _read_stats(WeaponData& weapon, const FieldInfo& f, ContentReader& in);
};

} // namespace game
