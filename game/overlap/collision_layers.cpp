/*
 * Turns the layer names written in scene files into collision bits through one table, which both
 * lookups share.
 */
#include "game/overlap/collision_layers.h"

#include "engine/core/log.h"

#include <array>
#include <string>
#include <utility>

namespace game::collision_layers {

namespace {

// A new layer needs a row here and a larger count, or scenes cannot name it.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 11> NAMES{{
		{"players", PLAYERS},
		{"enemies", ENEMIES},
		{"player_projectiles", PLAYER_PROJECTILES},
		{"enemy_projectiles", ENEMY_PROJECTILES},
		{"items", ITEMS},
		{"materials", MATERIALS},
		{"obstacles", OBSTACLES},
		{"bonus_gold", BONUS_GOLD},
		{"pets", PETS},
		{"pet_projectiles", PET_PROJECTILES},
		{"structures", STRUCTURES},
}};

} // namespace

std::uint32_t from_name(std::string_view name) {
	for (const auto& [layer_name, bit] : NAMES) {
		if (layer_name == name) {
			return bit;
		}
	}
	// 0 can stand for "unknown" because no layer has that value.
	return 0;
}

std::uint32_t from_names(const engine::VariantList& names, std::string_view owner) {
	std::uint32_t bits = 0;
	for (const engine::Variant& name : names) {
		const std::uint32_t bit = name.is_string() ? from_name(name.as_string()) : 0;
		if (bit == 0) {
			engine::log_warning(std::string(owner) + ": unknown collision layer \"" + name.to_string() + "\" left out");
		}
		// "players" and "enemies" give 2 | 4 = 6. Repeated names change nothing, and an empty list
		// gives 0.
		bits |= bit;
	}
	return bits;
}

} // namespace game::collision_layers
