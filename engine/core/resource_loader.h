#pragma once

#include "engine/core/resource.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

// Reads resources from the content folder and only from there. Paths are
// content paths: relative, "/"-separated, optionally written "res://...";
// an absolute path, a drive, a ".." or a link that leads out is refused
// with a clear error, never read. Loaded resources are cached by path.
//
// JSON files (".json") name their class in "type" and are built through the
// ClassDB, which must know the class as a Resource; other formats (".png",
// ".ogg") are read by format loaders registered by extension.
class ResourceLoader {
public:
	// Builds a resource from a file of a registered extension; null with `error` set on failure.
	using FormatLoader = std::function<std::shared_ptr<Resource>(
			const std::filesystem::path& file, const std::string& path, std::string& error)>;

	explicit ResourceLoader(std::filesystem::path content_root);

	const std::filesystem::path& content_root() const { return _root; }

	// "res://a/./b.json" -> "a/b.json". Nothing (and `error`) when the path
	// is empty, absolute or leaves the content folder.
	static std::optional<std::string> normalize(std::string_view path, std::string* error = nullptr);
	// The file on disk for a content path, or nothing (and `error`).
	std::optional<std::filesystem::path> resolve(std::string_view path, std::string* error = nullptr) const {
		return resolve_in(_root, path, error);
	}
	// Same under any content folder (the texture and sound loaders use it).
	// Links are followed before the check: a file or folder link that leads
	// out of `root` is refused like a "..".
	static std::optional<std::filesystem::path> resolve_in(const std::filesystem::path& root, std::string_view path,
			std::string* error = nullptr);
	bool exists(std::string_view path) const;
	std::optional<std::string> read_text(std::string_view path, std::string* error = nullptr) const;

	// The cached resource, else reads it. Null with `error` set (and the
	// message logged) when it can't be read.
	std::shared_ptr<Resource> load(std::string_view path, std::string* error = nullptr);
	// Same, and null when the resource is not a T.
	template <class T>
	std::shared_ptr<T> load_as(std::string_view path, std::string* error = nullptr) {
		std::shared_ptr<Resource> resource = load(path, error);
		auto typed = std::dynamic_pointer_cast<T>(resource);
		if (resource && !typed) {
			_report(error, std::string(path) + ": is a " + std::string(resource->get_class()) + ", not a " +
								   std::string(T::class_static_name()));
		}
		return typed;
	}

	// `extension` with its dot: ".png".
	void add_format(std::string extension, FormatLoader loader);
	bool is_cached(std::string_view path) const;
	void clear_cache() { _cache.clear(); }

private:
	std::shared_ptr<Resource> _load_json(const std::filesystem::path& file, const std::string& path, std::string& error);
	void _report(std::string* error, const std::string& message) const;

	std::filesystem::path _root;
	std::unordered_map<std::string, std::shared_ptr<Resource>> _cache;
	std::unordered_map<std::string, FormatLoader> _formats;
	std::unordered_set<std::string> _loading; // paths being read now, to refuse a file that includes itself
};

} // namespace engine
