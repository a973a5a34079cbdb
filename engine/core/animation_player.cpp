/*
 * Plays Animations on the nodes their tracks name. advance() moves the position, lets _fire_keys
 * call the method keys that were crossed, then sets properties through _apply_values; both work on
 * _targets, which _resolve_targets fills and keeps until something marks it dirty. Method keys and
 * signal handlers may steer the player or free it in the middle of an advance, so play, pause,
 * stop and seek raise _generation when they take effect, and a running advance gives up once it
 * sees another number. Described animations are read once and shared by all players through a
 * cache.
 */
#include "engine/core/animation_player.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <functional>

namespace engine {

namespace {

// Laps of a looping animation run by one advance before the rest is skipped (a huge frame, a tiny animation).
constexpr int MAX_LAPS_PER_ADVANCE = 100;

// get_current_animation returns a reference, so it needs a lasting string to refer to while
// nothing plays.
const std::string EMPTY_NAME;

} // namespace

std::shared_ptr<Animation> AnimationPlayer::_find(std::string_view name) const {
	for (const Entry& entry : _animations) {
		if (entry.name == name) {
			return entry.animation;
		}
	}
	return nullptr;
}

void AnimationPlayer::add_animation(std::string_view name, std::shared_ptr<Animation> animation) {
	if (!animation) {
		log_error("AnimationPlayer: no animation given for '" + std::string(name) + "'");
		return;
	}
	for (Entry& entry : _animations) {
		if (entry.name == name) {
			entry.animation = std::move(animation);
			// Replacing the assigned animation stops and rewinds it and empties the queue. The
			// dirty flag is needed because the new animation may have as many tracks as the old
			// one, which the size check in _resolve_targets would take for unchanged.
			if (entry.name == _assigned) {
				stop();
				_current = entry.animation;
				_targets_dirty = true;
			}
			return;
		}
	}
	_animations.push_back(Entry{std::string(name), std::move(animation)});
}

void AnimationPlayer::remove_animation(std::string_view name) {
	if (name == _assigned) {
		// stop() also raises _generation, so an advance that is just running a method key leaves
		// before it would use the emptied _current.
		stop();
		_current.reset();
		_assigned.clear();
	}
	// Every queued mention goes too; otherwise advance would later try to play a name that is
	// gone.
	std::erase_if(_queue, [name](const std::string& queued) { return queued == name; });
	std::erase_if(_animations, [name](const Entry& entry) { return entry.name == name; });
}

namespace {

// Descriptions read before, so every instance of a scene shares its
// animations instead of reading them again. Two descriptions count as the
// same only when they are alike to the letter (types, order of keys); a
// change in the ClassDB, which the reading looks up, forgets them all.
struct ReadDescriptions {
	// Kept in full because an equal hash does not prove equal descriptions; players hold the same
	// copy as their _descriptions.
	std::shared_ptr<const VariantMap> descriptions;
	std::vector<std::pair<std::string, std::shared_ptr<Animation>>> animations; // in the descriptions' order
	// Stored with the result so that a later player given the same descriptions reports the same
	// faults without reading again.
	std::string error;
};

// The seed is shifted into the result, so order counts: [1, 2] and [2, 1] normally hash
// differently, matching what alike() demands.
std::size_t mix(std::size_t seed, std::size_t value) {
	return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hash_of(const Variant& value);

std::size_t hash_of(const VariantMap& map) {
	std::size_t seed = map.size();
	for (const auto& [key, value] : map) {
		seed = mix(mix(seed, std::hash<std::string>{}(key)), hash_of(value));
	}
	return seed;
}

std::size_t hash_of(const Variant& value) {
	// Starting from the type normally sets the whole number 1 apart from the real 1.0, which
	// alike() also treats as different.
	std::size_t seed = static_cast<std::size_t>(value.type());
	switch (value.type()) {
	case Variant::Type::BOOL: return mix(seed, value.as_bool() ? 1 : 0);
	case Variant::Type::INT: return mix(seed, std::hash<std::int64_t>{}(value.as_int()));
	case Variant::Type::REAL: return mix(seed, std::hash<double>{}(value.as_real()));
	case Variant::Type::STRING: return mix(seed, std::hash<std::string>{}(value.as_string()));
	case Variant::Type::LIST:
		for (const Variant& item : value.as_list()) {
			seed = mix(seed, hash_of(item));
		}
		return seed;
	case Variant::Type::MAP: return mix(seed, hash_of(value.as_map()));
	default: return seed;
	}
}

bool alike(const Variant& a, const Variant& b);

bool alike(const VariantMap& a, const VariantMap& b) {
	// The equal size is what lets `other` step through b below without passing its end.
	if (a.size() != b.size()) {
		return false;
	}
	auto other = b.begin();
	// Entries are compared by position, so the same keys in another order do not match.
	for (const auto& [key, value] : a) {
		if (key != other->first || !alike(value, other->second)) {
			return false;
		}
		++other;
	}
	return true;
}

bool alike(const Variant& a, const Variant& b) {
	if (a.type() != b.type()) {
		return false;
	}
	switch (a.type()) {
	case Variant::Type::NIL: return true;
	case Variant::Type::BOOL: return a.as_bool() == b.as_bool();
	case Variant::Type::INT: return a.as_int() == b.as_int();
	case Variant::Type::REAL: return a.as_real() == b.as_real();
	case Variant::Type::STRING: return a.as_string() == b.as_string();
	case Variant::Type::LIST: {
		const VariantList& left = a.as_list();
		const VariantList& right = b.as_list();
		if (left.size() != right.size()) {
			return false;
		}
		for (std::size_t i = 0; i < left.size(); ++i) {
			if (!alike(left[i], right[i])) {
				return false;
			}
		}
		return true;
	}
	case Variant::Type::MAP: return alike(a.as_map(), b.as_map());
	default: return false; // objects are never read from a description
	}
}

struct DescriptionCache {
	std::uint64_t generation = 0;
	// A multimap, since different descriptions can share a hash; alike() picks the right one among
	// them.
	std::unordered_multimap<std::size_t, ReadDescriptions> entries;
};

DescriptionCache& description_cache() {
	static DescriptionCache cache;
	return cache;
}

} // namespace

const VariantMap& AnimationPlayer::get_animation_descriptions() const {
	// Gives callers a valid reference before any descriptions have been set.
	static const VariantMap none;
	return _descriptions ? *_descriptions : none;
}

void AnimationPlayer::set_animation_descriptions(const VariantMap& descriptions) {
	_description_error.clear();
	DescriptionCache& cache = description_cache();
	const std::uint64_t generation = ClassDB::get().generation();
	// The cache must be emptied before the search, or animations checked against the old classes
	// could be found. Players that already hold such animations keep them alive through their own
	// pointers.
	if (cache.generation != generation) {
		cache.entries.clear();
		cache.generation = generation;
	}
	const std::size_t hash = hash_of(descriptions);
	const ReadDescriptions* read = nullptr;
	for (auto [it, end] = cache.entries.equal_range(hash); it != end; ++it) {
		if (alike(*it->second.descriptions, descriptions)) {
			read = &it->second;
			break;
		}
	}
	if (!read) {
		ReadDescriptions fresh;
		// The cache outlives the caller's map, so it needs a copy of its own.
		fresh.descriptions = std::make_shared<const VariantMap>(descriptions);
		for (const auto& [name, description] : descriptions) {
			std::string error;
			std::shared_ptr<Animation> animation =
					description.is_map() ? Animation::from_description(description.as_map(), error) : nullptr;
			// A faulty animation is left out and the rest still load; the faults are joined into
			// one text, parted by "; ".
			if (!animation) {
				if (!description.is_map()) {
					error = "not a JSON object";
				}
				fresh.error += (fresh.error.empty() ? "" : "; ") + ("animation '" + name + "': " + error);
				continue;
			}
			fresh.animations.emplace_back(name, std::move(animation));
		}
		// Readings with faults are cached as well. The pointer stays good because the container
		// does not move its elements on insertion.
		read = &cache.entries.emplace(hash, std::move(fresh))->second;
	}
	_descriptions = read->descriptions;
	_description_error = read->error;
	// Animations of the same name are replaced, which stops the player if one of them is assigned.
	// Names absent from the new descriptions stay in the player.
	for (const auto& [name, animation] : read->animations) {
		add_animation(name, animation);
	}
}

std::vector<std::string> AnimationPlayer::get_animation_list() const {
	std::vector<std::string> names;
	names.reserve(_animations.size());
	for (const Entry& entry : _animations) {
		names.push_back(entry.name);
	}
	std::sort(names.begin(), names.end());
	return names;
}

void AnimationPlayer::play(std::string_view name, double custom_speed) {
	// Copied, because `name` may be a view of a string that changes during the call.
	const std::string wanted(name.empty() ? std::string_view(_assigned) : name);
	std::shared_ptr<Animation> animation = _find(wanted);
	if (!animation) {
		log_error(wanted.empty() ? std::string("AnimationPlayer: play() with no animation assigned")
								 : "AnimationPlayer: no animation '" + wanted + "'");
		return;
	}
	// Set before the check for an animation that is already playing, so calling play() again
	// changes the speed without a restart. A speed of -1 is stored as 0.
	_custom_speed = custom_speed > 0.0 ? custom_speed : 0.0;
	if (wanted == _assigned && animation == _current) {
		if (_playing) {
			return; // keeps going from where it is
		}
		// A one-shot animation at its end starts over, while one paused midway resumes: with
		// length 0.5, position 0.5 goes back to 0 and 0.2 stays.
		if (!animation->has_loop() && _position >= animation->get_length() - TIME_EPSILON) {
			_position = 0.0;
			_fresh = true;
			_reset_applied_keys();
		}
	} else {
		_assigned = wanted;
		_current = std::move(animation);
		_position = 0.0;
		_fresh = true;
		// Resolving the targets afresh also sets each applied_key to -1, so this branch needs no
		// _reset_applied_keys.
		_targets_dirty = true;
	}
	_playing = true;
	++_generation;
	_update_processing();
	// Emitted last, when the state is complete: a handler may call back into the player, and no
	// member is touched afterwards.
	animation_started.emit(_assigned);
}

void AnimationPlayer::queue(std::string_view name) {
	if (!_find(name)) {
		log_error("AnimationPlayer: cannot queue unknown animation '" + std::string(name) + "'");
		return;
	}
	// A paused player counts as not playing, so the queued animation starts at once in place of
	// the paused one.
	if (!_playing) {
		play(name);
		return;
	}
	_queue.emplace_back(name);
}

void AnimationPlayer::pause() {
	if (!_playing) {
		return;
	}
	// Position, queue and _fresh are left alone, which is what lets play() carry on from the same
	// spot.
	_playing = false;
	++_generation;
	_update_processing();
}

// Rewinds without touching the nodes, which keep the values last set. _assigned stays, so play()
// without a name starts the same animation again.
void AnimationPlayer::stop() {
	_playing = false;
	_position = 0.0;
	_fresh = true;
	_queue.clear();
	_reset_applied_keys();
	++_generation;
	_update_processing();
}

void AnimationPlayer::seek(double seconds, bool update) {
	if (!_current) {
		log_warning("AnimationPlayer: seek() with no animation assigned");
		return;
	}
	// Jumps without calling the method keys in between. Since _fresh is set, a key exactly at the
	// new position fires on the next advance; `update` sets properties only.
	_position = std::clamp(seconds, 0.0, _current->get_length());
	_fresh = true;
	_reset_applied_keys();
	++_generation;
	if (update) {
		_apply_values(_position);
	}
}

const std::string& AnimationPlayer::get_current_animation() const { return _playing ? _assigned : EMPTY_NAME; }

void AnimationPlayer::set_speed_scale(double scale) {
	if (scale < 0.0) {
		log_warning("AnimationPlayer: speed scale " + std::to_string(scale) + " below 0, using 0");
		scale = 0.0;
	}
	_speed_scale = scale;
}

void AnimationPlayer::set_root_node(std::string path) {
	_root_node = std::move(path);
	_targets_dirty = true;
}

void AnimationPlayer::set_process_callback(ProcessCallback callback) {
	_callback = callback;
	_update_processing();
}

// At most one of the two callbacks is on, and neither while the player is idle. It has to run
// after every change of _playing or _callback.
void AnimationPlayer::_update_processing() {
	set_process(_playing && _callback == ProcessCallback::IDLE);
	set_physics_process(_playing && _callback == ProcessCallback::PHYSICS);
}

void AnimationPlayer::_ready() {
	// An animation started before the node was ready is not replaced by autoplay.
	if (!autoplay.empty() && !_playing) {
		play(autoplay);
	}
	_update_processing();
}

void AnimationPlayer::_process(double delta) {
	if (_callback == ProcessCallback::IDLE) {
		advance(delta);
	}
}

void AnimationPlayer::_physics_process(double delta) {
	if (_callback == ProcessCallback::PHYSICS) {
		advance(delta);
	}
}

// A track that holds key values skips a key it has already applied. Forgetting the index makes it
// set its property again after a jump, even when the same key is in force.
void AnimationPlayer::_reset_applied_keys() {
	for (TrackTarget& target : _targets) {
		target.applied_key = -1;
	}
}

void AnimationPlayer::_resolve_targets() {
	const auto& tracks = _current->get_tracks();
	const std::uint64_t class_generation = ClassDB::get().generation();
	// The size check notices tracks added to a shared animation since the last call.
	if (!_targets_dirty && _targets.size() == tracks.size()) {
		if (_bound_generation != class_generation) {
			// The classes changed: what the tracks looked up may be gone.
			_bound_generation = class_generation;
			// Only the bindings are looked up again; nodes and applied keys stay as they are.
			for (std::size_t i = 0; i < tracks.size(); ++i) {
				const Node* node = _targets[i].node.get();
				_targets[i].binding = node ? tracks[i]->bind(*node) : nullptr;
			}
		}
		return;
	}
	_targets_dirty = false;
	_bound_generation = class_generation;
	// Done before the root is looked up, so with a missing root the sizes still match and the
	// warning comes once, not on every frame. For the same reason a missing node is not searched
	// for again until the targets are dirty.
	_targets.assign(tracks.size(), TrackTarget());
	_first_value_address = nullptr;
	// The root path is relative to this player, and an empty one means the player itself.
	Node* root = _root_node.empty() ? this : get_node_or_null(_root_node);
	if (!root) {
		log_warning("AnimationPlayer: root node '" + _root_node + "' not found; '" + _assigned + "' changes nothing");
		return;
	}
	for (std::size_t i = 0; i < tracks.size(); ++i) {
		const Animation::Track& track = *tracks[i];
		Node* node = root->get_node_or_null(track.get_path().empty() ? std::string_view(".") : track.get_path());
		if (!node) {
			log_warning("AnimationPlayer: no node '" + track.get_path() + "' for a track of '" + _assigned + "'");
			continue;
		}
		if (!track.accepts(*node)) {
			log_error("AnimationPlayer: node '" + track.get_path() + "' is a " + std::string(node->get_class()) +
					  ", which a track of '" + _assigned + "' cannot set");
			continue;
		}
		_targets[i].node = node;
		if (!track.is_method_track()) {
			_targets[i].binding = track.bind(*node);
			if (!_first_value_address) {
				// A 2D node's transform, its listener just before it: what a 2D property's setter touches.
				_first_value_address = node->_is_2d()
						? static_cast<const char*>(static_cast<const Node2D*>(node)->_transform_data()) - 16
						: static_cast<const void*>(node);
				_first_value_slot = node->live_slot();
			}
		}
	}
}

// Purely a hint to the processor: results do not depend on it, and prefetching the stale address
// of a freed node does not fault.
void AnimationPlayer::_fetch_targets() const {
	// Three reads that would otherwise wait on each other, asked for at once.
	__builtin_prefetch(_targets.data());
	if (const auto* address = static_cast<const char*>(_first_value_address)) {
		const detail::LiveTable& table = detail::live_table;
		if (_first_value_slot < table.size) {
			__builtin_prefetch(&table.slots[_first_value_slot]);
		}
		__builtin_prefetch(address);
		// The 64 bytes from `address` can straddle two 64-byte cache lines; asking for the last
		// byte brings in the second.
		__builtin_prefetch(address + 63);
	}
}

void AnimationPlayer::advance(double delta) {
	if (!_playing || !_current || delta < 0.0) {
		return;
	}
	_fetch_targets();
	std::shared_ptr<Animation> animation = _current; // survives a call that removes it
	// Compared after each call into outside code; a different number means the call took over and
	// this advance must not write its own position.
	const std::uint64_t generation = _generation;
	_resolve_targets();
	const double length = animation->get_length();
	const double step = delta * get_playing_speed();
	// True after a start, stop or seek, when a key exactly at the position has not fired yet.
	// Otherwise the previous advance, which includes its end, has already fired it.
	bool include_from = _fresh;
	_fresh = false;
	double from = _position;
	double to = from + step;

	// A loop too short to measure against the slack is run as a one-shot below, and so finishes.
	if (animation->has_loop() && length > 2.0 * TIME_EPSILON) {
		// Each pass fires the rest of one lap. With length 0.5, from 0.4 and a step of 0.7, `to`
		// is 1.1: keys from 0.4 to 0.5 fire, then a whole lap with `to` at 0.6, and the part up to
		// 0.1 is left for the call after the loop.
		for (int laps = 0; to >= length - TIME_EPSILON; ++laps) {
			if (laps == MAX_LAPS_PER_ADVANCE) {
				// Keeps the place within the lap but drops the method keys of the laps skipped.
				to = std::fmod(to, length);
				break;
			}
			if (!_fire_keys(from, length, include_from, generation)) {
				return;
			}
			// `to` may lie up to TIME_EPSILON short of the length, which would otherwise give a
			// slightly negative position.
			to = std::max(0.0, to - length);
			from = 0.0;
			include_from = true; // the key at 0 belongs to the new lap
		}
		if (!_fire_keys(from, to, include_from, generation)) {
			return;
		}
		_position = to;
		_apply_values(to);
		return;
	}

	const bool ended = to >= length - TIME_EPSILON;
	// Overshoot is cut off so that the values at exactly the length are applied.
	if (ended) {
		to = length;
	}
	if (!_fire_keys(from, to, include_from, generation)) {
		return;
	}
	_position = to;
	_apply_values(to);
	if (!ended) {
		return;
	}
	// Cleared before the signal so that a handler can call play() and have it count as a new
	// start. _generation is not raised here, so a change seen after the signal comes from a
	// handler.
	_playing = false;
	_update_processing();
	// A copy, since a handler may change _assigned while others still read the name.
	const std::string name = _assigned;
	const ObjectRef self(this);
	animation_finished.emit(name);
	// is_valid() must come first: if a handler freed the player, its members can no longer be
	// read.
	if (!self.is_valid() || _generation != generation || _playing) {
		return; // a handler took over
	}
	if (!_queue.empty()) {
		const std::string next = _queue.front();
		// Taken out before play(), whose signal may lead a handler to change the queue. The next
		// animation starts from 0; time left over from this advance is not carried into it.
		_queue.erase(_queue.begin());
		play(next);
	}
}

// Calls the due method keys of all tracks in time order. False means that a call freed the player
// or changed its state, and the caller must return without touching a member.
bool AnimationPlayer::_fire_keys(double from, double to, bool include_from, std::uint64_t generation) {
	if (!_current->has_method_tracks()) {
		return true;
	}
	struct Due {
		double time;
		std::size_t track;
		std::function<void(Node&)> call;
	};
	// Collected with copies of the calls before any is run, so a call that edits the animation's
	// keys does not disturb this pass.
	std::vector<Due> due;
	const auto& tracks = _current->get_tracks();
	for (std::size_t i = 0; i < tracks.size() && i < _targets.size(); ++i) {
		if (!tracks[i]->is_method_track() || !_targets[i].node.is_valid()) {
			continue;
		}
		// Keys are in time order: start at the first one that may be due.
		using Key = Animation::MethodTrack::Key;
		const auto& keys = static_cast<const Animation::MethodTrack&>(*tracks[i]).get_keys();
		// Keys up to TIME_EPSILON past `to` fire now, so the next pass starts just beyond that
		// slack. A key at 0.3 reached by one advance is thus neither missed nor fired twice by the
		// next.
		const double start = include_from ? from - TIME_EPSILON : from + TIME_EPSILON;
		auto it = include_from
				? std::lower_bound(keys.begin(), keys.end(), start, [](const Key& key, double t) { return key.time < t; })
				: std::upper_bound(keys.begin(), keys.end(), start, [](double t, const Key& key) { return t < key.time; });
		for (; it != keys.end() && it->time <= to + TIME_EPSILON; ++it) {
			due.push_back(Due{it->time, i, it->call});
		}
	}
	if (due.empty()) {
		return true;
	}
	// Stable, so keys at the same time fire in track order, and within a track in the order they
	// were added.
	std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
	const ObjectRef self(this);
	for (const Due& entry : due) {
		Node* target = _targets[entry.track].node.get();
		if (!target) {
			continue; // freed by an earlier key
		}
		// Held at the key while it runs, so a key that pauses the player does not fire again on resume.
		_position = entry.time;
		entry.call(*target);
		if (!self.is_valid() || _generation != generation) {
			return false;
		}
	}
	return true;
}

void AnimationPlayer::_apply_values(double time) {
	if (!_current) {
		return;
	}
	// Needed for seek(), which may come before any advance, and for a method key that changed the
	// root node during this one.
	_resolve_targets();
	const auto& tracks = _current->get_tracks();
	for (std::size_t i = 0; i < tracks.size() && i < _targets.size(); ++i) {
		if (tracks[i]->is_method_track()) {
			continue;
		}
		TrackTarget& target = _targets[i];
		if (Node* node = target.node.get()) {
			// applied_key is passed by reference: the track records the held key there and skips
			// the setter until another key is in force.
			tracks[i]->apply_bound(*node, target.binding, time, target.applied_key);
		}
	}
}

} // namespace engine
