#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Names an image in the content folder ("art/units/slime.png", or without
// the extension, "items/global/locked_icon", for a .png or .svg). A plain
// value: copy it freely. The core never loads it; a drawing back end does, on
// first use, and remembers where it put it in the slot below so that
// thousands of sprites a frame need no path lookup.
class TextureRef {
public:
	TextureRef() = default;
	explicit TextureRef(std::string path) : _path(normalise(path)) {}
	TextureRef(const char* path) : TextureRef(std::string(path)) {} // NOLINT: a path reads as a texture

	const std::string& path() const { return _path; }
	bool is_empty() const { return _path.empty(); }
	friend bool operator==(const TextureRef& a, const TextureRef& b) { return a._path == b._path; }

	// Drops a "res://" prefix and turns backslashes into slashes.
	static std::string normalise(std::string_view path);

	// Back-end plumbing: the cache that resolved this path and its slot there.
	const void* _cache_owner() const { return _owner; }
	std::uint32_t _cache_slot() const { return _slot; }
	void _set_cache_slot(const void* owner, std::uint32_t slot) const {
		_owner = owner;
		_slot = slot;
	}

private:
	std::string _path;
	mutable const void* _owner = nullptr;
	mutable std::uint32_t _slot = 0;
};

} // namespace engine
