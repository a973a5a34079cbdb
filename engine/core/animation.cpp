/*
 * Reads animation descriptions into Animation objects and places method keys in time order.
 * from_description checks the top level, then passes each entry of "tracks" to add_track, which
 * builds a method track or picks a value type from the first key and hands over to add_value_keys.
 * The first fault ends the reading: the helpers write it to `error` and return false, and the
 * half-built animation is dropped. Target nodes are unknown at this point, so a property or
 * function that a node lacks only shows up as a logged error during playback.
 */
#include "engine/core/animation.h"

#include "engine/core/class_db.h"
#include "engine/core/log.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <string>

namespace engine {

// Both kinds of track call this before they search for a key's place, so a key given at -0.5 is
// sorted as one at 0. In a value track it then replaces a key already at 0.
double Animation::Track::_checked_time(double time) {
	if (time < 0.0) {
		log_warning("Animation: key at negative time " + std::to_string(time) + " moved to 0");
		return 0.0;
	}
	return time;
}

Animation::MethodTrack& Animation::MethodTrack::add_key(double time, std::function<void(Node&)> call) {
	time = _checked_time(time);
	// upper_bound lands behind keys of equal time, which keeps them in the order they were added.
	// AnimationPlayer::_fire_keys searches this list by halves, so it must stay sorted.
	auto it = std::upper_bound(_keys.begin(), _keys.end(), time, [](double t, const Key& key) { return t < key.time; });
	_keys.insert(it, Key{time, std::move(call)});
	return *this;
}

// Reached when the dynamic_cast in the templated add_key fails as the key fires; that call is
// skipped and playback goes on.
void Animation::MethodTrack::_log_wrong_class(const Node& node, std::string_view wanted) {
	log_error("Animation: a method key wants a " + std::string(wanted) + "; node '" + node.get_name() + "' is a " +
			  std::string(node.get_class()));
}

namespace {

// A value the description names: [x, y] is a vector, 3 or 4 numbers or a "#" text a colour.
enum class KeyKind { NONE, REAL, VECTOR2, COLOR, BOOL };

// Looks only at the shape of the value: any list of two counts as a vector, whatever it holds. The
// elements are left to VariantCast in add_value_keys.
KeyKind kind_of(const Variant& value) {
	if (value.is_bool()) {
		return KeyKind::BOOL;
	}
	if (value.is_number()) {
		return KeyKind::REAL;
	}
	if (value.is_string() && !value.as_string().empty() && value.as_string()[0] == '#') {
		return KeyKind::COLOR;
	}
	if (value.is_list()) {
		const std::size_t size = value.as_list().size();
		if (size == 2) {
			return KeyKind::VECTOR2;
		}
		if (size == 3 || size == 4) {
			return KeyKind::COLOR;
		}
	}
	return KeyKind::NONE;
}

// The track joins the animation before its keys are checked, so a false return leaves it there
// partly filled; the caller has to discard the animation.
template <class T>
bool add_value_keys(Animation& animation, const std::string& path, const std::string& property, const VariantList& keys,
		std::string& error) {
	// The property is looked up once per class of target, and set without a
	// Variant when its type is the track's. Colours keep the Variant round
	// trip: it holds them to the 8-bit channels a file can write.
	struct Found {
		// Compared by address, not by text, which keeps the check on every set down to one
		// pointer.
		const char* class_key = nullptr;
		std::uint64_t generation = 0;
		const PropertyInfo* info = nullptr;
	};
	// Held by pointer because the lambda's captures are const when it is called, and so that
	// copies of the setter share one lookup.
	auto found = std::make_shared<Found>();
	auto& track = animation.add_value_track<T>(path, [property, found](Node& node, const T& value) {
		if constexpr (!std::is_same_v<T, Color>) {
			const ClassDB& db = ClassDB::get();
			const std::string_view class_name = node.get_class();
			// Only the latest class is remembered: targets of classes A, B, A in turn cost three
			// lookups.
			if (found->class_key != class_name.data() || found->generation != db.generation()) {
				found->info = db.find_property(class_name, property);
				found->class_key = class_name.data();
				found->generation = db.generation();
			}
			if (found->info && *found->info->value_type == typeid(T)) {
				found->info->set_typed(node, &value);
				return;
			}
		}
		std::string why;
		// Colours always come this way, as do properties that were not found or have another type.
		// A failure is logged on each set and does not stop playback.
		if (!ClassDB::get().set_property(node, property, VariantCast<T>::to(value), &why)) {
			log_error("Animation: " + why);
		}
	});
	if constexpr (!std::is_same_v<T, Color>) {
		// A player keeps the property found for its target and sets it typed
		// at once; a target without a property of the track's type keeps the
		// setter above, which says why it cannot be set.
		typename Animation::ValueTrack<T>::Binder binder;
		// The pointer belongs to the ClassDB and is good for one generation only;
		// AnimationPlayer::_resolve_targets binds again when the generation changes.
		binder.bind = [property](const Node& node) -> const void* {
			const PropertyInfo* info = ClassDB::get().find_property(node.get_class(), property);
			return info && info->value_type && *info->value_type == typeid(T) ? info : nullptr;
		};
		// The cast holds because `bind` above hands out nothing but a PropertyInfo whose type is
		// T.
		binder.set = [](Node& node, const void* binding, const T& value) {
			static_cast<const PropertyInfo*>(binding)->set_typed(node, &value);
		};
		track.set_binder(std::move(binder));
	}
	for (std::size_t i = 0; i < keys.size(); ++i) {
		const Variant& key = keys[i];
		T value{};
		// The order of the tests matters: the list and its size are confirmed before an element is
		// read. Later keys must convert to the type the first key chose.
		if (!key.is_list() || key.as_list().size() != 2 || !key.as_list()[0].is_number() ||
				!VariantCast<T>::from(key.as_list()[1], value)) {
			error = "key " + std::to_string(i) + " of the track of '" + property + "' is not [time, " +
					std::string(VariantCast<T>::type_name) + "]";
			return false;
		}
		// add_key sorts, so a file may list keys in any order; of [0.5, 1] and [0.5, 2] the later
		// one stays.
		track.add_key(key.as_list()[0].as_real(), value);
	}
	return true;
}

bool add_track(Animation& animation, const Variant& data, std::size_t index, std::string& error) {
	const std::string where = "track " + std::to_string(index);
	if (!data.is_map()) {
		error = where + " is not a JSON object";
		return false;
	}
	const VariantMap& track = data.as_map();
	// Unknown keys are refused so that a misspelt "property" is reported by name.
	for (const auto& [key, value] : track) {
		if (key != "path" && key != "property" && key != "method" && key != "keys") {
			error = where + " has an unknown key '" + key + "'";
			return false;
		}
	}
	const std::string path = track.get("path", ".").as_string();
	const Variant* keys = track.find("keys");
	if (path.empty() || !keys || !keys->is_list()) {
		error = where + " needs a \"path\" and a list of \"keys\"";
		return false;
	}
	if (track.get("method", false).as_bool()) {
		auto& methods = animation.add_method_track(path);
		for (std::size_t i = 0; i < keys->as_list().size(); ++i) {
			const Variant& key = keys->as_list()[i];
			if (!key.is_list() || key.as_list().size() != 2 || !key.as_list()[0].is_number() ||
					!key.as_list()[1].is_string()) {
				error = where + " key " + std::to_string(i) + " is not [time, function name]";
				return false;
			}
			const std::string name = key.as_list()[1].as_string();
			// This only asks whether some class offers the function. Whether the target does is
			// found out by call_method when the key fires.
			if (!ClassDB::get().is_method_known(name)) {
				error = where + " calls '" + name + "', which no class offers";
				return false;
			}
			methods.add_key(key.as_list()[0].as_real(), [name](Node& node) {
				if (!ClassDB::get().call_method(node, name)) {
					log_error("Animation: node '" + node.get_name() + "' (" + std::string(node.get_class()) +
							") has no function '" + name + "'");
				}
			});
		}
		return true;
	}
	const std::string property = track.get("property", "").as_string();
	if (property.empty()) {
		error = where + " names neither a \"property\" nor \"method\": true";
		return false;
	}
	const VariantList& list = keys->as_list();
	// Without a first key there is no type to choose, so no track is added: three described
	// tracks, one of them an empty value track, give a track count of 2.
	if (list.empty()) {
		return true;
	}
	// A malformed first key becomes an empty Variant, which kind_of answers with NONE and so ends
	// in the error below. A text without "#" ends there too.
	const Variant first = list[0].is_list() && list[0].as_list().size() == 2 ? list[0].as_list()[1] : Variant();
	switch (kind_of(first)) {
	case KeyKind::REAL:
		return add_value_keys<double>(animation, path, property, list, error);
	case KeyKind::VECTOR2:
		return add_value_keys<Vector2>(animation, path, property, list, error);
	case KeyKind::COLOR:
		return add_value_keys<Color>(animation, path, property, list, error);
	case KeyKind::BOOL:
		return add_value_keys<bool>(animation, path, property, list, error);
	case KeyKind::NONE:
		break;
	}
	error = where + " has a first key that is not [time, value]";
	return false;
}

} // namespace

std::shared_ptr<Animation> Animation::from_description(const VariantMap& description, std::string& error) {
	for (const auto& [key, value] : description) {
		if (key != "length" && key != "loop" && key != "tracks") {
			error = "unknown key '" + key + "' of an animation";
			return nullptr;
		}
	}
	auto animation = std::make_shared<Animation>();
	// Missing entries take these defaults, so an empty description gives a valid animation of one
	// second, without loop or tracks.
	const Variant length = description.get("length", 1.0);
	const Variant loop = description.get("loop", false);
	const Variant tracks = description.get("tracks", VariantList());
	if (!length.is_number() || !loop.is_bool() || !tracks.is_list()) {
		error = "an animation has a number \"length\", a flag \"loop\" and a list of \"tracks\"";
		return nullptr;
	}
	animation->set_length(length.as_real());
	animation->set_loop(loop.as_bool());
	for (std::size_t i = 0; i < tracks.as_list().size(); ++i) {
		if (!add_track(*animation, tracks.as_list()[i], i, error)) {
			return nullptr;
		}
	}
	return animation;
}

} // namespace engine
