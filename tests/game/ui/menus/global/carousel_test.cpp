/*
 * Checks a pager that shows one heading and one content page at a time and is turned by two arrows
 * or by a gamepad's triggers. The fixture builds the node tree by hand, applies a test's settings
 * before the carousel enters the screen, and then records every reported index in one shared list.
 * Tests turn or set the index and read back arrow state, visible heading and visible page. The
 * later ones add coop players, to check whose input and whose focus a carousel touches.
 */
#include "game/ui/menus/global/carousel.h"

#include "tests/game/ui/menus/global/menu_fixture.h"

#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/texture_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Control;
using game::Carousel;

class CarouselTest : public test::MenuFixture {
public:
	// A carousel with `headings` headings and `pages` content pages, set up
	// by `configure` before it enters the screen.
	Carousel& make(int headings, int pages, const std::function<void(Carousel&)>& configure = {}) {
		// The tree is Carousel, Margin, an unnamed row, and in that row ArrowLeft, ArrowRight,
		// Headings and Content. Names are set because parts are looked up by them, here and in the
		// emulator's base path.
		auto carousel = std::make_unique<Carousel>();
		carousel->set_name("Carousel");
		auto& margin = carousel->add_child(std::make_unique<engine::MarginContainer>());
		margin.set_name("Margin");
		auto& row = margin.add_child(std::make_unique<Control>());
		// The arrow and content members point into the carousel made last. A test with two
		// carousels has to copy a pointer before the second call.
		left = &row.add_child(std::make_unique<engine::TextureButton>());
		left->set_name("ArrowLeft");
		left->set_texture_normal(engine::TextureRef("art/ui/arrow_left.svg"));
		right = &row.add_child(std::make_unique<engine::TextureButton>());
		right->set_name("ArrowRight");
		right->set_texture_normal(engine::TextureRef("art/ui/arrow_right.svg"));
		auto& heading_row = row.add_child(std::make_unique<Control>());
		heading_row.set_name("Headings");
		for (int i = 0; i < headings; ++i) {
			heading_row.add_child(std::make_unique<engine::Label>("Heading " + std::to_string(i)));
		}
		content = &row.add_child(std::make_unique<Control>());
		content->set_name("Content");
		for (int i = 0; i < pages; ++i) {
			content->add_child(std::make_unique<Control>());
		}
		if (configure) {
			configure(*carousel);
		}
		Carousel& added = screen->add_child(std::move(carousel));
		// Connected after the carousel has entered the screen, so an index reported while entering
		// would not be recorded. Carousels made in one test share this list.
		added.index_changed.connect(&added, [this](int index) { turns.push_back(index); });
		return added;
	}
	int shown_heading(Carousel& carousel) const {
		// Stays -1 when no heading is visible; a second visible heading fails the test.
		int shown = -1;
		auto* headings = carousel.find_child("Headings");
		for (engine::Node* child : headings->get_children()) {
			if (dynamic_cast<engine::CanvasItem*>(child)->is_visible()) {
				EXPECT_EQ(shown, -1) << "two headings shown";
				shown = child->get_index();
			}
		}
		return shown;
	}

	engine::TextureButton* left = nullptr;
	engine::TextureButton* right = nullptr;
	Control* content = nullptr;
	std::vector<int> turns;
};

TEST_F(CarouselTest, TurningLeftOnTheFirstPageStaysAndStillReports) {
	Carousel& carousel = make(3, 3);
	EXPECT_TRUE(left->is_disabled());
	// The arrow at the end is made invisible through its alpha, not through its visible flag.
	EXPECT_EQ(left->get_modulate().a, 0.0);
	EXPECT_EQ(right->get_modulate().a, Carousel::ARROW_ALPHA);
	carousel.turn_left();
	EXPECT_EQ(carousel.get_index(), 0);
	EXPECT_EQ(turns, std::vector<int>{0});
	carousel.turn_right();
	carousel.turn_right();
	carousel.turn_right();
	// The third right turn finds page 2 already the last, so the index stays and 2 is reported
	// again.
	EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 2}));
	EXPECT_TRUE(right->is_disabled());
	EXPECT_FALSE(left->is_disabled());
	EXPECT_EQ(shown_heading(carousel), 2);
}

TEST_F(CarouselTest, MaxIndexCapsThePages) {
	// With a cap of 1 the third heading can't be reached: index 5 is cut to 1, and the right arrow
	// counts that page as the last.
	Carousel& carousel = make(3, 3, [](Carousel& c) { c.set_max_index(1); });
	carousel.set_index(5);
	EXPECT_EQ(carousel.get_index(), 1);
	EXPECT_EQ(shown_heading(carousel), 1);
	EXPECT_TRUE(right->is_disabled());

	// No headings and no cap: page 0 is the last page, and the index never goes negative.
	Carousel& bare = make(0, 0);
	bare.set_index(-3);
	EXPECT_EQ(bare.get_index(), 0);
	bare.turn_left();
	bare.turn_right();
	EXPECT_EQ(bare.get_index(), 0);
}

TEST_F(CarouselTest, APageWithoutContentHidesTheContentNode) {
	// Three headings but two content pages, so index 2 is a valid page with a heading and no
	// content.
	Carousel& carousel = make(3, 2);
	EXPECT_TRUE(content->is_visible());
	EXPECT_TRUE(carousel.get_content_element(0)->is_visible());
	carousel.set_index(2);
	EXPECT_FALSE(content->is_visible());
	EXPECT_EQ(carousel.get_content_element(2), nullptr);
	// Going back shows the content node again, with page 0 hidden inside it.
	carousel.set_index(1);
	EXPECT_TRUE(content->is_visible());
	EXPECT_FALSE(carousel.get_content_element(0)->is_visible());
}

TEST_F(CarouselTest, AGamepadPlayerTurnsWithTheTriggersAndSeesTheirImages) {
	start_coop(2);
	Carousel& keyboard = make(3, 3, [](Carousel& c) { c.set_player_index(0); });
	// Saved now, since the next make() points right at the other carousel's arrow.
	engine::TextureButton* keyboard_right = right;
	EXPECT_FALSE(keyboard.are_trigger_buttons_active());
	EXPECT_FALSE(keyboard_right->is_disabled());
	EXPECT_EQ(keyboard_right->texture_normal.path(), "art/ui/arrow_right.svg");

	Carousel& pad = make(3, 3, [](Carousel& c) { c.set_player_index(1); });
	ASSERT_TRUE(pad.are_trigger_buttons_active());
	const engine::TextureRef rtrigger = game::CoopService::get().get_player_key_texture("rtrigger", 1);
	ASSERT_FALSE(rtrigger.is_empty());
	// Disabled although the carousel can still turn right: for a pad player the arrow only
	// displays the trigger's image, and the trigger does the turning.
	EXPECT_TRUE(right->is_disabled());
	EXPECT_EQ(right->texture_normal.path(), rtrigger.path());
	EXPECT_EQ(right->texture_focused.path(), rtrigger.path());
	EXPECT_EQ(left->get_modulate().a, 0.0); // the end it cannot turn past stays invisible
	EXPECT_EQ(right->get_modulate().a, Carousel::ARROW_ALPHA);

	// Both carousels write to this list, so it is emptied before the presses under test.
	turns.clear();
	pad_tap(engine::JoyButton::RIGHT_SHOULDER, 1);
	EXPECT_EQ(pad.get_index(), 1);
	EXPECT_EQ(keyboard.get_index(), 0); // another player's carousel ignores it
	pad_tap(engine::JoyButton::LEFT_SHOULDER, 1);
	pad_tap(engine::JoyButton::LEFT_SHOULDER, 2); // a pad of nobody's
	// Two entries for three taps: right to 1, back to 0, and nothing from the third pad.
	EXPECT_EQ(turns, (std::vector<int>{1, 0}));
	EXPECT_TRUE(left->is_disabled());
}

TEST_F(CarouselTest, AnInactiveCarouselIsHiddenAndIgnoresTurns) {
	start_coop(2);
	Carousel& carousel = make(3, 3, [](Carousel& c) { c.set_player_index(1); });
	carousel.set_index(1);
	carousel.set_active(false);
	EXPECT_FALSE(carousel.find_child("Margin") != nullptr &&
				 dynamic_cast<engine::CanvasItem*>(carousel.find_child("Margin"))->is_visible());
	carousel.turn_right();
	pad_tap(engine::JoyButton::RIGHT_SHOULDER, 1);
	EXPECT_EQ(carousel.get_index(), 1);
	// The list is empty even though set_index(1) ran after the slot was connected: setting the
	// index reports nothing, turning does.
	EXPECT_TRUE(turns.empty());
}

TEST_F(CarouselTest, TheArrowLeftLastGivesTheFocusToItsPlayerOnly) {
	start_coop(1);
	Carousel& carousel = make(2, 2, [](Carousel& c) { c.set_player_index(0); });
	// The emulator sits beside the carousel on the screen, so its base is found by the name given
	// in make().
	auto& emulator = add_emulator(0, {base("../Carousel")});
	emulator.set_focused_control(right);
	carousel.turn_right(); // now on the last page: the right arrow is gone
	// The focus is handed over by the end of the frame, not inside turn_right().
	frame();
	EXPECT_EQ(emulator.get_focused_control(), left);
	emulator.set_focused_control(right);
	carousel.turn_left(); // page 0: focus goes to the right arrow through the player's cursor
	// Puts the focus on the left arrow, which page 0 has just disabled, before the pending
	// hand-over runs.
	emulator.set_focused_control(left);
	frame();
	EXPECT_EQ(emulator.get_focused_control(), right);
	// The hand-over goes through the player's own cursor and leaves the ordinary focus empty.
	EXPECT_EQ(gui.default_focus().get_focused(), nullptr);
}

} // namespace
