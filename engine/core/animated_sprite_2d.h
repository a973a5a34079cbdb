#pragma once

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named lists of frames, shared by the sprites that play them.
class SpriteFrames {
public:
	struct Animation {
		std::vector<TextureRef> frames;
		double speed = 5.0; // frames a second
		bool loop = true;
	};

	// Adds or replaces an animation.
	Animation& add_animation(std::string_view name, std::vector<TextureRef> frames = {}, double speed = 5.0,
			bool loop = true);
	bool has_animation(std::string_view name) const { return find(name) != nullptr; }
	const Animation* find(std::string_view name) const;
	Animation* find(std::string_view name);
	int get_frame_count(std::string_view name) const;
	std::vector<std::string> get_animation_names() const;

private:
	std::vector<std::pair<std::string, Animation>> _animations;
};

// Plays the animations of a SpriteFrames, advancing with the frame time (so
// it stops while the tree is paused, unless its process mode says otherwise).
// Drawn like a Sprite2D showing the current frame's texture.
class AnimatedSprite2D : public Node2D {
	ENGINE_NODE(AnimatedSprite2D, Node2D)
public:
	// The shown frame changed (by playing, by `set_frame` or a new animation).
	Signal<> frame_changed;
	// A looping animation wrapped round, or a one-shot one reached its end
	// (once; it stops there).
	Signal<> animation_finished;

	std::shared_ptr<SpriteFrames> frames;
	bool centered = true;
	Vector2 offset;
	bool flip_h = false;
	bool flip_v = false;
	double speed_scale = 1.0;

	void set_sprite_frames(std::shared_ptr<SpriteFrames> value);
	// Starts `name` (the current animation when empty) from its first frame,
	// unless it is already playing. An unknown name is logged and ignored.
	void play(std::string_view name = {}, bool backwards = false);
	// Stops on the current frame.
	void stop() { _playing = false; }
	bool is_playing() const { return _playing; }

	const std::string& get_animation() const { return _animation; }
	// Shows `name` from frame 0 without changing whether it plays.
	void set_animation(std::string_view name);
	int get_frame() const { return _frame; }
	void set_frame(int frame);
	// The texture of the shown frame (the frame list's own ref, so a back
	// end's note of where it loaded it is kept); an empty ref when there is none.
	const TextureRef& current_texture() const;

	// Advances by `delta` seconds; what `_process` does, public for tools and tests.
	void advance(double delta);

protected:
	void _process(double delta);

private:
	const SpriteFrames::Animation* _current() const;
	void _show_frame(int frame);

	std::string _animation = "default";
	int _frame = 0;
	double _time_in_frame = 0.0;
	bool _playing = false;
	bool _backwards = false;
	bool _finished = false;
};

} // namespace engine
