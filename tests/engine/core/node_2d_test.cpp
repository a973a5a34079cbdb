/*
 * Checks how a Node2D combines its position, rotation and scale with those of its 2D ancestors.
 * Each test builds a small chain with add_child, sets local or global values and compares the
 * result with numbers worked by hand or with the same value reached another way. Approximate
 * comparisons serve the geometry; exact ones hold the shortcuts to the same bits as the full
 * product. The last tests show where a chain ends and how z indices add up along it.
 */
#include "engine/core/node_2d.h"

#include "engine/core/canvas_layer.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {
using engine::Node2D;
using engine::Transform2D;
using engine::Vector2;

// A quarter turn takes +x to +y, so (5, 0) becomes (0, 5).
constexpr double QUARTER = engine::PI / 2.0;

TEST(Node2D, GlobalTransformComposesParentThenChild) {
	struct Case {
		const char* name;
		Vector2 parent_position;
		double parent_rotation;
		Vector2 parent_scale;
		Vector2 child_position;
		double child_rotation;
		Vector2 expected_position;
		double expected_rotation;
	};
	// A child's position is scaled, then turned, then moved by its parent. "scaled": (5 * 2, 1 *
	// 3) + (10, 20) = (20, 23). "turned and scaled": (5, 0) becomes (10, 0), then (0, 10), and the
	// two quarter turns add up to PI.
	const Case cases[] = {
			{"moved", {10, 20}, 0.0, {1, 1}, {5, 0}, 0.0, {15, 20}, 0.0},
			{"turned", {10, 20}, QUARTER, {1, 1}, {5, 0}, 0.0, {10, 25}, QUARTER},
			{"scaled", {10, 20}, 0.0, {2, 3}, {5, 1}, 0.0, {20, 23}, 0.0},
			{"turned and scaled", {0, 0}, QUARTER, {2, 2}, {5, 0}, QUARTER, {0, 10}, engine::PI},
			{"mirrored", {0, 0}, 0.0, {-1, 1}, {5, 0}, 0.0, {-5, 0}, 0.0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Node2D parent;
		parent.set_position(c.parent_position);
		parent.set_rotation(c.parent_rotation);
		parent.set_scale(c.parent_scale);
		auto& child = parent.add_child(std::make_unique<Node2D>());
		child.set_position(c.child_position);
		child.set_rotation(c.child_rotation);
		EXPECT_TRUE(child.get_global_position().is_equal_approx(c.expected_position))
				<< child.get_global_position().x << ", " << child.get_global_position().y;
		// A mirrored x axis points to (-1, 0), which an angle can't tell from a half turn, so
		// adding up the angles is not checked for that case.
		if (c.parent_scale.x > 0) {
			// Wrapping the difference makes angles a full turn apart count as equal.
			EXPECT_NEAR(engine::wrap_angle(child.get_global_rotation() - c.expected_rotation), 0.0, 1e-9);
		}
		// The composed transform maps local points the way the chain does.
		Vector2 local(3, -2);
		Vector2 by_hand = parent.get_transform().xform(child.get_transform().xform(local));
		EXPECT_TRUE(child.to_global(local).is_equal_approx(by_hand));
		EXPECT_TRUE(child.to_local(child.to_global(local)).is_equal_approx(local));
	}
}

TEST(Node2D, SettingGlobalValuesUnderATransformedParent) {
	Node2D root;
	root.set_position({100, 0});
	root.set_rotation(QUARTER);
	root.set_scale({2, 2});
	auto& middle = root.add_child(std::make_unique<Node2D>());
	middle.set_position({10, 10});
	auto& leaf = middle.add_child(std::make_unique<Node2D>());
	// The setter has to undo the ancestors. The middle node is at (80, 20) globally, which leaves
	// an offset of (-30, 40); turned back a quarter and halved, that is a local position of (20,
	// 15).
	leaf.set_global_position({50, 60});
	EXPECT_TRUE(leaf.get_global_position().is_equal_approx({50, 60}));
	// The ancestors scale both axes alike, so this turned and unevenly scaled transform can be
	// split into a local rotation and scale without skew.
	Transform2D wanted = Transform2D::from_parts({7, 8}, 0.3, {1.5, 0.5});
	leaf.set_global_transform(wanted);
	EXPECT_TRUE(leaf.get_global_transform().is_equal_approx(wanted));
	leaf.set_global_rotation(1.0);
	EXPECT_NEAR(leaf.get_global_rotation(), 1.0, 1e-9);
}

// top -> middle -> parent -> leaf at positions whose sums round, with the
// top turned and the middle scaled as asked; returns the leaf.
Node2D& build_four_deep_chain(Node2D& top, double top_rotation, Vector2 middle_scale) {
	top.set_position({0.1, -7.3});
	top.set_rotation(top_rotation);
	auto& middle = top.add_child(std::make_unique<Node2D>());
	middle.set_position({1e-3, 0.3});
	middle.set_scale(middle_scale);
	auto& parent = middle.add_child(std::make_unique<Node2D>());
	parent.set_position({123.456, 0.2});
	auto& leaf = parent.add_child(std::make_unique<Node2D>());
	leaf.set_position({-0.7, 1e5});
	// The leaf belongs to the chain, so the reference is good only as long as the top node lives.
	return leaf;
}

TEST(Node2D, GlobalPositionIsTheParentTransformOfThePositionExactly) {
	// Moved-only ancestors add their positions; a turned or scaled one anywhere
	// in the chain takes the full product. Either way the result is the
	// parent's global transform applied to the position, to the last bit.
	struct Case {
		const char* name;
		double top_rotation;
		Vector2 middle_scale;
	};
	const Case cases[] = {
			{"all moved", 0.0, {1, 1}},
			{"top turned", 0.7, {1, 1}},
			{"middle scaled", 0.0, {1.5, 0.5}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Node2D top;
		Node2D& leaf = build_four_deep_chain(top, c.top_rotation, c.middle_scale);
		const Node2D& parent = *leaf.get_parent_2d();
		const Vector2 expected = parent.get_global_transform().xform(leaf.get_position());
		// Compared with == and not approximately: floating-point addition depends on the order of
		// its terms, so a shortcut that summed these positions in another order could be off in
		// the last bit.
		EXPECT_EQ(leaf.get_global_position().x, expected.x);
		EXPECT_EQ(leaf.get_global_position().y, expected.y);
	}
}

TEST(Node2D, GlobalPositionAndScaleInOneWalkAreTheSeparateReadsExactly) {
	// The combined read takes shortcuts for moved-only chains and moved-only
	// leaves; each must give the separate reads' numbers to the last bit.
	struct Case {
		const char* name;
		double top_rotation;
		Vector2 middle_scale;
		double leaf_rotation;
		Vector2 leaf_scale;
	};
	const Case cases[] = {
			{"all moved", 0.0, {1, 1}, 0.0, {1, 1}},
			{"leaf turned and scaled under moved ones", 0.0, {1, 1}, 0.3, {2.5, -0.75}},
			{"top turned, leaf moved", 0.7, {1, 1}, 0.0, {1, 1}},
			{"middle scaled, leaf moved", 0.0, {1.5, 0.5}, 0.0, {1, 1}},
			{"mirrored middle, leaf moved", 0.0, {-1.0, 3.0}, 0.0, {1, 1}},
			{"top turned, leaf turned", 1.1, {1, 1}, -2.0, {1, 1}},
			{"middle scaled, leaf scaled", 0.2, {1.5, 0.5}, 0.0, {0.3, 0.3}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Node2D top;
		// The chain sets the ancestors only; the leaf's own rotation and scale are added here,
		// since they decide which shortcut applies.
		Node2D& leaf = build_four_deep_chain(top, c.top_rotation, c.middle_scale);
		leaf.set_rotation(c.leaf_rotation);
		leaf.set_scale(c.leaf_scale);
		// Reads both ends of the chain: the top node, which has no parent, and the leaf, which has
		// three ancestors.
		for (const Node2D* node : {static_cast<const Node2D*>(&top), static_cast<const Node2D*>(&leaf)}) {
			Vector2 scale;
			// The position is the return value and the scale comes back through the reference
			// argument.
			const Vector2 position = node->get_global_position_and_scale(scale);
			EXPECT_EQ(position.x, node->get_global_position().x);
			EXPECT_EQ(position.y, node->get_global_position().y);
			EXPECT_EQ(scale.x, node->get_global_transform().get_scale().x);
			EXPECT_EQ(scale.y, node->get_global_transform().get_scale().y);
		}
	}
}

TEST(Node2D, TheTransformFollowsTheRotationHoweverItIsSet) {
	// The local transform is made from the position, rotation and scale as
	// they stand, to the last bit, whichever way the rotation was changed.
	struct Case {
		const char* name;
		// A plain function pointer, so the lambdas in the table can't capture anything and get
		// both nodes as arguments. The parent is there for the cases that set global values
		// beneath a turned one.
		void (*change)(Node2D& node, Node2D& parent);
	};
	const Case cases[] = {
			{"set", [](Node2D& node, Node2D&) { node.set_rotation(0.3); }},
			{"set to minus zero", [](Node2D& node, Node2D&) { node.set_rotation(-0.0); }},
			{"set back to zero", [](Node2D& node, Node2D&) {
				 node.set_rotation(1.0);
				 node.set_rotation(0.0);
			 }},
			{"degrees", [](Node2D& node, Node2D&) { node.set_rotation_degrees(135.0); }},
			{"rotated twice", [](Node2D& node, Node2D&) {
				 node.rotate(0.25);
				 node.rotate(-1.5);
			 }},
			{"whole transform", [](Node2D& node, Node2D&) {
				 node.set_transform(Transform2D::from_parts({1, 2}, -2.0, {2, 3}));
			 }},
			{"global rotation under a turned parent", [](Node2D& node, Node2D& parent) {
				 parent.set_rotation(0.4);
				 node.set_global_rotation(1.1);
			 }},
			{"global transform", [](Node2D& node, Node2D& parent) {
				 parent.set_rotation(-0.4);
				 node.set_global_transform(Transform2D::from_parts({5, 6}, 2.5, {1, 1}));
			 }},
			{"looking at a point", [](Node2D& node, Node2D&) { node.look_at({-3, 8}); }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Node2D parent;
		auto& node = parent.add_child(std::make_unique<Node2D>());
		node.set_position({4, -1});
		node.set_scale({1.5, 0.5});
		// Position and scale are set before the change, so a setter that touches the rotation has
		// to leave a transform that still fits them.
		c.change(node, parent);
		// Rebuilds the transform from the values the getters report. If a way of setting the
		// rotation left something worked out from the old angle behind, the two would differ.
		const Transform2D made = Transform2D::from_parts(node.get_position(), node.get_rotation(), node.get_scale());
		const Transform2D got = node.get_transform();
		for (auto [a, b] : {std::pair{got.x, made.x}, std::pair{got.y, made.y}, std::pair{got.origin, made.origin}}) {
			// == treats 0.0 and -0.0 as equal, so the signs are compared as well; the case set to
			// minus zero needs this.
			EXPECT_EQ(std::signbit(a.x), std::signbit(b.x));
			EXPECT_EQ(std::signbit(a.y), std::signbit(b.y));
			EXPECT_EQ(a.x, b.x);
			EXPECT_EQ(a.y, b.y);
		}
	}
}

TEST(Node2D, AChainEndsAtANodeThatIsNot2D) {
	Node2D world;
	world.set_position({500, 500});
	auto& layer = world.add_child(std::make_unique<engine::CanvasLayer>());
	// Neither this offset nor the world's (500, 500) appears in the global position below.
	layer.offset = {3, 4};
	auto& inside = layer.add_child(std::make_unique<Node2D>());
	inside.set_position({10, 10});
	// The layer places its content on the screen; the 2D chain starts again inside it.
	EXPECT_EQ(inside.get_global_position(), Vector2(10, 10));
	world.set_z_index(7);
	inside.set_z_index(2);
	// The world's 7 is not added either, because the z sum stops at the layer just as the
	// transforms do.
	EXPECT_EQ(inside.get_effective_z_index(), 2);
}

TEST(Node2D, EffectiveZAddsRelativeAncestors) {
	Node2D top;
	top.set_z_index(2);
	auto& middle = top.add_child(std::make_unique<Node2D>());
	middle.set_z_index(3);
	auto& relative = middle.add_child(std::make_unique<Node2D>());
	relative.set_z_index(-1);
	auto& absolute = middle.add_child(std::make_unique<Node2D>());
	absolute.set_z_index(4);
	absolute.set_z_as_relative(false);
	auto& under_absolute = absolute.add_child(std::make_unique<Node2D>());
	under_absolute.set_z_index(1);
	// 2 + 3 - 1 = 4 for the relative node. The absolute one ignores the 5 above it and stays at 4,
	// and its child adds to that alone: 4 + 1 = 5.
	EXPECT_EQ(relative.get_effective_z_index(), 4);
	EXPECT_EQ(absolute.get_effective_z_index(), 4);
	EXPECT_EQ(under_absolute.get_effective_z_index(), 5);
}

} // namespace
