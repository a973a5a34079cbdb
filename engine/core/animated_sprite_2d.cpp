/*
 * Keeps named lists of frames and turns elapsed time into steps through them. The sprite remembers
 * its animation by name and looks it up again on each use, so a missing set or name ends in an
 * empty texture rather than a stale pointer. Playback runs from _process into advance, and frame
 * changes pass through _show_frame, which signals real changes only. Signal handlers may call back
 * into the sprite, which is why state is set before signals go out.
 */
#include "engine/core/animated_sprite_2d.h"

#include "engine/core/log.h"

#include <algorithm>
#include <utility>

namespace engine {

// A name already in use has its animation replaced in place, so names stay unique and keep their
// order.
SpriteFrames::Animation& SpriteFrames::add_animation(std::string_view name, std::vector<TextureRef> frame_list,
		double speed, bool loop) {
	Animation animation{std::move(frame_list), speed, loop};
	if (Animation* existing = find(name)) {
		*existing = std::move(animation);
		return *existing;
	}
	_animations.emplace_back(std::string(name), std::move(animation));
	return _animations.back().second;
}

const SpriteFrames::Animation* SpriteFrames::find(std::string_view name) const {
	for (const auto& [key, animation] : _animations) {
		if (key == name) {
			return &animation;
		}
	}
	return nullptr;
}

SpriteFrames::Animation* SpriteFrames::find(std::string_view name) {
	// Going through as_const picks the const overload; without it this function would call itself.
	// Casting const away is allowed as the object here is not const.
	return const_cast<Animation*>(std::as_const(*this).find(name));
}

int SpriteFrames::get_frame_count(std::string_view name) const {
	const Animation* animation = find(name);
	return animation ? static_cast<int>(animation->frames.size()) : 0;
}

std::vector<std::string> SpriteFrames::get_animation_names() const {
	std::vector<std::string> names;
	for (const auto& entry : _animations) {
		names.push_back(entry.first);
	}
	return names;
}

// Only the frame returns to 0. The animation name, the play state and the time in the frame are
// kept.
void AnimatedSprite2D::set_sprite_frames(std::shared_ptr<SpriteFrames> value) {
	frames = std::move(value);
	_show_frame(0);
}

const SpriteFrames::Animation* AnimatedSprite2D::_current() const {
	return frames ? frames->find(_animation) : nullptr;
}

// A new name starts at its first frame, or at its last when backwards: frame 3 of 4. An empty or
// unchanged name does nothing if already playing that way; otherwise it resumes from the current
// frame, or restarts if the animation had finished.
void AnimatedSprite2D::play(std::string_view name, bool backwards) {
	if (!name.empty() && name != _animation) {
		if (!frames || !frames->has_animation(name)) {
			log_error("AnimatedSprite2D: " + get_name() + " has no animation '" + std::string(name) + "'");
			return;
		}
		_animation = name;
		_backwards = backwards;
		_finished = false;
		_time_in_frame = 0.0;
		_playing = true;
		const SpriteFrames::Animation* animation = _current();
		int last = animation ? std::max(0, static_cast<int>(animation->frames.size()) - 1) : 0;
		_show_frame(backwards ? last : 0);
		return;
	}
	if (_playing && _backwards == backwards) {
		return;
	}
	if (_finished) {
		// A one-shot animation that ended plays again from its start.
		const SpriteFrames::Animation* animation = _current();
		int last = animation ? std::max(0, static_cast<int>(animation->frames.size()) - 1) : 0;
		_finished = false;
		_show_frame(backwards ? last : 0);
	}
	_backwards = backwards;
	_time_in_frame = 0.0;
	_playing = true;
}

// Switches without starting or stopping playback. While no frames are set, the name is accepted
// unchecked.
void AnimatedSprite2D::set_animation(std::string_view name) {
	if (name == _animation) {
		return;
	}
	if (frames && !frames->has_animation(name)) {
		log_error("AnimatedSprite2D: " + get_name() + " has no animation '" + std::string(name) + "'");
		return;
	}
	_animation = name;
	_finished = false;
	_time_in_frame = 0.0;
	_show_frame(0);
}

void AnimatedSprite2D::set_frame(int frame) {
	const SpriteFrames::Animation* animation = _current();
	int count = animation ? static_cast<int>(animation->frames.size()) : 0;
	_finished = false;
	_time_in_frame = 0.0;
	// With 4 frames, 9 becomes 3 and -1 becomes 0.
	_show_frame(count > 0 ? std::clamp(frame, 0, count - 1) : 0);
}

void AnimatedSprite2D::_show_frame(int frame) {
	if (frame == _frame) {
		return;
	}
	_frame = frame;
	frame_changed.emit();
}

const TextureRef& AnimatedSprite2D::current_texture() const {
	// Static, so that a reference to it can be returned.
	static const TextureRef none;
	const SpriteFrames::Animation* animation = _current();
	if (!animation || animation->frames.empty()) {
		return none;
	}
	int last = static_cast<int>(animation->frames.size()) - 1;
	// Clamped because the list may have become shorter since _frame was set.
	return animation->frames[static_cast<std::size_t>(std::clamp(_frame, 0, last))];
}

void AnimatedSprite2D::_process(double delta) { advance(delta); }

void AnimatedSprite2D::advance(double delta) {
	// The copy also keeps the animation pointer's owner alive until the loop has ended.
	std::shared_ptr<SpriteFrames> keep = frames; // handlers below may swap the frames
	const SpriteFrames::Animation* animation = _current();
	if (!_playing || !animation || animation->frames.empty()) {
		return;
	}
	double speed = animation->speed * speed_scale;
	if (speed <= 0.0) {
		return;
	}
	int count = static_cast<int>(animation->frames.size());
	_time_in_frame += delta;
	double frame_time = 1.0 / speed;
	// A long frame may pass several frames, each of which is reported.
	while (_playing && _time_in_frame >= frame_time) {
		// The remainder carries over: at speed 10, a delta of 0.25 passes two frames and leaves
		// 0.05.
		_time_in_frame -= frame_time;
		int step = _backwards ? -1 : 1;
		int next = _frame + step;
		if (next >= 0 && next < count) {
			_show_frame(next);
		} else if (animation->loop) {
			_show_frame(_backwards ? count - 1 : 0);
			// A looping animation emits this at each wrap and plays on.
			animation_finished.emit();
		} else {
			// Set before the signal, so a handler that calls play restarts the animation and
			// nothing here undoes it.
			_playing = false;
			_finished = true;
			_time_in_frame = 0.0;
			animation_finished.emit();
		}
		// A handler may have changed the animation: go on with the new one next frame.
		if (animation != _current() || frames != keep) {
			break;
		}
	}
}

} // namespace engine
