/*
 * Drives what a player owns and checks the effect totals, shown appearances and completed
 * challenges that follow from it. The fixture resets the services, puts one weapon set into the
 * item catalogue and installs hooks that record challenge ids, so each test starts from an empty
 * run. Tests then add and remove entries through the run and read the player's live effect
 * dictionary after each step. The last test leaves the fixture aside and repeats the set rule with
 * the loaded base content.
 */
#include "game/singletons/run_data.h"

#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/effects/effect.h"
#include "game/effects/items/double_key_value_effect.h"
#include "game/items/challenge_data.h"
#include "game/items/consumable_data.h"
#include "game/items/item_appearance_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/app_hooks.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"
#include "game/weapons/weapon_stats.h"

#include "engine/core/resource_loader.h"

#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;

std::shared_ptr<Effect> stat_effect(std::string key, long long value) {
	auto effect = std::make_shared<Effect>();
	effect->key = std::move(key);
	effect->value = value;
	return effect;
}

template <class T = ItemData>
std::shared_ptr<T> make_item(std::string id, std::vector<std::shared_ptr<Effect>> effects = {}, int tier = 0) {
	auto item = std::make_shared<T>();
	item->my_id = std::move(id);
	item->tier = tier;
	item->effects = std::move(effects);
	return item;
}

// Appends ids to a vector owned by the fixture, so a test can clear it between steps and see what
// each step completed. Repeated ids are kept, not merged.
class Challenges final : public AppHooks {
public:
	explicit Challenges(std::vector<std::string>& completed) : _completed(completed) {}
	void complete_challenge(std::string_view chal_id) override { _completed.emplace_back(chal_id); }

private:
	std::vector<std::string>& _completed;
};

class RunDataItemsTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The reset has to come first: the catalogue pointer, the hooks and the run used below all
		// belong to the services it returns.
		Services& all = Services::reset_for_tests();
		catalogue = &ItemService::get();
		all.set_app_hooks(std::make_unique<Challenges>(completed));
		blade = std::make_shared<SetData>();
		blade->my_id = "set_blade";
		// Entry 0 is the bonus for two weapons and entry 1 the bonus for three; a single weapon
		// earns nothing.
		blade->set_bonuses = {{stat_effect("stat_melee_damage", 1)}, {stat_effect("stat_melee_damage", 3)}};
		catalogue->sets = {blade};
		run().reset();
	}

	std::shared_ptr<WeaponData> weapon(std::string family, int tier = 0, std::vector<std::shared_ptr<SetData>> sets = {}) {
		auto entry = std::make_shared<WeaponData>();
		entry->weapon_id = family;
		// The id carries the tier counted from one while weapon_id stays the bare family:
		// weapon_gun at tier 3 becomes weapon_gun_4. Tests about families compare weapon_id,
		// lookups by id need the suffix.
		entry->my_id = family + "_" + std::to_string(tier + 1);
		entry->tier = tier;
		entry->sets = std::move(sets);
		entry->stats->damage = 5;
		return entry;
	}

	RunData& run() { return run_data(); }
	// Reads the live dictionary on each call, so the result includes whatever the preceding step
	// changed.
	long long effect(const std::string& key) { return run().get_player_effects(0)[key].as_int(); }

	ItemService* catalogue = nullptr;
	std::shared_ptr<SetData> blade;
	std::vector<std::string> completed;
};

TEST_F(RunDataItemsTest, SetBonusesFollowTheCountOfWeaponsOfTheSet) {
	const auto knife = weapon("weapon_knife", 0, {blade});
	run().add_weapon(knife, 0);
	EXPECT_EQ(effect("stat_melee_damage"), 0);
	EXPECT_EQ(run().get_player_sets(0), (std::vector<std::string>{"set_blade"}));

	run().add_weapon(weapon("weapon_sword", 0, {blade}), 0);
	EXPECT_EQ(effect("stat_melee_damage"), 1);
	run().add_weapon(weapon("weapon_axe", 0, {blade}), 0);
	EXPECT_EQ(effect("stat_melee_damage"), 3); // the second tier in place of the first
	run().add_weapon(weapon("weapon_spear", 0, {blade}), 0);
	EXPECT_EQ(effect("stat_melee_damage"), 3); // beyond the last tier: the last

	// Four weapons of the set become three here and two after the removal by index, so the bonus
	// steps down from 3 to 1. The 0 returned is the tracked value of a knife that never gathered
	// any.
	EXPECT_EQ(run().remove_weapon(*knife, 0), 0);
	run().remove_weapon_by_index(0, 0);
	EXPECT_EQ(effect("stat_melee_damage"), 1);
	run().remove_all_weapons(0);
	EXPECT_EQ(effect("stat_melee_damage"), 0);
	EXPECT_TRUE(run().get_player_sets(0).empty());
}

TEST_F(RunDataItemsTest, AllWeaponsCountForSetsCountsEveryWeapon) {
	// Set before any weapon is added, so that each later addition is counted under this rule. Five
	// plain weapons and one knife give the set a count of 6, which is past the last bonus and so
	// earns 3.
	run().get_player_effects(0)["all_weapons_count_for_sets"] = 1;
	for (int i = 0; i < 5; ++i) {
		run().add_weapon(weapon("weapon_plain_" + std::to_string(i)), 0);
	}
	run().add_weapon(weapon("weapon_knife", 0, {blade}), 0);
	EXPECT_EQ(run().players_data[0].active_sets.at("set_blade"), 6);
	EXPECT_EQ(effect("stat_melee_damage"), 3);
}

TEST_F(RunDataItemsTest, UnknownSetsGiveNoBonus) {
	auto stray = std::make_shared<SetData>();
	stray->my_id = "set_unknown";
	// The set carries a bonus that two weapons would earn, but it is not in the catalogue's list.
	// Bonuses are looked up there by id, so the set object hanging on the weapon gives nothing.
	stray->set_bonuses = {{stat_effect("stat_armor", 5)}};
	run().add_weapon(weapon("weapon_a", 0, {stray}), 0);
	run().add_weapon(weapon("weapon_b", 0, {stray}), 0);
	EXPECT_EQ(effect("stat_armor"), 0);
}

TEST_F(RunDataItemsTest, PerWeaponBonusListsCountTheRightWeapons) {
	engine::VariantMap& effects = run().get_player_effects(0);
	// Each list holds pairs of a stat and an amount per counted weapon. The four lists use
	// different stats, so that each count can be read on its own.
	effects["unique_weapon_effects"] = engine::VariantList{engine::VariantList{"stat_armor", 1}};
	effects["additional_weapon_effects"] = engine::VariantList{engine::VariantList{"stat_luck", 2}};
	effects["tier_iv_weapon_effects"] = engine::VariantList{engine::VariantList{"stat_range", 5}};
	effects["tier_i_weapon_effects"] = engine::VariantList{engine::VariantList{"stat_dodge", 3}};

	run().add_weapon(weapon("weapon_knife"), 0);
	// Two copies of one family: armor counts the family once for 1, luck counts both weapons for 2
	// × 2 = 4, and dodge counts both at the lowest tier for 2 × 3 = 6.
	run().add_weapon(weapon("weapon_knife"), 0);
	EXPECT_EQ(effect("stat_armor"), 1); // one family
	EXPECT_EQ(effect("stat_luck"), 4);
	EXPECT_EQ(effect("stat_dodge"), 6);
	// Tier 3 is the fourth tier, counted from zero. The gun is a second family and a third weapon,
	// so armor becomes 2 and luck 6; range gets its single 5, and dodge stays at 6 because the gun
	// is not of the lowest tier.
	run().add_weapon(weapon("weapon_gun", 3), 0);
	EXPECT_EQ(effect("stat_armor"), 2);
	EXPECT_EQ(effect("stat_luck"), 6);
	EXPECT_EQ(effect("stat_range"), 5);
	EXPECT_EQ(effect("stat_dodge"), 6);
	// The bonuses must leave with the weapons that earned them, or they would pile up over
	// repeated purchases.
	run().remove_all_weapons(0);
	for (const char* stat : {"stat_armor", "stat_luck", "stat_range", "stat_dodge"}) {
		EXPECT_EQ(effect(stat), 0) << stat;
	}
}

TEST_F(RunDataItemsTest, EquipGainFollowsStatRaisesOfItemsAndConsumables) {
	auto gain = std::make_shared<DoubleKeyValueEffect>();
	gain->key = "stat_max_hp";
	gain->value = 2;
	gain->custom_key = "gain_stat_for_equipped_item_with_stat";
	gain->key2 = "stat_armor";
	// Applied straight to player 0 without an owning item. From here on, equipping something that
	// raises armor should give 2 maximum health.
	gain->apply(0);
	int signals = 0;
	run().stat_added.connect([&](const std::string& stat, int amount, double, int) {
		EXPECT_EQ(stat, "stat_max_hp");
		EXPECT_EQ(amount, 2);
		++signals;
	});
	const long long max_hp = effect("stat_max_hp");
	// An entry that touches the stat but lowers it earns nothing; the sign of the change decides.
	run().add_item(make_item("item_lowers", {stat_effect("stat_armor", -1)}), 0);
	EXPECT_EQ(effect("stat_max_hp"), max_hp);
	run().add_item(make_item("item_raises", {stat_effect("stat_armor", 1)}), 0);
	EXPECT_EQ(effect("stat_max_hp"), max_hp + 2);
	// A consumable is not owned, yet it counts like an item: the second gain brings the total to
	// 4.
	run().apply_item_effects(*make_item<ConsumableData>("consumable_a", {stat_effect("stat_armor", 1)}), 0);
	EXPECT_EQ(effect("stat_max_hp"), max_hp + 4);
	// The upgrade and the weapon raise armor by the same amount but belong to neither counted
	// kind, so the health and the signal count both stay where they were.
	run().apply_item_effects(*make_item<UpgradeData>("upgrade_a", {stat_effect("stat_armor", 1)}), 0);
	run().add_weapon(make_item<WeaponData>("weapon_a", {stat_effect("stat_armor", 1)}), 0);
	EXPECT_EQ(effect("stat_max_hp"), max_hp + 4);
	EXPECT_EQ(signals, 2);
}

TEST_F(RunDataItemsTest, AppearancesAtOnePlaceGoByPriority) {
	// Position decides which appearances compete, priority decides who wins there, and depth
	// orders the winners for display.
	auto look = [](int position, int priority, double depth) {
		auto appearance = std::make_shared<ItemAppearanceData>();
		appearance->position = position;
		appearance->display_priority = priority;
		appearance->depth = depth;
		return appearance;
	};
	auto hat = make_item("item_hat");
	hat->item_appearances = {look(ItemAppearanceData::HAT, ItemAppearanceData::MEDIUM, 5.0)};
	auto cap = make_item("item_cap");
	cap->item_appearances = {look(ItemAppearanceData::HAT, ItemAppearanceData::MEDIUM, 2.0)};
	auto crown = make_item("item_crown_low");
	crown->item_appearances = {look(ItemAppearanceData::HAT, ItemAppearanceData::LOW, 1.0)};
	auto scarf = make_item("item_scarf");
	scarf->item_appearances = {look(ItemAppearanceData::OTHER, ItemAppearanceData::VERY_LOW, 3.0)};

	// Hat, cap and crown contend for one position while the scarf has its own, so its very low
	// priority costs it nothing.
	run().add_item(hat, 0);
	run().add_item(scarf, 0);
	run().add_item(cap, 0);   // equal priority: replaces the hat
	run().add_item(crown, 0); // lower priority: not shown
	const auto shown = run().get_player_appearances(0);
	// One winner for each of the two positions. The cap's depth of 2.0 puts it ahead of the
	// scarf's 3.0, although the scarf was added earlier.
	ASSERT_EQ(shown.size(), 2u);
	EXPECT_EQ(shown[0], cap->item_appearances[0]); // depth order
	EXPECT_EQ(shown[1], scarf->item_appearances[0]);
	// Hat and crown are both still owned at this point, but removal does not choose a new winner
	// for the position, so only the scarf is left.
	run().remove_item(cap, 0);
	EXPECT_EQ(run().get_player_appearances(0).size(), 1u); // the hat does not come back
}

TEST_F(RunDataItemsTest, RemovingAnItemLeavesItsReplacementOwned) {
	auto after = make_item("item_after", {stat_effect("stat_luck", 3)});
	auto before = make_item("item_before", {stat_effect("stat_armor", 2)});
	// The replacement is handed over by the removal itself: armor 2 goes, luck 3 comes, and the
	// new item is counted as owned.
	before->replaced_by = after;
	run().add_item(before, 0);
	run().remove_item(before, 0);
	EXPECT_EQ(effect("stat_armor"), 0);
	EXPECT_EQ(effect("stat_luck"), 3);
	EXPECT_EQ(run().get_nb_item("item_after", 0), 1);
	EXPECT_EQ(run().get_nb_item("item_before", 0), 0);
}

TEST_F(RunDataItemsTest, RemovingWhatIsNotOwnedChangesNothing) {
	auto owned = make_item("item_owned", {stat_effect("stat_armor", 2)});
	run().add_item(owned, 0);
	const auto knife = run().add_weapon(weapon("weapon_knife", 0, {blade}), 0);
	// A copy by value, so that the comparison further down sees any change made to the live
	// dictionary in between.
	const engine::VariantMap before = run().get_player_effects(0);

	auto stranger = make_item("item_stranger", {stat_effect("stat_armor", 2)});
	// The replacement is a trap: a removal that skipped the ownership check would hand over the
	// gift and raise luck, as well as taking 2 armor away.
	stranger->replaced_by = make_item("item_gift", {stat_effect("stat_luck", 1)});
	// Tried once in the default way and once with the match by id; neither finds an owned entry.
	run().remove_item(stranger, 0);
	run().remove_item(stranger, 0, true);
	EXPECT_EQ(run().remove_weapon(*weapon("weapon_gun"), 0), 0);
	// Only one weapon is owned, so index 1 is just past the end and must be answered with 0.
	EXPECT_EQ(run().remove_weapon_by_index(1, 0), 0);
	EXPECT_EQ(run().get_player_effects(0), before);
	EXPECT_EQ(run().get_player_items(0).size(), 1u);
	EXPECT_EQ(run().get_player_weapons(0).size(), 1u);

	run().remove_item(make_item("item_owned"), 0, true); // by id: the owned entry's effects leave
	EXPECT_EQ(effect("stat_armor"), 0);
}

TEST_F(RunDataItemsTest, RemoveWeaponReturnsTheTrackedValueOfTheOwnedCopy) {
	const auto entry = weapon("weapon_knife");
	// With the last argument true the weapon is also recorded as the player's selection. The run
	// owns a duplicate and returns it, so the entry passed in stays untouched.
	auto copy = std::static_pointer_cast<WeaponData>(run().add_weapon(entry, 0, true));
	EXPECT_NE(copy, entry);
	EXPECT_EQ(run().get_player_selected_weapon(0), copy);
	copy->tracked_value = 7;
	// The catalogue entry serves only to find the owned copy. The entry itself was never given 7,
	// so that number can come from the copy alone.
	EXPECT_EQ(run().remove_weapon(*entry, 0), 7);
	EXPECT_EQ(run().get_player_selected_weapon(0), copy); // the selection stays recorded
}

TEST_F(RunDataItemsTest, StartingEntriesAreAddedAsManyTimesAsListed) {
	auto bandage = make_item("item_bandage", {stat_effect("stat_hp_regeneration", 1)});
	catalogue->items = {bandage};
	catalogue->weapons = {weapon("weapon_stick")};
	run().get_player_effects(0)["starting_item"] = engine::VariantList{engine::VariantList{"item_bandage", 3}};
	// Each pair is an id and a count. Weapons are named by full id with the tier suffix, and the
	// id that the catalogue does not know is skipped without stopping the rest, so two weapons
	// arrive.
	run().get_player_effects(0)["starting_weapon"] =
			engine::VariantList{engine::VariantList{"weapon_stick_1", 2}, engine::VariantList{"weapon_none", 1}};
	run().add_starting_items_and_weapons();
	EXPECT_EQ(run().get_nb_item("item_bandage", 0), 3);
	// Each of the three copies applies its own effect, 3 × 1.
	EXPECT_EQ(effect("stat_hp_regeneration"), 3);
	EXPECT_EQ(run().get_player_weapons(0).size(), 2u);
}

TEST_F(RunDataItemsTest, OwnershipChallengesCompleteAtTheirThresholds) {
	auto challenge = [](std::string id, int value) {
		auto entry = std::make_shared<ChallengeData>();
		entry->my_id = std::move(id);
		entry->value = value;
		return entry;
	};
	// The value of each challenge is the count that completes it, which keeps the steps below
	// short.
	catalogue->challenges = {challenge("chal_baited", 2), challenge("chal_scavenger", 3),
			challenge("chal_bourgeoisie", 2), challenge("chal_experimentation", 2), challenge("chal_recycling", 2)};
	run().add_item(make_item("item_bait"), 0);
	EXPECT_TRUE(completed.empty());
	run().add_item(make_item("item_bait"), 0);
	EXPECT_EQ(completed, (std::vector<std::string>{"chal_baited"}));
	completed.clear();
	run().add_character(make_item("character_a"), 0);
	// The baits share one id, so the distinct ids are item_bait, character_a and item_b: exactly
	// the 3 that chal_scavenger asks for.
	run().add_item(make_item("item_b"), 0); // three common ids, the character among them
	EXPECT_EQ(completed, (std::vector<std::string>{"chal_scavenger"}));
	completed.clear();
	run().add_weapon(weapon("weapon_a", 3), 0);
	run().add_weapon(weapon("weapon_a", 3), 0); // two legendaries, one family
	EXPECT_EQ(completed, (std::vector<std::string>{"chal_bourgeoisie"}));
	completed.clear();
	// This adds the second family. The legendary count is still 2, so chal_bourgeoisie is reported
	// again: a threshold already met does not silence later reports.
	run().add_weapon(weapon("weapon_b"), 0);
	EXPECT_EQ(completed, (std::vector<std::string>{"chal_bourgeoisie", "chal_experimentation"}));
	completed.clear();
	run().add_recycled(0);
	run().add_recycled(0);
	EXPECT_EQ(completed, (std::vector<std::string>{"chal_recycling"}));
}

TEST(RunDataItemsContent, TwoBladesOfTheCatalogueGiveTheBladeBonusUntilOneIsSold) {
	// These services are local to the test, and ItemService::get() below answers with their
	// catalogue. The content is loaded before the run is reset, so the run starts from the filled
	// catalogue.
	Services all;
	engine::ResourceLoader loader{test::content_dir()};
	const ContentErrors errors = load_base_catalogue(all, loader);
	ASSERT_FALSE(errors.has_errors()) << errors.to_text();
	RunData& run = all.run_data();
	run.reset();
	const ItemService& catalogue = ItemService::get();
	const auto knife = catalogue.find_weapon("weapon_knife_1");
	const auto set = catalogue.find_set("set_blade");
	ASSERT_TRUE(knife && set && !set->set_bonuses.empty());
	// Stat and amount are read from the content instead of being written here, so the test holds
	// when the set's numbers change.
	const std::string stat = set->set_bonuses[0][0]->key;
	const long long before = run.get_player_effects(0)[stat].as_int();

	run.add_weapon(knife, 0);
	EXPECT_EQ(run.get_player_effects(0)[stat].as_int(), before);
	// The same catalogue entry twice counts as two weapons; the set count goes by owned weapons,
	// not by distinct ids.
	run.add_weapon(knife, 0);
	EXPECT_EQ(run.get_player_effects(0)[stat].as_int(), before + set->set_bonuses[0][0]->value);
	run.remove_weapon(*knife, 0);
	EXPECT_EQ(run.get_player_effects(0)[stat].as_int(), before);
}

} // namespace
