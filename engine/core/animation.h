#pragma once

#include "engine/core/easing.h"
#include "engine/core/node.h"
#include "engine/core/resource.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Keyframed changes over a length of time, played by an AnimationPlayer.
// A value track sets one property of one node from its keys; a method track
// calls functions of one node at its keys' times. Tracks name their node by a
// path relative to the player's root node ("." is the root node itself), so
// one animation can be shared by every instance of a scene.
//
//   auto shoot = std::make_shared<Animation>();
//   shoot->set_length(0.5);
//   shoot->add_value_track("Sprite", &Node2D::set_scale).add_key(0.0, {1, 1}).add_key(0.2, {1.2, 0.8});
//   shoot->add_method_track(".").add_key(0.3, &Turret::shoot);
//
// Keys past the length never play.
class Animation : public Resource {
	ENGINE_OBJECT(Animation, Resource)
public:
	// Slack that keeps a sum of 1/60 s ticks from reaching a key one tick late.
	static constexpr double TIME_EPSILON = 1e-9;

	enum class Interpolation {
		NEAREST, // holds each key's value until the next key
		LINEAR,  // blends from each key to the next along the key's curve
	};

	class Track {
	public:
		virtual ~Track() = default;
		Track(const Track&) = delete;
		Track& operator=(const Track&) = delete;
		const std::string& get_path() const { return _path; }
		virtual bool is_method_track() const { return false; }
		// Whether `node` is of the class this track's functions need.
		virtual bool accepts(const Node& node) const {
			(void)node;
			return true;
		}
		// Sets the node's property to the track's value at `time`. `applied_key`
		// is the player's memory of the key last applied (-1: none yet), so a
		// track that holds key values sets its property only when the key changes.
		void apply_at(Node& node, double time, int& applied_key) const {
			apply_bound(node, bind(node), time, applied_key);
		}
		// What the track looked up for setting the property of `node`, so a
		// player that keeps it applies without looking again (null: nothing
		// to keep). Stays good while the ClassDB is unchanged.
		virtual const void* bind(const Node& node) const {
			(void)node;
			return nullptr;
		}
		// apply_at with what bind(node) gave.
		virtual void apply_bound(Node& node, const void* binding, double time, int& applied_key) const {
			(void)node;
			(void)binding;
			(void)time;
			(void)applied_key;
		}

	protected:
		explicit Track(std::string path) : _path(std::move(path)) {}
		static double _checked_time(double time);

	private:
		std::string _path;
	};

	// Sets a property of type T. Values that cannot blend (flags, whole
	// numbers, textures) always hold each key's value (NEAREST).
	template <class T>
	class ValueTrack final : public Track {
	public:
		using Setter = std::function<void(Node&, const T&)>;
		using Accepts = bool (*)(const Node&);
		// A setter looked up per target node: `bind` finds what `set` needs
		// for that node (null: use the plain setter for it).
		struct Binder {
			std::function<const void*(const Node&)> bind;
			void (*set)(Node& node, const void* binding, const T& value) = nullptr;
		};
		struct Key {
			double time;
			T value;
			Transition transition; // the curve from this key to the next
			Ease ease;
		};

		ValueTrack(std::string path, Setter setter, Accepts accepts)
			: Track(std::move(path)), _setter(std::move(setter)), _accepts(accepts) {}

		// Keys may be added in any order; one at the time of an existing key replaces it.
		ValueTrack& add_key(double time, const T& value, Transition transition = Transition::LINEAR,
				Ease ease = Ease::IN_OUT) {
			time = _checked_time(time);
			auto it = std::lower_bound(
					_keys.begin(), _keys.end(), time, [](const Key& key, double t) { return key.time < t; });
			if (it != _keys.end() && it->time == time) {
				*it = Key{time, value, transition, ease};
			} else {
				_keys.insert(it, Key{time, value, transition, ease});
			}
			return *this;
		}
		ValueTrack& set_interpolation(Interpolation interpolation) {
			_interpolation = interpolation;
			return *this;
		}
		Interpolation get_interpolation() const { return IS_BLENDABLE<T> ? _interpolation : Interpolation::NEAREST; }
		const std::vector<Key>& get_keys() const { return _keys; }

		// The key in force at `time`: the last one at or before it (the first before any). -1 without keys.
		int key_index_at(double time) const {
			if (_keys.empty()) {
				return -1;
			}
			auto it = std::upper_bound(_keys.begin(), _keys.end(), time + TIME_EPSILON,
					[](double t, const Key& key) { return t < key.time; });
			return it == _keys.begin() ? 0 : static_cast<int>(it - _keys.begin()) - 1;
		}
		// The track's value at `time`; its first key's value before it, its last one's after
		// (a default value without keys).
		T value_at(double time) const {
			const int index = key_index_at(time);
			if (index < 0) {
				return T{};
			}
			const Key& key = _keys[static_cast<std::size_t>(index)];
			if constexpr (IS_BLENDABLE<T>) {
				const auto next = static_cast<std::size_t>(index) + 1;
				if (_interpolation == Interpolation::LINEAR && next < _keys.size() && time > key.time) {
					const Key& to = _keys[next];
					const double progress = (time - key.time) / (to.time - key.time);
					const double weight = apply_easing(key.transition, key.ease, progress);
					return blend_values(key.value, to.value, weight);
				}
			}
			return key.value;
		}
		bool accepts(const Node& node) const override { return _accepts(node); }
		void set_binder(Binder binder) { _binder = std::move(binder); }
		const void* bind(const Node& node) const override {
			return _binder.bind && _binder.set ? _binder.bind(node) : nullptr;
		}
		void apply_bound(Node& node, const void* binding, double time, int& applied_key) const override {
			if (_keys.empty()) {
				return;
			}
			if (get_interpolation() == Interpolation::NEAREST) {
				const int index = key_index_at(time);
				if (index == applied_key) {
					return;
				}
				applied_key = index;
			}
			if (binding != nullptr) {
				_binder.set(node, binding, value_at(time));
			} else {
				_setter(node, value_at(time));
			}
		}

	private:
		Setter _setter;
		Binder _binder;
		Accepts _accepts;
		std::vector<Key> _keys;
		Interpolation _interpolation = Interpolation::LINEAR;
	};

	// Calls functions of its node. A key fires once each time playback
	// crosses or lands on its time (see AnimationPlayer).
	class MethodTrack final : public Track {
	public:
		struct Key {
			double time;
			std::function<void(Node&)> call;
		};

		explicit MethodTrack(std::string path) : Track(std::move(path)) {}
		bool is_method_track() const override { return true; }

		// Keys at the same time fire in the order they were added.
		MethodTrack& add_key(double time, std::function<void(Node&)> call);
		// Calls `method` of the node, which must be a C (logged and skipped otherwise),
		// with `args` bound now: add_key(0.3, &Turret::shoot), add_key(0.0, &Unit::set_speed, 2.0).
		template <class C, class... Params, class... Args>
			requires std::is_base_of_v<Node, C> && (sizeof...(Params) == sizeof...(Args))
		MethodTrack& add_key(double time, void (C::*method)(Params...), Args... args) {
			return add_key(time, [method, args...](Node& node) {
				if (C* target = dynamic_cast<C*>(&node)) {
					(target->*method)(args...);
				} else {
					_log_wrong_class(node, C::class_static_name());
				}
			});
		}
		const std::vector<Key>& get_keys() const { return _keys; }

	private:
		static void _log_wrong_class(const Node& node, std::string_view wanted);
		std::vector<Key> _keys;
	};

	double get_length() const { return _length; }
	// Negative lengths count as 0.
	void set_length(double seconds) { _length = seconds > 0.0 ? seconds : 0.0; }
	bool has_loop() const { return _loop; }
	// A looping animation starts again from 0 when it reaches its length and never finishes.
	void set_loop(bool loop) { _loop = loop; }

	// A track setting a property through a member setter of C: add_value_track("Sprite", &Node2D::set_position).
	template <class C, class Arg>
		requires std::is_base_of_v<Node, C>
	ValueTrack<std::decay_t<Arg>>& add_value_track(std::string path, void (C::*setter)(Arg)) {
		using T = std::decay_t<Arg>;
		auto track = std::make_unique<ValueTrack<T>>(
				std::move(path), [setter](Node& node, const T& value) { (static_cast<C&>(node).*setter)(value); },
				[](const Node& node) { return dynamic_cast<const C*>(&node) != nullptr; });
		return _add(std::move(track));
	}
	// A track setting a property through any function of the node: `setter(node, value)`.
	template <class T>
	ValueTrack<T>& add_value_track(std::string path, std::function<void(Node&, const T&)> setter) {
		return _add(std::make_unique<ValueTrack<T>>(
				std::move(path), std::move(setter), [](const Node&) { return true; }));
	}
	MethodTrack& add_method_track(std::string path) {
		++_method_tracks;
		return _add(std::make_unique<MethodTrack>(std::move(path)));
	}
	bool has_method_tracks() const { return _method_tracks > 0; }

	// An animation described in a file:
	//   {"length": 0.5, "loop": false, "tracks": [
	//     {"path": "Animation", "property": "scale", "keys": [[0, [1, 1]], [0.5, [0, 0]]]},
	//     {"path": ".", "method": true, "keys": [[0.1, "start_shoot"], [0.25, "shoot"]]}]}
	// A value track's type follows its first key: a number, [x, y], a colour
	// ("#rrggbb[aa]" or [r, g, b(, a)]) or a flag; it sets the node's property
	// of that name through the ClassDB. A method key calls a function the
	// ClassDB knows by that name (see ClassDB::Builder::method). Null, with
	// the fault in `error`, for a description that cannot be read.
	static std::shared_ptr<Animation> from_description(const VariantMap& description, std::string& error);

	int get_track_count() const { return static_cast<int>(_tracks.size()); }
	const Track& get_track(int index) const { return *_tracks[static_cast<std::size_t>(index)]; }
	const std::vector<std::unique_ptr<Track>>& get_tracks() const { return _tracks; }

private:
	template <class W>
	W& _add(std::unique_ptr<W> track) {
		W& ref = *track;
		_tracks.push_back(std::move(track));
		return ref;
	}

	std::vector<std::unique_ptr<Track>> _tracks;
	int _method_tracks = 0;
	double _length = 1.0;
	bool _loop = false;
};

} // namespace engine
