/*
 * Checks where box containers put their children and how large they make them. The table test goes
 * through lay_out, which builds a fresh horizontal box with no tree around it and returns the
 * children's rectangles; another test does the same for placement across a vertical box. The
 * fixture tests put boxes into a live tree and change children or the viewport, expecting the new
 * layout at once, except for a queued removal, which needs a tree step.
 */
#include "engine/ui/box_container.h"

#include "engine/ui/label.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using engine::Control;
using engine::Rect2;
using engine::Vector2;

struct Child {
	double min_width;
	int flags;
	// Matters between expanding children only, so most rows of the table leave it out.
	double ratio = 1.0;
};

// Three children in a 300 wide box with 10 pixels between them.
std::array<Rect2, 3> lay_out(const std::array<Child, 3>& children, engine::BoxContainer::Alignment alignment,
		bool rtl = false) {
	engine::HBoxContainer box;
	box.set_separation(10);
	box.alignment = alignment;
	if (rtl) {
		box.set_layout_direction(Control::LayoutDirection::RTL);
	}
	std::array<Control*, 3> made{};
	for (std::size_t i = 0; i < 3; ++i) {
		auto& c = box.add_child(std::make_unique<Control>());
		c.set_custom_minimum_size({children[i].min_width, 20});
		c.set_h_size_flags(children[i].flags);
		c.set_stretch_ratio(children[i].ratio);
		made[i] = &c;
	}
	// The size comes last, when every child has its flags and minimum. The rectangles are returned
	// as copies, since the box and its children end with this function.
	box.set_size({300, 40});
	return {made[0]->get_rect(), made[1]->get_rect(), made[2]->get_rect()};
}

TEST(BoxContainer, LaysOutThreeChildrenWithSeparationAndExpandFlags) {
	using A = engine::BoxContainer::Alignment;
	constexpr int F = Control::SIZE_FILL;
	constexpr int E = Control::SIZE_EXPAND_FILL;
	struct Case {
		const char* name;
		std::array<Child, 3> children;
		A alignment;
		bool rtl;
		std::array<double, 3> x;
		std::array<double, 3> width;
	};
	// Packed children take 50 + 60 + 70 + 20 = 200, leaving 100 to shift by: 50 when centred, 100
	// at the end. Once a child expands, nothing is left and the alignment has no effect. With
	// ratios, 230 splits into 76.67 and 153.33, rounded to 77 and 153. For the minimum, an equal
	// share of 280 is under 200, so the middle child keeps 200 and the others halve the remaining
	// 80. From right to left the first child starts at 300 - 50 = 250.
	const Case cases[] = {
			{"none expand: packed at the start", {{{50, F}, {60, F}, {70, F}}}, A::BEGIN, false, {0, 60, 130}, {50, 60, 70}},
			{"none expand: centred", {{{50, F}, {60, F}, {70, F}}}, A::CENTER, false, {50, 110, 180}, {50, 60, 70}},
			{"none expand: at the end", {{{50, F}, {60, F}, {70, F}}}, A::END, false, {100, 160, 230}, {50, 60, 70}},
			{"middle expands into the rest", {{{50, F}, {20, E}, {70, F}}}, A::END, false, {0, 60, 230}, {50, 160, 70}},
			{"ratios 1:2 share the 230 left", {{{50, F}, {10, E, 1.0}, {10, E, 2.0}}}, A::BEGIN, false, {0, 60, 147},
					{50, 77, 153}},
			{"an expanding child keeps its minimum", {{{10, E}, {200, E}, {10, E}}}, A::BEGIN, false, {0, 50, 260},
					{40, 200, 40}},
			{"right to left", {{{50, F}, {60, F}, {70, F}}}, A::BEGIN, true, {250, 180, 100}, {50, 60, 70}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		auto rects = lay_out(c.children, c.alignment, c.rtl);
		for (std::size_t i = 0; i < 3; ++i) {
			EXPECT_DOUBLE_EQ(rects[i].position.x, c.x[i]) << "child " << i;
			EXPECT_DOUBLE_EQ(rects[i].size.x, c.width[i]) << "child " << i;
			EXPECT_DOUBLE_EQ(rects[i].size.y, 40) << "child " << i; // fills across
		}
	}
}

// Of the 100 pixels across, 60 are free: the children start at 0, 30 and 60.
TEST(BoxContainer, ShrinkFlagsPlaceAChildAcrossTheBox) {
	engine::VBoxContainer box;
	auto& start = box.add_child(std::make_unique<Control>());
	auto& centre = box.add_child(std::make_unique<Control>());
	auto& end = box.add_child(std::make_unique<Control>());
	for (Control* c : {&start, &centre, &end}) {
		c->set_custom_minimum_size({40, 10});
	}
	start.set_h_size_flags(Control::SIZE_SHRINK_BEGIN);
	centre.set_h_size_flags(Control::SIZE_SHRINK_CENTER);
	end.set_h_size_flags(Control::SIZE_SHRINK_END);
	box.set_size({100, 100});
	EXPECT_EQ(start.get_rect(), Rect2(0, 0, 40, 10));
	EXPECT_EQ(centre.get_rect(), Rect2(30, 14, 40, 10)); // no theme outside a tree: separation 4
	EXPECT_EQ(end.get_rect(), Rect2(60, 28, 40, 10));
}

class BoxContainerInTree : public test::UiFixture {};

TEST_F(BoxContainerInTree, RelaysOutWhenAChildChangesOrHides) {
	auto& box = add(std::make_unique<engine::HBoxContainer>());
	box.set_separation(10);
	auto& a = box.add_child(std::make_unique<Control>());
	auto& b = box.add_child(std::make_unique<Control>());
	auto& c = box.add_child(std::make_unique<Control>());
	for (Control* child : {&a, &b, &c}) {
		child->set_custom_minimum_size({50, 20});
	}
	EXPECT_EQ(box.get_size(), Vector2(170, 20)); // grows to its minimum
	EXPECT_DOUBLE_EQ(c.get_position().x, 120);

	// The third child moves to 50 + 10 + 100 + 10 = 170, and the box takes the height of its
	// tallest child.
	b.set_custom_minimum_size({100, 30});
	EXPECT_DOUBLE_EQ(c.get_position().x, 170);
	EXPECT_EQ(box.get_size(), Vector2(220, 30));

	// A hidden child gives up its separation as well as its width: 50 + 10 = 60.
	b.hide();
	EXPECT_DOUBLE_EQ(c.get_position().x, 60);

	// Shown again first, so that the 60 below comes from the removal and not from hiding. The
	// queued removal is carried out by the step.
	b.show();
	b.queue_free();
	tree.step(1.0 / 60.0);
	EXPECT_DOUBLE_EQ(c.get_position().x, 60);
}

TEST_F(BoxContainerInTree, FollowsTheScreenThroughItsAnchors) {
	auto& box = add(std::make_unique<engine::VBoxContainer>());
	box.set_anchors_preset(Control::Preset::FULL_RECT);
	auto& fill = box.add_child(std::make_unique<Control>());
	fill.set_v_size_flags(Control::SIZE_EXPAND_FILL);
	EXPECT_EQ(box.get_rect(), Rect2(0, 0, 1280, 720));
	EXPECT_EQ(fill.get_size(), Vector2(1280, 720));
	// No tree step follows: the new size has to reach the child through the anchors straight away.
	gui.set_viewport_size({800, 600});
	EXPECT_EQ(fill.get_size(), Vector2(800, 600));
}

} // namespace
