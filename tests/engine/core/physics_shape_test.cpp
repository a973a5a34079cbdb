#include "engine/core/shape_2d.h"

#include "engine/core/random_number_generator.h"
#include "engine/core/spatial_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using engine::Contact2D;
using engine::Rect2;
using engine::Shape2D;
using engine::Transform2D;
using engine::Vector2;
using engine::WorldShape2D;

WorldShape2D at(const Shape2D& shape, Vector2 position, double rotation = 0.0) {
	return WorldShape2D::make(shape, Transform2D::from_parts(position, rotation, {1, 1}));
}

TEST(Shape2D, OverlapTestsEveryPairOfKinds) {
	const Shape2D circle = Shape2D::circle(10);
	const Shape2D box = Shape2D::rectangle({20, 10});
	const Shape2D capsule = Shape2D::capsule(5, 30); // upright: core from y -10 to 10
	const Shape2D segment = Shape2D::segment({-10, 0}, {10, 0});
	struct Case {
		const char* what;
		WorldShape2D first;
		WorldShape2D second;
		bool overlap;
	};
	const Case cases[] = {
			{"circles apart", at(circle, {0, 0}), at(circle, {21, 0}), false},
			{"circles touching", at(circle, {0, 0}), at(circle, {20, 0}), false},
			{"circles overlapping", at(circle, {0, 0}), at(circle, {19, 0}), true},
			{"circle by box side", at(circle, {0, 0}), at(box, {19, 0}), true},
			{"circle off box corner", at(circle, {0, 0}), at(box, {18, 12}), false},
			{"circle on box corner", at(circle, {0, 0}), at(box, {15, 10}), true},
			{"circle inside box", at(Shape2D::circle(1), {0, 0}), at(box, {0, 0}), true},
			{"boxes apart", at(box, {0, 0}), at(box, {21, 0}), false},
			{"boxes overlapping", at(box, {0, 0}), at(box, {19, 9}), true},
			{"rotated box reaches", at(box, {0, 0}), at(box, {0, 14}, engine::PI / 2), true},
			{"rotated box apart", at(box, {0, 0}), at(box, {0, 16}, engine::PI / 2), false},
			{"diamond misses corner", at(box, {0, 0}), at(Shape2D::rectangle({10, 10}), {17, 12}, engine::PI / 4), false},
			{"capsule cap reaches", at(capsule, {0, 0}), at(circle, {0, 24}), true},
			{"capsule cap apart", at(capsule, {0, 0}), at(circle, {0, 26}), false},
			{"capsule side", at(capsule, {0, 0}), at(circle, {14, 8}), true},
			{"capsules crossed", at(capsule, {0, 0}), at(capsule, {0, 0}, engine::PI / 2), true},
			{"segment through circle", at(segment, {0, 9}), at(circle, {0, 0}), true},
			{"segment above circle", at(segment, {0, 11}), at(circle, {0, 0}), false},
			{"segments crossing", at(segment, {0, 0}), at(segment, {0, 0}, engine::PI / 2), true},
			{"segments parallel", at(segment, {0, 0}), at(segment, {0, 1}), false},
			{"segment through box", at(Shape2D::segment({-50, 0}, {50, 0}), {0, 0}), at(box, {0, 0}), true},
			{"segment by capsule", at(Shape2D::segment({-50, 0}, {50, 0}), {0, 14}), at(capsule, {0, 0}), true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(engine::shapes_overlap(c.first, c.second), c.overlap);
		EXPECT_EQ(engine::shapes_overlap(c.second, c.first), c.overlap);
	}
}

TEST(Shape2D, ContactPushesTheFirstShapeOutOfTheSecond) {
	struct Case {
		const char* what;
		WorldShape2D first;
		WorldShape2D second;
		Vector2 normal;
		double depth;
	};
	const Case cases[] = {
			{"circle right of circle", at(Shape2D::circle(10), {15, 0}), at(Shape2D::circle(10), {0, 0}), {1, 0}, 5},
			{"circle left of wall", at(Shape2D::circle(10), {-2, 3}), at(Shape2D::rectangle({10, 100}), {10, 0}),
					{-1, 0}, 3},
			// The centre is inside the wall: out through the nearer side.
			{"circle deep in wall", at(Shape2D::circle(10), {8, 0}), at(Shape2D::rectangle({10, 100}), {10, 0}),
					{-1, 0}, 13},
			{"box on box", at(Shape2D::rectangle({10, 10}), {0, -8}), at(Shape2D::rectangle({10, 10}), {0, 0}),
					{0, -1}, 2},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		Contact2D contact;
		ASSERT_TRUE(engine::shapes_contact(c.first, c.second, contact));
		EXPECT_TRUE(contact.normal.is_equal_approx(c.normal));
		EXPECT_NEAR(contact.depth, c.depth, 1e-9);
		// Moving out by the contact leaves them touching, not overlapping.
		WorldShape2D moved = c.first;
		moved.translate(contact.normal * (contact.depth + 1e-9));
		EXPECT_FALSE(engine::shapes_overlap(moved, c.second));
	}
}

TEST(SpatialGrid, QueriesFindEachTouchingBoxExactlyOnce) {
	engine::RandomNumberGenerator rng(7);
	std::vector<Rect2> boxes;
	for (int i = 0; i < 400; ++i) {
		const double size = i % 40 == 0 ? rng.randf_range(200, 900) : rng.randf_range(1, 60);
		boxes.emplace_back(rng.randf_range(-1000, 1000), rng.randf_range(-1000, 1000), size, rng.randf_range(1, 60));
	}
	boxes.emplace_back(1e12, -1e12, 5, 5); // far away: folded into a border cell, still exact
	// Each box tagged with one of three bits; a query with a mask finds those
	// sharing a bit with it only, one without finds them all.
	auto tag_of = [](std::size_t i) { return std::uint32_t{1} << (i % 3); };
	engine::SpatialGrid grid(50);
	engine::SpatialGrid few(50); // scanned whole
	for (std::size_t i = 0; i < boxes.size(); ++i) {
		grid.insert(boxes[i], static_cast<int>(i), tag_of(i));
		if (i < engine::SpatialGrid::SCAN_LIMIT) {
			few.insert(boxes[i], static_cast<int>(i), tag_of(i));
		}
	}
	grid.build();
	few.build();
	for (int q = 0; q < 200; ++q) {
		const Rect2 query(rng.randf_range(-1100, 1100), rng.randf_range(-1100, 1100), rng.randf_range(0, 300),
				rng.randf_range(0, 300));
		for (const std::uint32_t mask : {~std::uint32_t{0}, std::uint32_t{0b101}, std::uint32_t{0b010}}) {
			for (const engine::SpatialGrid* searched : {&grid, &few}) {
				const std::size_t count = searched == &grid ? boxes.size() : engine::SpatialGrid::SCAN_LIMIT;
				std::vector<int> found;
				auto collect = [&found](int value, const Rect2&) { found.push_back(value); };
				if (mask == ~std::uint32_t{0}) {
					searched->query(query, collect);
				} else {
					searched->query(query, mask, collect);
				}
				std::vector<int> expected;
				for (std::size_t i = 0; i < count; ++i) {
					const Rect2& b = boxes[i];
					if ((tag_of(i) & mask) != 0 && b.position.x <= query.end().x && query.position.x <= b.end().x &&
							b.position.y <= query.end().y && query.position.y <= b.end().y) {
						expected.push_back(static_cast<int>(i));
					}
				}
				std::sort(found.begin(), found.end());
				ASSERT_EQ(found, expected) << "query " << q << " mask " << mask << " of " << count;
			}
		}
	}
}

// The values walked in cell order are each inserted value once, and after a
// renumbering (here the walked order reversed) every query reports the new
// value of each box it finds: for a
// grid scanned whole, one of small boxes only, and one of small and large.
TEST(SpatialGrid, RenumberedValuesAreFoundForTheirBoxes) {
	engine::RandomNumberGenerator rng(11);
	for (const std::size_t count : {std::size_t{5}, std::size_t{300}, std::size_t{301}}) {
		SCOPED_TRACE(count);
		std::vector<Rect2> boxes;
		for (std::size_t i = 0; i < count; ++i) {
			const double size = i == 300 ? 500.0 : rng.randf_range(1, 40);
			boxes.emplace_back(rng.randf_range(-500, 500), rng.randf_range(-500, 500), size, size);
		}
		engine::SpatialGrid grid(50);
		for (std::size_t i = 0; i < count; ++i) {
			grid.insert(boxes[i], static_cast<int>(i));
		}
		grid.build();
		std::vector<std::int32_t> places(count, -1);
		std::int32_t next = 0;
		grid.for_each_value_in_cell_order([&](std::int32_t value) {
			ASSERT_EQ(places[static_cast<std::size_t>(value)], -1) << "value " << value << " walked twice";
			places[static_cast<std::size_t>(value)] = next++;
		});
		ASSERT_EQ(static_cast<std::size_t>(next), count);
		// The walked order reversed, so the values change their numbers.
		for (std::int32_t& place : places) {
			place = static_cast<std::int32_t>(count) - 1 - place;
		}
		grid.renumber(places);
		for (int q = 0; q < 50; ++q) {
			const Rect2 query(rng.randf_range(-550, 550), rng.randf_range(-550, 550), rng.randf_range(0, 200),
					rng.randf_range(0, 200));
			std::vector<int> found;
			grid.query(query, [&found](int value, const Rect2&) { found.push_back(value); });
			std::vector<int> expected;
			for (std::size_t i = 0; i < count; ++i) {
				if (engine::SpatialGrid::touches(boxes[i], query)) {
					expected.push_back(places[i]);
				}
			}
			std::sort(found.begin(), found.end());
			std::sort(expected.begin(), expected.end());
			ASSERT_EQ(found, expected) << "query " << q;
		}
	}
}

// Boxes on both sides of the small/large divide (a cell wide), points, and
// queries that only touch a box's edge: every touching box is found once,
// however the grid files it.
TEST(SpatialGrid, MixedSizesAndEdgeTouchesAreExact) {
	engine::RandomNumberGenerator rng(11);
	std::vector<Rect2> boxes;
	for (int i = 0; i < 600; ++i) {
		const double w = i % 3 == 0 ? rng.randf_range(60, 66) : (i % 7 == 0 ? 0.0 : rng.randf_range(0, 40));
		const double h = i % 5 == 0 ? rng.randf_range(60, 66) : rng.randf_range(0, 40);
		boxes.emplace_back(rng.randf_range(-400, 400), rng.randf_range(-400, 400), w, h);
	}
	engine::SpatialGrid grid(64);
	for (std::size_t i = 0; i < boxes.size(); ++i) {
		grid.insert(boxes[i], static_cast<int>(i));
	}
	grid.build();
	auto expect_exact = [&](const Rect2& query) {
		std::vector<int> found;
		grid.query(query, [&found](int value, const Rect2&) { found.push_back(value); });
		std::sort(found.begin(), found.end());
		std::vector<int> expected;
		for (std::size_t i = 0; i < boxes.size(); ++i) {
			if (engine::SpatialGrid::touches(boxes[i], query)) {
				expected.push_back(static_cast<int>(i));
			}
		}
		ASSERT_EQ(found, expected);
	};
	for (int q = 0; q < 300; ++q) {
		const double size = q % 4 == 0 ? 0.0 : rng.randf_range(0, 150);
		expect_exact(Rect2(rng.randf_range(-450, 450), rng.randf_range(-450, 450), size, size));
	}
	// Queries that just meet a box on its right or bottom edge, or at a corner.
	for (std::size_t i = 0; i < boxes.size(); i += 37) {
		const Rect2& b = boxes[i];
		expect_exact(Rect2(b.end().x, b.position.y, 5, 5));
		expect_exact(Rect2(b.position.x, b.end().y, 0, 0));
		expect_exact(Rect2(b.position.x - 5, b.position.y - 5, 5, 5));
	}
}

// The pair walk finds every touching pair once, for a crowd of small boxes
// alone, with a few large ones, and for a set small enough to be scanned.
TEST(SpatialGrid, TouchingPairsAreEachFoundOnce) {
	engine::RandomNumberGenerator rng(5);
	for (const int large : {0, 12, -1}) {
		std::vector<Rect2> boxes;
		const int count = large < 0 ? 6 : 500;
		for (int i = 0; i < count; ++i) {
			const bool big = large > 0 && i % (count / large) == 0;
			const double w = big ? rng.randf_range(100, 700) : rng.randf_range(0, 45);
			const double h = big ? rng.randf_range(60, 300) : rng.randf_range(0, 45);
			boxes.emplace_back(rng.randf_range(-300, 300), rng.randf_range(-300, 300), w, h);
		}
		boxes.emplace_back(boxes[3].end().x, boxes[3].end().y, 4, 4); // meets box 3 at a corner only
		engine::SpatialGrid grid(48);
		for (std::size_t i = 0; i < boxes.size(); ++i) {
			grid.insert(boxes[i], static_cast<int>(i));
		}
		grid.build();
		std::vector<std::pair<int, int>> found;
		grid.for_each_touching_pair([&found](int a, int b) { found.emplace_back(std::min(a, b), std::max(a, b)); });
		std::sort(found.begin(), found.end());
		std::vector<std::pair<int, int>> expected;
		for (std::size_t i = 0; i < boxes.size(); ++i) {
			for (std::size_t j = i + 1; j < boxes.size(); ++j) {
				if (engine::SpatialGrid::touches(boxes[i], boxes[j])) {
					expected.emplace_back(static_cast<int>(i), static_cast<int>(j));
				}
			}
		}
		EXPECT_EQ(found, expected) << "with " << large << " large boxes";
	}
}

} // namespace
