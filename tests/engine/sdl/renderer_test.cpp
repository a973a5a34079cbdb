#include "engine/sdl/renderer.h"

#include "engine/core/animated_sprite_2d.h"
#include "engine/core/camera_2d.h"
#include "engine/core/gradient_texture.h"
#include "engine/core/canvas_layer.h"
#include "engine/core/line_2d.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/polygon_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/shape_drawable.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/y_sort.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/texture_cache.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
// Readable failures for pixel checks.
inline std::ostream& operator<<(std::ostream& out, const Rgba8& c) {
	return out << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
} // namespace engine

namespace {
using engine::Rgba8;
using engine::Vector2;

constexpr Rgba8 BACKGROUND{10, 20, 30, 255};
constexpr Rgba8 SQUARE{200, 60, 60, 255}; // content/art/test/square16.png
constexpr int SIZE = 200;

bool near(Rgba8 a, Rgba8 b, int tolerance = 3) {
	return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A tree drawn into a SIZE x SIZE picture through a Renderer whose screen is the picture.
class RendererTest : public ::testing::Test {
protected:
	void SetUp() override {
		target = engine::Offscreen::create({SIZE, SIZE});
		ASSERT_NE(target, nullptr);
		renderer = std::make_unique<engine::Renderer>(target->renderer(),
				engine::Renderer::Options{.content_dir = test::content_dir(),
						.logical_size = {SIZE, SIZE},
						.clear_colour = BACKGROUND});
	}
	void TearDown() override {
		renderer.reset(); // its textures belong to the picture's renderer
		target.reset();
	}

	template <class T>
	T& add(std::unique_ptr<T> node, engine::Node* parent = nullptr) {
		return (parent ? *parent : tree.root()).add_child(std::move(node));
	}
	engine::Sprite2D& square(Vector2 position, engine::Node* parent = nullptr) {
		auto& sprite = add(std::make_unique<engine::Sprite2D>(), parent);
		sprite.texture = "art/test/square16.png";
		sprite.set_position(position);
		return sprite;
	}
	void draw() { renderer->draw_tree(tree); }
	Rgba8 at(int x, int y) const { return target->pixel(x, y); }

	engine::SdlContext sdl{{.headless = true}};
	engine::SceneTree tree;
	std::unique_ptr<engine::Offscreen> target;
	std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(RendererTest, DrawsASpriteCentredOnItsPosition) {
	square({100, 100});
	draw();
	// 16 pixels wide, centred: columns 92..107.
	EXPECT_EQ(at(92, 100), SQUARE);
	EXPECT_EQ(at(107, 107), SQUARE);
	EXPECT_EQ(at(91, 100), BACKGROUND);
	EXPECT_EQ(at(108, 100), BACKGROUND);
	EXPECT_EQ(at(100, 91), BACKGROUND);
}

TEST_F(RendererTest, TintComesDownTheTreeAndSelfTintStaysPut) {
	auto& parent = add(std::make_unique<engine::Node2D>());
	parent.modulate = engine::Color(0.5, 1.0, 1.0, 1.0);
	parent.self_modulate = engine::Color(0.0, 0.0, 0.0, 1.0); // the parent's own, not its children's
	auto& child = square({50, 50}, &parent);
	child.self_modulate = engine::Color(1.0, 0.5, 1.0, 1.0);
	draw();
	EXPECT_TRUE(near(at(50, 50), Rgba8{100, 30, 60, 255})) << at(50, 50);
}

TEST_F(RendererTest, OutlineBandsTakeTheirSlotColours) {
	auto& sprite = square({100, 100});
	auto material = std::make_shared<engine::Material>();
	material->outline_width = 2.0;
	material->outline_colors[0] = engine::Color::from_rgba8(255, 255, 0);
	material->outline_colors[1] = engine::Color::from_rgba8(0, 0, 255);
	sprite.set_material(material);
	draw();
	// Left edge at x = 92: band 0 covers 90..91, band 1 covers 88..89.
	EXPECT_EQ(at(92, 100), SQUARE);
	EXPECT_EQ(at(91, 100), (Rgba8{255, 255, 0, 255}));
	EXPECT_EQ(at(90, 100), (Rgba8{255, 255, 0, 255}));
	EXPECT_EQ(at(89, 100), (Rgba8{0, 0, 255, 255}));
	EXPECT_EQ(at(88, 100), (Rgba8{0, 0, 255, 255}));
	EXPECT_EQ(at(87, 100), BACKGROUND);
	// The same on the other sides, and round the corner.
	EXPECT_EQ(at(108, 100), (Rgba8{255, 255, 0, 255}));
	EXPECT_EQ(at(100, 90), (Rgba8{255, 255, 0, 255}));
	EXPECT_EQ(at(100, 110), (Rgba8{0, 0, 255, 255}));
	EXPECT_EQ(at(91, 91), (Rgba8{255, 255, 0, 255}));
	EXPECT_EQ(at(100, 112), BACKGROUND);

	// Faded outlines over the background; the body stays as it is.
	material->alpha = 0.5;
	draw();
	EXPECT_TRUE(near(at(91, 100), Rgba8{132, 137, 15, 255})) << at(91, 100);
	EXPECT_EQ(at(100, 100), SQUARE);
}

TEST_F(RendererTest, MaterialColourEffects) {
	struct Case {
		const char* name;
		void (*set)(engine::Material&);
		Rgba8 expected;
	};
	const Case cases[] = {
			{"plain", [](engine::Material&) {}, SQUARE},
			{"grey", [](engine::Material& m) { m.desaturation = 1.0; },
					engine::TextureCache::recolour_pixel(SQUARE, 1.0, 0.0)},
			{"hue", [](engine::Material& m) { m.hue_shift = 0.5; },
					engine::TextureCache::recolour_pixel(SQUARE, 0.0, 0.5)},
			{"white flash", [](engine::Material& m) { m.flash_amount = 1.0; }, Rgba8{255, 255, 255, 255}},
			{"half flash", [](engine::Material& m) { m.flash_amount = 0.5; }, Rgba8{227, 157, 157, 255}},
			{"faded outline leaves the body", [](engine::Material& m) { m.alpha = 0.5; }, SQUARE},
	};
	auto& sprite = square({100, 100});
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		auto material = std::make_shared<engine::Material>();
		c.set(*material);
		sprite.set_material(material);
		draw();
		EXPECT_TRUE(near(at(100, 100), c.expected)) << at(100, 100) << " wanted " << c.expected;
	}
	EXPECT_TRUE(near(engine::TextureCache::recolour_pixel(SQUARE, 1.0, 0.0), Rgba8{102, 102, 102, 255}));
	Rgba8 cyanish = engine::TextureCache::recolour_pixel(SQUARE, 0.0, 0.5);
	EXPECT_LT(cyanish.r, cyanish.g);
	EXPECT_LT(cyanish.r, cyanish.b);
}

TEST_F(RendererTest, ColoursThatKeepChangingDoNotPileUpCopies) {
	// Many sprites of one image, each in a colour of its own, frame after frame.
	std::vector<std::shared_ptr<engine::Material>> materials;
	for (int i = 0; i < 40; ++i) {
		auto& sprite = square({10.0 + i * 4, 100});
		materials.push_back(std::make_shared<engine::Material>());
		sprite.set_material(materials.back());
	}
	for (int frame = 0; frame < 3; ++frame) {
		for (std::size_t i = 0; i < materials.size(); ++i) {
			materials[i]->hue_shift = (frame * 40.0 + i) / 360.0;
			auto green = static_cast<std::uint8_t>(frame * 40 + i);
			materials[i]->outline_colors[0] = engine::Color::from_rgba8(0, green, 0);
		}
		draw();
	}
	// The last sprite is drawn over the others, in its own last colours.
	EXPECT_TRUE(near(at(172, 100), engine::TextureCache::recolour_pixel(SQUARE, 0.0, 119.0 / 360.0))) << at(172, 100);
	EXPECT_EQ(at(175, 100), (Rgba8{0, 119, 0, 255}));
}

TEST_F(RendererTest, MissingTextureDrawsTheCheckerAndIsLoggedOnce) {
	engine::LogCapture log;
	auto& first = add(std::make_unique<engine::Sprite2D>());
	first.texture = "art/test/no_such_picture.png";
	first.centered = false;
	auto& second = add(std::make_unique<engine::Sprite2D>());
	second.texture = "art/test/no_such_picture.png";
	second.set_position({100, 100});
	second.centered = false;
	draw();
	draw();
	int lines = 0;
	for (const std::string& line : log.lines()) {
		lines += line.find("art/test/no_such_picture.png") != std::string::npos;
	}
	EXPECT_EQ(lines, 1);
	constexpr int CHECK = engine::TextureCache::PLACEHOLDER_CHECK;
	EXPECT_EQ(at(1, 1), (Rgba8{255, 0, 255, 255}));
	EXPECT_EQ(at(CHECK + 1, 1), (Rgba8{0, 0, 0, 255}));
	EXPECT_EQ(at(CHECK + 1, CHECK + 1), (Rgba8{255, 0, 255, 255}));
	EXPECT_EQ(at(engine::TextureCache::PLACEHOLDER_SIZE + 1, 1), BACKGROUND);
	EXPECT_EQ(at(101, 101), (Rgba8{255, 0, 255, 255}));
	EXPECT_EQ(renderer->textures().missing_count(), 1);
}

TEST_F(RendererTest, TexturesOutsideTheContentFolderAreRefused) {
	engine::LogCapture log;
	for (const char* path : {"../content/art/test/square16.png", "/etc/passwd"}) {
		SCOPED_TRACE(path);
		auto& sprite = add(std::make_unique<engine::Sprite2D>());
		sprite.texture = path;
		sprite.centered = false;
	}
	draw();
	EXPECT_EQ(renderer->textures().missing_count(), 2);
	EXPECT_TRUE(log.contains("climbs out"));
	EXPECT_TRUE(log.contains("is absolute"));
	EXPECT_EQ(at(1, 1), (Rgba8{255, 0, 255, 255})); // the placeholder, not the square
}

TEST_F(RendererTest, TexturesThroughLinksOutOfTheContentFolderAreRefused) {
	const std::filesystem::path content = std::filesystem::path(test::output_dir()) / "texture_links";
	std::filesystem::remove_all(content);
	std::filesystem::create_directories(content / "art");
	const std::filesystem::path square = std::filesystem::path(test::content_dir()) / "art" / "test" / "square16.png";
	std::filesystem::copy_file(square, content / "art" / "copy.png");
	std::filesystem::create_symlink(square, content / "art" / "leak.png");
	std::filesystem::create_directory_symlink(square.parent_path(), content / "shared");
	engine::LogCapture log;
	engine::TextureCache cache(target->renderer(), content.string());
	EXPECT_FALSE(cache.get("art/copy.png").missing);
	for (const char* path : {"art/leak.png", "art/leak", "shared/square16.png"}) {
		SCOPED_TRACE(path);
		EXPECT_TRUE(cache.get(path).missing);
		EXPECT_TRUE(log.contains(std::string("resource path '") + path));
	}
	EXPECT_TRUE(log.contains("only paths inside the content folder are read"));
}

TEST_F(RendererTest, LoadsSvgAndPathsWithoutExtension) {
	engine::LogCapture log;
	auto& gem = add(std::make_unique<engine::Sprite2D>());
	gem.texture = "art/test/gem.svg";
	gem.set_position({50, 50});
	auto& bare = add(std::make_unique<engine::Sprite2D>());
	bare.texture = "res://art/test/square16";
	bare.set_position({150, 150});
	draw();
	EXPECT_EQ(renderer->textures().missing_count(), 0) << (log.lines().empty() ? "" : log.lines()[0]);
	EXPECT_EQ(renderer->textures().get("art/test/gem.svg").size, (engine::PixelSize{32, 32}));
	EXPECT_TRUE(near(at(50, 52), Rgba8{0x40, 0xe0, 0xa0, 255}, 10)) << at(50, 52);
	EXPECT_EQ(at(150, 150), SQUARE);
}

TEST_F(RendererTest, RegionsSheetsAndFlips) {
	// sheet.png: 8x8 cells, red green / blue yellow.
	constexpr Rgba8 RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, YELLOW{255, 255, 0, 255};
	auto& region = add(std::make_unique<engine::Sprite2D>());
	region.texture = "art/test/sheet.png";
	region.set_region({8, 0, 8, 16}); // the right column
	region.centered = false;
	region.set_position({10, 10});
	auto& flipped = add(std::make_unique<engine::Sprite2D>());
	flipped.texture = "art/test/sheet.png";
	flipped.centered = false;
	flipped.flip_h = true;
	flipped.flip_v = true;
	flipped.set_position({50, 10});
	auto& cell = add(std::make_unique<engine::Sprite2D>());
	cell.texture = "art/test/sheet.png";
	cell.hframes = 2;
	cell.vframes = 2;
	cell.frame = 2;
	cell.centered = false;
	cell.set_position({90, 10});
	draw();
	EXPECT_EQ(at(12, 12), GREEN);
	EXPECT_EQ(at(12, 20), YELLOW);
	EXPECT_EQ(at(18, 12), BACKGROUND);
	EXPECT_EQ(at(52, 12), YELLOW);
	EXPECT_EQ(at(60, 20), RED);
	EXPECT_EQ(at(92, 12), BLUE);
	EXPECT_EQ(at(99, 12), BACKGROUND);
}

TEST_F(RendererTest, AnimatedSpriteShowsItsCurrentFrameWithItsMaterial) {
	auto frames = std::make_shared<engine::SpriteFrames>();
	frames->add_animation("default", {"art/test/square16.png", "art/test/sheet.png"}, 10.0);
	auto& animated = add(std::make_unique<engine::AnimatedSprite2D>());
	animated.set_sprite_frames(frames);
	animated.centered = false;
	animated.set_position({20, 20});
	auto material = std::make_shared<engine::Material>();
	material->outline_colors[0] = engine::Color::from_rgba8(0, 255, 255);
	animated.set_material(material);
	draw();
	EXPECT_EQ(at(21, 21), SQUARE);
	EXPECT_EQ(at(19, 21), (Rgba8{0, 255, 255, 255}));
	animated.play();
	animated.advance(0.1);
	draw();
	EXPECT_EQ(at(21, 21), (Rgba8{255, 0, 0, 255})); // sheet.png's red corner
	animated.set_sprite_frames(nullptr); // nothing to show: nothing drawn, nothing logged
	engine::LogCapture log;
	draw();
	EXPECT_EQ(at(21, 21), BACKGROUND);
	EXPECT_TRUE(log.lines().empty());
}

TEST_F(RendererTest, TransformsScaleAndTurnSprites) {
	auto& parent = add(std::make_unique<engine::Node2D>());
	parent.set_position({100, 100});
	parent.set_scale({2, 2});
	auto& child = square({10, 0}, &parent); // at 120,100, 32 pixels wide
	child.set_rotation_degrees(45.0);
	draw();
	EXPECT_EQ(at(120, 100), SQUARE);
	EXPECT_EQ(at(120, 100 - 21), SQUARE); // the corner points up: 16 * sqrt 2
	EXPECT_EQ(at(120 - 15, 100 - 15), BACKGROUND);
}

TEST_F(RendererTest, ZIndexThenTreeOrderThenLayers) {
	auto red = engine::Color::from_rgba8(255, 0, 0), green = engine::Color::from_rgba8(0, 255, 0),
		 blue = engine::Color::from_rgba8(0, 0, 255);
	auto box = [&](engine::Node* parent, Vector2 at_point, engine::Color colour) -> engine::ShapeDrawable2D& {
		auto& shape = add(std::make_unique<engine::ShapeDrawable2D>(), parent);
		shape.set_rectangle({0, 0, 20, 20});
		shape.set_position(at_point);
		shape.color = colour;
		return shape;
	};
	// Tree order: the later one on top.
	box(nullptr, {10, 10}, red);
	box(nullptr, {10, 10}, green);
	// A raised z beats tree order, also through a relative child.
	auto& low = box(nullptr, {50, 10}, red);
	low.set_z_index(1);
	box(nullptr, {50, 10}, green);
	auto& raised_parent = add(std::make_unique<engine::Node2D>());
	raised_parent.set_z_index(-5);
	auto& relative = box(&raised_parent, {90, 10}, red);
	relative.set_z_index(3); // -2 in all
	box(nullptr, {90, 10}, green);
	// A canvas layer draws over the world whatever the z; a negative one under it.
	auto& hud = add(std::make_unique<engine::CanvasLayer>());
	hud.layer = 2;
	box(&hud, {10, 50}, blue);
	auto& world_top = box(nullptr, {10, 50}, red);
	world_top.set_z_index(100);
	auto& back = add(std::make_unique<engine::CanvasLayer>());
	back.layer = -1;
	box(&back, {50, 50}, blue);
	box(nullptr, {50, 50}, red);
	// A hidden layer or item draws nothing beneath it.
	auto& hidden_layer = add(std::make_unique<engine::CanvasLayer>());
	hidden_layer.hide();
	box(&hidden_layer, {90, 50}, blue);
	auto& hidden = box(nullptr, {130, 50}, blue);
	box(&hidden, {0, 0}, green);
	hidden.hide();
	draw();
	EXPECT_EQ(at(15, 15), (Rgba8{0, 255, 0, 255}));
	EXPECT_EQ(at(55, 15), (Rgba8{255, 0, 0, 255}));
	EXPECT_EQ(at(95, 15), (Rgba8{0, 255, 0, 255}));
	EXPECT_EQ(at(15, 55), (Rgba8{0, 0, 255, 255}));
	EXPECT_EQ(at(55, 55), (Rgba8{255, 0, 0, 255}));
	EXPECT_EQ(at(95, 55), BACKGROUND);
	EXPECT_EQ(at(135, 55), BACKGROUND);
}

TEST_F(RendererTest, YSortDrawsLowerOnesInFrontAndTakesAComparator) {
	auto& sorter = add(std::make_unique<engine::YSort>());
	auto& front = add(std::make_unique<engine::ShapeDrawable2D>(), &sorter); // first in tree order, lowest on screen
	front.set_rectangle({0, 0, 20, 20});
	front.set_position({10, 20});
	front.color = engine::Color::from_rgba8(255, 0, 0);
	auto& behind = add(std::make_unique<engine::ShapeDrawable2D>(), &sorter);
	behind.set_rectangle({0, 0, 20, 20});
	behind.set_position({10, 10});
	behind.color = engine::Color::from_rgba8(0, 255, 0);
	draw();
	EXPECT_EQ(at(15, 25), (Rgba8{255, 0, 0, 255}));
	sorter.set_sort_comparator([](const engine::Node2D& a, const engine::Node2D& b) {
		return a.get_position().y > b.get_position().y;
	});
	draw();
	EXPECT_EQ(at(15, 25), (Rgba8{0, 255, 0, 255}));
}

// Sorts too big for a plain insertion pass (by z, by y, by a comparator)
// still draw equal keys in tree order: the later one of a tie on top.
TEST_F(RendererTest, TiesInLargeSortsKeepTreeOrder) {
	constexpr int BOXES = 60, COLUMNS = 3;
	enum class Sort { Z, Y, COMPARATOR };
	for (Sort sort : {Sort::Z, Sort::Y, Sort::COMPARATOR}) {
		SCOPED_TRACE(static_cast<int>(sort));
		auto& holder = add(std::make_unique<engine::Node2D>());
		engine::Node* parent = &holder;
		if (sort != Sort::Z) {
			auto& sorter = add(std::make_unique<engine::YSort>(), &holder);
			if (sort == Sort::COMPARATOR) {
				sorter.set_sort_comparator([](const engine::Node2D& a, const engine::Node2D& b) {
					return a.get_position().y < b.get_position().y;
				});
			}
			parent = &sorter;
		}
		std::vector<engine::Color> colours(BOXES);
		int top[COLUMNS] = {-1, -1, -1}; // the box each column shows
		int top_key[COLUMNS] = {-1, -1, -1};
		for (int i = 0; i < BOXES; ++i) {
			const int key = i * 7 % 5, column = i % COLUMNS;
			auto& box = add(std::make_unique<engine::ShapeDrawable2D>(), parent);
			box.set_rectangle({0, 0, 20, 20});
			box.set_position({10.0 + 40.0 * column, sort == Sort::Z ? 10.0 : 10.0 + key});
			if (sort == Sort::Z) {
				box.set_z_index(key);
			}
			colours[i] = engine::Color::from_rgba8(i * 4, 255 - i * 4, i * 37 % 256);
			box.color = colours[i];
			if (key >= top_key[column]) {
				top_key[column] = key;
				top[column] = i;
			}
		}
		draw();
		for (int column = 0; column < COLUMNS; ++column) {
			const engine::Color& c = colours[top[column]];
			EXPECT_EQ(at(15 + 40 * column, 25), (Rgba8{c.r8(), c.g8(), c.b8(), 255})) << "column " << column;
		}
		tree.root().remove_child(holder);
	}
}

// An animated sprite hands the renderer its frame list's own ref, so where
// the frame's texture was loaded is remembered on the list between frames.
TEST_F(RendererTest, AnimationFramesRememberWhereTheirTexturesWereLoaded) {
	auto frames = std::make_shared<engine::SpriteFrames>();
	frames->add_animation("default", {"art/test/square16.png"});
	auto& animated = add(std::make_unique<engine::AnimatedSprite2D>());
	animated.set_sprite_frames(frames);
	animated.set_position({50, 50});
	draw();
	EXPECT_EQ(at(50, 50), SQUARE);
	EXPECT_EQ(frames->find("default")->frames[0]._cache_owner(), &renderer->textures());
}

// The walk passes over a node whose subtree draws nothing by a note kept in
// its parent: the notes must follow the children as they come, go, move and
// close up, and a node that gains a child, or has one added anywhere below,
// must be walked again.
TEST_F(RendererTest, NodesThatDrewNothingAreWalkedAgainOnceTheyHaveChildren) {
	std::vector<engine::Node2D*> fillers;
	for (int i = 0; i < 40; ++i) {
		fillers.push_back(&add(std::make_unique<engine::Node2D>()));
	}
	auto& holder = add(std::make_unique<engine::Node2D>());
	auto& plain = add(std::make_unique<engine::Node>());
	auto& sorter = add(std::make_unique<engine::YSort>());
	for (int i = 0; i < 3; ++i) {
		add(std::make_unique<engine::Node2D>(), &sorter);
	}
	auto& sorted_holder = add(std::make_unique<engine::Node2D>(), &sorter);
	auto& area = add(std::make_unique<engine::Node2D>());
	auto& shape = add(std::make_unique<engine::Node2D>(), &area); // below a subtree that draws nothing
	draw();
	draw();
	EXPECT_EQ(renderer->stats().drawn, 0);

	square({20, 20}, &holder);
	square({60, 20}, &plain);
	square({100, 20}, &sorted_holder);
	square({20, 100}, &shape);
	draw();
	EXPECT_EQ(renderer->stats().drawn, 4);
	EXPECT_EQ(at(20, 20), SQUARE);
	EXPECT_EQ(at(60, 20), SQUARE);
	EXPECT_EQ(at(100, 20), SQUARE);
	EXPECT_EQ(at(20, 100), SQUARE);

	// Holes, then closing them up, then a move: the notes stay beside their children.
	for (engine::Node2D* filler : fillers) {
		tree.root().remove_child(*filler);
	}
	tree.root().move_child(holder, 0);
	auto& late = add(std::make_unique<engine::Node2D>());
	auto& emptied = *plain.get_child(0);
	plain.remove_child(emptied);
	draw();
	EXPECT_EQ(renderer->stats().drawn, 3);
	EXPECT_EQ(at(60, 20), BACKGROUND);
	square({140, 20}, &late);
	square({60, 60}, &plain);
	draw();
	EXPECT_EQ(renderer->stats().drawn, 5);
	EXPECT_EQ(at(20, 20), SQUARE);
	EXPECT_EQ(at(60, 60), SQUARE);
	EXPECT_EQ(at(100, 20), SQUARE);
	EXPECT_EQ(at(140, 20), SQUARE);

	// A second renderer with a drawer that takes every class is offered the
	// childless nodes the first one passed over.
	int offered = 0;
	engine::Renderer other(target->renderer(), {.content_dir = test::content_dir(), .logical_size = {SIZE, SIZE}});
	other.add_item_drawer([&](const engine::CanvasItem& item, engine::DrawContext&) {
		offered += dynamic_cast<const engine::Sprite2D*>(&item) ? 0 : 1;
		return false;
	});
	other.draw_tree(tree);
	// The holders, the sorter and its three childless nodes, the area and its shape.
	EXPECT_EQ(offered, 9);
	// So is this one, once it has such a drawer.
	offered = 0;
	renderer->add_item_drawer([&](const engine::CanvasItem& item, engine::DrawContext&) {
		offered += dynamic_cast<const engine::Sprite2D*>(&item) ? 0 : 1;
		return false;
	});
	draw();
	EXPECT_EQ(offered, 9);
}

TEST_F(RendererTest, CameraMapsTheWorldOntoTheScreen) {
	square({1000, 1000});
	auto& camera = add(std::make_unique<engine::Camera2D>());
	camera.set_position({1000, 1000});
	camera.zoom = {0.5, 0.5}; // shows half as much: everything twice as big
	camera.make_current();
	auto& hud = add(std::make_unique<engine::CanvasLayer>());
	auto& marker = square({20, 20}, &hud); // screen pixels, whatever the camera
	(void)marker;
	draw();
	EXPECT_EQ(camera.viewport_size, Vector2(SIZE, SIZE));
	EXPECT_EQ(at(100 - 16, 100), SQUARE);
	EXPECT_EQ(at(100 + 15, 100 + 15), SQUARE);
	EXPECT_EQ(at(100 - 17, 100), BACKGROUND);
	EXPECT_EQ(at(12, 12), SQUARE);
	EXPECT_EQ(at(11, 12), BACKGROUND);
}

TEST_F(RendererTest, ShapesPolygonsAndLines) {
	auto white = engine::Color::from_rgba8(255, 255, 255);
	auto& circle = add(std::make_unique<engine::ShapeDrawable2D>());
	circle.set_circle(20);
	circle.set_position({40, 40});
	circle.color = white;
	auto& ring = add(std::make_unique<engine::ShapeDrawable2D>());
	ring.set_rectangle({0, 0, 40, 40});
	ring.set_position({120, 20});
	ring.filled = false;
	ring.line_width = 4;
	ring.color = white;
	auto& polygon = add(std::make_unique<engine::Polygon2D>());
	// An L: the notch at the top right must stay empty.
	polygon.set_polygon({{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}});
	polygon.set_position({20, 120});
	polygon.color = white;
	auto& line = add(std::make_unique<engine::Line2D>());
	line.points = {{120, 120}, {180, 120}, {180, 180}};
	line.width = 6;
	line.default_color = white;
	draw();
	constexpr Rgba8 WHITE{255, 255, 255, 255};
	EXPECT_EQ(at(40, 40), WHITE);
	EXPECT_EQ(at(40, 57), WHITE);
	EXPECT_EQ(at(56, 56), BACKGROUND); // outside the circle, inside its box
	EXPECT_EQ(at(121, 40), WHITE);
	EXPECT_EQ(at(140, 40), BACKGROUND);
	EXPECT_EQ(at(25, 125), WHITE);
	EXPECT_EQ(at(50, 130), BACKGROUND);
	EXPECT_EQ(at(50, 150), WHITE);
	EXPECT_EQ(at(150, 120), WHITE);
	EXPECT_EQ(at(180, 150), WHITE);
	EXPECT_EQ(at(150, 150), BACKGROUND);
}

TEST_F(RendererTest, SkipsWhatIsOffScreenAndOffersOthersToDrawers) {
	square({100, 100});
	square({-500, 100});
	auto& custom = add(std::make_unique<engine::CanvasItem>());
	custom.modulate = engine::Color(1, 1, 1, 1);
	int offered = 0;
	renderer->add_item_drawer([&](const engine::CanvasItem& item, engine::DrawContext& context) {
		if (&item != &custom) {
			return false;
		}
		++offered;
		context.draw_rect({0, 0, 10, 10}, engine::Color::from_rgba8(0, 0, 255));
		return true;
	});
	draw();
	EXPECT_EQ(renderer->stats().culled, 1);
	EXPECT_EQ(offered, 1);
	EXPECT_EQ(at(5, 5), (Rgba8{0, 0, 255, 255}));
}

// A big see-through overlay (the damage vignette) is drawn from a copy with
// its opacity baked in; the copy follows the opacity and looks the same.
TEST_F(RendererTest, ALargeSeeThroughPictureLooksTheSameFromItsFadedCopy) {
	engine::GradientTexture white;
	white.from = white.to = engine::Color(1, 1, 1, 1);
	white.width = white.height = 600;
	auto& overlay = add(std::make_unique<engine::Sprite2D>());
	overlay.texture = engine::TextureRef(white.path());
	overlay.centered = false;
	overlay.set_scale({SIZE / 600.0, SIZE / 600.0});
	auto& small = square({150, 150});
	for (double opacity : {0.5, 0.25}) {
		SCOPED_TRACE(opacity);
		overlay.modulate.a = opacity;
		small.modulate.a = opacity;
		draw();
		const auto mix = [opacity](int under, int over) {
			return static_cast<std::uint8_t>(std::lround(under + (over - under) * opacity));
		};
		EXPECT_TRUE(near(at(20, 20), Rgba8{mix(10, 255), mix(20, 255), mix(30, 255), 255})) << at(20, 20);
		engine::TextureCache::Entry& entry = renderer->textures().get(overlay.texture);
		EXPECT_EQ(entry.faded_alpha, static_cast<std::uint8_t>(std::lround(opacity * 255)));
		EXPECT_TRUE(entry.faded);
	}
	// A small picture keeps its per-copy opacity: no copy made.
	EXPECT_FALSE(renderer->textures().get(small.texture).faded);
}

} // namespace

// Mirroring by flips and by negative scales, alone and combined, on the
// whole picture and on a region, and turns: the software renderer copies
// these from mirrored or turned copies of the picture, which must show the
// same corners.
TEST_F(RendererTest, FlipsNegativeScalesAndTurnsMoveThePictureCorners) {
	// sheet.png: 8x8 cells, red green / blue yellow.
	constexpr Rgba8 RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, YELLOW{255, 255, 0, 255};
	struct Case {
		const char* name;
		bool flip_h, flip_v;
		Vector2 scale;
		double degrees;
		bool top_row; // the region of the top row only
		Rgba8 top_left, top_right, bottom_left, bottom_right;
	};
	const Case cases[] = {
			{"plain", false, false, {2, 2}, 0, false, RED, GREEN, BLUE, YELLOW},
			{"flip_h", true, false, {2, 2}, 0, false, GREEN, RED, YELLOW, BLUE},
			{"flip_v", false, true, {2, 2}, 0, false, BLUE, YELLOW, RED, GREEN},
			{"scale -x", false, false, {-2, 2}, 0, false, GREEN, RED, YELLOW, BLUE},
			{"scale -y and flip_h", true, false, {2, -2}, 0, false, YELLOW, BLUE, GREEN, RED},
			{"flip_h undone by scale -x", true, false, {-2, 2}, 0, false, RED, GREEN, BLUE, YELLOW},
			{"region flip_h", true, false, {2, 4}, 0, true, GREEN, RED, GREEN, RED},
			{"region scale -x -y", false, false, {-2, -4}, 0, true, GREEN, RED, GREEN, RED},
			// Turned a quarter clockwise (an aimed weapon), then with its flip.
			{"turned", false, false, {2, 2}, 90, false, BLUE, RED, YELLOW, GREEN},
			{"turned flip_v", false, true, {2, 2}, 90, false, RED, BLUE, GREEN, YELLOW},
			{"turned a half", false, false, {2, 2}, 180, false, YELLOW, BLUE, GREEN, RED},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		engine::SceneTree scene;
		auto& sprite = scene.root().add_child(std::make_unique<engine::Sprite2D>());
		sprite.texture = "art/test/sheet.png";
		sprite.flip_h = c.flip_h;
		sprite.flip_v = c.flip_v;
		if (c.top_row) {
			sprite.set_region({0, 0, 16, 8});
		}
		sprite.set_position({100, 100});
		sprite.set_scale(c.scale);
		sprite.set_rotation_degrees(c.degrees);
		renderer->draw_tree(scene);
		EXPECT_EQ(at(92, 92), c.top_left);
		EXPECT_EQ(at(107, 92), c.top_right);
		EXPECT_EQ(at(92, 107), c.bottom_left);
		EXPECT_EQ(at(107, 107), c.bottom_right);
		EXPECT_EQ(at(83, 100), BACKGROUND);
		EXPECT_EQ(at(116, 100), BACKGROUND);
	}
}

// An opaque picture is copied over the screen only when drawn without a
// see-through tint; see-through it still blends.
TEST_F(RendererTest, OpaquePicturesStillBlendWhenSeeThrough) {
	square({50, 50});
	auto& faded = square({150, 50});
	faded.modulate = engine::Color(1, 1, 1, 0.5);
	auto& tinted = square({50, 150});
	tinted.modulate = engine::Color(0.5, 1, 1, 1);
	draw();
	EXPECT_EQ(at(50, 50), SQUARE);
	EXPECT_TRUE(near(at(150, 50), Rgba8{105, 40, 45, 255})) << at(150, 50);
	EXPECT_TRUE(near(at(50, 150), Rgba8{100, 60, 60, 255})) << at(50, 150);
}

// A drawer that takes only some classes is asked once per class and never
// offered items of the others.
TEST_F(RendererTest, DrawersAreOfferedOnlyTheClassesTheyTake) {
	for (int i = 0; i < 5; ++i) {
		add(std::make_unique<engine::Node2D>()).set_position({10.0 * i, 10});
		add(std::make_unique<engine::CanvasItem>());
	}
	int asked = 0;
	int offered = 0;
	renderer->add_item_drawer(engine::Renderer::ItemDrawer(
			[&](const engine::CanvasItem& item, engine::DrawContext&) {
				offered += dynamic_cast<const engine::Node2D*>(&item) ? 1000 : 1;
				return true;
			},
			[&](const engine::CanvasItem& item) {
				++asked;
				return dynamic_cast<const engine::Node2D*>(&item) == nullptr;
			}));
	draw();
	draw();
	EXPECT_EQ(asked, 2); // Node2D and CanvasItem, once each
	EXPECT_EQ(offered, 10);
}
