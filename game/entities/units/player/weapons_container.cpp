/*
 * Places a player's weapons by their number: a weapon's point depends on its index and on the
 * length of the list, null entries included, so a change in that length gives the others new
 * points at the next update.
 */
#include "game/entities/units/player/weapons_container.h"

#include "game/weapons/weapon.h"

#include "engine/core/log.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace game {

namespace {

constexpr std::array<const char*, WeaponsContainer::MAX_ATTACH_GROUPS> GROUP_NAMES = {
		"One", "Two", "Three", "Four", "Five", "Six"};

} // namespace

engine::Vector2 WeaponsContainer::get_attach_position(int index, int count) const {
	if (count > MAX_ATTACH_GROUPS) {
		// Seven weapons stand at radius 65 and eight at 70; with eight, index 2 has the angle pi /
		// 2 and lands at about (0, 70).
		const double radius = 60.0 + (count - MAX_ATTACH_GROUPS) * 5.0;
		const double angle = index * 2.0 * std::numbers::pi / count;
		return engine::Vector2(radius * std::cos(angle), radius * std::sin(angle));
	}
	if (count < 1 || index < 0 || index >= count) {
		return engine::Vector2();
	}
	const std::string group_name = GROUP_NAMES[static_cast<std::size_t>(count - 1)];
	const std::string point_name = "Attach" + std::to_string(index + 1);
	const auto* group = get_node<engine::Node2D>(group_name);
	const auto* point = group ? group->get_node<engine::Node2D>(point_name) : nullptr;
	if (point == nullptr) {
		engine::log_warning("WeaponsContainer: no attach point " + group_name + "/" + point_name);
		return engine::Vector2();
	}
	// A point's position is relative to its group, so the two are added.
	return group->get_position() + point->get_position();
}

void WeaponsContainer::update_weapons_positions(const std::vector<Weapon*>& weapons) const {
	const int count = static_cast<int>(weapons.size());
	for (int i = 0; i < count; ++i) {
		if (Weapon* weapon = weapons[static_cast<std::size_t>(i)]) {
			weapon->attach(get_attach_position(i, count), 0.0);
		}
	}
}

} // namespace game
