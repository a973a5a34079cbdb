// Particles, tile grids and generated textures through the renderer, off-screen.
#include "engine/sdl/renderer.h"

#include "engine/core/camera_2d.h"
#include "engine/core/gradient_texture.h"
#include "engine/core/particles_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/tile_map.h"
#include "engine/core/tile_set.h"
#include "engine/core/vignette_texture.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_context.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {
using engine::Color;
using engine::Rgba8;
using engine::Vector2;

// Serves both as the clear colour and as the expected value of a pixel where nothing was drawn.
constexpr Rgba8 BACKGROUND{10, 20, 30, 255};
constexpr int SIZE = 200;

// Alpha is not compared. The channels promote to int before subtracting, so a negative difference
// does not wrap.
bool near(Rgba8 a, Rgba8 b, int tolerance = 4) {
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Draws a scene tree into a 200 x 200 picture whose pixels the tests read back. The logical size
// equals the picture's size, so without a camera one scene unit is one pixel. The SDL context is
// declared first, so it is built before the other members and destroyed after them.
class RendererEffectsTest : public ::testing::Test {
protected:
	void SetUp() override {
		target = engine::Offscreen::create({SIZE, SIZE});
		// A failed assertion here skips the test body but TearDown still runs, so it must cope
		// with a null renderer.
		ASSERT_NE(target, nullptr);
		renderer = std::make_unique<engine::Renderer>(target->renderer(),
				engine::Renderer::Options{
						.content_dir = test::content_dir(), .logical_size = {SIZE, SIZE}, .clear_colour = BACKGROUND});
	}
	void TearDown() override {
		// The renderer draws through the target's SDL renderer, so it has to go first.
		renderer.reset();
		target.reset();
	}
	void draw() { renderer->draw_tree(tree); }
	Rgba8 at(int x, int y) const { return target->pixel(x, y); }

	engine::SdlContext sdl{{.headless = true}};
	engine::SceneTree tree;
	std::unique_ptr<engine::Offscreen> target;
	std::unique_ptr<engine::Renderer> renderer;
};

// Two sub-tiles side by side: red on the left, blue on the right.
std::string two_colour_sheet() {
	// The gradient object is a temporary: the returned path alone has to describe the picture.
	return engine::GradientTexture{Color(1, 0, 0, 1), Color(0, 0, 1, 1), 2, 1, engine::GradientTexture::Fill::HORIZONTAL}
			.path();
}

TEST_F(RendererEffectsTest, ParticlesAreQuadsOfTheirColourInOneBatch) {
	auto& particles = tree.root().add_child(std::make_unique<engine::Particles2D>());
	particles.amount = 30;
	particles.explosiveness = 1.0;
	particles.emission_radius = 60.0;
	particles.scale_amount_min = particles.scale_amount_max = 2.0; // 8 x 8 squares
	particles.color = Color(0, 1, 0, 1);
	particles.set_position({100, 100});
	// A fixed seed keeps the scattered positions the same on every run.
	particles.set_seed(3);
	// With explosiveness at 1 this single step has to bring out all 30 particles, which the count
	// below relies on.
	particles.advance(1.0 / 60.0);
	draw();
	EXPECT_EQ(renderer->stats().batches, 1);
	int green = 0;
	for (const auto& p : particles.particles()) {
		// Particle positions serve directly as pixel coordinates. The node sits at 100 with a
		// radius of 60, so they start between 40 and 160, inside the picture.
		green += near(at(static_cast<int>(p.position.x), static_cast<int>(p.position.y)), Rgba8{0, 255, 0, 255});
	}
	EXPECT_EQ(green, 30);
	// A faded ramp end fades them.
	particles.color_ramp = {{0.0, Color(1, 1, 1, 0)}, {1.0, Color(1, 1, 1, 0)}};
	// Nothing advances between the two draws, so the particles stay where they were. Both ramp
	// stops have zero alpha, which makes the result independent of particle age.
	draw();
	const auto& first = particles.particles()[0];
	EXPECT_EQ(at(static_cast<int>(first.position.x), static_cast<int>(first.position.y)), BACKGROUND);
}

TEST_F(RendererEffectsTest, TileGridDrawsSubTilesInOneBatchAndSkipsCellsOffScreen) {
	auto set = std::make_shared<engine::TileSet>();
	set->create_tile(0, engine::TileSet::Tile{engine::TextureRef(two_colour_sheet()), engine::Rect2(0, 0, 2, 1), {1, 1}, {}});
	auto& map = tree.root().add_child(std::make_unique<engine::TileMap>());
	map.tile_set = set;
	map.cell_size = {20, 20};
	// Fills 110 x 110 cells, 12100 in all, far more than the screen can show.
	for (int x = -50; x < 60; ++x) {
		for (int y = -50; y < 60; ++y) {
			// Comparing with 0 matters for negative cells: -1 % 2 is -1, which still selects
			// sub-tile 1.
			map.set_cell(x, y, 0, false, false, false, {(x + y) % 2 == 0 ? 0 : 1, 0});
		}
	}
	draw();
	EXPECT_EQ(renderer->stats().batches, 1);
	// 10 x 10 cells on screen, and the row and column touching its far edges.
	EXPECT_LE(renderer->stats().quads, 11 * 11);
	// The two gradient pixels are sampled at their centres, 1/4 and 3/4 of the way: 255 * 0.75 is
	// about 191 and 255 * 0.25 about 64.
	EXPECT_TRUE(near(at(10, 10), Rgba8{191, 0, 64, 255})) << int(at(10, 10).r);  // cell (0, 0): left sub-tile
	EXPECT_TRUE(near(at(30, 10), Rgba8{64, 0, 191, 255})) << int(at(30, 10).r);  // cell (1, 0): right sub-tile
	// Flipped along x the right sub-tile shows the left one's colours reversed.
	map.set_cell(1, 0, 0, true, false, false, {0, 0});
	draw();
	EXPECT_TRUE(near(at(30, 10), Rgba8{191, 0, 64, 255}));
}

TEST_F(RendererEffectsTest, GradientAndVignetteSpritesShowTheirGeneratedPictures) {
	// Added before the vignette, so tree order puts it underneath.
	auto& backdrop = tree.root().add_child(std::make_unique<engine::Sprite2D>());
	backdrop.texture = engine::TextureRef(
			engine::GradientTexture{Color(0, 0, 0, 1), Color(1, 1, 1, 1), 1, 200, engine::GradientTexture::Fill::VERTICAL}
					.path());
	backdrop.centered = false;
	backdrop.set_scale({200, 1});
	auto& vignette = tree.root().add_child(std::make_unique<engine::Sprite2D>());
	engine::VignetteTexture look;
	look.width = look.height = 100;
	vignette.texture = engine::TextureRef(look.path());
	vignette.centered = false;
	vignette.set_scale({2, 2});
	// The multiplier becomes the sprite's alpha: 0 asks for the full darkening, 1 for none.
	vignette.modulate.a = engine::VignetteTexture::opacity_for_multiplier(0.0);
	draw();
	EXPECT_LT(at(100, 10).r, at(100, 190).r);        // the gradient darkens upwards
	// Row 100 of 200 is halfway from black to white, about 128, so the vignette must leave it
	// almost untouched.
	EXPECT_TRUE(near(at(100, 100), Rgba8{128, 128, 128, 255}, 6)); // clear centre
	// The gradient alone would be about 250 here, so a value below 10 can only come from the
	// vignette.
	EXPECT_LT(at(196, 196).r, 10);                    // dark corner at multiplier 0
	EXPECT_LT(at(2, 100).r, 100);                     // darker edges
	vignette.modulate.a = engine::VignetteTexture::opacity_for_multiplier(1.0);
	draw();
	EXPECT_GT(at(196, 196).r, 180); // a multiplier of 1 shows no darkening
}

} // namespace
