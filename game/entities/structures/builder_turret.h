#pragma once

#include "game/effects/items/builder_turret_effect.h"
#include "game/entities/structures/turret.h"
#include "game/weapons/weapon_stats.h"

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/texture_ref.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

class Hitbox;
class WeaponData;

// The builder character's turret: it copies its owner's best ranged weapon
// (more projectiles, a wider spread, engineering scaling) and grows in size
// and level with the owner's "structure_range". It is never destroyed.
// The class-level operations also serve the item texts.
class BuilderTurret : public Turret {
	ENGINE_NODE(BuilderTurret, Turret)
public:
	static constexpr double MIN_BASE_WEAPON_CD = 8.0;
	static constexpr double MAX_BASE_WEAPON_CD = 100.0;
	static constexpr double STRUCT_RANGE_MAX_SIZE = 300.0;
	static constexpr double MAX_SIZE = 1.0;
	static constexpr std::array<int, 4> XP_REQUIREMENT_PER_LEVEL = {0, 30, 150, 300};
	static_assert(XP_REQUIREMENT_PER_LEVEL[1] == BuilderTurretEffect::LEVEL_REQUIREMENTS[0] &&
					XP_REQUIREMENT_PER_LEVEL[3] == BuilderTurretEffect::LEVEL_REQUIREMENTS[2],
			"the turret and its item text count levels alike");
	static constexpr double SPRITE_RISE = 100.0; // pixels at full size
	static constexpr double MUZZLE_RISE = 117.0;

	// stat name, value, volume change, where the text appears.
	engine::Signal<std::string, int, double, engine::Vector2> stat_added;

	// Scene settings.
	std::vector<engine::TextureRef> turret_sprites; // one per level, 0 to 3
	std::vector<std::string> upgrade_sounds;        // sound paths

	// The wave controller, set at the wave's end, and how many materials it
	// still has on the ground (none given: 0).
	engine::NodeRef<engine::Node> main_ref;
	std::function<int()> count_materials_on_ground;

	// 3 from 300, 2 from 150, 1 from 30, else 0.
	static int get_level(double range);
	// The structure range the owner needs for the next level; LARGE_NUMBER at the top.
	static long long get_next_level_requirement(int player_index);
	// The owner's "structure_range".
	static double get_structure_range(int player_index);
	// Null without a ranged weapon. A later ranged weapon of at least the
	// best's tier wins with a higher value, or an equal value and a higher
	// base damage; any ranged weapon wins over a melee best; ties keep the earlier.
	static std::shared_ptr<WeaponData> get_best_ranged_weapon(int player_index);
	// ["stat_engineering", the sum of the coefficients, "stat_range" counted five times].
	static WeaponStats::ScalingStats get_new_scaling_stats(const WeaponStats& stats);
	// A copy with the new scaling, more projectiles and spread per level and
	// the cooldown held in [MIN_BASE_WEAPON_CD, MAX_BASE_WEAPON_CD].
	static std::shared_ptr<RangedWeaponStats> apply_scaling(const RangedWeaponStats& stats, int level);
	// Copies: burns become engineering burns, on-hit projectiles get the new scaling.
	static std::vector<std::shared_ptr<Effect>> update_effects(const std::vector<std::shared_ptr<Effect>>& effects);
	// Swaps the owner's builder item of `old_level` for the catalogue's of `new_level`.
	static void switch_turret_item(int old_level, int new_level, int player_index);
	// The turret's stats block for its item text; empty without a ranged weapon.
	static std::string get_stats_text(int player_index);

	void set_data(const StructureEffect& data) override;
	void reload_data() override;
	void shoot() override;
	// Never destroyed: not at the wave's clean-up nor when structures are culled.
	void die(const DieArgs& args = DieArgs{}) override;

	// Grows the sprite, muzzle and body with the range (full size from 300).
	void set_size(double range = 0.0);
	// Wired to the run's bonus-gold conversion at the wave's end.
	void on_bonus_gold_converted(int total_bonus_gold, int nb_materials_per_conversion, int nb_stats_added_per_conversion);
	// Shows the structure range the conversion gave (nothing when the conversion reported none).
	void display_stats_added();
	void on_killed_something(engine::Node* thing_killed, Hitbox* hitbox);

	int get_current_level() const { return _level; }
	double get_range_at_spawn() const { return _range_at_spawn; }
	int get_nb_killed() const { return _nb_killed; }
	int get_nb_stats_added_per_conversion() const { return _nb_stats_added_per_conversion; }
	const std::shared_ptr<WeaponData>& get_copied_weapon() const { return _weapon; }
	const std::vector<std::pair<int, std::shared_ptr<RangedWeaponStats>>>& get_stats_every_x_shots() const {
		return _stats_every_x_shots;
	}

protected:
	void _ready(); // after Turret's
	Projectile* _spawn_projectile(engine::Vector2 position) override;

private:
	std::shared_ptr<WeaponData> _weapon; // the copied weapon; null without one
	std::vector<std::pair<int, std::shared_ptr<RangedWeaponStats>>> _stats_every_x_shots;
	double _range_at_spawn = 0.0;
	int _level = 0;
	int _nb_killed = 0;
	int _player_share_of_bonus_gold = 0;
	int _nb_materials_per_conversion = 0;
	int _nb_stats_added_per_conversion = 0;
	engine::Vector2 _sprite_base_position;
	engine::Vector2 _muzzle_base_position;
};

} // namespace game
