/*
 * Fills a resource from parsed fields through the class registry and turns a refused field into
 * one message with its JSON pointer.
 */
#include "engine/core/resource.h"

#include "engine/core/class_db.h"

namespace engine {

bool ResourceLoadContext::fail(std::string_view pointer, std::string_view message) {
	if (_error.empty()) {
		_error = _path + ": " + (pointer.empty() ? std::string("/") : std::string(pointer)) + ": " + std::string(message);
	}
	return false;
}

bool Resource::load_fields(const VariantMap& fields, std::string_view pointer, ResourceLoadContext& context) {
	const ClassDB& db = ClassDB::get();
	for (const auto& [key, value] : fields) {
		if (key == "type") {
			continue;
		}
		std::string error;
		// Stops at the first refused field; properties set before it keep their new values.
		if (!db.set_property(*this, key, value, &error)) {
			return context.fail(json_pointer_append(pointer, key), error);
		}
	}
	return true;
}

std::string json_pointer_append(std::string_view pointer, std::string_view key) {
	std::string result(pointer);
	result += '/';
	// Escaping in one pass keeps the added '~' from being escaped again: "a/b~c" gives "a~1b~0c".
	for (char c : key) {
		if (c == '~') {
			result += "~0";
		} else if (c == '/') {
			result += "~1";
		} else {
			result += c;
		}
	}
	return result;
}

std::string json_pointer_append(std::string_view pointer, std::size_t index) {
	return std::string(pointer) + "/" + std::to_string(index);
}

} // namespace engine
