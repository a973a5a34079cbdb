// The wave controller's in-wave stat effects: the counters of living enemies
// and trees that linked stats read and the reloads that follow them, the gold
// buckets, the half-second checks, the damage and heal requests of the run
// passed on to the players, damage dealt from a player's stats, and the stats
// a player holds while below half health.
#include "game/main/main.h"

#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/player/player.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/effects_manager.h"
#include "game/global/entity_spawner.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/run_data.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/visual_effects/damage_vignette.h"
#include "game/visual_effects/floating_text_manager.h"

#include "engine/core/log.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace game {

namespace {

// A stat damage entry: [stat key, percent of the stat, chance in percent, tracking key (optional)].
struct StatDamageEntry {
	// Handed to Utils::get_stat for the player who deals the damage.
	std::string stat;
	double percent = 0.0;
	// Divided by 100 before the roll, so 25 means one trigger in four on average.
	double chance = 0.0;
	std::string tracking_key; // empty: the damage is tracked nowhere
};

// Turns one raw list into an entry, or returns nullopt when it is no list, has fewer than three
// parts or does not start with a string. A fourth part that is not a string is ignored rather than
// rejected: the damage still counts, but it is tracked nowhere.
std::optional<StatDamageEntry> read_stat_damage_entry(const engine::Variant& entry) {
	if (!entry.is_list() || entry.as_list().size() < 3 || !entry.as_list()[0].is_string()) {
		return std::nullopt;
	}
	const engine::VariantList& parts = entry.as_list();
	StatDamageEntry read{parts[0].as_string(), parts[1].as_real(), parts[2].as_real(), {}};
	if (parts.size() >= 4 && parts[3].is_string()) {
		read.tracking_key = parts[3].as_string();
	}
	return read;
}

// Tells whether one of a player's stat links has "living_enemy" as its third element, which
// decides whether the reload timer is needed at all. Anything but a list counts as no links.
bool links_living_enemies(const engine::Variant& stat_links) {
	if (!stat_links.is_list()) {
		return false;
	}
	return std::any_of(stat_links.as_list().begin(), stat_links.as_list().end(), [](const engine::Variant& link) {
		// The size test has to come before the reads of element 2, as a shorter link would be
		// indexed past its end.
		return link.is_list() && link.as_list().size() >= 3 && link.as_list()[2].is_string() &&
				link.as_list()[2].as_string() == "living_enemy";
	});
}

} // namespace

// Has to run before _set_up_player_stat_effects. That method may set a half-health flag at once,
// and clearing the flags afterwards would let the same stats be granted a second time. Gold
// buckets start at 0, so a first gold value smaller than GOLD_BUCKET_SIZE causes no reload.
void Main::_set_up_stat_effects() {
	_player_is_under_half_health.fill(false);
	_last_gold_amount_used_to_reload_stats.fill(0);
	RunData& run = RunData::get();
	run.gold_changed.connect(this, &Main::on_gold_changed);
	run.damage_effect.connect(this, &Main::on_damage_effect);
	run.lifesteal_effect.connect(this, &Main::on_lifesteal_effect);
	run.healing_effect.connect(this, &Main::on_healing_effect);
	run.heal_over_time_effect.connect(this, &Main::on_heal_over_time_effect);
	if (auto* timer = get_node<engine::Timer>("HalfSecondTimer")) {
		timer->timeout.connect(this, &Main::_on_HalfSecondTimer_timeout);
	}
}

// The player must already stand in _players at this index, because check_half_health_stats looks
// the body up there and does nothing without it.
void Main::_set_up_player_stat_effects(Unit& player, int player_index) {
	// Called once by hand before connecting, so a player who enters the wave below half health
	// gets the matching stats and vignette without waiting for a health change.
	_on_player_health_updated(&player, player.current_stats.health, player.max_stats.health);
	player.health_updated.connect(this, &Main::_on_player_health_updated);
	if (auto* body = dynamic_cast<Player*>(&player)) {
		body->healed.connect(this, &Main::on_player_healed);
	}
	// One timer serves all players: the first one with a living-enemy link creates it, later ones
	// find it set. While it is missing, _reload_on_enemy_change returns at once and enemy changes
	// cost no reload.
	if (!_update_stats_on_enemies_changed_timer &&
			links_living_enemies(RunData::get().get_player_effect("stat_links", player_index))) {
		auto timer = std::make_unique<engine::Timer>();
		timer->set_name("UpdateStatsOnEnemiesChangedTimer");
		// A repeating timer would go on running after its first start, so _reload_on_enemy_change
		// would find it busy each time and never reload again.
		timer->one_shot = true;
		timer->wait_time = ENEMY_CHANGE_RELOAD_INTERVAL;
		timer->timeout.connect(this, &Main::_on_update_stats_on_enemies_changed_timer_timeout);
		// The node tree takes ownership here; the member only points at the child.
		_update_stats_on_enemies_changed_timer = &add_child(std::move(timer));
	}
}

// Call it once for each spawned enemy. The signal connections are guarded against doubles, but the
// living count goes up on every call.
void Main::_wire_enemy_stat_effects(Entity& enemy) {
	// Each receiver once, whoever else wires the same unit.
	auto wire = [](auto& signal, auto* receiver, auto method) {
		if (receiver && !signal.is_connected(receiver, method)) {
			signal.connect(receiver, method);
		}
	};
	if (_effects_manager) {
		wire(enemy.stats_boosted, _effects_manager, &EffectsManager::on_stats_boosted);
	}
	if (auto* unit = dynamic_cast<Unit*>(&enemy); unit && _effects_manager) {
		wire(unit->speed_removed, _effects_manager, &EffectsManager::on_enemy_speed_removed);
	}
	if (auto* body = dynamic_cast<Enemy*>(&enemy)) {
		if (_effects_manager) {
			wire(body->healed, _effects_manager, &EffectsManager::on_enemy_healed);
		}
		if (_floating_text_manager) {
			wire(body->state_changed, _floating_text_manager, &FloatingTextManager::on_enemy_state_changed);
		}
	}
	// Counted before the reload, so that stats linked to living enemies are computed with this one
	// included.
	++RunData::get().current_living_enemies;
	_reload_on_enemy_change();
}

// Call it once for each tree: every call adds one to the count and one more connection to died,
// which later takes one off again.
void Main::_wire_neutral_stat_effects(Entity& neutral) {
	neutral.died.connect(this, &Main::_on_living_tree_died);
	++RunData::get().current_living_trees;
	_reload_on_tree_change();
}

void Main::_on_living_enemy_died() {
	int& living = RunData::get().current_living_enemies;
	// Held at zero, so an extra death report cannot feed a negative count to the linked stats.
	living = std::max(0, living - 1);
	_reload_on_enemy_change();
}

void Main::_on_living_tree_died(Entity*, const Entity::DieArgs&) {
	int& living = RunData::get().current_living_trees;
	living = std::max(0, living - 1);
	_reload_on_tree_change();
}

// Reloads on the first change and then at most once per interval. If ten enemies spawn in a row,
// the first reloads and starts the throttle, the other nine only set the pending flag, and the
// timeout reloads once for all nine.
void Main::_reload_on_enemy_change() {
	engine::Timer* throttle = _update_stats_on_enemies_changed_timer;
	if (!throttle) {
		return;
	}
	if (!throttle->is_stopped()) {
		// One reload when the throttle ends catches up with every change made meanwhile.
		_enemy_change_while_throttled = true;
		return;
	}
	// The reload below reads the current count and so covers whatever was pending. Left set, the
	// flag would make each timeout reload again with nothing changed.
	_enemy_change_while_throttled = false;
	const LinkedStats& linked = LinkedStats::get();
	// The index reaches into arrays sized by TempStats::SLOTS, hence the second bound beside the
	// player count.
	for (int i = 0; i < RunData::get().get_player_count() && i < TempStats::SLOTS; ++i) {
		if (linked.update_for_player_on_enemy_change[static_cast<std::size_t>(i)]) {
			reload_stats(i);
		}
	}
	throttle->start();
}

// Goes back through the throttled reload, which starts the timer again. With nothing pending the
// timer stays stopped, and the next change reloads immediately.
void Main::_on_update_stats_on_enemies_changed_timer_timeout() {
	if (_enemy_change_while_throttled) {
		_reload_on_enemy_change();
	}
}

// Unlike the enemy reload this has no throttle: each tree that appears or dies reloads the flagged
// players straight away.
void Main::_reload_on_tree_change() {
	const LinkedStats& linked = LinkedStats::get();
	for (int i = 0; i < RunData::get().get_player_count() && i < TempStats::SLOTS; ++i) {
		if (linked.update_for_player_on_neutral_change[static_cast<std::size_t>(i)]) {
			reload_stats(i);
		}
	}
}

// Reloads only when the gold moves into another bucket, upwards or downwards. With a bucket size
// of 10, going from 19 to 20 changes bucket 1 to 2 and reloads, 20 to 29 does not, and dropping
// back to 19 reloads again.
void Main::on_gold_changed(int new_value, int player_index) {
	if (player_index < 0 || player_index >= TempStats::SLOTS) {
		return;
	}
	const auto slot = static_cast<std::size_t>(player_index);
	// Leaves the stored bucket alone while the flag is off, so after the flag comes on the next
	// gold change is compared with the last bucket that caused a reload.
	if (!LinkedStats::get().update_for_player_on_gold_change[slot]) {
		return;
	}
	// Each player has a bucket of their own: one player's gold never hides another's crossing.
	const int bucket = new_value / GOLD_BUCKET_SIZE;
	if (bucket != _last_gold_amount_used_to_reload_stats[slot]) {
		// Stored before the reload, so a gold signal raised during it within the same bucket does
		// not start another.
		_last_gold_amount_used_to_reload_stats[slot] = bucket;
		reload_stats(player_index);
	}
}

void Main::_on_HalfSecondTimer_timeout() {
	RunData& run = RunData::get();
	LinkedStats& linked = LinkedStats::get();
	for (int i = 0; i < run.get_player_count() && i < TempStats::SLOTS; ++i) {
		if (linked.update_for_player_every_half_sec[static_cast<std::size_t>(i)]) {
			// Reset first, then signalled, so that listeners read the linked stats as they are
			// after the reset.
			linked.reset_player(i);
			run.emit_stats_updated();
		}
	}
	// Outside the player loop: the challenge gets the number of enemies burning at this moment
	// once per tick, not a sum over time.
	if (_entity_spawner) {
		ChallengeService::get().try_complete_challenge("chal_barbecue", _entity_spawner->get_number_of_burning_enemies());
	}
}

// Gives null for an index out of range and for a unit that is not a Player, so the handlers below
// drop such requests silently.
Player* Main::_get_player_body(int player_index) const {
	if (player_index < 0 || player_index >= static_cast<int>(_players.size())) {
		return nullptr;
	}
	return dynamic_cast<Player*>(_players[static_cast<std::size_t>(player_index)].get());
}

void Main::on_damage_effect(int value, int player_index, bool armor_applied, bool dodgeable) {
	if (Player* player = _get_player_body(player_index)) {
		player->on_damage_effect(value, armor_applied, dodgeable);
	}
}

void Main::on_lifesteal_effect(int value, int player_index) {
	if (Player* player = _get_player_body(player_index)) {
		player->on_lifesteal_effect(value);
	}
}

void Main::on_healing_effect(int value, int player_index, std::string tracking_key) {
	if (Player* player = _get_player_body(player_index)) {
		player->on_healing_effect(value, tracking_key);
	}
}

void Main::on_heal_over_time_effect(int total_healing, int duration, int player_index) {
	if (Player* player = _get_player_body(player_index)) {
		player->on_heal_over_time_effect(total_healing, duration);
	}
}

// The healed amount is ignored: each healed signal rolls the damage entries once, whether it
// restored 1 health or 50.
void Main::on_player_healed(int, int player_index) {
	handle_stat_damages(RunData::get().get_player_effect("dmg_when_heal", player_index), player_index);
}

// Rolls each entry on its own, adds the successes into one sum and deals it as a single hit to one
// random living enemy. An entry of 50 percent of a stat at 40 with chance 25 adds 20, before the
// damage bonus, on a quarter of the calls. Returns the result of that hit, or a default one when
// nothing was dealt.
DamageResult Main::handle_stat_damages(const engine::Variant& stat_damages, int player_index) {
	const DamageResult nothing;
	if (!stat_damages.is_list() || stat_damages.as_list().empty() || !_entity_spawner) {
		return nothing;
	}
	std::vector<Entity*> all = _entity_spawner->get_all_enemies(true);
	// Leaves before any roll when no enemy is alive. This list serves the check alone; targets are
	// fetched separately further down.
	if (std::none_of(all.begin(), all.end(), [](const Entity* enemy) { return !enemy->dead; })) {
		return nothing;
	}

	Utils& utils = Utils::get();
	int total = 0;
	std::vector<std::pair<std::string, int>> tracked; // tracking keys in first-seen order
	for (const engine::Variant& raw : stat_damages.as_list()) {
		const std::optional<StatDamageEntry> entry = read_stat_damage_entry(raw);
		if (!entry) {
			engine::log_warning("Main: a stat damage entry is not [stat, percent, chance], skipped");
			continue;
		}
		// A chance of 25 lets rolls under 0.25 through. A chance of 0 never triggers, since a roll
		// of 0 is also rejected.
		if (engine::global_rng().randf() >= entry->chance / 100.0) {
			continue;
		}
		// Bounded before the cut: an absurd stat must not overflow the damage.
		const double base = std::clamp(entry->percent / 100.0 * utils.get_stat(entry->stat, player_index), 1.0, 1.0e9);
		// The cast drops the fraction, and the lower bound of 1 keeps a weak or negative stat from
		// giving nothing: 50 percent of 3 is 1.5 and becomes 1, 50 percent of -4 is raised to 1.
		// The bonus is applied after that.
		const int damage = WeaponService::get().apply_damage_bonus(static_cast<int>(base), player_index);
		total += damage;
		if (entry->tracking_key.empty()) {
			continue;
		}
		// Entries that share a key are merged into one sum. The list keeps the order of first
		// appearance, which the sharing below depends on.
		auto found = std::find_if(tracked.begin(), tracked.end(),
				[&](const std::pair<std::string, int>& pair) { return pair.first == entry->tracking_key; });
		if (found == tracked.end()) {
			tracked.emplace_back(entry->tracking_key, damage);
		} else {
			found->second += damage;
		}
	}

	std::vector<Entity*> targets = _entity_spawner->get_all_enemies(false);
	// Dropping everything that is not a Unit is what makes the static_cast on the chosen target
	// valid.
	std::erase_if(targets, [](const Entity* enemy) { return enemy->dead || !dynamic_cast<const Unit*>(enemy); });
	const std::optional<Entity*> target = utils.get_rand_element(targets);
	// The sum is still 0 when every roll failed or every entry was malformed.
	if (!target || total <= 0) {
		return nothing;
	}
	const DamageResult result = static_cast<Unit*>(*target)->take_damage(total, TakeDamageArgs(player_index));

	// What was dealt is shared among the keys in order; the first that does not fit takes the rest.
	int left = result.damage_dealt;
	RunData& run = RunData::get();
	// With sums of 10 and 20 and 15 dealt, the first key gets 10, the second 5, and the loop ends.
	// Untracked damage has no share of its own: with 10 tracked, 10 untracked and 12 dealt, the
	// key still gets its full 10.
	for (const auto& [key, sum] : tracked) {
		const int share = std::min(sum, left);
		run.add_tracked_value(player_index, key, share);
		left -= share;
		if (share < sum) {
			break;
		}
	}
	return result;
}

// Acts only when the player crosses the half-health line and returns true just for that crossing,
// so repeated hits below half do not stack the stats.
bool Main::check_half_health_stats(int player_index) {
	if (player_index < 0 || player_index >= TempStats::SLOTS) {
		return false;
	}
	const Unit* player = player_index < static_cast<int>(_players.size()) ? _players[static_cast<std::size_t>(player_index)].get() : nullptr;
	if (!player) {
		return false;
	}
	const auto slot = static_cast<std::size_t>(player_index);
	// Dividing by 2.0 keeps the half of an odd maximum: with 15 the line is 7.5, so 7 is below and
	// 8 is not. Exactly half, such as 5 of 10, is not below.
	const bool below = static_cast<double>(player->current_stats.health) < player->max_stats.health / 2.0;
	if (below == _player_is_under_half_health[slot]) {
		return false;
	}
	// Set before stats change and signals go out, so a health update raised by a listener finds
	// the new state and does not apply the list again.
	_player_is_under_half_health[slot] = below;
	RunData& run = RunData::get();
	TempStats& temp = TempStats::get();
	const engine::Variant& stats = run.get_player_effect("stats_below_half_health", player_index);
	if (!stats.is_list()) {
		// The crossing is reported even without any stats to apply, so the caller still announces
		// an update.
		return true;
	}
	// A copy: the signals' listeners may change the player's lists.
	const engine::VariantList entries = stats.as_list();
	for (const engine::Variant& entry : entries) {
		if (!entry.is_list() || entry.as_list().size() < 2 || !entry.as_list()[0].is_string()) {
			continue;
		}
		const std::string stat = entry.as_list()[0].as_string();
		const int value = static_cast<int>(entry.as_list()[1].as_int());
		if (below) {
			// The temporary stat changes before the signal, so listeners already find the new
			// value in TempStats.
			temp.add_stat(stat, value, player_index);
			run.stat_added.emit(stat, value, 0.0, player_index);
		} else {
			temp.remove_stat(stat, value, player_index);
			run.stat_removed.emit(stat, value, 0.0, player_index);
		}
	}
	return true;
}

// The crossing check reads the unit's own current_stats and max_stats, not the arguments, so those
// must be up to date before health_updated is emitted.
void Main::_on_player_health_updated(Unit* player, int current, int max) {
	auto* body = dynamic_cast<Player*>(player);
	if (!body) {
		return;
	}
	RunData& run = RunData::get();
	const int index = body->player_index;
	if (index >= 0 && index < run.get_player_count()) {
		run.players_data[static_cast<std::size_t>(index)].current_health = current;
	}
	if (index == 0 && !run.is_coop_run && _damage_vignette) {
		_damage_vignette->update_from_hp(current, max);
	}
	// One update is announced after the whole list is applied, not one for each entry.
	if (check_half_health_stats(index)) {
		run.emit_stats_updated();
	}
}

// Answers from the flag stored at the last crossing and computes nothing, so it follows health
// only through _on_player_health_updated. An invalid index counts as not under half.
bool Main::is_under_half_health(int player_index) const {
	return player_index >= 0 && player_index < TempStats::SLOTS &&
			_player_is_under_half_health[static_cast<std::size_t>(player_index)];
}

} // namespace game
