/*
 * Turns game events into floating texts. The handlers first decide whether an event deserves one,
 * then choose its wording, colour, icon and place, and pass these to display or display_icon.
 * _ready connects only the two stat signals of RunData; the other handlers have to be called or
 * connected from outside. Events that carry a player index go through _player, which leaves out
 * players that are absent or dead.
 */
#include "game/visual_effects/floating_text_manager.h"

#include "game/entities/entity.h"
#include "game/entities/units/unit/unit.h"
#include "game/items/materials/gold.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/utils.h"

namespace game {

namespace {
engine::TextureRef icon_of(std::string_view id) {
	// find may give null, and a text then goes without its icon instead of failing.
	ItemService* items = ItemService::find();
	return items ? items->get_icon(id) : engine::TextureRef();
}

engine::TextureRef stat_icon_of(std::string_view stat) {
	ItemService* items = ItemService::find();
	return items ? items->get_stat_icon(stat) : engine::TextureRef();
}
} // namespace

void FloatingTextManager::_ready() {
	RunData& run = RunData::get();
	run.stat_added.connect(this, &FloatingTextManager::on_stat_added);
	run.stat_removed.connect(this, &FloatingTextManager::on_stat_removed);
}

Entity* FloatingTextManager::_player(int player_index) const {
	// Checked before the cast to an unsigned index, where -1 would become a huge number.
	if (player_index < 0 || player_index >= static_cast<int>(players.size())) {
		return nullptr;
	}
	Entity* player = players[static_cast<std::size_t>(player_index)].get();
	// Callers need only one null check, since a bad index, an empty reference and a dead player
	// all come back as null.
	return player && !player->dead ? player : nullptr;
}

bool FloatingTextManager::_is_player(const Unit* unit) const {
	if (!unit) {
		return false;
	}
	for (const engine::NodeRef<Entity>& player : players) {
		if (player.get() == unit) {
			return true;
		}
	}
	// Also recognises a player unit that is not in the players list, by its class.
	return unit->is_class("Player");
}

void FloatingTextManager::on_enemy_state_changed(Entity* enemy) {
	if (enemy) {
		display("MUTATION", enemy->get_global_position());
	}
}

void FloatingTextManager::on_levelled_up(int player_index) {
	if (Entity* player = _player(player_index)) {
		display("LEVEL_UP", player->get_global_position());
	}
}

void FloatingTextManager::on_harvested(int value, int player_index) {
	if (Entity* player = _player(player_index)) {
		display_icon(value, icon_of("icon_harvesting"), harvest_pos_sounds, harvest_neg_sounds,
				player->get_global_position(), HARVEST_DIRECTION);
	}
}

void FloatingTextManager::on_stat_added(std::string stat, int value, double db_mod, int player_index) {
	if (ignored_stats.count(stat) != 0) {
		return;
	}
	if (Entity* player = _player(player_index)) {
		// The text starts STAT_TEXT_HEIGHT above the player, as y grows downwards.
		display_icon(value, stat_icon_of(stat), stat_pos_sounds, stat_neg_sounds,
				player->get_global_position() - engine::Vector2(0.0, STAT_TEXT_HEIGHT), std::nullopt, db_mod);
	}
}

void FloatingTextManager::on_stat_removed(std::string stat, int value, double db_mod, int player_index) {
	// A loss is a gain with the sign turned: losing 3 is handled as -3, with the same ignored
	// stats and player check.
	on_stat_added(std::move(stat), -value, db_mod, player_index);
}

void FloatingTextManager::on_healed(int value, int player_index) {
	Entity* player = _player(player_index);
	// A heal of 0 shows nothing, unlike a hit of 0, which does get a text.
	if (player && value > 0) {
		display("+" + std::to_string(value), player->get_global_position(), HEAL_GREEN, {}, std::nullopt, false,
				std::nullopt, false);
	}
}

// Takes a position instead of a player, so it shows the gain even when no player is alive.
void FloatingTextManager::on_turret_stat_added(std::string stat, int value, double db_mod, engine::Vector2 position) {
	if (ignored_stats.count(stat) != 0) {
		return;
	}
	display_icon(value, stat_icon_of(stat), stat_pos_sounds, stat_neg_sounds,
			position - engine::Vector2(0.0, STAT_TEXT_HEIGHT), std::nullopt, db_mod);
}

void FloatingTextManager::on_unit_took_damage(Unit* unit, int value, engine::Vector2, double, bool is_crit,
		bool is_dodge, bool is_protected, bool armor_did_something, const TakeDamageArgs&, HitType hit_type) {
	// The setting silences hit texts only; heals, stats and materials do not consult it here.
	if (!unit || !Services::get().settings().damage_display) {
		return;
	}
	engine::Vector2 at = unit->get_global_position();
	engine::TextureRef icon;
	if (hit_type != HitType::NORMAL) {
		// Every special hit type other than the cursed kill takes the crit kill icon.
		icon = icon_of(hit_type == HitType::GOLD_ON_CURSED_KILL ? "icon_gold_on_cursed_kill" : "icon_gold_on_crit_kill");
	}
	if (_is_player(unit)) {
		// Order decides the wording: real damage wins over the flags, so 5 damage reads "-5" even
		// with is_dodge set. At 0 a dodge comes before protection, and with neither flag the plain
		// number is shown.
		if (value > 0) {
			display("-" + std::to_string(value), at, DAMAGE_RED, icon, std::nullopt, true, std::nullopt, false);
		} else if (is_dodge) {
			display("DODGE", at, engine::Color(), icon, std::nullopt, true);
		} else if (is_protected) {
			display("NULLIFIED", at, engine::Color(), icon, std::nullopt, true);
		} else {
			display(std::to_string(value), at, engine::Color(), icon, std::nullopt, true, std::nullopt, false);
		}
		return;
	}
	// A critical hit stays yellow even if armour also had an effect.
	engine::Color color = is_crit ? CRIT_YELLOW : armor_did_something ? ARMOR_GREY : engine::Color();
	display(std::to_string(value), at, color, icon, std::nullopt, false, std::nullopt, false);
}

void FloatingTextManager::on_material_picked_up(Item* material, int) {
	auto* gold = dynamic_cast<Gold*>(material);
	// Only a material worth more than one gets a text, so a boost of 2 reads "x2" and a boost of 1
	// nothing. During clean-up no pickup is announced.
	if (_cleaning_up || !gold || gold->boosted <= 1) {
		return;
	}
	display("x" + std::to_string(gold->boosted), material->get_global_position(), Utils::GOLD_COLOR, {}, std::nullopt, false,
			std::nullopt, false);
}

} // namespace game
