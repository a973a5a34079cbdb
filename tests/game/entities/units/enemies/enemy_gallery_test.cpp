// Draws every enemy kind, boss and the tree side by side with its name into
// <build>/test_output/enemies/enemy_gallery.png, to look at.
#include "game/entities/register_entity_types.h"
#include "game/singletons/services.h"
#include "tests/support/test_paths.h"

#include "engine/core/class_db.h"
#include "engine/core/files.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/sdl/font.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/sdl_context.h"
#include "engine/ui/register_ui_types.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A name under a kind, drawn by the test's own drawer.
class NameLabel : public engine::Node2D {
	ENGINE_NODE(NameLabel, engine::Node2D)
public:
	std::string text;
};

TEST(EnemyGallery, EveryKindIsDrawnWithItsName) {
	// Scenes refer to their node types by name, so the types are registered before the first
	// instantiate() below.
	game::Services::reset_for_tests();
	engine::register_core_types();
	engine::register_physics_types();
	engine::register_ui_types();
	game::register_entity_types();
	engine::ResourceLoader content{test::content_dir()};
	game::Services::get().attach_resource_loader(&content);

	engine::SdlContext sdl({.headless = true});
	auto target = engine::Offscreen::create({1920, 1080});
	ASSERT_NE(target, nullptr);
	auto font = engine::Font::load(test::content_dir() + "/fonts/DejaVuSans-Bold.ttf", 18);
	ASSERT_NE(font, nullptr);
	auto renderer = std::make_unique<engine::Renderer>(target->renderer(),
			engine::Renderer::Options{.content_dir = test::content_dir(), .clear_colour = {43, 43, 51, 255}});
	// The drawer captures the font by reference and returns true for labels only, so other items
	// are left to the renderer.
	renderer->add_item_drawer([&](const engine::CanvasItem& item, engine::DrawContext& context) {
		auto* label = dynamic_cast<const NameLabel*>(&item);
		if (label) {
			context.draw_text(*font, label->text, {0, 0}, {240, 240, 240, 255}, 2, {20, 20, 24, 255});
		}
		return label != nullptr;
	});

	std::vector<std::string> paths;
	for (const char* folder : {"scenes/entities/enemies", "scenes/entities/neutral", "scenes/entities/enemies/bosses"}) {
		std::vector<std::string> in_folder;
		// The iterator does not descend into subfolders, so the bosses are not listed twice, and
		// the extension test passes over their directory.
		for (const auto& entry : fs::directory_iterator(fs::path(test::content_dir()) / folder)) {
			if (entry.path().extension() == ".json") {
				in_folder.push_back(std::string(folder) + "/" + entry.path().filename().string());
			}
		}
		// Directory order is unspecified; sorting within each folder keeps the picture's layout
		// the same from run to run, with bosses last.
		std::sort(in_folder.begin(), in_folder.end());
		paths.insert(paths.end(), in_folder.begin(), in_folder.end());
	}

	engine::SceneTree tree;
	engine::PhysicsServer2D::of(tree);
	engine::Node& scene = tree.root().add_child(std::make_unique<engine::Node2D>());
	double x = 90;
	double y = 90;
	double row_height = 0;
	for (const std::string& path : paths) {
		std::string error;
		auto packed = content.load_as<engine::PackedScene>(path, &error);
		ASSERT_NE(packed, nullptr) << error;
		std::unique_ptr<engine::Node> made = packed->instantiate();
		ASSERT_NE(made, nullptr) << path;
		// The folder in the path decides the size: a boss gets a cell of 210 px, any other kind
		// 172 px.
		const bool large = path.find("/bosses/") != std::string::npos;
		const double cell = large ? 210 : 172;
		// Starts a new row when the cell would cross the right edge. Small cells start at 90, 262
		// and so on up to 1638, which makes ten in a row, since an eleventh would end at 1982.
		if (x + cell > 1920) {
			x = 90;
			y += row_height;
			row_height = 0;
		}
		auto* body = dynamic_cast<engine::Node2D*>(made.get());
		ASSERT_NE(body, nullptr);
		body->set_position({x + cell / 2 - 60, y + (large ? 60 : 30)});
		scene.add_child(std::move(made));
		auto& label = scene.add_child(std::make_unique<NameLabel>());
		label.text = fs::path(path).stem().string();
		label.set_position({x - 50, y + (large ? 140 : 80)});
		x += cell;
		// The tallest cell sets the step to the next row: 182 px for small kinds alone, 250 px
		// once a boss is in it.
		row_height = std::max(row_height, cell + (large ? 40 : 10));
	}
	renderer->draw_tree(tree);
	// This is a lower bound, as labels and scenes made of several items may raise the count.
	EXPECT_GE(renderer->stats().drawn, static_cast<int>(paths.size()));
	const std::string out = test::output_dir() + "/enemies/enemy_gallery.png";
	ASSERT_TRUE(target->save_png(out));
	EXPECT_TRUE(engine::files::exists(out));
	// The renderer goes first because its drawer refers to the font; both are released while the
	// offscreen target and the SDL context still exist.
	renderer.reset();
	font.reset();
}

} // namespace
