/*
 * Checks that a canvas layer shields its children from tints set above it, and that it places and
 * hides its content.
 */
#include "engine/core/canvas_layer.h"

#include "engine/core/node_2d.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CanvasLayer, EndsTheTintChainAndPlacesItsContent) {
	engine::Node2D world;
	world.modulate = engine::Color(0.5, 0.5, 0.5, 1.0);
	auto& layer = world.add_child(std::make_unique<engine::CanvasLayer>());
	auto& inside = layer.add_child(std::make_unique<engine::Node2D>());
	inside.self_modulate = engine::Color(1, 0, 0, 1);
	EXPECT_EQ(inside.get_draw_modulate(), engine::Color(1, 0, 0, 1));
	layer.offset = {30, 40};
	layer.scale = {2, 2};
	// Scale applies before offset: 1 * 2 + 30 = 32 and 1 * 2 + 40 = 42.
	EXPECT_TRUE(layer.get_transform().xform({1, 1}).is_equal_approx({32, 42}));
	EXPECT_EQ(layer.layer, 1);
	layer.hide();
	EXPECT_FALSE(layer.is_visible());
}

} // namespace
