/*
 * Turns a content path into a shared resource. The path is first normalized as text, then checked
 * on disk against the root, and the file extension then selects the JSON reader or a registered
 * format loader. A JSON resource gets a context holding this loader, so it can load other files
 * while its own load is still running. The cache and the set of running loads are both keyed by
 * the normalized path, which is what makes different spellings of a path meet.
 */
#include "engine/core/resource_loader.h"

#include "engine/core/class_db.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

#include <vector>

namespace engine {

namespace {
constexpr std::string_view SCHEME = "res://";
}

ResourceLoader::ResourceLoader(std::filesystem::path content_root) : _root(std::move(content_root)) {}

// Works on the text alone and never touches the disk, so it also accepts paths of files that don't
// exist.
std::optional<std::string> ResourceLoader::normalize(std::string_view path, std::string* error) {
	auto refuse = [&](std::string_view why) -> std::optional<std::string> {
		if (error) {
			*error = "resource path '" + std::string(path) + "' " + std::string(why);
		}
		return std::nullopt;
	};
	std::string_view rest = path;
	if (rest.substr(0, SCHEME.size()) == SCHEME) {
		rest.remove_prefix(SCHEME.size());
	}
	if (rest.empty()) {
		return refuse("is empty");
	}
	if (rest.front() == '/' || rest.front() == '\\' || (rest.size() > 1 && rest[1] == ':')) {
		return refuse("is absolute; only paths inside the content folder are read");
	}
	if (rest.find('\\') != std::string_view::npos || rest.find('\0') != std::string_view::npos) {
		return refuse("has a backslash or a null character");
	}
	std::vector<std::string_view> parts;
	while (!rest.empty()) {
		std::size_t slash = rest.find('/');
		std::string_view part = rest.substr(0, slash);
		// Without the npos case, slash + 1 would wrap to 0 and the same last part would be read
		// for ever.
		rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
		if (part.empty() || part == ".") {
			continue;
		}
		if (part == "..") {
			// Refused wherever it stands, so even "a/../b", which would stay inside, is not
			// accepted.
			return refuse("climbs out with '..'; only paths inside the content folder are read");
		}
		parts.push_back(part);
	}
	if (parts.empty()) {
		return refuse("names no file");
	}
	std::string result;
	for (std::string_view part : parts) {
		if (!result.empty()) {
			result += '/';
		}
		result += part;
	}
	return result;
}

std::optional<std::filesystem::path> ResourceLoader::resolve_in(const std::filesystem::path& root,
		std::string_view path, std::string* error) {
	std::optional<std::string> normal = normalize(path, error);
	if (!normal) {
		return std::nullopt;
	}
	std::filesystem::path file = root / *normal;
	// The real paths, links followed; a part that does not exist yet is kept
	// as written, and a missing file is reported by whoever reads it.
	std::error_code ec;
	std::filesystem::path real_root = std::filesystem::weakly_canonical(root, ec);
	// The second call would clear an error left by the first, so it runs only when the root was
	// resolved.
	std::filesystem::path real_file = ec ? std::filesystem::path() : std::filesystem::weakly_canonical(file, ec);
	bool inside = !ec;
	if (inside) {
		auto file_part = real_file.begin();
		// Compares whole path parts rather than characters: with root "/data/game", the file
		// "/data/game2/a" fails at "game2" although the strings share a prefix.
		for (auto root_part = real_root.begin(); root_part != real_root.end(); ++root_part, ++file_part) {
			if (root_part->empty()) {
				continue; // the trailing "" of a root written with a final slash
			}
			if (file_part == real_file.end() || *file_part != *root_part) {
				inside = false;
				break;
			}
		}
	}
	if (!inside) {
		if (error) {
			*error = "resource path '" + std::string(path) +
					 "' leads out through a link; only paths inside the content folder are read";
		}
		return std::nullopt;
	}
	// The path as joined, not the one with links followed; its extension therefore comes from the
	// content path.
	return file;
}

bool ResourceLoader::exists(std::string_view path) const {
	std::optional<std::filesystem::path> file = resolve(path);
	return file && files::exists(*file);
}

std::optional<std::string> ResourceLoader::read_text(std::string_view path, std::string* error) const {
	std::optional<std::filesystem::path> file = resolve(path, error);
	if (!file) {
		return std::nullopt;
	}
	FileError file_error;
	std::optional<std::string> text = files::read_text(*file, &file_error);
	if (!text && error) {
		*error = std::string(path) + ": cannot read " + file->string() + " (" + file_error.to_string() + ")";
	}
	return text;
}

void ResourceLoader::_report(std::string* error, const std::string& message) const {
	// Logged even when the caller passes no `error`, so a failed load leaves a trace either way.
	log_error("ResourceLoader: " + message);
	if (error) {
		*error = message;
	}
}

std::shared_ptr<Resource> ResourceLoader::load(std::string_view path, std::string* error) {
	std::string why;
	std::optional<std::string> normal = normalize(path, &why);
	if (!normal) {
		_report(error, why);
		return nullptr;
	}
	if (auto cached = _cache.find(*normal); cached != _cache.end()) {
		return cached->second;
	}
	// A resource enters the cache only once it is complete, so one still being read is found here
	// instead. If a.json loads b.json and that loads a.json, the inner request gets null rather
	// than recursing without end.
	if (_loading.count(*normal)) {
		_report(error, *normal + ": includes itself");
		return nullptr;
	}
	std::optional<std::filesystem::path> located = resolve(path, &why);
	if (!located) {
		_report(error, why);
		return nullptr;
	}
	std::filesystem::path file = *located;
	std::string extension = file.extension().string();
	std::shared_ptr<Resource> resource;
	_loading.insert(*normal);
	if (extension == ".json") {
		resource = _load_json(file, *normal, why);
	} else if (auto format = _formats.find(extension); format != _formats.end()) {
		resource = format->second(file, *normal, why);
	} else {
		why = *normal + ": no loader reads '" + extension + "' files";
	}
	// Must also happen after a failed read, or the next attempt would be reported as including
	// itself.
	_loading.erase(*normal);
	if (!resource) {
		_report(error, why.empty() ? *normal + ": cannot be read" : why);
		return nullptr;
	}
	resource->set_path(*normal);
	// Only successes are stored, so a failed path is read again on the next call.
	_cache[*normal] = resource;
	return resource;
}

std::shared_ptr<Resource> ResourceLoader::_load_json(const std::filesystem::path& file, const std::string& path,
													 std::string& error) {
	FileError file_error;
	std::optional<std::string> text = files::read_text(file, &file_error);
	if (!text) {
		error = path + ": cannot read " + file.string() + " (" + file_error.to_string() + ")";
		return nullptr;
	}
	JsonParseResult parsed = parse_json(*text);
	if (!parsed.ok) {
		error = path + ":" + std::to_string(parsed.line) + ":" + std::to_string(parsed.column) + ": " + parsed.error;
		return nullptr;
	}
	ResourceLoadContext context(*this, path);
	if (!parsed.value.is_map()) {
		// The empty pointer stands for the whole document and is printed as "/".
		context.fail("", "a resource file holds a JSON object");
		error = context.error();
		return nullptr;
	}
	const VariantMap& fields = parsed.value.as_map();
	const Variant* type = fields.find("type");
	if (!type || !type->is_string()) {
		context.fail("/type", "a resource file names its class in \"type\"");
		error = context.error();
		return nullptr;
	}
	const ClassDB& db = ClassDB::get();
	const std::string& class_name = type->as_string();
	// Being derived from Resource is what makes the static_cast below valid; the second test rules
	// out classes that can't be created.
	if (!db.is_parent_class(class_name, "Resource") || !db.can_instantiate(class_name)) {
		context.fail("/type", "unknown resource class '" + class_name + "'");
		error = context.error();
		return nullptr;
	}
	std::shared_ptr<Resource> resource(static_cast<Resource*>(db.instantiate(class_name).release()));
	if (!resource->load_fields(fields, "", context)) {
		// An override of load_fields may return false without calling fail(), so a general message
		// stands in.
		error = context.failed() ? context.error() : path + ": cannot be read";
		return nullptr;
	}
	return resource;
}

void ResourceLoader::add_format(std::string extension, FormatLoader loader) {
	// Registering an extension again replaces its loader. Lookup is by exact text, so ".PNG" and
	// ".png" are separate entries, and ".json" is never looked up because load() handles it first.
	_formats[std::move(extension)] = std::move(loader);
}

bool ResourceLoader::is_cached(std::string_view path) const {
	std::optional<std::string> normal = normalize(path);
	// A path that can't be normalized simply counts as not cached.
	return normal && _cache.count(*normal);
}

} // namespace engine
