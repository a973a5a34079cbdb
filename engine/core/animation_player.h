#pragma once

#include "engine/core/animation.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plays named animations on the nodes around it: tracks name their nodes
// relative to the root node (the player's parent unless set otherwise).
//
// Method keys fire exactly once each time playback reaches them: a key at 0
// on the first advance after play() (or after seek() to 0), a key at the
// length when a one-shot animation ends, and on every lap of a looping one
// both the key at the length and the key at 0 as it wraps round. A key may
// play, stop or seek the player; the rest of that advance is then dropped.
// Value tracks are set after the method keys of an advance, at its final time.
//
// Advances with the frame time by default, or with the fixed-rate update
// (set_process_callback); stops while the tree is paused unless its process
// mode says otherwise. Only forward playback: speeds below 0 count as 0.
class AnimationPlayer : public Node {
	ENGINE_NODE(AnimationPlayer, Node)
public:
	enum class ProcessCallback { IDLE, PHYSICS };

private:
	// Per track of _current: its node, what the track looked up for setting
	// it, and the key last applied.
	struct TrackTarget {
		NodeRef<Node> node;
		const void* binding = nullptr;
		int applied_key = -1;
	};

	// What an advance reads first, together, and first in the node's own
	// fields: the tree's pass fetches those lines ahead of the call.
	std::shared_ptr<Animation> _current; // kept alive while it plays, even if removed or replaced
	std::vector<TrackTarget> _targets;
	std::uint64_t _generation = 0; // bumped by play, pause, stop and seek
	std::uint64_t _bound_generation = 0; // the ClassDB's, when the bindings were looked up
	// What setting the first value track's node touches, and that node's
	// place in the table of live objects: fetched at the start of an
	// advance, together with _targets, never followed.
	const void* _first_value_address = nullptr;
	std::uint32_t _first_value_slot = 0;
	double _position = 0.0;
	double _speed_scale = 1.0;
	double _custom_speed = 1.0;
	ProcessCallback _callback = ProcessCallback::IDLE;
	bool _playing = false;
	bool _fresh = true; // keys at the position have not fired yet (just played from 0 or sought)
	bool _targets_dirty = true;

public:
	// play() started or resumed an animation.
	Signal<std::string> animation_started;
	// A one-shot animation reached its end, after its last keys fired. Not
	// sent by stop(), nor by looping animations. A handler may play another
	// animation; otherwise the next queued one starts.
	Signal<std::string> animation_finished;

	// Played when the player becomes ready (empty: none).
	std::string autoplay;

	// Adds or replaces an animation (replacing the assigned one stops it). Animations may be shared between players.
	void add_animation(std::string_view name, std::shared_ptr<Animation> animation);
	// Stops first when it is the assigned animation.
	void remove_animation(std::string_view name);
	bool has_animation(std::string_view name) const { return _find(name) != nullptr; }
	// Null when absent.
	Animation* get_animation(std::string_view name) const { return _find(name).get(); }
	std::vector<std::string> get_animation_list() const;
	// The scene files' form: animations by name, each as Animation::from_description
	// reads it. A description that cannot be read is left out and remembered
	// in the error text (the others are added).
	void set_animation_descriptions(const VariantMap& descriptions);
	const VariantMap& get_animation_descriptions() const;
	// Empty when every description was read.
	const std::string& get_animation_description_error() const { return _description_error; }

	// Plays `name` (the assigned animation when empty) at `custom_speed` times
	// the speed scale. Asking for the animation that is playing only changes
	// the custom speed, it does not restart it; a one-shot animation that
	// ended starts again from 0, a paused one resumes. Unknown names are
	// logged and ignored.
	void play(std::string_view name = {}, double custom_speed = 1.0);
	// Plays `name` once the current animation finishes (at once when nothing plays).
	void queue(std::string_view name);
	void clear_queue() { _queue.clear(); }
	const std::vector<std::string>& get_queue() const { return _queue; }
	// Holds the position; play() resumes.
	void pause();
	// Ends playback and clears the queue; the next play() starts from 0.
	void stop();
	// Moves the assigned animation to `seconds` (held between 0 and its
	// length) without calling the keys in between; keys at that very time fire
	// on the next advance. With `update`, value tracks are set there at once.
	void seek(double seconds, bool update = false);

	bool is_playing() const { return _playing; }
	// The playing animation's name; empty when none plays.
	const std::string& get_current_animation() const;
	// The last animation played or sought, playing or not.
	const std::string& get_assigned_animation() const { return _assigned; }
	double get_current_animation_position() const { return _position; }
	// Length of the assigned animation (0 without one).
	double get_current_animation_length() const { return _current ? _current->get_length() : 0.0; }

	void set_speed_scale(double scale);
	double get_speed_scale() const { return _speed_scale; }
	// Speed scale times the custom speed of the last play().
	double get_playing_speed() const { return _speed_scale * _custom_speed; }

	// Path from this player to the node the tracks' paths start from ("..": the parent).
	void set_root_node(std::string path);
	const std::string& get_root_node() const { return _root_node; }

	void set_process_callback(ProcessCallback callback);
	ProcessCallback get_process_callback() const { return _callback; }

	// Advances by `delta` seconds of the tree (times the playing speed); what
	// the tree's update does, public for tools and tests.
	void advance(double delta);

	static constexpr double TIME_EPSILON = Animation::TIME_EPSILON;

protected:
	void _ready();
	void _process(double delta);
	void _physics_process(double delta);

private:
	struct Entry {
		std::string name;
		std::shared_ptr<Animation> animation;
	};

	std::shared_ptr<Animation> _find(std::string_view name) const;
	void _resolve_targets();
	void _fetch_targets() const;
	void _reset_applied_keys();
	bool _fire_keys(double from, double to, bool include_from, std::uint64_t generation);
	void _apply_values(double time);
	void _update_processing();

	std::vector<Entry> _animations;
	std::shared_ptr<const VariantMap> _descriptions; // shared by every player given the same descriptions
	std::string _description_error;
	std::string _assigned;
	std::vector<std::string> _queue;
	std::string _root_node = "..";
};

} // namespace engine
