/*
 * Checks pictures that are computed instead of loaded: gradients, vignettes, and the "generated:"
 * paths that describe them. A texture object can write itself as a path, and generate_texture
 * builds the image from that path alone, so the tests compare the two routes pixel by pixel.
 * Others check that bad paths are refused, that size is known without drawing, and how dark a
 * vignette gets.
 */
#include "engine/core/generated_texture.h"

#include "engine/core/gradient_texture.h"
#include "engine/core/texture_ref.h"
#include "engine/core/vignette_texture.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using engine::Color;
using engine::GradientTexture;
using engine::VignetteTexture;

TEST(GradientTexture, RunsFromOneColourToTheOtherAlongItsFill) {
	GradientTexture gradient{Color(0, 0, 0, 1), Color(1, 0.5, 0, 1), 2, 4, GradientTexture::Fill::VERTICAL};
	// Colours are sampled at pixel centres: row 0 of 4 lies at 0.5 / 4 = 0.125 and row 3 at 3.5 /
	// 4 = 0.875. Neither end colour is reached exactly.
	EXPECT_NEAR(gradient.pixel(0, 0).r, 0.125, 1e-9);
	EXPECT_NEAR(gradient.pixel(1, 3).r, 0.875, 1e-9);
	EXPECT_NEAR(gradient.pixel(1, 3).g, 0.4375, 1e-9);
	EXPECT_EQ(gradient.pixel(0, 2), gradient.pixel(1, 2)); // rows are even
	gradient.fill = GradientTexture::Fill::HORIZONTAL;
	// Across a width of 2 the centres lie at 0.25 and 0.75, and the row no longer matters.
	EXPECT_NEAR(gradient.pixel(0, 3).r, 0.25, 1e-9);
	EXPECT_NEAR(gradient.pixel(1, 0).r, 0.75, 1e-9);
}

TEST(GradientTexture, ItsPathMakesTheSamePictureThroughATextureRef) {
	GradientTexture gradient{Color::from_rgba8(16, 16, 32), Color::from_rgba8(48, 48, 80), 1, 8,
			GradientTexture::Fill::VERTICAL};
	engine::TextureRef ref(gradient.path());
	EXPECT_TRUE(engine::is_generated_texture(ref.path()));
	std::optional<engine::GeneratedImage> image = engine::generate_texture(ref.path());
	ASSERT_TRUE(image);
	EXPECT_EQ(image->width, 1);
	EXPECT_EQ(image->height, 8);
	for (int y = 0; y < 8; ++y) {
		// Comparing the HTML text ignores differences too small to change the written colour.
		EXPECT_EQ(image->at(0, y).to_html(), gradient.pixel(0, y).to_html());
	}
}

TEST(GeneratedTexture, BadDescriptionsAreRefusedWithAReason) {
	// Each entry breaks one rule: unknown kind, width of zero, width too large, height not a
	// number, unreadable colour, unknown fill, inner above outer, and a path without the prefix.
	const char* bad[] = {
			"generated:sparkles",
			"generated:gradient?width=0",
			"generated:gradient?width=9999",
			"generated:gradient?height=ten",
			"generated:gradient?from=nocolour",
			"generated:gradient?fill=diagonal",
			"generated:vignette?inner=0.8&outer=0.5",
			"art/floor.png",
	};
	for (const char* path : bad) {
		SCOPED_TRACE(path);
		// The string is fresh for each case, so a reason left by the last path cannot satisfy the
		// check.
		std::string error;
		EXPECT_FALSE(engine::generate_texture(path, &error));
		EXPECT_FALSE(error.empty());
		EXPECT_FALSE(engine::generated_texture_size(path)) << "no size for what makes no picture";
	}
	// Parameters left out take defaults; only bad values are refused.
	EXPECT_TRUE(engine::generate_texture("generated:gradient"));
	EXPECT_TRUE(engine::generate_texture("generated:vignette?width=16&height=9"));
}

// Interfaces lay out made pictures by their size before any is drawn.
TEST(GeneratedTexture, ItsSizeIsReadFromThePathAlone) {
	EXPECT_EQ(engine::generated_texture_size("generated:gradient?width=4&height=256"), engine::Vector2(4, 256));
	EXPECT_EQ(engine::generated_texture_size("generated:vignette?width=1920&height=1080"), engine::Vector2(1920, 1080));
	EXPECT_EQ(engine::generated_texture_size("generated:gradient"), engine::Vector2(64, 64));
}

TEST(VignetteTexture, ClearInTheMiddleDarkAtTheCorners) {
	VignetteTexture vignette;
	vignette.width = 64;
	vignette.height = 32;
	EXPECT_DOUBLE_EQ(vignette.pixel(32, 16).a, 0.0);
	// A quarter of the way from the middle towards the right and bottom edges is still within the
	// fully clear part.
	EXPECT_DOUBLE_EQ(vignette.pixel(40, 20).a, 0.0);
	EXPECT_GT(vignette.pixel(0, 0).a, 0.9);
	EXPECT_GT(vignette.pixel(63, 31).a, 0.9);
	// Midway along an edge: partly dark, less than the corner.
	double edge = vignette.pixel(0, 16).a;
	EXPECT_GT(edge, 0.0);
	EXPECT_LT(edge, vignette.pixel(0, 0).a);
	EXPECT_EQ(vignette.pixel(0, 0).r, 0.0);
}

TEST(VignetteTexture, OpacityFollowsTheMultiplier) {
	struct Case {
		double multiplier, opacity;
	};
	// Opacity is 1 - multiplier, held between 0 and 1: 0.3 gives 0.7, 1.5 would give -0.5 and
	// becomes 0, and -1 would give 2 and becomes 1.
	const Case cases[] = {{1.5, 0.0}, {1.0, 0.0}, {0.8, 0.2}, {0.3, 0.7}, {0.0, 1.0}, {-1.0, 1.0}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.multiplier);
		EXPECT_NEAR(VignetteTexture::opacity_for_multiplier(c.multiplier), c.opacity, 1e-9);
	}
}

} // namespace
