/*
 * Drives the two HUD rows that hold a player's pending level-ups and pending consumables, through
 * the container that owns both. The fixture opens the real HUD scene and looks a container up by
 * player number; the tests then add and remove elements and read back lists, sizes, signals and
 * size flags. Upgrades are removed by level, consumables by shared record or by item. The coop
 * test starts its run before it opens the scene, so the rows are built with the player count
 * already known.
 */
#include "game/items/item_data.h"
#include "game/ui/hud/ui_consumable_to_process_list.h"
#include "game/ui/hud/ui_item_element.h"
#include "game/ui/hud/ui_things_to_process_player_container.h"
#include "game/ui/hud/ui_upgrade_to_process_element.h"
#include "game/ui/hud/ui_upgrade_to_process_list.h"
#include "tests/game/ui/hud/hud_fixture.h"

#include <vector>

namespace {

using game::UIItemList;
using game::UIThingsToProcessPlayerContainer;

class UIThingsToProcessTest : public hud_test::HudFixture {
protected:
	UIThingsToProcessPlayerContainer& rows(int player_number = 1) {
		engine::Node& hud = open("scenes/ui/hud/hud.json");
		// Player numbers start at 1 here, so rows(3) looks for the node named
		// UIThingsToProcessPlayerContainer3.
		auto* container = dynamic_cast<UIThingsToProcessPlayerContainer*>(
				hud.find_child("UIThingsToProcessPlayerContainer" + std::to_string(player_number)));
		EXPECT_NE(container, nullptr);
		return *container;
	}
	static std::vector<int> levels(const game::UIUpgradeToProcessList& list) {
		std::vector<int> shown;
		for (engine::TextureRect* element : list.get_elements()) {
			// The list hands out plain texture rects, and this unchecked cast relies on an upgrade
			// list holding nothing but upgrade elements.
			shown.push_back(static_cast<game::UIUpgradeToProcessElement*>(element)->level);
		}
		return shown;
	}
	engine::TextureRef icon{"art/icons/ui/icon_upgrade_to_process.svg"};
};

TEST_F(UIThingsToProcessTest, LevelsFiveSixSevenLessSixLeaveFiveAndSeven) {
	game::UIUpgradeToProcessList& upgrades = *rows().upgrades();
	EXPECT_TRUE(upgrades.is_empty());
	for (int level : {5, 6, 7}) {
		upgrades.add_element(icon, level);
	}
	EXPECT_TRUE(upgrades.remove_element(6));
	EXPECT_EQ(levels(upgrades), (std::vector<int>{5, 7}));
	EXPECT_EQ(upgrades.get_child_count(), 2); // taken out of the row at once
	// The first call already took level 6 out, so a second one finds no match and answers false
	// instead of touching 5 or 7.
	EXPECT_FALSE(upgrades.remove_element(6));
	EXPECT_FALSE(upgrades.is_empty());
}

TEST_F(UIThingsToProcessTest, ARecordRemovesItsOwnElementEvenAmongEqualOnes) {
	game::UIConsumableToProcessList& crates = *rows().consumables();
	auto crate = std::make_shared<game::ItemData>();
	crate->my_id = "consumable_item_box";
	auto first = std::make_shared<int>(1);
	auto second = std::make_shared<int>(2);
	game::UIItemElement& kept = crates.add_element(crate, first);
	// Both elements show the same item, so the record passed beside it is what tells them apart.
	crates.add_element(crate, second);
	EXPECT_FALSE(crates.remove_record(std::make_shared<int>(2))); // equal value, another record
	EXPECT_TRUE(crates.remove_record(second));
	// Stops the test here on a wrong count, because the next line reads index 0.
	ASSERT_EQ(crates.get_element_count(), 1);
	EXPECT_EQ(crates.get_elements()[0], &kept);
	EXPECT_FALSE(crates.remove_record(nullptr));
	// By item: the first element showing that very item.
	EXPECT_FALSE(crates.remove_element(std::make_shared<game::ItemData>()));
	// One element is left and it shows this very item, so removal by item also empties the row.
	EXPECT_TRUE(crates.remove_element(crate));
	EXPECT_TRUE(crates.is_empty());
}

TEST_F(UIThingsToProcessTest, CoopElementsAreSmallerAndThePointerTellsWhatTheyAre) {
	for (bool coop : {false, true}) {
		SCOPED_TRACE(coop);
		// In coop the third player's container is used with three players; otherwise the first
		// player's with one.
		start_run(coop ? 3 : 1);
		UIThingsToProcessPlayerContainer& container = rows(coop ? 3 : 1);
		game::UIUpgradeToProcessList& upgrades = *container.upgrades();
		game::UIConsumableToProcessList& crates = *container.consumables();
		engine::TextureRect& element = upgrades.add_element(icon, 2);
		const double side = upgrades.element_size * (coop ? UIItemList::COOP_ELEMENT_SCALE : 1.0);
		EXPECT_DOUBLE_EQ(element.custom_minimum_size().x, side);

		std::vector<std::string> texts;
		int exits = 0;
		for (UIItemList* list : {static_cast<UIItemList*>(&upgrades), static_cast<UIItemList*>(&crates)}) {
			// The slots write to locals of this pass, so the emits have to happen before the pass
			// ends.
			list->ui_element_mouse_entered.connect([&](engine::Control*, std::string text) { texts.push_back(text); });
			list->ui_element_mouse_exited.connect([&](engine::Control*) { ++exits; });
		}
		// This element is added after the slots were connected, the upgrade element before; the
		// list must forward the pointer signals of both.
		engine::TextureRect& crate = crates.add_element(std::make_shared<game::ItemData>());
		element.mouse_entered.emit();
		crate.mouse_entered.emit();
		crate.mouse_exited.emit();
		EXPECT_EQ(texts, (std::vector<std::string>{"INFO_LEVEL_UP", "INFO_ITEM_BOX"}));
		EXPECT_EQ(exits, 1);
	}
}

TEST_F(UIThingsToProcessTest, AlignmentsLayOutBothRowsAndTheColumn) {
	using Alignment = UIThingsToProcessPlayerContainer::Alignment;
	UIThingsToProcessPlayerContainer& container = rows();
	// The horizontal side goes down to both rows as well as to the container's own flags; the
	// vertical side is checked on the container's flags.
	container.set_horizontal_alignment(Alignment::END);
	container.set_vertical_alignment(Alignment::END);
	EXPECT_EQ(container.upgrades()->alignment, Alignment::END);
	EXPECT_EQ(container.consumables()->alignment, Alignment::END);
	// The scene lets each column expand into its quarter; only the side changes.
	EXPECT_EQ(container.get_h_size_flags(), engine::Control::SIZE_EXPAND | engine::Control::SIZE_SHRINK_END);
	EXPECT_EQ(container.get_v_size_flags(), engine::Control::SIZE_EXPAND | engine::Control::SIZE_SHRINK_END);
	container.set_horizontal_alignment(Alignment::CENTER); // only the two ends exist
	// The container stood at END before, so BEGIN shows that CENTER is turned into BEGIN rather
	// than ignored.
	EXPECT_EQ(container.get_horizontal_alignment(), Alignment::BEGIN);
	EXPECT_EQ(container.upgrades()->alignment, Alignment::BEGIN);
	EXPECT_EQ(container.get_h_size_flags(), engine::Control::SIZE_EXPAND | engine::Control::SIZE_SHRINK_BEGIN);
}

} // namespace
