/*
 * Exposes the fields of a focus base to ClassDB by name and picks the neighbour paths for a side.
 * register_type declares the single values directly and the path lists through a table, with
 * paths_field building the getter and setter that convert between strings and variants.
 */
#include "game/ui/menus/global/focus_emulator_base_data.h"

#include "engine/core/class_db.h"

namespace game {

namespace {

using Paths = std::vector<std::string> FocusEmulatorBaseData::*;

// Path lists travel as lists of strings; anything else in the list is refused.
auto paths_field(Paths member) {
	// The member pointer is captured by value, so the two functions do not depend on the loop
	// variables in register_type that they were made from.
	return std::pair{[member](const FocusEmulatorBaseData& data) {
						 engine::VariantList list;
						 for (const std::string& path : data.*member) {
							 list.emplace_back(path);
						 }
						 return list;
					 },
			[member](FocusEmulatorBaseData& data, const engine::VariantList& list) {
				// The new list replaces the old one as a whole: "A", 3, "B" is stored as "A", "B".
				// A list without strings ends up empty, which for require_entry_from_control_paths
				// means that entry is not restricted.
				std::vector<std::string> paths;
				for (const engine::Variant& value : list) {
					if (value.is_string()) {
						paths.push_back(value.as_string());
					}
				}
				data.*member = std::move(paths);
			}};
}

} // namespace

const std::vector<std::string>& FocusEmulatorBaseData::get_focus_neighbour_paths(int side) const {
	// Static, because the function returns a reference and the empty list must outlive the call.
	static const std::vector<std::string> NONE;
	switch (side) {
	case engine::SIDE_LEFT: return focus_neighbour_left_paths;
	case engine::SIDE_TOP: return focus_neighbour_top_paths;
	case engine::SIDE_RIGHT: return focus_neighbour_right_paths;
	case engine::SIDE_BOTTOM: return focus_neighbour_bottom_paths;
	default: return NONE;
	}
}

void FocusEmulatorBaseData::register_type() {
	auto builder = engine::ClassDB::get().register_class<FocusEmulatorBaseData>();
	// The strings are the names that scene and resource files use, so renaming one cuts off values
	// saved under the old name, while a C++ member can be renamed freely.
	builder.property(
			"path", [](const FocusEmulatorBaseData& d) { return d.path; },
			[](FocusEmulatorBaseData& d, const std::string& v) { d.path = v; });
	builder.property(
			"apply_player_color", [](const FocusEmulatorBaseData& d) { return d.apply_player_color; },
			[](FocusEmulatorBaseData& d, bool v) { d.apply_player_color = v; });
	builder.property(
			"contain_horizontal_focus", [](const FocusEmulatorBaseData& d) { return d.contain_horizontal_focus; },
			[](FocusEmulatorBaseData& d, bool v) { d.contain_horizontal_focus = v; });
	builder.property(
			"contain_vertical_focus", [](const FocusEmulatorBaseData& d) { return d.contain_vertical_focus; },
			[](FocusEmulatorBaseData& d, bool v) { d.contain_vertical_focus = v; });
	// A further path list needs just a row here, as the loop below gives every row the same
	// conversion.
	const std::pair<const char*, Paths> lists[] = {
			{"contain_horizontal_focus_exception_paths",
					&FocusEmulatorBaseData::contain_horizontal_focus_exception_paths},
			{"require_entry_from_control_paths", &FocusEmulatorBaseData::require_entry_from_control_paths},
			{"focus_neighbour_top_paths", &FocusEmulatorBaseData::focus_neighbour_top_paths},
			{"focus_neighbour_bottom_paths", &FocusEmulatorBaseData::focus_neighbour_bottom_paths},
			{"focus_neighbour_left_paths", &FocusEmulatorBaseData::focus_neighbour_left_paths},
			{"focus_neighbour_right_paths", &FocusEmulatorBaseData::focus_neighbour_right_paths},
	};
	for (const auto& [name, member] : lists) {
		auto [get, set] = paths_field(member);
		builder.property(name, get, set);
	}
}

} // namespace game
