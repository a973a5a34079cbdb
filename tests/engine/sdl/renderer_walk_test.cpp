// The walk keeps notes on the tree between frames (class numbers, subtrees
// that draw nothing): what is drawn, its order and the counts must be those
// of a fresh walk in tree order, whatever changed since the last frame.
#include "engine/sdl/renderer.h"

#include "engine/core/canvas_layer.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/y_sort.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_context.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
using engine::Vector2;

constexpr int SIZE = 160;

// Drawn by the test's drawer, which notes the order items come in.
class Marker : public engine::Node2D {
	ENGINE_NODE(Marker, engine::Node2D)
public:
	int id = 0;
};

// A marker's place in the expected order: its pass, its z, then its place in the walk.
struct Expected {
	int pass = 0; // 0 the world, 1 a canvas layer above it
	int z = 0;
	int order = 0;
	int id = 0;
};

class RendererWalkTest : public ::testing::Test {
protected:
	void SetUp() override {
		target = engine::Offscreen::create({SIZE, SIZE});
		ASSERT_NE(target, nullptr);
	}

	std::unique_ptr<engine::Renderer> make_renderer() {
		auto renderer = std::make_unique<engine::Renderer>(target->renderer(),
				engine::Renderer::Options{.content_dir = test::content_dir(), .logical_size = {SIZE, SIZE}});
		renderer->add_item_drawer({[this](const engine::CanvasItem& item, engine::DrawContext&) {
									   seen.push_back(static_cast<const Marker&>(item).id);
									   return true;
								   },
				[](const engine::CanvasItem& item) { return dynamic_cast<const Marker*>(&item) != nullptr; }});
		return renderer;
	}

	Marker& marker(engine::Node& parent, Vector2 position, int z = 0) {
		auto& made = parent.add_child(std::make_unique<Marker>());
		made.id = next_id++;
		made.set_position(position);
		made.set_z_index(z);
		return made;
	}
	engine::Sprite2D& sprite(engine::Node& parent, Vector2 position, const char* texture = "art/test/square16.png") {
		auto& made = parent.add_child(std::make_unique<engine::Sprite2D>());
		made.texture = texture;
		made.set_position(position);
		return made;
	}

	// The drawn order and the picture of one frame.
	struct Frame {
		std::vector<int> order;
		std::vector<engine::Rgba8> pixels;
		engine::Renderer::Stats stats;
	};
	Frame draw(engine::Renderer& renderer) {
		seen.clear();
		renderer.draw_tree(tree);
		Frame frame{seen, {}, renderer.stats()};
		for (int y = 0; y < SIZE; y += 2) {
			for (int x = 0; x < SIZE; x += 2) {
				frame.pixels.push_back(target->pixel(x, y));
			}
		}
		return frame;
	}
	static void expect_same(const Frame& a, const Frame& b) {
		EXPECT_EQ(a.order, b.order);
		EXPECT_TRUE(a.pixels == b.pixels);
		EXPECT_EQ(a.stats.items, b.stats.items);
		EXPECT_EQ(a.stats.drawn, b.stats.drawn);
		EXPECT_EQ(a.stats.culled, b.stats.culled);
		EXPECT_EQ(a.stats.quads, b.stats.quads);
	}

	engine::SdlContext sdl{{.headless = true}};
	engine::SceneTree tree;
	std::unique_ptr<engine::Offscreen> target;
	std::vector<int> seen;
	int next_id = 0;
};

TEST_F(RendererWalkTest, LongListsDrawInTreeOrderByLayerZAndDepth) {
	// A crowd of 900: markers at three z levels, hidden ones, sprites, a
	// canvas layer and a list of 300 of its own in the middle, then a y-sort of 500.
	auto& crowd = tree.root().add_child(std::make_unique<engine::Node2D>());
	std::vector<Expected> expected;
	int order = 0;
	int sprites = 0;
	for (int i = 0; i < 900; ++i) {
		const Vector2 at(i % 150, (i * 7) % 150);
		if (i == 450) {
			auto& layer = crowd.add_child(std::make_unique<engine::CanvasLayer>());
			for (int k = 0; k < 3; ++k) {
				expected.push_back({1, 0, order++, marker(layer, at).id});
			}
		} else if (i == 451) {
			auto& group = crowd.add_child(std::make_unique<engine::Node2D>());
			for (int k = 0; k < 300; ++k) {
				expected.push_back({0, 0, order++, marker(group, Vector2(k % 150, 20)).id});
			}
		} else if (i % 5 == 0) {
			sprite(crowd, at);
			++sprites;
		} else if (i % 11 == 0) {
			marker(crowd, at).hide();
		} else {
			const int z = i % 3 - 1;
			expected.push_back({0, z, order++, marker(crowd, at, z).id});
		}
	}
	auto& sorter = tree.root().add_child(std::make_unique<engine::YSort>());
	std::vector<Expected> sorted;
	for (int i = 0; i < 500; ++i) {
		const double y = (i * 37) % 100; // ties keep tree order
		auto& made = marker(sorter, Vector2(i % 150, y));
		sorted.push_back({0, static_cast<int>(y), order++, made.id});
	}
	std::stable_sort(sorted.begin(), sorted.end(), [](const Expected& a, const Expected& b) { return a.z < b.z; });
	for (Expected& one : sorted) {
		one.z = 0;
		one.order = order++;
		expected.push_back(one);
	}
	std::stable_sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
		return a.pass != b.pass ? a.pass < b.pass : a.z != b.z ? a.z < b.z : a.order < b.order;
	});
	std::vector<int> want;
	for (const Expected& one : expected) {
		want.push_back(one.id);
	}

	auto renderer = make_renderer();
	const Frame first = draw(*renderer);
	EXPECT_EQ(first.order, want);
	EXPECT_EQ(first.stats.drawn, static_cast<int>(want.size()) + sprites);
	expect_same(first, draw(*renderer)); // the second frame reads the notes of the first
}

TEST_F(RendererWalkTest, ChangesBetweenFramesDrawAsAFreshWalkWould) {
	auto& crowd = tree.root().add_child(std::make_unique<engine::Node2D>());
	std::vector<engine::Node2D*> units;
	for (int i = 0; i < 700; ++i) {
		auto& unit = crowd.add_child(std::make_unique<engine::Node2D>());
		unit.set_position(Vector2(i % 140, (i * 13) % 140));
		unit.add_child(std::make_unique<engine::Node2D>()); // draws nothing: passed over after a frame
		if (i % 2 == 0) {
			sprite(unit, Vector2());
		} else {
			marker(unit, Vector2());
		}
		units.push_back(&unit);
	}
	auto renderer = make_renderer();
	const Frame first = draw(*renderer); // classes and textures met for the first time
	expect_same(first, draw(*renderer));

	units[10]->hide();
	const auto removed = crowd.remove_child(*units[20]);
	units[31]->set_z_index(2);
	static_cast<engine::Sprite2D*>(units[40]->get_child(1))->texture = "art/test/tile.png";
	marker(*units[41]->get_child(0), Vector2(3, 3)); // below what drew nothing
	sprite(crowd, Vector2(50, 50), "art/test/tile.png"); // a texture never looked up
	auto moved = crowd.remove_child(*units[50]);
	units[60]->add_child(std::move(moved));
	auto& layer = crowd.add_child(std::make_unique<engine::CanvasLayer>());
	marker(layer, Vector2(5, 5));
	const Frame changed = draw(*renderer);
	const Frame fresh = draw(*make_renderer());
	expect_same(changed, fresh);
	expect_same(changed, draw(*renderer));

	units[10]->show();
	units[31]->set_z_index(0);
	crowd.move_child(*units[70], 0);
	expect_same(draw(*renderer), draw(*make_renderer()));
}

} // namespace
