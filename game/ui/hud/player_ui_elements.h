#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class BoxContainer;
class Control;
class Label;
class Node;
} // namespace engine

namespace game {

class Player;
class UIGold;
class UIProgressBar;

// One player's HUD, built by the wave controller when the players are
// spawned: the corner block ("LifeContainerP<n>", n = index + 1) with the
// life bar "UILifeBarP<n>" and its "LifeLabel", the experience bar
// "UIXPBarP<n>" and its "LevelLabel", the gold "UIGoldP<n>"; and the small
// life bar "PlayerLifeBarP<n>" inside "PlayerLifeBarContainerP<n>" that
// follows the character.
struct PlayerUIElements {
	static constexpr double COOP_BAR_OPACITY = 0.75;

	int player_index = 0;
	engine::NodeRef<UIProgressBar> player_life_bar;
	engine::NodeRef<engine::Control> player_life_bar_container;
	engine::NodeRef<engine::BoxContainer> hud_container;
	engine::NodeRef<UIProgressBar> life_bar;
	engine::NodeRef<engine::Label> life_label;
	engine::NodeRef<UIProgressBar> xp_bar;
	engine::NodeRef<engine::Label> level_label;
	engine::NodeRef<UIGold> gold;

	// The nodes of player `player_index` found by their names under `hud`
	// (the corner block) and `world` (the bar over the character); missing
	// ones stay empty and are skipped.
	static PlayerUIElements find(const engine::Node& hud, const engine::Node* world, int player_index);

	bool is_hud_visible() const { return _hud_visible; }
	// Shows or hides the life bar, the experience bar and the gold together.
	void set_hud_visible(bool visible);

	// Places the block in its corner: indexes 0 and 2 on the left, 0 and 1 at
	// the top. The gold sits just below the experience bar at the top and
	// first at the bottom, at the start of its row on the left and the end on the right.
	void set_hud_position(int position_index);

	// Refreshes every part from the player and the run (co-op: bars at
	// COOP_BAR_OPACITY, gold in the player's colour).
	void update_hud(const Player& player);
	// "health / max", health not below 0.
	void update_life_label(const Player& player);
	// "LV." and the player's level.
	void update_level_label();

	static std::string life_text(int health, int max_health);
	static std::string level_text(int level);

private:
	bool _hud_visible = false;
};

} // namespace game
