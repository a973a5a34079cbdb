#pragma once

#include "game/content/content_errors.h"

#include <memory>
#include <string>

namespace engine {
class Input;
class ResourceLoader;
class SceneTree;
} // namespace engine

namespace game {

// What the wave scene needs to play without a window, sound device or real
// input, for the run simulation's tests and benchmarks: the content loader,
// a scene tree that builds scenes from it (physics server, silent audio),
// the input with the project's action table, and the installed services
// attached to them, with the base catalogue, the effect behaviours and the
// combat nodes. The app assembles the same pieces around its window itself.
// The services must be installed first and outlive it; it detaches itself
// from them when destroyed.
class HeadlessArena {
public:
	explicit HeadlessArena(const std::string& content_dir);
	~HeadlessArena();
	HeadlessArena(const HeadlessArena&) = delete;
	HeadlessArena& operator=(const HeadlessArena&) = delete;

	engine::SceneTree& tree() { return *_tree; }
	engine::Input& input() { return *_input; }
	engine::ResourceLoader& loader() { return *_loader; }
	// What loading the catalogue reported.
	const ContentErrors& errors() const { return _errors; }

private:
	// Destroyed last first: the tree's nodes may still read the input and the loader.
	std::unique_ptr<engine::ResourceLoader> _loader;
	std::unique_ptr<engine::Input> _input;
	std::unique_ptr<engine::SceneTree> _tree;
	ContentErrors _errors;
};

} // namespace game
