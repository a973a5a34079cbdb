/*
 * Checks how a label breaks its text into lines and turns them into a minimum size that its
 * container follows. The fixture tests use the real default font, so they compare against what
 * that font measures instead of fixed pixel counts. The last two tests use known character widths,
 * where line breaks and sizes can be worked out exactly.
 */
#include "engine/ui/label.h"

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_font.h"
#include "tests/engine/ui/fixed_font_source.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector2;

class LabelTest : public test::UiFixture {};

// Words are parted by single spaces, so joining the wrapped lines with one space must give this
// text back.
constexpr const char* LONG_TEXT = "Survive timed waves of enemies while your weapons aim and fire by themselves";

TEST_F(LabelTest, AutowrapsToItsWidthAndReportsItsHeight) {
	auto& column = add(std::make_unique<engine::VBoxContainer>());
	auto& label = column.add_child(std::make_unique<engine::Label>(LONG_TEXT));
	label.set_autowrap(true);
	// The height of 0 is a request below the minimum: the column ends up as high as the wrapped
	// label needs.
	column.set_size({240, 0});

	auto font = label.get_theme_font();
	ASSERT_NE(font, nullptr);
	ASSERT_NE(font->get(label.get_theme_font_size()), nullptr) << "the default font did not open";
	int size = label.get_theme_font_size();
	// At least three lines are wanted here, so that the wider column further down has room to need
	// fewer.
	ASSERT_GT(label.get_line_count(), 2);
	std::string joined;
	for (const std::string& line : label.get_lines()) {
		EXPECT_LE(font->measure(line, size).x, 240.0) << line;
		joined += (joined.empty() ? "" : " ") + line;
	}
	EXPECT_EQ(joined, LONG_TEXT); // only spaces at the breaks are dropped
	double height = label.get_line_count() * font->line_height(size);
	EXPECT_DOUBLE_EQ(label.get_content_height(), height);
	EXPECT_DOUBLE_EQ(label.get_combined_minimum_size().y, height);
	EXPECT_DOUBLE_EQ(column.get_size().y, height); // the column grew to it

	// Wider: fewer lines, and the column shrinks back with it.
	int lines = label.get_line_count();
	column.set_size({600, 0});
	EXPECT_LT(label.get_line_count(), lines);
	EXPECT_DOUBLE_EQ(column.get_size().y, label.get_line_count() * font->line_height(size));
}

TEST_F(LabelTest, MinimumSizeFollowsTextFontSizeAndScale) {
	auto& label = add(std::make_unique<engine::Label>("Wave 12"));
	Vector2 normal = label.get_combined_minimum_size();
	EXPECT_GT(normal.x, 0.0);
	// Outside a container the label keeps itself at its minimum size, without a set_size call.
	EXPECT_EQ(label.get_size(), normal);

	label.set_font_size(40);
	Vector2 big = label.get_combined_minimum_size();
	EXPECT_GT(big.x, normal.x * 1.5);
	EXPECT_EQ(label.get_size(), big);

	gui.set_font_scale(1.5);
	// The scale multiplies the override as well: 40 * 1.5 = 60.
	EXPECT_EQ(label.get_theme_font_size(), 60);
	EXPECT_GT(label.get_combined_minimum_size().x, big.x);

	// Clipped text may be cut off anywhere, so it no longer asks for width.
	label.set_clip_text(true);
	EXPECT_EQ(label.get_combined_minimum_size().x, 0.0);
}

TEST(TextLayout, SplitsAWordLongerThanTheLine) {
	// With no font a character counts as half the size, so 30 pixels hold six. The long word first
	// moves to a new line, then breaks after "abcdef"; the newline always starts another line.
	auto lines = engine::wrap_text(nullptr, 10, "ab abcdefghij\nxy", 30.0); // 5 pixels a character
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_EQ(lines[0], "ab");
	EXPECT_EQ(lines[1], "abcdef");
	EXPECT_EQ(lines[2], "ghij");
	EXPECT_EQ(lines[3], "xy");
}

// No SDL here: the GUI measures through the installed font source alone.
TEST(LabelHeadless, WrapsAndSizesThroughTheFontSourceWithoutSdl) {
	// The order of these three matters. They are destroyed in reverse: the tree goes while the
	// source is still installed, then the former source is put back, and the fonts die last.
	test::FixedFontSource fonts;
	test::ScopedFontSource installed(&fonts);
	engine::SceneTree tree;
	engine::Gui::install(tree, {.content_dir = test::content_dir(), .font_dir = "", .viewport_size = {1280, 720}});
	auto& column = tree.root().add_child(std::make_unique<engine::VBoxContainer>());
	auto& label = column.add_child(std::make_unique<engine::Label>("aaaa bbbb cccc"));
	label.set_font_size(16);
	EXPECT_DOUBLE_EQ(label.get_combined_minimum_size().x, 140.0); // 14 characters of 10 pixels
	label.set_autowrap(true);
	// "aaaa bbbb" is 9 characters or 90 pixels and fits in 100; adding " cccc" would make 140.
	// Each line is 16 * 1.5 = 24 high.
	column.set_size({100, 0});
	EXPECT_EQ(label.get_lines(), (std::vector<std::string>{"aaaa bbbb", "cccc"}));
	EXPECT_DOUBLE_EQ(label.get_content_height(), 2 * 24.0);
	EXPECT_FALSE(fonts.opened.empty());
}

} // namespace
