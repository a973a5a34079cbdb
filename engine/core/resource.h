#pragma once

#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <string>
#include <string_view>

namespace engine {

class ResourceLoader;

// What a resource being read from a file can use: the loader (for the files
// it names) and a way to refuse the file with the JSON pointer of the field
// at fault, so the message names both: "scenes/a.json: /root/name: ...".
class ResourceLoadContext {
public:
	ResourceLoadContext(ResourceLoader& loader, std::string path) : _loader(loader), _path(std::move(path)) {}

	ResourceLoader& loader() const { return _loader; }
	// The content path of the file being read.
	const std::string& path() const { return _path; }

	// Records the first failure only; always answers false so callers can `return context.fail(...)`.
	bool fail(std::string_view pointer, std::string_view message);
	bool failed() const { return !_error.empty(); }
	const std::string& error() const { return _error; }

private:
	ResourceLoader& _loader;
	std::string _path;
	std::string _error;
};

// Data read from a file in the content folder: textures, sounds, scenes,
// catalogue entries. Resources are shared (held by shared_ptr) and cached by
// the loader under their content path.
class Resource : public Object {
	ENGINE_OBJECT(Resource, Object)
public:
	const std::string& get_path() const { return _path; }
	void set_path(std::string path) { _path = std::move(path); }

	// Fills this resource from the fields of its JSON file (all but "type").
	// By default each field sets the class's registered property of that
	// name; an unknown field or a value of the wrong type refuses the file.
	// `pointer` is the JSON pointer of `fields` in the file ("" at the top).
	virtual bool load_fields(const VariantMap& fields, std::string_view pointer, ResourceLoadContext& context);

private:
	std::string _path;
};

// "/a/b" + "c" with the characters "~" and "/" escaped as JSON pointers want.
std::string json_pointer_append(std::string_view pointer, std::string_view key);
std::string json_pointer_append(std::string_view pointer, std::size_t index);

} // namespace engine
