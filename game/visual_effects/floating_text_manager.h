#pragma once

#include "game/entities/units/unit/hit_type.h"
#include "game/visual_effects/floating_text_manager_base.h"

#include "engine/core/math.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace game {

class Entity;
class Item;
class TakeDamageArgs;
class Unit;

// The wave scene's floating texts (node `FloatingTextManager`): turns game
// events into texts. Main sets `players` and connects the units' and
// pick-ups' signals to the handlers below; the stat handlers listen to
// RunData's `stat_added` and `stat_removed` from set-up.
class FloatingTextManager : public FloatingTextManagerBase {
	ENGINE_NODE(FloatingTextManager, FloatingTextManagerBase)
public:
	static constexpr engine::Vector2 HARVEST_DIRECTION{0.0, 50.0};
	static constexpr double STAT_TEXT_HEIGHT = 50.0;
	static constexpr engine::Color DAMAGE_RED{1.0, 0.0, 0.0, 1.0};
	static constexpr engine::Color HEAL_GREEN{0.0, 1.0, 0.0, 1.0};
	static constexpr engine::Color CRIT_YELLOW{1.0, 1.0, 0.0, 1.0};
	static constexpr engine::Color ARMOR_GREY{0.6, 0.6, 0.6, 1.0};

	// By player index; set by Main when the players are spawned.
	std::vector<engine::NodeRef<Entity>> players;

	void on_enemy_state_changed(Entity* enemy);
	void on_levelled_up(int player_index);
	void on_harvested(int value, int player_index);
	void on_stat_added(std::string stat, int value, double db_mod, int player_index);
	void on_stat_removed(std::string stat, int value, double db_mod, int player_index);
	void on_healed(int value, int player_index);
	void on_turret_stat_added(std::string stat, int value, double db_mod, engine::Vector2 position);
	// A unit's `took_damage`: nothing with the setting "damage_display" off.
	// A player's damage is always shown (the cap does not apply).
	void on_unit_took_damage(Unit* unit, int value, engine::Vector2 knockback_direction, double knockback_amount,
			bool is_crit, bool is_dodge, bool is_protected, bool armor_did_something, const TakeDamageArgs& args,
			HitType hit_type);
	// A material's `picked_up`: "x" and its boost in gold when the boost is above 1.
	void on_material_picked_up(Item* material, int player_index);
	void clean_up_room() { _cleaning_up = true; }
	bool is_cleaning_up() const { return _cleaning_up; }

protected:
	void _ready();

private:
	// The live player of that index, or null.
	Entity* _player(int player_index) const;
	bool _is_player(const Unit* unit) const;

	bool _cleaning_up = false;
};

} // namespace game
