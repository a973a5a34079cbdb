/*
 * Covers how a sprite picks its part of a texture, how texture paths are normalised and shared,
 * and how an animated sprite moves through its frames. The animation tests share a fixture that
 * records signals as text, so they check the order of events along with the final state. Time is
 * passed in by hand through advance, or through a scene tree where pausing matters. Steps are
 * chosen around the 0.1 seconds a frame lasts at 10 frames a second.
 */
#include "engine/core/sprite_2d.h"

#include "engine/core/animated_sprite_2d.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
using engine::Rect2;
using engine::Vector2;

TEST(Sprite2D, SourceAndLocalRectangles) {
	engine::Sprite2D sprite;
	Vector2 texture(64, 32);
	EXPECT_EQ(sprite.source_rect(texture), Rect2(0, 0, 64, 32));
	// Centred is the default: the rectangle starts at minus half the size, (-64 / 2, -32 / 2).
	EXPECT_EQ(sprite.local_rect({64, 32}), Rect2(-32, -16, 64, 32));
	sprite.centered = false;
	sprite.offset = {5, -5};
	EXPECT_EQ(sprite.local_rect({64, 32}), Rect2(5, -5, 64, 32));

	sprite.hframes = 4;
	sprite.vframes = 2;
	// A 4 by 2 sheet on a 64 by 32 texture has cells of 16 by 16. Frame 5 is row 5 / 4 = 1 and
	// column 5 % 4 = 1, so it starts at (16, 16).
	sprite.frame = 5; // second row, second column
	EXPECT_EQ(sprite.source_rect(texture), Rect2(16, 16, 16, 16));
	// There are 8 cells, so 99 is held to index 7: row 1, column 3, at x = 3 * 16 = 48.
	sprite.frame = 99; // past the end: the last cell
	EXPECT_EQ(sprite.source_rect(texture), Rect2(48, 16, 16, 16));
	sprite.set_region({1, 2, 3, 4}); // a region wins over the sheet
	EXPECT_EQ(sprite.source_rect(texture), Rect2(1, 2, 3, 4));
}

TEST(Sprite2D, TexturePathsAreNormalised) {
	engine::Sprite2D sprite;
	sprite.texture = "res://art\\units\\slime.png";
	EXPECT_EQ(sprite.texture.path(), "art/units/slime.png");
	EXPECT_TRUE(engine::TextureRef().is_empty());
}

// Refs to one path (however written) share one copy of it and are equal;
// other paths are not, and the empty path is the empty ref.
TEST(TextureRef, OnePathIsOneSharedCopy) {
	const engine::TextureRef a("art/units/slime.png"), b(std::string("res://art\\units\\slime.png"));
	// Equal addresses show that both spellings lead to one stored string, not just to equal ones.
	EXPECT_EQ(&a.path(), &b.path());
	EXPECT_EQ(a, b);
	EXPECT_FALSE(a == engine::TextureRef("art/units/slime.svg"));
	// A path that is a prefix of another must differ from it, as must the one above, which has the
	// same length.
	EXPECT_FALSE(a == engine::TextureRef("art/units/slime.pn"));
	EXPECT_EQ(engine::TextureRef(""), engine::TextureRef());
	EXPECT_TRUE(engine::TextureRef("res://").is_empty());
	engine::TextureRef copy = a;
	// Assigning to the copy points it at another path and leaves the shared text alone, so a keeps
	// its own.
	copy = engine::TextureRef("other.png");
	EXPECT_EQ(a.path(), "art/units/slime.png");
	EXPECT_EQ(copy.path(), "other.png");
}

// A sprite with a looping "walk" of three frames and a one-shot "die" of two, at 10 frames a second.
class AnimatedSprite2DTest : public ::testing::Test {
protected:
	void SetUp() override {
		auto frames = std::make_shared<engine::SpriteFrames>();
		frames->add_animation("default", {"a.png"});
		frames->add_animation("walk", {"w0.png", "w1.png", "w2.png"}, 10.0, true);
		frames->add_animation("die", {"d0.png", "d1.png"}, 10.0, false);
		sprite.set_sprite_frames(frames);
		// The frame is read when the signal arrives, so the sprite has to update it before
		// emitting. A long advance can then be checked frame by frame.
		sprite.frame_changed.connect([this] { events.push_back("frame " + std::to_string(sprite.get_frame())); });
		sprite.animation_finished.connect([this] { events.push_back("finished"); });
	}
	engine::AnimatedSprite2D sprite;
	std::vector<std::string> events;
};

TEST_F(AnimatedSprite2DTest, LoopingAnimationWrapsAndReportsEachLoop) {
	sprite.play("walk");
	EXPECT_EQ(sprite.current_texture().path(), "w0.png");
	sprite.advance(0.05);
	EXPECT_TRUE(events.empty());
	// Adds to the 0.05 seconds already spent, reaching 0.1 and so frame 1. Time left over between
	// calls must be kept.
	sprite.advance(0.05);
	sprite.advance(0.1);
	sprite.advance(0.1);
	EXPECT_EQ(events, (std::vector<std::string>{"frame 1", "frame 2", "frame 0", "finished"}));
	EXPECT_TRUE(sprite.is_playing());
	events.clear();
	// 0.35 seconds holds three whole frames: 1, 2 and the wrap to 0. The end of the loop is
	// reported after the wrap, and the frame index is 0 by then.
	sprite.advance(0.35); // a long frame passes several frames, each reported
	EXPECT_EQ(events, (std::vector<std::string>{"frame 1", "frame 2", "frame 0", "finished"}));
}

TEST_F(AnimatedSprite2DTest, OneShotAnimationStopsOnItsLastFrameOnce) {
	sprite.play("die");
	// Moves to frame 1, the last one. That frame gets its full 0.1 seconds before "finished" is
	// sent, and the further advances report nothing.
	sprite.advance(0.1);
	sprite.advance(0.1);
	sprite.advance(0.1);
	sprite.advance(1.0);
	EXPECT_EQ(events, (std::vector<std::string>{"frame 1", "finished"}));
	EXPECT_FALSE(sprite.is_playing());
	EXPECT_EQ(sprite.current_texture().path(), "d1.png");
	// Playing it again starts it over.
	events.clear();
	// Going back from frame 1 to frame 0 is itself a frame change, which is why "frame 0" comes
	// first in the events.
	sprite.play("die");
	EXPECT_EQ(sprite.get_frame(), 0);
	sprite.advance(0.2);
	EXPECT_EQ(events, (std::vector<std::string>{"frame 0", "frame 1", "finished"}));
}

TEST_F(AnimatedSprite2DTest, PlayingTheSameAnimationAgainDoesNotRestartIt) {
	sprite.play("walk");
	sprite.advance(0.1);
	sprite.play("walk");
	EXPECT_EQ(sprite.get_frame(), 1);
	sprite.stop();
	sprite.advance(1.0);
	EXPECT_EQ(sprite.get_frame(), 1);
}

TEST_F(AnimatedSprite2DTest, UnknownAnimationIsLoggedAndIgnored) {
	engine::LogCapture log;
	sprite.play("walk");
	sprite.play("fly");
	EXPECT_TRUE(log.contains("no animation 'fly'"));
	EXPECT_EQ(sprite.get_animation(), "walk");
	EXPECT_TRUE(sprite.is_playing());
}

TEST_F(AnimatedSprite2DTest, AHandlerMayChangeTheAnimation) {
	// The handler starts "walk" while advance is still dealing with the end of "die". The sprite
	// therefore has to mark itself stopped before it emits; doing so afterwards would stop the new
	// animation.
	sprite.animation_finished.connect([this] { sprite.play("walk"); });
	sprite.play("die");
	sprite.advance(0.5);
	EXPECT_EQ(sprite.get_animation(), "walk");
	EXPECT_EQ(sprite.get_frame(), 0);
	EXPECT_TRUE(sprite.is_playing());
}

TEST_F(AnimatedSprite2DTest, PlaysWithTheTreeAndStopsWhilePaused) {
	engine::SceneTree tree;
	auto frames = sprite.frames;
	// The tree owns the node from here on, and the reference is used to drive and inspect it.
	auto& playing = tree.root().add_child(std::make_unique<engine::AnimatedSprite2D>());
	playing.set_sprite_frames(frames);
	playing.play("walk");
	tree.process_frame(0.1);
	EXPECT_EQ(playing.get_frame(), 1);
	tree.set_pause(true);
	tree.process_frame(0.1);
	EXPECT_EQ(playing.get_frame(), 1);
}

} // namespace
