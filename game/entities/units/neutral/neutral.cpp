/*
 * Runs two ways of dying side by side: the base class handles health, and a hit counter here calls
 * die() itself. Both are meant to end in die(), which does the bookkeeping for a felled tree.
 */
#include "game/entities/units/neutral/neutral.h"

#include "game/overlap/hit_source.h"
#include "game/overlap/hitbox.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/progress_store.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

namespace game {

void Neutral::init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos,
		std::shared_ptr<const PlayerList> p_players_ref, engine::Node* entity_spawner_ref) {
	Unit::init(zone_min_pos, zone_max_pos, std::move(p_players_ref), entity_spawner_ref);
	init_current_stats();
}

DamageResult Neutral::take_damage(int value, const TakeDamageArgs& args) {
	const DamageResult result = Unit::take_damage(value, args);
	++current_number_of_hits;
	// The base call may already have killed it by damage; stopping here avoids a second die().
	if (dead) {
		return result;
	}
	std::optional<int> hitter;
	if (const auto* hitbox = args.get_hitbox_as<Hitbox>()) {
		hitter = hit_player_index_of(hitbox->from.get());
		if (!hitter) {
			// With a limit of 8, an eighth hit from such a source leaves the tree standing, and
			// the next player hit fells it.
			return result; // a non-player source counts but cannot fell
		}
	}
	const bool one_shot = hitter && RunData::get().get_player_effect_bool("one_shot_trees", *hitter);
	if (current_number_of_hits >= number_of_hits_before_dying || one_shot ||
			Services::get().debug_flags().one_shot_enemies) {
		die();
	}
	return result;
}

void Neutral::die(const DieArgs& args) {
	// Read before the base call so that a repeated death is not counted twice.
	if (dead) {
		Unit::die(args); // refuses and says so
		return;
	}
	Unit::die(args);
	if (args.cleaning_up) {
		return;
	}
	Services::get().progress_store().add_lifetime_stat("trees_killed", 1);
	ChallengeService::get().check_counted_challenges();
}

} // namespace game
