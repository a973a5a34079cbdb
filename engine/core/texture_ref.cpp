#include "engine/core/texture_ref.h"

#include <algorithm>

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

} // namespace engine
