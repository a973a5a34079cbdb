#include "engine/core/texture_ref.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace engine {

std::string TextureRef::normalise(std::string_view path) {
	constexpr std::string_view RES = "res://";
	if (path.starts_with(RES)) {
		path.remove_prefix(RES.size());
	}
	std::string result(path);
	std::replace(result.begin(), result.end(), '\\', '/');
	return result;
}

const std::string& TextureRef::_empty() {
	static const std::string* const empty = new std::string(); // never destroyed, as the paths below
	return *empty;
}

const std::string& TextureRef::_shared(std::string path) {
	if (path.empty()) {
		return _empty();
	}
	// A node-based set: its strings never move, so refs may point at them.
	// Never destroyed, so a ref that outlives it at exit still reads its path.
	// Refs are made while scenes load, possibly on several threads.
	static std::mutex guard;
	static auto* const paths = new std::unordered_set<std::string>();
	const std::lock_guard lock(guard);
	return *paths->insert(std::move(path)).first;
}

} // namespace engine
