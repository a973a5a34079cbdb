#include "engine/core/animation.h"

#include "engine/core/log.h"

#include <string>

namespace engine {

double Animation::Track::_checked_time(double time) {
	if (time < 0.0) {
		log_warning("Animation: key at negative time " + std::to_string(time) + " moved to 0");
		return 0.0;
	}
	return time;
}

Animation::MethodTrack& Animation::MethodTrack::add_key(double time, std::function<void(Node&)> call) {
	time = _checked_time(time);
	auto it = std::upper_bound(_keys.begin(), _keys.end(), time, [](double t, const Key& key) { return t < key.time; });
	_keys.insert(it, Key{time, std::move(call)});
	return *this;
}

void Animation::MethodTrack::_log_wrong_class(const Node& node, std::string_view wanted) {
	log_error("Animation: a method key wants a " + std::string(wanted) + "; node '" + node.get_name() + "' is a " +
			  std::string(node.get_class()));
}

} // namespace engine
