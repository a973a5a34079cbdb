/*
 * Builds a whole arena in one tree, renders it headless and saves the picture as a PNG, with a few
 * broad checks on counts and one pixel. World nodes (floor, sorted units, shapes) are seen through
 * a camera, while the HUD sits on a canvas layer of its own. Text reaches the screen in two ways:
 * through an item drawer during the tree walk, and by a direct call once the tree is drawn.
 * Coordinates are in a 1920 x 1080 logical space, two units to each picture pixel.
 */
#include "engine/sdl/renderer.h"

#include "engine/core/animated_sprite_2d.h"
#include "engine/core/camera_2d.h"
#include "engine/core/canvas_layer.h"
#include "engine/core/files.h"
#include "engine/core/line_2d.h"
#include "engine/core/material.h"
#include "engine/core/polygon_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/shape_drawable.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/y_sort.h"
#include "engine/sdl/font.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_context.h"
#include "tests/support/test_paths.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
using engine::Color;
using engine::Vector2;

// A line of text for the HUD, drawn by a drawer the test adds, the way a UI
// module hooks its own nodes into the renderer.
class TestLabel : public engine::Node2D {
	ENGINE_NODE(TestLabel, engine::Node2D)
public:
	std::string text;
};

// Fills the outline slots in list order, slot 0 being the band next to the sprite: {"ffffff",
// "a30000"} gives white inside and dark red outside. The list may hold no more colours than the
// material has slots.
std::shared_ptr<engine::Material> outlined(std::initializer_list<const char*> colours) {
	auto material = std::make_shared<engine::Material>();
	int slot = 0;
	for (const char* colour : colours) {
		material->outline_colors[static_cast<std::size_t>(slot++)] = Color::from_html(colour);
	}
	return material;
}

TEST(RendererScene, ArenaWithOutlinesTextAndCameraIsWrittenAsPng) {
	engine::SdlContext sdl({.headless = true});
	auto target = engine::Offscreen::create({960, 540});
	ASSERT_NE(target, nullptr);
	// The game's base size, scaled down to the picture like a small window.
	SDL_RenderSetLogicalSize(target->renderer(), 1920, 1080);
	auto font = engine::Font::load(test::content_dir() + "/fonts/DejaVuSans-Bold.ttf", 40);
	ASSERT_NE(font, nullptr);
	auto renderer = std::make_unique<engine::Renderer>(target->renderer(),
			engine::Renderer::Options{.content_dir = test::content_dir(), .clear_colour = {22, 24, 34, 255}});
	// The font is captured by reference, so it must stay loaded for as long as anything is drawn.
	// Returning true claims the item; other nodes get false and are left to the renderer.
	renderer->add_item_drawer([&](const engine::CanvasItem& item, engine::DrawContext& context) {
		auto* label = dynamic_cast<const TestLabel*>(&item);
		if (label) {
			context.draw_text(*font, label->text, {0, 0}, {255, 240, 200, 255}, 3, {20, 10, 10, 255});
		}
		return label != nullptr;
	});

	engine::SceneTree tree;
	engine::Node& scene = tree.root().add_child(std::make_unique<engine::Node2D>());
	// Floor: 24 x 14 tiles of 64 pixels with a border.
	auto& floor = scene.add_child(std::make_unique<engine::Node2D>());
	// Keeps the floor beneath the units and shapes by z, not just by tree order.
	floor.set_z_index(-10);
	for (int y = 0; y < 14; ++y) {
		for (int x = 0; x < 24; ++x) {
			auto& tile = floor.add_child(std::make_unique<engine::Sprite2D>());
			tile.texture = "art/test/tile.png";
			tile.centered = false;
			tile.set_position({x * 64.0, y * 64.0});
		}
	}
	auto& border = floor.add_child(std::make_unique<engine::ShapeDrawable2D>());
	// Starts 8 pixels outside the floor and adds 16 to each side, so the 1536 x 896 floor gets an
	// even margin.
	border.set_rectangle({-8, -8, 24 * 64 + 16, 14 * 64 + 16});
	border.filled = false;
	border.line_width = 8;
	border.color = Color::from_html("e0e0ff");

	auto& units = scene.add_child(std::make_unique<engine::YSort>());
	// The YSort node owns the sprite; the returned reference lets callers flip or tint it
	// afterwards. Drawing order follows y, not the order of these calls.
	auto add_sprite = [&](const char* texture, Vector2 at, std::shared_ptr<engine::Material> material = nullptr)
			-> engine::Sprite2D& {
		auto& sprite = units.add_child(std::make_unique<engine::Sprite2D>());
		sprite.texture = texture;
		sprite.set_position(at);
		sprite.set_scale({2, 2});
		sprite.set_material(std::move(material));
		return sprite;
	};
	for (int i = 0; i < 6; ++i) {
		// Odd trees go to the lower row: i = 3 lands at (890, 680).
		add_sprite("art/test/tree.png", {200.0 + i * 230.0, 180.0 + (i % 2) * 500.0});
	}
	add_sprite("art/test/hero.png", {760, 460}, outlined({"ffffff", "a30000"}));
	add_sprite("art/test/hero.png", {980, 420}, outlined({"ca61ff"})).set_flip_h(true);
	auto charmed = outlined({"9bc6dd"});
	// A material's alpha fades the outline and leaves the body opaque.
	charmed->alpha = 0.4;
	charmed->desaturation = 0.75;
	add_sprite("art/test/hero.png", {1100, 560}, charmed);
	auto shifted = std::make_shared<engine::Material>();
	// A fraction of a full turn of hue, here about 119 degrees.
	shifted->hue_shift = 0.33;
	add_sprite("art/test/hero.png", {640, 620}, shifted);
	auto flashing = std::make_shared<engine::Material>();
	// Mixes towards white: a channel of 60 becomes 60 + 0.8 * 195 = 216.
	flashing->flash_amount = 0.8;
	add_sprite("art/test/hero.png", {880, 640}, flashing);
	auto& tinted = add_sprite("art/test/crate.png", {1240, 380});
	tinted.modulate = Color(1.0, 0.6, 0.6, 1.0);
	add_sprite("art/test/crate.png", {560, 380});
	// A texture that cannot be loaded still draws, as a placeholder, so the picture shows that
	// case too.
	add_sprite("art/test/missing_on_purpose.png", {1320, 700});
	add_sprite("art/test/gem.svg", {1000, 760}, outlined({"ffff80"}));

	auto& path = scene.add_child(std::make_unique<engine::Line2D>());
	path.points = {{300, 860}, {600, 800}, {900, 860}, {1200, 800}};
	path.width = 6;
	path.default_color = Color(1.0, 0.85, 0.3, 0.8);
	auto& zone = scene.add_child(std::make_unique<engine::Polygon2D>());
	// A concave L, which a simple fan of triangles from an arbitrary corner would fill wrongly.
	zone.set_polygon({{0, 0}, {120, 0}, {120, 40}, {40, 40}, {40, 120}, {0, 120}});
	zone.set_position({1380, 120});
	zone.color = Color(0.3, 0.9, 1.0, 0.5);
	auto& range = scene.add_child(std::make_unique<engine::ShapeDrawable2D>());
	range.set_circle(150);
	range.filled = false;
	range.line_width = 3;
	range.color = Color(1, 1, 1, 0.6);
	range.set_position({760, 460});

	auto& camera = scene.add_child(std::make_unique<engine::Camera2D>());
	camera.set_position({800, 470});
	// Zoom below 1 magnifies. The view spans 1920 * 0.85 = 1632 by 918 world units, from about
	// (-16, 11) to (1616, 929), so even the edge tiles are partly visible and nothing is culled.
	camera.zoom = {0.85, 0.85};
	camera.make_current();

	auto& hud = scene.add_child(std::make_unique<engine::CanvasLayer>());
	auto& panel = hud.add_child(std::make_unique<engine::ShapeDrawable2D>());
	panel.set_rectangle({20, 20, 520, 120});
	panel.color = Color(0, 0, 0, 0.6);
	auto& label = hud.add_child(std::make_unique<TestLabel>());
	label.text = "WAVE 3   00:42";
	label.set_position({40, 50});
	auto& icon = hud.add_child(std::make_unique<engine::Sprite2D>());
	// Has no extension, so the loader must find the file itself.
	icon.texture = "art/test/gem";
	icon.set_position({480, 80});
	icon.set_scale({1.5, 1.5});

	renderer->draw_tree(tree);
	// Has to follow draw_tree, which starts each picture from the clear colour.
	renderer->draw_text(*font, "headless render", {1500, 990}, {200, 200, 220, 255});
	// The 24 x 14 floor alone gives 336 tiles.
	EXPECT_GT(renderer->stats().drawn, 300);
	EXPECT_EQ(renderer->stats().culled, 0);

	// The HUD panel stays at the screen's corner whatever the camera does: a pixel of it.
	engine::Rgba8 corner = target->pixel(15, 15);
	// Picture pixel 15 is logical 30, inside the panel that starts at 20. Black at 0.6 leaves only
	// 40% of whatever lies beneath.
	EXPECT_LT(corner.r, 30);
	std::string out = test::output_dir() + "/renderer/arena_scene.png";
	ASSERT_TRUE(target->save_png(out));
	EXPECT_TRUE(engine::files::exists(out));
	// The drawer still refers to this font, so nothing may be drawn through the renderer from here
	// on.
	font.reset();
}

} // namespace
