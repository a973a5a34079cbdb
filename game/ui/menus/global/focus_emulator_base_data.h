#pragma once

#include "engine/core/resource.h"
#include "engine/ui/side.h"

#include <string>
#include <vector>

namespace game {

// One subtree a player's focus emulator may navigate (a focus base), with
// its rules for leaving it, entering it and extra neighbours. Edited in the
// screen's scene file as a record of the emulator's `focus_base_data`; every
// path is relative to the emulator.
class FocusEmulatorBaseData final : public engine::Resource {
	ENGINE_OBJECT(FocusEmulatorBaseData, engine::Resource)
public:
	// The root control of the subtree.
	std::string path;
	// Tint the focus look of controls in this base with the player's colour.
	bool apply_player_color = false;
	// A left or right move that starts strictly inside this base stays inside
	// it, or reaches one of the exception subtrees.
	bool contain_horizontal_focus = false;
	std::vector<std::string> contain_horizontal_focus_exception_paths;
	// An up or down move that starts strictly inside this base stays inside it.
	bool contain_vertical_focus = false;
	// Not empty: a move from outside enters only from one of these controls
	// (or from inside one of them).
	std::vector<std::string> require_entry_from_control_paths;
	// Extra explicit neighbours, per side, of every control inside this base.
	std::vector<std::string> focus_neighbour_top_paths;
	std::vector<std::string> focus_neighbour_bottom_paths;
	std::vector<std::string> focus_neighbour_left_paths;
	std::vector<std::string> focus_neighbour_right_paths;

	// The extra neighbours of `side`; empty for a value that names no side.
	const std::vector<std::string>& get_focus_neighbour_paths(int side) const;

	// Makes the record known to scene and resource files.
	static void register_type();
};

} // namespace game
