/*
 * Draws one fully equipped player into an offscreen image, checks pixels where the body and the
 * weapons should be, and saves the image as a PNG. The run is filled first, spawn turns it into
 * nodes, two steps let them settle, and the renderer then draws the whole tree.
 */
#include "tests/game/entities/units/player/player_fixture.h"

#include "game/weapons/weapon.h"

#include "engine/core/files.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/sdl_context.h"

#include <SDL.h>

#include <cstdlib>

namespace player_test {
namespace {

class PlayerRender : public PlayerFixture {};

// Sums the differences of the three colour channels and ignores alpha. Three channels off by 3
// each give 9, still background; off by 4 each give 12, which counts as drawn.
bool is_background(engine::Rgba8 pixel, engine::Rgba8 background) {
	return std::abs(pixel.r - background.r) + std::abs(pixel.g - background.g) + std::abs(pixel.b - background.b) < 12;
}

// The player as the arena draws it, zoomed in: body, legs, shadow, three
// weapons on their attach points and two appearances (one behind the body).
TEST_F(PlayerRender, APlayerWithThreeWeaponsAndTwoAppearancesIsDrawnIntoAPng) {
	// Created first, so it outlives the target and the renderer.
	engine::SdlContext sdl({.headless = true});
	auto target = engine::Offscreen::create({480, 480});
	ASSERT_NE(target, nullptr);
	SDL_RenderSetLogicalSize(target->renderer(), 240, 240); // zoomed twice
	const engine::Rgba8 background{40, 44, 58, 255};
	auto renderer = std::make_unique<engine::Renderer>(target->renderer(),
			engine::Renderer::Options{
					.content_dir = test::content_dir(), .logical_size = {240, 240}, .clear_colour = background});

	start_run(1);
	run().add_character(catalogue().find_character("character_druid"), 0);
	give_weapon("weapon_knife_1");
	give_weapon("weapon_pistol_1");
	give_weapon("weapon_crossbow_1");
	run().add_item(catalogue().find_item("item_beanie"), 0);    // in front
	run().add_item(catalogue().find_item("item_butterfly"), 0); // behind
	// The middle of the 240 by 240 logical area, which is pixel (240, 240) in the image.
	Player& player = spawn(Vector2(120, 120));
	ASSERT_EQ(player.get_nb_weapons(), 3);
	ASSERT_EQ(player.get_item_appearances().size(), 2u);
	ticks(2);

	renderer->draw_tree(tree);
	EXPECT_GT(renderer->stats().drawn, 6);
	// The body at the centre, each weapon where it is attached.
	EXPECT_FALSE(is_background(target->pixel(240, 250), background));
	for (game::Weapon* weapon : player.get_current_weapons()) {
		// Doubled to get from logical units to pixels: an attach offset of (20, 0) lands on pixel
		// (280, 240).
		const Vector2 at = (player.get_global_position() + weapon->get_attach_position()) * 2.0;
		SCOPED_TRACE(weapon->weapon_id);
		bool drawn = false;
		for (int dy = -6; dy <= 6 && !drawn; ++dy) {
			// The search reaches further to the right because a weapon at idle angle 0 extends
			// that way from its attach point.
			for (int dx = -6; dx <= 40 && !drawn; ++dx) {
				drawn = !is_background(target->pixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy), background);
			}
		}
		EXPECT_TRUE(drawn);
	}
	const std::string out = test::output_dir() + "/player/player_three_weapons.png";
	ASSERT_TRUE(target->save_png(out));
	EXPECT_TRUE(engine::files::exists(out));
	// Released while the target it draws into still exists.
	renderer.reset();
}

} // namespace
} // namespace player_test
