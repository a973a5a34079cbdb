/*
 * Checks how the damage vignette turns health into a multiplier and passes it on to the shader
 * parameter and the node's alpha. It also checks that the last health values are kept and applied
 * again when a timer runs out in the physics steps.
 */
#include "game/visual_effects/damage_vignette.h"

#include "game/singletons/services.h"
#include "game/singletons/settings.h"

#include "engine/core/material.h"
#include "engine/core/scene_tree.h"
#include "engine/core/vignette_texture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
using game::DamageVignette;

TEST(DamageVignette, MultiplierFollowsHealthBetweenItsLimits) {
	struct Case {
		double hp, max_hp;
		bool darken;
		double multiplier;
	};
	// The multiplier is hp / max_hp held between 0.3 and 0.8: 10/100 is raised to 0.3 and 100/100
	// lowered to 0.8. With darkening off it is 0.8 even at 10/100.
	const Case cases[] = {
			{10, 100, true, 0.3}, {50, 100, true, 0.5}, {100, 100, true, 0.8}, {10, 100, false, 0.8},
			{0, 100, true, 0.3}, {5, 0, true, 0.3}, // no maximum: as good as no health, never a division by 0
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.hp << "/" << c.max_hp << (c.darken ? "" : " off"));
		game::Services::get().settings().darken_screen = c.darken;
		DamageVignette vignette;
		vignette.update_from_hp(c.hp, c.max_hp);
		EXPECT_NEAR(vignette.get_multiplier(), c.multiplier, 1e-12);
		EXPECT_NEAR(vignette.get_material()->get_shader_param_number("multiplier"), c.multiplier, 1e-12);
		EXPECT_NEAR(vignette.modulate.a, engine::VignetteTexture::opacity_for_multiplier(c.multiplier), 1e-12);
	}
}

TEST(DamageVignette, KeepsTheOldValuesAndAppliesThemOnceMoreAfterItsTimer) {
	engine::SceneTree tree;
	auto& vignette = tree.root().add_child(std::make_unique<DamageVignette>());
	vignette.update_from_hp(20, 100);
	vignette.update_from_hp(60); // the maximum stays 100
	EXPECT_NEAR(vignette.get_multiplier(), 0.6, 1e-12);
	game::Services::get().settings().darken_screen = false;
	// Without arguments the health stays 60 of 100; darkening is off, so the result is 0.8 and not
	// 0.6.
	vignette.update_from_hp();
	EXPECT_NEAR(vignette.get_multiplier(), 0.8, 1e-12);

	game::Services::get().settings().darken_screen = true;
	vignette.reset_timer = 3;
	// Switching the setting back changes nothing by itself. With the timer at 3, two steps leave
	// 0.8 in place, and the third works out 60/100 again and sets reset.
	tree.physics_step(1.0 / 60.0);
	tree.physics_step(1.0 / 60.0);
	EXPECT_NEAR(vignette.get_multiplier(), 0.8, 1e-12);
	EXPECT_FALSE(vignette.reset);
	tree.physics_step(1.0 / 60.0);
	EXPECT_NEAR(vignette.get_multiplier(), 0.6, 1e-12);
	EXPECT_TRUE(vignette.reset);
	// It covers the screen, with a picture of the screen's own size.
	engine::VignetteTexture look;
	look.width = 1920;
	look.height = 1080;
	EXPECT_EQ(vignette.texture.path(), look.path());
	// The picture is already 1920x1080, so the scale must be 1 on both axes.
	EXPECT_NEAR(vignette.get_scale().x * 1920.0, 1920.0, 1e-9);
	EXPECT_NEAR(vignette.get_scale().y * 1080.0, 1080.0, 1e-9);
}

} // namespace
