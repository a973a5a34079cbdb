/*
 * Saves a player's run record, rebuilds it from its JSON text and checks that the result behaves
 * like the record that was saved. The fixture fills the catalogue with one character, one weapon
 * and three items, because a saved record names its entries by id and the rebuild looks them up
 * there. Most tests add entries through RunData, pass the record through through_file() and then
 * compare it or go on playing with it. The last one edits the saved form by hand to see what a
 * load makes of gaps and unknown ids.
 */
#include "game/singletons/player_run_data.h"

#include "game/effects/burning_data.h"
#include "game/effects/effect.h"
#include "game/effects/items/projectile_effect.h"
#include "game/effects/items/structure_effect.h"
#include "game/items/character_data.h"
#include "game/items/item_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;

// Each call makes a new object with equal content, so tests can tell the same effect from one that
// merely looks the same.
std::shared_ptr<StructureEffect> structure(int value = 1) {
	auto effect = std::make_shared<StructureEffect>();
	effect->key = "structure";
	effect->value = value;
	effect->scene = "entities/structures/turret.json";
	effect->stats = {{"type", "ranged"}, {"damage", 4}};
	return effect;
}

class PlayerRecordTest : public ::testing::Test {
protected:
	void SetUp() override {
		Services::reset_for_tests();
		catalogue = &ItemService::get();

		character = std::make_shared<CharacterData>();
		character->my_id = "character_engineer";
		character->effects = {stat("stat_engineering", 2)};
		gun = std::make_shared<WeaponData>();
		gun->my_id = "weapon_wrench_1";
		gun->weapon_id = "weapon_wrench";
		gun->type = WeaponType::RANGED;
		gun->effects = {structure()};
		armor = item("item_helmet", {stat("stat_armor", 3)});
		// The value 2 differs from the weapon's structure with 1, so taking out the wrong one on a
		// sale would show in the effects text.
		turret = item("item_turret", {structure(2)});
		auto projectile = std::make_shared<ProjectileEffect>();
		projectile->key = "alien_eyes";
		projectile->value = 2;
		projectile->cooldown = 3;
		projectile->weapon_stats = {{"type", "ranged"}, {"damage", 6}, {"scaling_stats", engine::VariantList{}}};
		eyes = item("item_alien_eyes", {projectile});
		catalogue->characters = {character};
		catalogue->weapons = {gun};
		catalogue->items = {armor, turret, eyes};
		// The run is reset only once the catalogue is filled.
		run().reset();
	}

	static std::shared_ptr<Effect> stat(std::string key, long long value) {
		auto effect = std::make_shared<Effect>();
		effect->key = std::move(key);
		effect->value = value;
		return effect;
	}
	static std::shared_ptr<ItemData> item(std::string id, std::vector<std::shared_ptr<Effect>> effects) {
		auto entry = std::make_shared<ItemData>();
		entry->my_id = std::move(id);
		entry->effects = std::move(effects);
		return entry;
	}

	RunData& run() { return RunData::get(); }
	// A reference to the live record, so assigning to it swaps the loaded record into the run.
	PlayerRunData& player() { return run().players_data[0]; }

	// What the save file gives back: the saved form through its JSON text.
	static PlayerRunData through_file(const PlayerRunData& record) {
		// Going through text matters because JSON does not keep whole and fractional numbers apart
		// as types, and the rebuild has to restore them.
		const engine::JsonParseResult parsed = engine::parse_json(engine::to_json(record.serialize()));
		// EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
		// value.
		EXPECT_TRUE(parsed.ok);
		PlayerRunData rebuilt;
		rebuilt.deserialize(parsed.value.as_map());
		return rebuilt;
	}
	static std::string effects_text(const PlayerRunData& record) {
		return PlayerRunData::canonical_key(record.serialize().get("effects"));
	}

	ItemService* catalogue = nullptr;
	std::shared_ptr<CharacterData> character;
	std::shared_ptr<WeaponData> gun;
	std::shared_ptr<ItemData> armor;
	std::shared_ptr<ItemData> turret;
	std::shared_ptr<ItemData> eyes;
};

TEST_F(PlayerRecordTest, SavedAndRebuiltRecordIsEqual) {
	run().add_character(character, 0);
	run().add_weapon(gun, 0, true);
	run().add_item(armor, 0);
	run().add_item(eyes, 0);
	player().current_health = 7;
	player().current_xp = 2.5;
	player().gold = 31;
	player().active_sets["set_tool"] = 1;

	const engine::VariantMap saved = player().serialize();
	// A new saved field changes this count and should be covered by the comparison below as well.
	EXPECT_EQ(saved.size(), 18u);
	const PlayerRunData rebuilt = through_file(player());
	EXPECT_EQ(PlayerRunData::canonical_key(rebuilt.serialize()), PlayerRunData::canonical_key(saved));
	EXPECT_EQ(rebuilt.current_character, character); // the catalogue's own character
	EXPECT_EQ(rebuilt.current_health, 7);
	EXPECT_DOUBLE_EQ(rebuilt.current_xp, 2.5);
	EXPECT_EQ(rebuilt.active_sets.at("set_tool"), 1);
	ASSERT_EQ(rebuilt.weapons.size(), 1u);
	EXPECT_NE(rebuilt.weapons[0], player().weapons[0]); // a copy, not the live weapon
	// Checks the type as well as the value: the helmet's 3 must come back as an integer.
	EXPECT_TRUE(rebuilt.effects.get("stat_armor").is_int());
	EXPECT_EQ(rebuilt.effects.get("stat_armor").as_int(), 3);
	// The burning record has to be an object of its own type again, not the plain map it was saved
	// as.
	EXPECT_NE(rebuilt.effects.get("burn_chance").as<BurningData>(), nullptr);
}

TEST_F(PlayerRecordTest, EqualStructuresOfTwoWeaponsComeBackAsEachWeaponsOwnObject) {
	// Both weapons come from the same catalogue entry, so their structure effects are equal in
	// content and only identity separates them.
	run().add_weapon(gun, 0);
	run().add_weapon(gun, 0);
	player() = through_file(player());

	const engine::VariantList filed = player().effects.get("structures").as_list();
	ASSERT_EQ(filed.size(), 2u);
	ASSERT_EQ(player().weapons.size(), 2u);
	for (const auto& weapon : player().weapons) {
		const engine::Object* own = weapon->effects[0].get();
		// Compares addresses, not content. Each weapon's own effect must be in the list exactly
		// once, so that removing that weapon takes out its entry and leaves the other's.
		EXPECT_EQ(std::count_if(filed.begin(), filed.end(), [&](const engine::Variant& e) { return e.as_object() == own; }), 1);
	}

	run().remove_weapon(*player().weapons[0], 0);
	EXPECT_EQ(player().effects.get("structures").as_list().size(), 1u);
}

TEST_F(PlayerRecordTest, ItemBoughtBeforeTheSaveAndSoldAfterItLeavesTheEffectsAsBefore) {
	run().add_character(character, 0);
	run().add_weapon(gun, 0);
	// Taken with the character and the weapon in place, so the sales below must undo the three
	// items and nothing else.
	const std::string before = effects_text(player());
	run().add_item(turret, 0);
	run().add_item(eyes, 0);
	run().add_item(armor, 0);

	player() = through_file(player());
	for (const std::string id : {"item_turret", "item_alien_eyes", "item_helmet"}) {
		// The item is fetched by id from the loaded record, as the one to sell is whatever the
		// load put there.
		run().remove_item(run().get_player_item(id, 0), 0);
	}
	EXPECT_EQ(effects_text(player()), before);
	EXPECT_EQ(player().effects.get("structures").as_list().size(), 1u); // the weapon's
	EXPECT_TRUE(player().effects.get("alien_eyes").as_list().empty());
}

TEST_F(PlayerRecordTest, ProjectileEntriesComeBackWithTheirStats) {
	run().add_item(eyes, 0);
	const PlayerRunData rebuilt = through_file(player());
	const engine::VariantList entries = rebuilt.effects.get("alien_eyes").as_list();
	ASSERT_EQ(entries.size(), 1u);
	const engine::VariantList& entry = entries[0].as_list();
	// An entry is a list with the effect's value first and the projectile's stats second.
	EXPECT_EQ(entry[0].as_int(), 2);
	EXPECT_EQ(entry[1].as_map().get("damage").as_int(), 6);
	EXPECT_EQ(entry[1].as_map().get("type").as_string(), "ranged");
}

TEST_F(PlayerRecordTest, MissingKeysKeepDefaultsAndUnknownIdsAreDropped) {
	engine::VariantMap saved = PlayerRunData().serialize();
	engine::VariantMap effects = saved.get("effects").as_map();
	effects.erase("stat_armor");
	// Of the two entries only the second has a known effect id, so one structure is left.
	effects.set("structures",
			engine::VariantList{engine::VariantMap{{"effect_id", "no_such_effect"}}, structure()->serialize()});
	effects.set("stat_speed", 4.0);
	saved.set("effects", effects);
	// Both are dropped: the first is a known id but a bare string instead of a map, the second a
	// map with an id the catalogue lacks.
	saved.set("weapons", engine::VariantList{"weapon_wrench_1", engine::VariantMap{{"my_id", "weapon_gone"}}});
	saved.set("items", engine::VariantList{engine::VariantMap{{"my_id", "item_helmet"}}});
	saved.set("current_character", "character_gone");

	PlayerRunData rebuilt;
	rebuilt.deserialize(saved);
	// The erased key is back at its default. The helmet in the item list would give 3 armor, but
	// loading does not apply item effects again, as the saved effects already hold them.
	EXPECT_EQ(rebuilt.effects.get("stat_armor").as_int(), 0);
	EXPECT_TRUE(rebuilt.effects.get("stat_speed").is_int());
	EXPECT_EQ(rebuilt.effects.get("structures").as_list().size(), 1u);
	EXPECT_EQ(rebuilt.effects.size(), PlayerRunData::init_effects().size());
	EXPECT_TRUE(rebuilt.weapons.empty());
	ASSERT_EQ(rebuilt.items.size(), 1u);
	EXPECT_EQ(rebuilt.items[0]->my_id, "item_helmet");
	EXPECT_EQ(rebuilt.current_character, nullptr);
}

} // namespace
