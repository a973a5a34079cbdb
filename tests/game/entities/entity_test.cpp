/*
 * Runs an Entity inside a real scene tree and checks its movement bounds, death, boosts and
 * outlines. spawn puts an entity in the tree and steps once, after which its child nodes can be
 * reached. Death marks the entity, sends died, and leaves the freeing to a later moment: the end
 * of the death animation, or the end of the frame when none plays. Outlines are kept as a colour
 * list from which the sprite's material is rebuilt. The last test loads the same kind of entity
 * from a scene file.
 */
#include "game/entities/entity.h"

#include "game/entities/register_entity_types.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"

#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/class_db.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/shape_2d.h"
#include "engine/core/sprite_2d.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vector2;
using game::Entity;

constexpr double TICK = 1.0 / 60.0;
// Also the time of the method key below, so changing it moves the animation's end and the freeing
// together.
constexpr double DEATH_LENGTH = 0.5;

const Color RED = game::Utils::BOOST_COLOR;
const Color PURPLE = game::Utils::CURSE_COLOR;
const Color BLUE = game::Utils::CHARM_COLOR;

// An entity scene as the content files build it: the drawn part, the
// animation player with its "death" animation and the collision shape.
std::unique_ptr<Entity> make_entity(bool with_death_animation = true) {
	auto entity = std::make_unique<Entity>();
	entity->set_name("Slime");
	// add_child takes ownership and returns a reference, so each node is named and filled in after
	// the entity already holds it.
	auto& animation = entity->add_child(std::make_unique<engine::Node2D>());
	animation.set_name("Animation");
	auto& sprite = animation.add_child(std::make_unique<engine::Sprite2D>());
	sprite.set_name("Sprite");
	sprite.set_texture("units/slime.png");
	auto& player = entity->add_child(std::make_unique<engine::AnimationPlayer>());
	player.set_name("AnimationPlayer");
	// Without the flag the player still exists but has no "death", so the tests meet a missing
	// animation and not a missing player.
	if (with_death_animation) {
		auto death = std::make_shared<engine::Animation>();
		death->set_length(DEATH_LENGTH);
		// The key sits at the very end of the animation and calls the entity back. The freeing
		// after a played death depends on this call.
		death->add_method_track(".").add_key(DEATH_LENGTH, &Entity::death_animation_finished);
		player.add_animation("death", death);
	}
	auto& collision = entity->add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(10.0)));
	collision.set_name("Collision");
	return entity;
}

class EntityTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		// Sizes come from this function instead of image files. Any other path gives a zero size,
		// which stands for an unknown image.
		game::utils().set_texture_size_source([](const engine::TextureRef& texture) {
			return texture.path() == "units/slime.png" ? Vector2(64, 32) : Vector2();
		});
	}

	// The step after adding lets the entity set itself up before a test touches it. The reference
	// is good only until the entity is freed, so tests that let it die also keep a NodeRef.
	Entity& spawn(bool with_death_animation = true) {
		Entity& entity = tree.root().add_child(make_entity(with_death_animation));
		tree.step(TICK);
		return entity;
	}

	engine::SceneTree tree;
};

TEST_F(EntityTest, SetUpFindsItsChildrenAndBoundsKeepTheSpriteInsideTheZone) {
	Entity& entity = spawn();
	ASSERT_NE(entity.get_sprite(), nullptr);
	EXPECT_NE(entity.get_animation_node(), nullptr);
	EXPECT_NE(entity.get_animation_player(), nullptr);
	EXPECT_NE(entity.get_collision(), nullptr);

	entity.init(Vector2(0, 0), Vector2(1000, 800));
	// Half the 64 by 32 image is kept free on every side: the minimum becomes (32, 16) and the
	// maximum (1000 - 32, 800 - 16) = (968, 784).
	EXPECT_EQ(entity.get_min_pos(), Vector2(32, 16));
	EXPECT_EQ(entity.get_max_pos(), Vector2(968, 784));

	// An image of unknown size leaves the zone as it is.
	entity.get_sprite()->set_texture("units/unknown.png");
	entity.init(Vector2(-10, 5), Vector2(500, 400));
	EXPECT_EQ(entity.get_min_pos(), Vector2(-10, 5));
	EXPECT_EQ(entity.get_max_pos(), Vector2(500, 400));
}

TEST_F(EntityTest, DeathMarksDeadSendsDiedAndFreesAtTheEndOfTheDeathAnimation) {
	Entity& entity = spawn();
	// A NodeRef can still be asked after the entity is freed, when the plain reference may no
	// longer be used.
	engine::NodeRef<Entity> handle(&entity);
	// At this speed the half-second animation would take 2 seconds. die has to set the speed back
	// to 1, or the entity would outlive the steps counted below.
	entity.get_animation_player()->set_speed_scale(0.25);

	int died_count = 0;
	// Listeners run inside die, so these checks show what they can rely on: the flags are set and
	// the animation has started before died is sent.
	entity.died.connect([&](Entity* who, const Entity::DieArgs& args) {
		++died_count;
		EXPECT_EQ(who, &entity);
		EXPECT_TRUE(who->dead);
		EXPECT_TRUE(who->cleaning_up);
		EXPECT_EQ(who->get_animation_player()->get_current_animation(), "death");
		EXPECT_DOUBLE_EQ(who->get_animation_player()->get_speed_scale(), 1.0);
		EXPECT_EQ(args.killed_by_player_index, 2);
		EXPECT_EQ(args.killing_blow_dmg_value, 17);
	});
	Entity::DieArgs args;
	args.cleaning_up = true;
	args.killed_by_player_index = 2;
	args.killing_blow_dmg_value = 17;
	entity.die(args);
	EXPECT_EQ(died_count, 1);

	// Still there while "death" plays, gone once its last key has fired.
	const int frames = static_cast<int>(DEATH_LENGTH / TICK);
	// Half a second is about 30 ticks. Stopping 2 short and then going 4 further leaves room for
	// rounding in the division and in the summed tick times.
	for (int i = 0; i < frames - 2; ++i) {
		tree.step(TICK);
	}
	EXPECT_TRUE(handle.is_valid());
	for (int i = 0; i < 4; ++i) {
		tree.step(TICK);
	}
	EXPECT_FALSE(handle.is_valid());
}

TEST_F(EntityTest, DeathWithoutAnimationIsSentFirstThenFreesAtTheEndOfTheFrame) {
	for (bool scene_has_death_animation : {true, false}) {
		SCOPED_TRACE(scene_has_death_animation);
		engine::LogCapture log;
		Entity& entity = spawn(scene_has_death_animation);
		engine::NodeRef<Entity> handle(&entity);
		bool valid_when_sent = false;
		// Records whether the entity still exists while the signal is being sent, since listeners
		// receive a pointer to it.
		entity.died.connect([&](Entity*, const Entity::DieArgs&) { valid_when_sent = handle.is_valid(); });

		Entity::DieArgs args;
		args.play_animation = false;
		entity.die(args);
		EXPECT_TRUE(valid_when_sent);
		EXPECT_TRUE(entity.dead);
		EXPECT_FALSE(entity.cleaning_up);
		// die only schedules the freeing. The entity stays readable until the frame is processed,
		// which is why its flags can be checked above.
		EXPECT_TRUE(handle.is_valid());
		tree.process_frame(TICK);
		EXPECT_FALSE(handle.is_valid());
		// A missing "death" is not reported here, because no animation was asked for.
		EXPECT_TRUE(log.lines().empty());
	}
}

TEST_F(EntityTest, ASceneWithoutDeathAnimationIsStillFreedWhenItDies) {
	engine::LogCapture log;
	Entity& entity = spawn(false);
	engine::NodeRef<Entity> handle(&entity);
	entity.die();
	// The animation's last key can never fire here, so the entity is reported and freed with the
	// frame. Waiting for the callback would leave it in the tree forever.
	EXPECT_TRUE(log.contains("no \"death\" animation"));
	tree.process_frame(TICK);
	EXPECT_FALSE(handle.is_valid());
}

TEST_F(EntityTest, ASecondDeathIsRefusedAndSendsNothing) {
	engine::LogCapture log;
	Entity& entity = spawn();
	int died_count = 0;
	entity.died.connect([&](Entity*, const Entity::DieArgs&) { ++died_count; });
	entity.die();
	// No step is made between the two calls, so the entity is still there. The second call asks
	// for cleaning_up to show that it cannot change the state the first one left.
	Entity::DieArgs cleanup;
	cleanup.cleaning_up = true;
	entity.die(cleanup);
	EXPECT_EQ(died_count, 1);
	EXPECT_FALSE(entity.cleaning_up);
	EXPECT_TRUE(log.contains("already dead"));
}

TEST_F(EntityTest, BoostNeedsCanBeBoostedButItsEndAlwaysClears) {
	Entity& entity = spawn();
	game::BoostArgs args;
	args.hp_boost = 50;

	// A refused boost must leave no trace: no flag, no outline and no stored arguments.
	entity.boost(args);
	EXPECT_FALSE(entity.is_boosted);
	EXPECT_FALSE(entity.has_outline(RED));
	EXPECT_EQ(entity.get_boosted_args().hp_boost, 0);

	// Set by hand because boost refuses this entity. boost_ended has to clear the state without
	// looking at can_be_boosted.
	entity.is_boosted = true;
	entity.add_outline(RED);
	entity.boost_ended();
	EXPECT_FALSE(entity.is_boosted);
	EXPECT_FALSE(entity.has_outline(RED));

	entity.can_be_boosted = true;
	entity.boost(args);
	EXPECT_TRUE(entity.is_boosted);
	EXPECT_EQ(entity.get_boosted_args().hp_boost, 50);
	EXPECT_TRUE(entity.has_outline(RED));
	entity.boost_ended();

	args.show_outline = false;
	entity.boost(args);
	EXPECT_TRUE(entity.is_boosted);
	EXPECT_FALSE(entity.has_outline(RED));
	// Without an outline there is no material at all, which also shows that the earlier boost took
	// its own away.
	EXPECT_EQ(entity.get_sprite()->get_material(), nullptr);
}

TEST_F(EntityTest, OutlinesAreDrawnInOrderOnAFreshCopyOfTheOutlineMaterial) {
	Entity& entity = spawn();
	auto base = std::make_shared<engine::Material>();
	base->outline_width = 3.0;
	// The material given here is only a template. Each rebuild copies it, keeps settings such as
	// the width of 3, and writes the colours into the copy, so the template still has 0 outlines
	// afterwards.
	entity.set_outline_material(base);
	const engine::Sprite2D& sprite = *entity.get_sprite();

	entity.add_outline(RED);
	entity.add_outline(PURPLE);
	const auto first = sprite.get_material();
	ASSERT_NE(first, nullptr);
	EXPECT_NE(first, base);
	EXPECT_DOUBLE_EQ(first->outline_width, 3.0);
	EXPECT_EQ(first->outline_count(), 2);
	EXPECT_EQ(first->get_shader_param_color("outline_color_0"), RED);
	EXPECT_EQ(first->get_shader_param_color("outline_color_1"), PURPLE);
	EXPECT_EQ(base->outline_count(), 0);

	// A colour already shown: one entry, nothing rebuilt.
	entity.add_outline(RED, 0.2, 0.5);
	EXPECT_EQ(entity.get_outline_colors().size(), 2u);
	// The same pointer shows that the call returned early and ignored the alpha of 0.2 and the
	// desaturation of 0.5.
	EXPECT_EQ(sprite.get_material(), first);

	// Removing an absent colour only rebuilds; removing one closes the gap.
	entity.remove_outline(BLUE);
	EXPECT_NE(sprite.get_material(), first);
	EXPECT_EQ(sprite.get_material()->outline_count(), 2);
	entity.remove_outline(RED);
	// Colours are renumbered from 0 on each rebuild, so purple moves from slot 1 to slot 0.
	EXPECT_EQ(sprite.get_material()->get_shader_param_color("outline_color_0"), PURPLE);
	EXPECT_EQ(sprite.get_material()->outline_count(), 1);
	// The 0.2 from the repeated red was not remembered either; otherwise this rebuild would show
	// it.
	EXPECT_DOUBLE_EQ(sprite.get_material()->alpha, 1.0);

	entity.remove_outline(PURPLE);
	// Removing the last colour takes the material off the sprite instead of leaving one with no
	// outlines.
	EXPECT_EQ(sprite.get_material(), nullptr);
	EXPECT_FALSE(entity.has_outline(PURPLE));
}

TEST_F(EntityTest, AFadedOutlineLeavesItsAlphaAndDesaturationOnLaterRebuilds) {
	Entity& entity = spawn();
	const engine::Sprite2D& sprite = *entity.get_sprite();
	entity.add_outline(PURPLE);
	entity.add_outline(BLUE, 0.4, 0.75);
	EXPECT_DOUBLE_EQ(sprite.get_material()->alpha, 0.4);
	EXPECT_DOUBLE_EQ(sprite.get_material()->desaturation, 0.75);

	// Fading belongs to the entity and not to the colour that brought it, so removing blue does
	// not restore full alpha.
	entity.remove_outline(BLUE);
	EXPECT_DOUBLE_EQ(sprite.get_material()->alpha, 0.4);
	EXPECT_DOUBLE_EQ(sprite.get_material()->desaturation, 0.75);
	// An alpha that is passed replaces the old 0.4, while the desaturation left out here keeps its
	// 0.75.
	entity.add_outline(RED, 0.6);
	EXPECT_DOUBLE_EQ(sprite.get_material()->alpha, 0.6);
	EXPECT_DOUBLE_EQ(sprite.get_material()->desaturation, 0.75);
}

TEST_F(EntityTest, ARebuildDuringAHitFlashReplacesTheFlashMaterial) {
	Entity& entity = spawn();
	engine::Sprite2D& sprite = *entity.get_sprite();
	auto flash = std::make_shared<engine::Material>();
	flash->flash_amount = 1.0;
	sprite.set_material(flash);
	// The rebuild starts from the outline settings and carries nothing over from the current
	// material, so an outline added during a flash ends the flash at once.
	entity.add_outline(RED);
	ASSERT_NE(sprite.get_material(), flash);
	EXPECT_DOUBLE_EQ(sprite.get_material()->flash_amount, 0.0);
}

TEST_F(EntityTest, ASixthOutlineColourIsReportedAndNotKept) {
	engine::LogCapture log;
	Entity& entity = spawn();
	const std::vector<Color> colours{RED, PURPLE, BLUE, Color(1, 1, 0, 1), Color(0, 1, 0, 1)};
	for (const Color& colour : colours) {
		entity.add_outline(colour);
	}
	// Five colours fit without a message, so the report below can only come from the sixth.
	EXPECT_TRUE(log.lines().empty());
	entity.add_outline(Color(0, 0, 1, 1));
	EXPECT_TRUE(log.contains("No more outlines can be supported. Adapt shader to support it"));
	// The refused colour enters neither the list nor the material; the first five stay in their
	// order.
	EXPECT_EQ(entity.get_outline_colors(), colours);
	EXPECT_EQ(entity.get_sprite()->get_material()->outline_count(), 5);
}

TEST_F(EntityTest, ASceneFileBuildsAnEntityWithItsSettingsAndChildren) {
	// The scene file names its classes as text, so the types have to be registered before it is
	// turned into nodes.
	engine::register_core_types();
	engine::register_physics_types();
	game::register_entity_types();
	test::TempDir dir;
	engine::ResourceLoader loader{dir.path()};
	dir.write("units/slime.json", R"({"type": "PackedScene", "root": {
		"class": "Entity", "name": "Slime",
		"properties": {"can_be_boosted": true, "get_entity_spawner_ref_on_spawn": true, "mass": 4,
			"outline_material": {"outline_width": 4, "outline_color_9": "#ffffff"}},
		"children": [
			{"class": "Node2D", "name": "Animation", "children": [
				{"class": "Sprite2D", "name": "Sprite", "properties": {"texture": "units/slime.png"}}]},
			{"class": "AnimationPlayer", "name": "AnimationPlayer"}]}})");
	engine::LogCapture log;
	std::string error;
	auto scene = loader.load_as<engine::PackedScene>("units/slime.json", &error);
	ASSERT_NE(scene, nullptr) << error;
	// A parameter outside the supported outline slots is reported, but the scene still loads. The
	// capture has to exist before the load to see the message.
	EXPECT_TRUE(log.contains("outline_color_9"));
	std::unique_ptr<Entity> instance = scene->instantiate_as<Entity>();
	ASSERT_NE(instance, nullptr);
	Entity& entity = tree.root().add_child(std::move(instance));
	// The tree now owns the entity, and this step lets it find its children before get_sprite is
	// used below.
	tree.step(TICK);

	EXPECT_TRUE(entity.can_be_boosted);
	EXPECT_TRUE(entity.get_entity_spawner_ref_on_spawn);
	EXPECT_DOUBLE_EQ(entity.get_mass(), 4.0);
	entity.add_outline(RED);
	ASSERT_NE(entity.get_sprite(), nullptr);
	// The width of 4 from the file reaches the drawn copy, so the loaded material serves as the
	// template.
	EXPECT_DOUBLE_EQ(entity.get_sprite()->get_material()->outline_width, 4.0);
	entity.init(Vector2(0, 0), Vector2(1000, 800));
	// This scene has no collision node; the bounds need only the sprite's size.
	EXPECT_EQ(entity.get_min_pos(), Vector2(32, 16));
}

} // namespace
