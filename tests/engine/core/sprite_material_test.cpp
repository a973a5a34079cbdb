/*
 * Checks that material parameters can be set by name or through plain fields, that sprites share a
 * material by pointer, and that polygons are cut into triangles correctly. The polygon check does
 * not compare exact triangles, as several cuts can be right. It compares their number and summed
 * area instead, using a helper that ignores winding.
 */
#include "engine/core/material.h"

#include "engine/core/polygon_2d.h"
#include "engine/core/sprite_2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {
using engine::Color;
using engine::Material;
using engine::Vector2;

TEST(Material, OutlineSlotsByName) {
	Material material;
	EXPECT_TRUE(material.is_plain());
	EXPECT_EQ(material.outline_count(), 0);
	EXPECT_TRUE(material.set_shader_param("outline_color_0", Color::from_html("a30000")));
	EXPECT_TRUE(material.set_shader_param("outline_color_2", Color::from_html("ca61ff")));
	// Slots 0 and 2 are set and slot 1 is not, yet the count is 3, because it is the highest
	// visible index plus one.
	EXPECT_EQ(material.outline_count(), 3); // up to the last visible slot
	EXPECT_EQ(material.get_shader_param_color("outline_color_2"), Color::from_html("ca61ff"));
	EXPECT_FALSE(material.is_plain());
	EXPECT_DOUBLE_EQ(material.outline_reach(), 6.0);
	// Only five slots, and a slot takes a colour.
	EXPECT_FALSE(material.set_shader_param("outline_color_5", Color()));
	EXPECT_FALSE(material.set_shader_param("outline_color_x", Color()));
	EXPECT_FALSE(material.set_shader_param("outline_color_1", 0.5));
	// With no width nothing can be seen, so the count falls to 0 although the colours are still
	// set.
	material.outline_width = 0.0;
	EXPECT_EQ(material.outline_count(), 0);
}

TEST(Material, NumbersByNameAndExtras) {
	Material material;
	material.set_shader_param("alpha", 0.4);
	material.set_shader_param("desaturation", 0.75);
	material.set_shader_param("multiplier", 0.3); // kept for a custom effect
	material.set_shader_param("flash_color", Color(1, 0, 0));
	EXPECT_DOUBLE_EQ(material.alpha, 0.4);
	EXPECT_DOUBLE_EQ(material.get_shader_param_number("desaturation"), 0.75);
	EXPECT_DOUBLE_EQ(material.get_shader_param_number("multiplier"), 0.3);
	// An unknown name gives back the fallback passed by the caller.
	EXPECT_DOUBLE_EQ(material.get_shader_param_number("unknown", -1.0), -1.0);
	EXPECT_EQ(material.flash_color, Color(1, 0, 0));
}

TEST(Material, SharedByIdentityCopiedByValue) {
	auto flash = std::make_shared<Material>();
	flash->flash_amount = 1.0;
	engine::Sprite2D body, legs;
	body.set_material(flash);
	legs.set_material(body.get_material());
	EXPECT_EQ(legs.get_material(), flash);
	// Copying the object gives an independent material, while copying the pointer, as legs does
	// above, shares later changes.
	auto copy = std::make_shared<Material>(*flash);
	copy->flash_amount = 0.0;
	EXPECT_NE(copy, flash);
	EXPECT_DOUBLE_EQ(flash->flash_amount, 1.0);
}

// Sums half the absolute cross product of two edges per index triple. For (0, 0), (10, 0), (0, 10)
// that is 100 * 0.5 = 50. Taking the absolute value means triangles wound opposite ways cannot
// cancel out.
double triangle_area(const std::vector<Vector2>& p, const std::vector<std::uint32_t>& t) {
	double area = 0.0;
	for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
		area += std::abs((p[t[i + 1]] - p[t[i]]).cross(p[t[i + 2]] - p[t[i]])) * 0.5;
	}
	return area;
}

TEST(Polygon2D, TriangulatesSimplePolygonsEitherWayRound) {
	struct Case {
		const char* name;
		std::vector<Vector2> points;
		double area;
	};
	// A 40 by 40 square without a 20 by 20 corner: 1600 - 400 = 1200. Triangles that covered the
	// notch would make the sum larger.
	const std::vector<Vector2> l_shape{{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}};
	const Case cases[] = {
			{"triangle", {{0, 0}, {10, 0}, {0, 10}}, 50.0},
			{"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100.0},
			{"concave L", l_shape, 1200.0},
			{"L the other way", std::vector<Vector2>(l_shape.rbegin(), l_shape.rend()), 1200.0},
			{"arrow", {{0, 0}, {10, 5}, {0, 10}, {3, 5}}, 35.0},
			{"too few", {{0, 0}, {1, 1}}, 0.0},
			{"flat", {{0, 0}, {1, 1}, {2, 2}}, 0.0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		auto triangles = engine::Polygon2D::triangulate(c.points);
		EXPECT_EQ(triangles.size() % 3, 0u);
		// A simple polygon of n points needs n - 2 triangles, so the six-point L gives 4 * 3 = 12
		// indices.
		if (c.area > 0.0) {
			EXPECT_EQ(triangles.size(), (c.points.size() - 2) * 3);
		}
		EXPECT_NEAR(triangle_area(c.points, triangles), c.area, 1e-9);
	}
}

} // namespace
