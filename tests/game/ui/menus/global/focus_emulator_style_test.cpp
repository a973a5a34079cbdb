/*
 * Checks how focus emulators mark a control: the first player on it restyles the control, a
 * further player gets a ring around it, and the old look returns when the last one leaves. A look
 * is captured before the emulators touch the control and compared at the end. Styles and tints are
 * read from the control's overrides, while rings exist only in the painted picture, so those tests
 * draw the gui to an offscreen target and probe single pixels.
 */
#include "game/ui/menus/global/focus_emulator.h"

#include "game/singletons/coop_service.h"
#include "tests/game/ui/menus/global/menu_fixture.h"

#include "engine/sdl/offscreen.h"
#include "engine/sdl/texture_cache.h"
#include "engine/ui/box_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_button.h"
#include "engine/sdl/ui_painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using engine::Button;
using engine::Color;
using engine::Control;
using game::FocusEmulator;

// Alpha is fixed at 255, so comparisons made through this helper look at the colour channels
// alone.
engine::Rgba8 rgba(Color c) { return {c.r8(), c.g8(), c.b8(), 255}; }

// Each colour channel may differ by up to 6; alpha is not compared.
bool near(engine::Rgba8 a, engine::Rgba8 b, int tolerance = 6) {
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Everything the emulators may change on a control, for comparing before and after.
struct Look {
	// Compared by pointer, so a restore has to put the very same style objects back; an equal copy
	// counts as a change.
	std::shared_ptr<engine::StyleBox> styles[5];
	// An empty value means the control has no override in that slot, which a restore must bring
	// back too.
	std::optional<Color> colours[3];
	bool flat = false;
	std::string texture_normal;
	Color self_modulate;

	static Look of(const Control& control) {
		Look look;
		for (int i = 0; i < 5; ++i) {
			look.styles[i] = control.get_theme_stylebox_override(FocusEmulator::STYLE_SLOTS[i]);
		}
		for (int i = 0; i < 3; ++i) {
			look.colours[i] = control.get_theme_color_override(FocusEmulator::COLOR_SLOTS[i]);
		}
		// The flat flag and the image path exist on certain button kinds; for other controls they
		// keep their defaults and compare equal.
		if (const auto* button = dynamic_cast<const Button*>(&control)) {
			look.flat = button->flat;
		}
		if (const auto* image = dynamic_cast<const engine::TextureButton*>(&control)) {
			look.texture_normal = image->texture_normal.path();
		}
		look.self_modulate = control.get_self_modulate();
		return look;
	}
	bool operator==(const Look& other) const {
		for (int i = 0; i < 5; ++i) {
			if (styles[i] != other.styles[i]) {
				return false;
			}
		}
		for (int i = 0; i < 3; ++i) {
			if (colours[i] != other.colours[i]) {
				return false;
			}
		}
		return flat == other.flat && texture_normal == other.texture_normal && self_modulate == other.self_modulate;
	}
};

class FocusEmulatorStyleTest : public test::MenuFixture {
protected:
	void render() {
		// Each call replaces the picture. The target is a member because pixels are read after
		// this returns, while the texture cache and painter live only for the drawing.
		offscreen = engine::Offscreen::create({640, 360});
		ASSERT_NE(offscreen, nullptr);
		// A plain black ground, so that a pixel without a ring does not carry a player's colour by
		// chance.
		offscreen->clear({0, 0, 0, 255});
		engine::TextureCache textures(offscreen->renderer(), test::content_dir());
		engine::UiPainter painter(offscreen->renderer(), &textures);
		painter.draw_gui(gui);
	}
	Color colour(int player) const { return game::CoopService::get().get_player_color(player, 1.0); }
	std::unique_ptr<engine::Offscreen> offscreen;
};

TEST_F(FocusEmulatorStyleTest, TheFirstPlayerOwnsTheStyleTheSecondGetsARingAndLeavingRestoresAll) {
	start_coop(2);
	Control& field = area("Field");
	Button& button = put(field, "Buy", {100, 100, 200, 60});
	// A flat button hides its normal style, so the emulator must clear this flag while it owns the
	// look and set it again later.
	button.flat = true;
	auto own_normal = std::make_shared<engine::StyleBoxFlat>(Color(0.1, 0.1, 0.1));
	button.add_theme_stylebox_override("normal", own_normal);
	button.add_theme_color_override("font_color", Color(0.5, 0.5, 0.5));
	// Taken before any emulator exists, with the button's own style and font colour in place.
	const Look before = Look::of(button);
	FocusEmulator& first = add_emulator(0, {base("../Field", true)});
	FocusEmulator& second = add_emulator(1, {base("../Field", true)});

	// The order counts: whoever comes first owns the style, and the later player gets the ring.
	first.set_focused_control(&button);
	second.set_focused_control(&button);
	frame();
	EXPECT_FALSE(button.flat);
	auto owned = std::dynamic_pointer_cast<engine::StyleBoxFlat>(button.get_theme_stylebox_override("normal"));
	ASSERT_NE(owned, nullptr);
	EXPECT_EQ(rgba(owned->border_color), rgba(colour(0)));
	// The pressed slot holds the same style object as the normal slot, not a copy.
	EXPECT_EQ(button.get_theme_stylebox_override("pressed"), owned);

	// The ring: 4 pixels wide, 3 of them beyond the control's edge, on every side.
	render();
	const engine::Rgba8 ring = rgba(colour(1));
	struct Probe {
		int x, y;
		bool in_ring;
	};
	const Probe probes[] = {{97, 130, true}, {96, 130, false}, {100, 130, true}, {302, 130, true},
			{303, 130, false}, {200, 97, true}, {200, 96, false}, {200, 162, true}, {200, 163, false}};
	// The button covers x 100 to 299 and y 100 to 159. On the left the ring takes pixels 97 to
	// 100, so 96 is free; on the right its last pixel is 302, and at the bottom 162.
	for (const Probe& p : probes) {
		SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
		EXPECT_EQ(near(offscreen->pixel(p.x, p.y), ring), p.in_ring);
	}

	// The first leaves: the second owns the style, and no ring is left.
	first.set_focused_control(nullptr);
	frame();
	owned = std::dynamic_pointer_cast<engine::StyleBoxFlat>(button.get_theme_stylebox_override("normal"));
	ASSERT_NE(owned, nullptr);
	EXPECT_EQ(rgba(owned->border_color), rgba(colour(1)));
	render();
	// This pixel lay in the ring before; the second player now owns the style, which stays within
	// the button.
	EXPECT_FALSE(near(offscreen->pixel(97, 130), ring));

	second.set_focused_control(nullptr);
	// The restore happens at once when the last player leaves, with no frame in between.
	EXPECT_TRUE(Look::of(button) == before);
	EXPECT_EQ(game::FocusRecord::of(button), nullptr);
}

TEST_F(FocusEmulatorStyleTest, AnImageButtonInAColouredBaseIsTintedAndRestored) {
	start_coop(2);
	Control& field = area("Field");
	auto& arrow = put<engine::TextureButton>(field, "Arrow", {50, 50, 64, 64});
	arrow.set_texture_normal(engine::TextureRef("art/ui/arrow_left.svg"));
	arrow.texture_focused = engine::TextureRef("art/ui/arrow_left_focused.svg");
	// An alpha other than 1, so that a restore to plain white would be noticed.
	arrow.set_self_modulate(Color(1, 1, 1, 0.8));
	const Look before = Look::of(arrow);
	FocusEmulator& first = add_emulator(0, {base("../Field", true)});
	FocusEmulator& second = add_emulator(1, {base("../Field", true)});

	// The second player comes first here, so ownership follows the order of arrival and not the
	// player index.
	second.set_focused_control(&arrow);
	first.set_focused_control(&arrow);
	EXPECT_EQ(arrow.texture_normal.path(), "art/ui/arrow_left_focused.svg");
	// The tint runs 70% of the way from white to the player's colour: a channel that is 0 in that
	// colour ends at 0.3. The button's own 0.8 alpha plays no part.
	EXPECT_EQ(rgba(arrow.get_self_modulate()), rgba(Color(1, 1, 1, 1).lerp(colour(1), 0.7)));
	// The owner leaves, and the tint passes to the player who is still there.
	second.set_focused_control(nullptr);
	EXPECT_EQ(rgba(arrow.get_self_modulate()), rgba(Color(1, 1, 1, 1).lerp(colour(0), 0.7)));
	first.set_focused_control(nullptr);
	EXPECT_TRUE(Look::of(arrow) == before);
}

TEST_F(FocusEmulatorStyleTest, RingsAreClippedToAScrolledContainer) {
	start_coop(2);
	Control& field = area("Field");
	// The view is 100 high and six rows of 50 need at least 300, so the last row starts out of
	// sight.
	auto& scroll = put<engine::ScrollContainer>(field, "Scroll", {100, 100, 300, 100});
	// Keeps the container itself out of the focus search, so that the rows are what can be
	// focused.
	scroll.set_focus_mode(Control::FocusMode::NONE);
	auto& list = scroll.add_child(std::make_unique<engine::VBoxContainer>());
	Button* last = nullptr;
	for (int i = 0; i < 6; ++i) {
		auto& button = list.add_child(std::make_unique<Button>("Row " + std::to_string(i)));
		button.set_custom_minimum_size({280, 50});
		button.set_focus_mode(Control::FocusMode::ALL);
		last = &button;
	}
	FocusEmulator& first = add_emulator(0, {base("../Field")});
	FocusEmulator& second = add_emulator(1, {base("../Field")});
	first.set_focused_control(last); // scrolls the list
	second.set_focused_control(last);
	// Without scrolling, the probes below would say nothing about clipping.
	ASSERT_GT(scroll.get_scroll_vertical(), 0.0);
	frame();
	render();
	const engine::Rgba8 ring = rgba(colour(1));
	const engine::Rect2 rect = last->get_global_rect();
	const int edge_x = static_cast<int>(rect.position.x);
	const int inside_y = static_cast<int>(rect.position.y + rect.size.y / 2);
	EXPECT_TRUE(near(offscreen->pixel(edge_x, inside_y), ring)); // the ring's inner band, inside the view
	const int mid_x = static_cast<int>(rect.position.x + 100);
	// The ring reaches 3 pixels beyond the row, so without clipping this pixel would be in it.
	const int below_row = static_cast<int>(rect.end().y) + 1;
	// Makes sure that the probed pixel really lies at or past the lower edge of the view.
	ASSERT_GE(below_row, static_cast<int>(scroll.get_global_rect().end().y));
	EXPECT_FALSE(near(offscreen->pixel(mid_x, below_row), ring)); // cut at the view's edge
}

} // namespace
