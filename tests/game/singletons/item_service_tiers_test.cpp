/*
 * Checks how ItemService presents things: tier colours, numerals and names, the tinting of panels
 * and slots, and the texts that explain stats and weapon sets. The tier tests call static methods
 * and need no services. The text tests need a Services object with a translation registered first,
 * since names and sentences are looked up by key. Their messages repeat the key and print four
 * argument slots, so one string shows which key was chosen and what was passed to it.
 */
#include "game/singletons/item_service.h"

#include "game/items/set_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/translation.h"
#include "engine/ui/style_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game;
using engine::Color;

// Compares in 8-bit steps, so rounding in the stored fractions does not matter, but requires full
// opacity exactly.
void expect_rgb8(const Color& color, int r, int g, int b) {
	EXPECT_EQ(color.r8(), r);
	EXPECT_EQ(color.g8(), g);
	EXPECT_EQ(color.b8(), b);
	EXPECT_EQ(color.a, 1.0);
}

// Numerals and names have their last case as fallback: the danger tiers, -1 and 7 all give IV and
// TIER_LEGENDARY. Colours fall back to white instead, and only for the tiers outside the known
// range, since each danger tier here has its own pair.
TEST(ItemServiceTiers, EveryTierHasItsColourNumeralAndText) {
	struct Case {
		int tier;
		int light[3];
		int dark[3];
		const char* numeral;
		const char* text;
	};
	const std::vector<Case> cases = {
			{Tier::COMMON, {255, 255, 255}, {255, 255, 255}, "", "TIER_COMMON"},
			{Tier::UNCOMMON, {90, 190, 255}, {15, 32, 40}, "II", "TIER_UNCOMMON"},
			{Tier::RARE, {173, 90, 255}, {16, 10, 27}, "III", "TIER_RARE"},
			{Tier::LEGENDARY, {255, 59, 59}, {36, 9, 9}, "IV", "TIER_LEGENDARY"},
			{Tier::DANGER_4, {255, 119, 59}, {36, 17, 8}, "IV", "TIER_LEGENDARY"},
			{Tier::DANGER_5, {208, 193, 66}, {26, 24, 8}, "IV", "TIER_LEGENDARY"},
			{Tier::DANGER_0, {230, 230, 230}, {0, 0, 0}, "IV", "TIER_LEGENDARY"},
			{-1, {255, 255, 255}, {255, 255, 255}, "IV", "TIER_LEGENDARY"},
			{7, {255, 255, 255}, {255, 255, 255}, "IV", "TIER_LEGENDARY"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE("tier " + std::to_string(c.tier));
		expect_rgb8(ItemService::get_color_from_tier(c.tier), c.light[0], c.light[1], c.light[2]);
		expect_rgb8(ItemService::get_color_from_tier(c.tier, true), c.dark[0], c.dark[1], c.dark[2]);
		EXPECT_EQ(ItemService::get_tier_number(c.tier), c.numeral);
		EXPECT_EQ(ItemService::get_tier_text(c.tier), c.text);
	}
	EXPECT_DOUBLE_EQ(ItemService::TIER_RARE_COLOR.r, 173.0 / 255.0);
	EXPECT_EQ(ItemService::get_category_text(Category::ITEM), "CATEGORY_ITEM");
	EXPECT_EQ(ItemService::get_category_text(Category::WEAPON), "CATEGORY_WEAPON");
	// A category of NONE falls to the weapon text.
	EXPECT_EQ(ItemService::get_category_text(Category::NONE), "CATEGORY_WEAPON");
}

// One panel goes through all three calls, so each call must overwrite the border left by the one
// before. The background takes a new colour but keeps the panel's own opacity of 0.7. The flag
// changes the common border from black to grey.
TEST(ItemServiceTiers, PanelsAndSlotsAreTintedByTier) {
	engine::StyleBoxFlat panel(Color(0.5, 0.5, 0.5, 0.7));
	ItemService::change_panel_stylebox_from_tier(panel, Tier::COMMON, true);
	EXPECT_EQ(panel.border_color, Color(0.3, 0.3, 0.3, 1.0));
	EXPECT_EQ(panel.bg_color, Color(0.0, 0.0, 0.0, 0.7));
	ItemService::change_panel_stylebox_from_tier(panel, Tier::COMMON);
	EXPECT_EQ(panel.border_color, Color(0.0, 0.0, 0.0, 1.0));
	ItemService::change_panel_stylebox_from_tier(panel, Tier::RARE, true);
	EXPECT_EQ(panel.border_color, ItemService::TIER_RARE_COLOR);
	EXPECT_EQ(panel.bg_color, ItemService::TIER_RARE_COLOR_DARK.with_alpha(0.7));

	engine::StyleBoxFlat slot;
	ItemService::change_inventory_element_stylebox_from_tier(slot, Tier::COMMON, 0.8);
	// A common slot ignores the requested 0.8 and is black at 0.39; the legendary one below uses
	// the 0.8.
	EXPECT_EQ(slot.bg_color, Color(0.0, 0.0, 0.0, 0.39));
	ItemService::change_inventory_element_stylebox_from_tier(slot, Tier::LEGENDARY, 0.8);
	EXPECT_EQ(slot.bg_color, ItemService::TIER_LEGENDARY_COLOR.with_alpha(0.8));
}

class ItemServiceInfoTextTest : public ::testing::Test {
protected:
	void SetUp() override {
		auto english = std::make_shared<engine::Translation>("en");
		for (const char* key : {"INFO_POS_STAT_ARMOR", "INFO_NEG_STAT_ARMOR", "INFO_POS_STAT_HARVESTING_LIMITED",
					 "INFO_NEG_STAT_HARVESTING", "INFO_POS_STAT_HARVESTING", "INFO_POS_STAT_LIFESTEAL",
					 "INFO_POS_STAT_HP_REGENERATION", "INFO_NEG_STAT_HP_REGENERATION", "INFO_POS_STAT_DODGE",
					 "INFO_POS_STAT_CRIT_CHANCE", "INFO_POS_STAT_CURSE", "INFO_NEG_STAT_RANGE"}) {
			// A slot that receives no argument stays in the text as {1}, {2} or {3}, so the
			// expected strings also fix how many arguments each stat passes.
			english->add_message(key, std::string(key) + ":{0}|{1}|{2}|{3}");
		}
		english->add_message("SET_BLADE", "Blade");
		english->add_message("SET_GUN", "Gun");
		services.translations().add_translation(english);
		catalogue = &ItemService::get();
		services.run_data().reset();
	}
	std::string info(std::string_view stat, int value) { return catalogue->get_stat_description_text(stat, value, 0); }

	Services services;
	ItemService* catalogue = nullptr;
};

TEST_F(ItemServiceInfoTextTest, StatValuesAreExplained) {
	// Set before the table runs, because the curse text reads it: with 0.01, a curse of 50 shows
	// 0.5 in its second slot.
	catalogue->max_curse_item_chance_source = [] { return 0.01; };
	struct Case {
		const char* stat;
		int value;
		const char* text;
	};
	// Armor fits value / (value + 15): 5 / 20 is 25 % and 15 / 30 is 50 %. Negative stats switch
	// to the INFO_NEG key and show the size without the sign, so -40 range prints 40. Regeneration
	// prints a time and its inverse, 1.8 and 0.56 for a value of 5, and holds at 99 and 0.01 for
	// zero and below. The upper-case stat name must work like the lower-case one.
	const std::vector<Case> cases = {
			{"stat_armor", 5, "INFO_POS_STAT_ARMOR:25%|{1}|{2}|{3}"},
			{"STAT_ARMOR", 15, "INFO_POS_STAT_ARMOR:50%|{1}|{2}|{3}"},
			{"stat_armor", -5, "INFO_NEG_STAT_ARMOR:25%|{1}|{2}|{3}"},
			{"stat_harvesting", 0, "INFO_POS_STAT_HARVESTING_LIMITED:0|5%|20|20%"},
			{"stat_harvesting", -3, "INFO_NEG_STAT_HARVESTING:3|5|20|20"},
			{"stat_lifesteal", 7, "INFO_POS_STAT_LIFESTEAL:7%|10|{2}|{3}"},
			{"stat_hp_regeneration", 1, "INFO_POS_STAT_HP_REGENERATION:1|5|0.2|{3}"},
			{"stat_hp_regeneration", 5, "INFO_POS_STAT_HP_REGENERATION:1|1.8|0.56|{3}"},
			{"stat_hp_regeneration", 0, "INFO_POS_STAT_HP_REGENERATION:1|99|0.01|{3}"},
			{"stat_hp_regeneration", -4, "INFO_NEG_STAT_HP_REGENERATION:1|99|0.01|{3}"},
			{"stat_dodge", 30, "INFO_POS_STAT_DODGE:30%|60%|{2}|{3}"},
			{"stat_curse", 50, "INFO_POS_STAT_CURSE:25|0.5|{2}|{3}"},
			{"stat_range", -40, "INFO_NEG_STAT_RANGE:40|{1}|{2}|{3}"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.stat) + " " + std::to_string(c.value));
		EXPECT_EQ(info(c.stat, c.value), c.text);
	}
	// Without a pack that curses items, the item curse chance is 0.
	catalogue->max_curse_item_chance_source = nullptr;
	EXPECT_EQ(info("stat_curse", 50), "INFO_POS_STAT_CURSE:25|0|{2}|{3}");
}

TEST_F(ItemServiceInfoTextTest, WeaponSetsAreNamedInOrder) {
	auto blade = std::make_shared<SetData>();
	blade->name = "SET_BLADE";
	auto gun = std::make_shared<SetData>();
	gun->name = "SET_GUN";
	// The method is static and gets only the sets, so the translated names come from the services
	// the fixture has set up. Names follow the order of the list, and an empty list gives an empty
	// text.
	EXPECT_EQ(ItemService::get_weapon_sets_text({blade, gun}), "Blade, Gun");
	EXPECT_EQ(ItemService::get_weapon_sets_text({gun}), "Gun");
	EXPECT_EQ(ItemService::get_weapon_sets_text({}), "");
}

} // namespace
