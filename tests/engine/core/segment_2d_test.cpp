/*
 * Checks segment_distance and segments_cross on small hand-computed layouts. Distances come from a
 * table and are asked for in both argument orders, so a result that depends on which segment comes
 * first fails.
 */
#include "engine/core/segment_2d.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct SegmentCase {
	const char* what;
	Segment2D s, t;
	double distance;
};

TEST(Segment2D, DistanceBetweenSegments) {
	const SegmentCase cases[] = {
			{"crossing", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, 0.0},
			{"parallel, 5 apart", {{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}, 5.0},
			{"end touching the other's line", {{0, 0}, {10, 0}}, {{5, 0}, {5, 7}}, 0.0},
			{"beyond the end", {{0, 0}, {10, 0}}, {{13, 4}, {20, 4}}, 5.0},
			{"a point against a segment", {{5, 3}, {5, 3}}, {{0, 0}, {10, 0}}, 3.0},
			{"two points", {{0, 0}, {0, 0}}, {{3, 4}, {3, 4}}, 5.0},
	};
	for (const auto& c : cases) {
		EXPECT_NEAR(segment_distance(c.s, c.t), c.distance, 1e-9) << c.what;
		EXPECT_NEAR(segment_distance(c.t, c.s), c.distance, 1e-9) << c.what << " (swapped)";
	}
}

TEST(Segment2D, TouchingOrCollinearIsNotCrossing) {
	EXPECT_TRUE(segments_cross({{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}));
	EXPECT_FALSE(segments_cross({{0, 0}, {10, 0}}, {{5, 0}, {5, 7}}));
	EXPECT_FALSE(segments_cross({{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}));
}

} // namespace
} // namespace engine
