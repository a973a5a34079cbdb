#pragma once

#include "game/effect_behaviors/enemy_effect_behavior.h"
#include "game/weapons/weapon_stats.h"

#include "engine/core/math.h"
#include "engine/core/variant.h"

#include <map>
#include <string>
#include <vector>

namespace game {

// Makes its enemy take more damage for a while after certain hits: each
// entry of a player's "enemy_percent_damage_taken" (and each weapon effect
// filed under that key) whose trigger stat the hit scales with, or
// "stat_all", adds a stack of its percentage, outlined in its colour, until
// its duration runs out without a refresh.
//
// An entry: [source id, trigger stat, percent, duration in seconds, maximum
// stacks, maximum procs per enemy (-1: no limit), colour as eight hex digits].
class PercentDamageTakenEnemyEffectBehavior : public EnemyEffectBehavior {
	ENGINE_NODE(PercentDamageTakenEnemyEffectBehavior, EnemyEffectBehavior)
public:
	static constexpr std::string_view EFFECT_KEY = "enemy_percent_damage_taken";

	struct ActiveEffect {
		double duration_secs = 0.0;
		double timer = 0.0;
		std::string source_id;
		int current_stacks = 1;
		int max_stacks = 1;
		int total_percent_damage_added = 0;
		int percent_damage = 0;
		engine::Color outline_color;
	};

	// Some player has such an entry, or some weapon such an effect.
	bool should_add_on_spawn() const override;
	void on_hurt(Hitbox& hitbox) override;
	void on_burned(BurningType type, int from_player_index) override;
	int get_bonus_damage(const Hitbox* hitbox, int from_player_index) override;

	int get_percent_damage_taken() const { return _percent_damage_taken; }
	const std::vector<ActiveEffect>& get_active_effects() const { return _active_effects; }
	int get_proc_count(const std::string& source_id) const;

protected:
	void _process(double delta);

private:
	// Adds, in list order, each entry whose trigger is among `scaling_stats` or is "stat_all".
	void _try_effects(const std::vector<engine::VariantList>& candidates, const WeaponStats::ScalingStats& scaling_stats);
	void _add_effect(const engine::VariantList& entry);
	static std::vector<engine::VariantList> _player_entries(int player_index);

	int _percent_damage_taken = 0;
	std::vector<ActiveEffect> _active_effects;
	std::map<std::string, int> _effects_proc_count;
};

} // namespace game
