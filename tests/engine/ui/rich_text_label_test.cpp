/*
 * Turns markup into a list of runs, each with a text or image, a colour and a rectangle, and
 * checks that list. The first tests read the runs directly, for parsing and then for layout. The
 * last one paints the GUI into an offscreen surface and counts pixels inside the run rectangles,
 * so it ties the layout to what is really drawn.
 */
#include "engine/ui/rich_text_label.h"

#include "engine/sdl/offscreen.h"
#include "engine/sdl/texture_cache.h"
#include "engine/sdl/ui_painter.h"
#include "engine/ui/ui_font.h"
#include "tests/engine/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;

class RichTextLabelTest : public test::UiFixture {
protected:
	// With fit_content on, the height of 0 is only a starting value: the label grows to its
	// content at the given width. The tree owns the label, so the reference lasts until the label
	// is freed.
	engine::RichTextLabel& make(const std::string& text, double width = 600) {
		auto& label = add(std::make_unique<engine::RichTextLabel>());
		label.set_fit_content(true);
		label.set_text(text);
		label.set_size({width, 0});
		return label;
	}
	// The runs as (text, colour) pairs, for readable comparisons.
	static std::vector<std::pair<std::string, std::string>> runs(const engine::RichTextLabel& label) {
		// Images appear as "<img path>", so a list can hold both kinds. Colours become six hex
		// digits with no hash and no alpha.
		std::vector<std::pair<std::string, std::string>> out;
		for (const auto& run : label.get_runs()) {
			out.emplace_back(run.image.is_empty() ? run.text : "<img " + run.image.path() + ">",
					run.color.to_html(false));
		}
		return out;
	}
};

TEST_F(RichTextLabelTest, ColourTagsColourTheirRunsAndUnknownTagsShowAsText) {
	// The default text colour, written the same way as the runs, for text outside any colour tag.
	std::string white = Color(0.93, 0.93, 0.95).to_html(false);
	struct Case {
		const char* markup;
		std::vector<std::pair<std::string, std::string>> runs;
		const char* parsed;
	};
	// Closing a nested colour returns to the outer one. Unknown tags, a bad colour name, a stray
	// closing tag and an unfinished bracket all stay in the text as typed, and join the text
	// around them into one run.
	const Case cases[] = {
			{"Deal [color=#ff4040]+12[/color] damage", {{"Deal ", white}, {"+12", "ff4040"}, {" damage", white}},
					"Deal +12 damage"},
			{"[color=#00ff00]a[color=#0000ff]b[/color]c[/color]", {{"a", "00ff00"}, {"b", "0000ff"}, {"c", "00ff00"}},
					"abc"},
			{"[wave]hi[/wave] [color=nope]x", {{"[wave]hi[/wave] [color=nope]x", white}}, "[wave]hi[/wave] [color=nope]x"},
			{"a[/color]b [b", {{"a[/color]b [b", white}}, "a[/color]b [b"},
			{"[b]Bold[/b] plain", {{"Bold", white}, {" plain", white}}, "Bold plain"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.markup);
		auto& label = make(c.markup);
		EXPECT_EQ(runs(label), c.runs);
		EXPECT_EQ(label.get_parsed_text(), c.parsed);
		label.queue_free();
	}
}

TEST_F(RichTextLabelTest, WrapsCentresAndMeasuresItsContent) {
	// Four runs are expected: the title, the text before the image, the image, and the text after
	// it.
	auto& label = make("[center]Level up![/center]\nPick one of [img=24x24]art/test/crate.png[/img] these", 400);
	const auto& list = label.get_runs();
	ASSERT_EQ(list.size(), 4u);
	EXPECT_EQ(list[0].text, "Level up!");
	double centre = list[0].rect.position.x + list[0].rect.size.x / 2.0;
	// The label is 400 wide, so a centred run has its middle at 200; one pixel is allowed for
	// rounding.
	EXPECT_NEAR(centre, 200.0, 1.0);
	EXPECT_EQ(list[1].text, "Pick one of ");
	EXPECT_DOUBLE_EQ(list[1].rect.position.x, 0.0);
	EXPECT_EQ(list[2].image.path(), "art/test/crate.png");
	EXPECT_EQ(list[2].rect.size, engine::Vector2(24, 24));
	EXPECT_GT(list[1].rect.position.y, list[0].rect.position.y);
	EXPECT_EQ(label.get_line_count(), 2);
	EXPECT_DOUBLE_EQ(label.get_size().y, label.get_content_height()); // fit_content

	// Narrow: every word on a line of its own; the height grows with it.
	double two_lines = label.get_content_height();
	label.set_size({60, 0});
	EXPECT_GT(label.get_line_count(), 4);
	EXPECT_GT(label.get_size().y, two_lines);
	for (const auto& run : label.get_runs()) {
		// Checks where a run starts, not where it ends.
		EXPECT_LE(run.rect.position.x, 60.0) << run.text;
	}
}

TEST_F(RichTextLabelTest, DrawsEachRunInItsColour) {
	auto& label = make("[color=#ff0000]RED[/color] [color=#0000ff]BLUE[/color]");
	label.add_theme_font_size_override("font_size", 40);
	auto offscreen = engine::Offscreen::create({600, 80});
	ASSERT_NE(offscreen, nullptr);
	offscreen->clear({0, 0, 0, 255});
	{
		// The inner block ends the painter and the texture cache before the pixels are read; both
		// use the offscreen renderer, which outlives them.
		engine::TextureCache textures(offscreen->renderer(), test::content_dir());
		engine::UiPainter painter(offscreen->renderer(), &textures);
		painter.draw_gui(gui);
	}
	const auto& list = label.get_runs();
	// The space between the two tags is a run of its own, so BLUE is at index 2.
	ASSERT_EQ(list.size(), 3u);
	// Run rectangles are used directly as pixel positions, which works because the label is left
	// unmoved at the origin.
	auto count = [&](const engine::Rect2& rect, auto&& wanted) {
		int n = 0;
		for (int y = static_cast<int>(rect.position.y); y < rect.end().y; ++y) {
			for (int x = static_cast<int>(rect.position.x); x < rect.end().x; ++x) {
				n += wanted(offscreen->pixel(x, y)) ? 1 : 0;
			}
		}
		return n;
	};
	// The limits leave out soft glyph edges: red at half strength over black is about 128 and does
	// not count. The 30 pixels wanted are far fewer than letters of size 40 fill.
	auto red = [](engine::Rgba8 p) { return p.r > 150 && p.g < 60 && p.b < 60; };
	auto blue = [](engine::Rgba8 p) { return p.b > 150 && p.r < 60 && p.g < 60; };
	EXPECT_GT(count(list[0].rect, red), 30);
	EXPECT_EQ(count(list[0].rect, blue), 0);
	EXPECT_GT(count(list[2].rect, blue), 30);
	EXPECT_EQ(count(list[2].rect, red), 0);
}

} // namespace
