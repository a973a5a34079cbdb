#pragma once

#include "engine/core/variant.h"

#include <cstdint>
#include <string_view>

namespace game {

// The arena's collision layers, as bits. Scenes name them (see
// collision_layer_from_names) rather than writing the numbers.
namespace collision_layers {

constexpr std::uint32_t PLAYERS = 2;
constexpr std::uint32_t ENEMIES = 4;
constexpr std::uint32_t PLAYER_PROJECTILES = 8;
constexpr std::uint32_t ENEMY_PROJECTILES = 16; // enemy projectiles and contact hitboxes
constexpr std::uint32_t ITEMS = 32; // consumables
constexpr std::uint32_t MATERIALS = 64;
constexpr std::uint32_t OBSTACLES = 128;
constexpr std::uint32_t BONUS_GOLD = 256;
constexpr std::uint32_t PETS = 512;
constexpr std::uint32_t PET_PROJECTILES = 1024;
constexpr std::uint32_t STRUCTURES = 2048;

// The bit of one layer name ("players", "enemies", "player_projectiles",
// "materials", "obstacles", "bonus_gold", "pets", "pet_projectiles",
// "structures"), or 0 for an unknown name.
std::uint32_t from_name(std::string_view name);
// The bits of a list of names; an unknown name or a non-text entry is logged
// with `owner` as prefix and left out.
std::uint32_t from_names(const engine::VariantList& names, std::string_view owner);

} // namespace collision_layers

} // namespace game
