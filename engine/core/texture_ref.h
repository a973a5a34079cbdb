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
//
// Every ref naming one path shares one copy of it, kept for the program's
// life: a crowd of sprites reads one string (warm in the cache) instead of
// a string each, and copying a ref allocates nothing.
class TextureRef {
public:
	TextureRef() = default;
	explicit TextureRef(std::string_view path) : _path(&_shared(normalise(path))) {}
	TextureRef(const char* path) : TextureRef(std::string_view(path)) {} // NOLINT: a path reads as a texture

	const std::string& path() const { return *_path; }
	bool is_empty() const { return _path->empty(); }
	// One shared copy per path: the same path is the same copy.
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
	// The one copy of `path` (the empty path included).
	static const std::string& _shared(std::string path);
	static const std::string& _empty();

	const std::string* _path = &_empty();
	mutable const void* _owner = nullptr;
	mutable std::uint32_t _slot = 0;
};

} // namespace engine
