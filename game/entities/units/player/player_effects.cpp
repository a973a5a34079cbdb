// Player reactions to item effects: dodges, hits, moving and standing
// still, intervals, decaying stats, consumables, alien eyes and boosts.
#include "game/entities/units/player/player.h"

#include "game/effects/items/item_exploding_effect.h"
#include "game/effects/items/item_exploding_when_below_hp_effect.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/items/consumable_data.h"
#include "game/overlap/hitbox.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/sound_manager_2d.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"
#include "game/weapons/recyclable_projectile.h"
#include "game/weapons/weapon.h"

#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace game {

namespace {

// Dodge effects roll strictly below the chance.
bool dodge_roll(double percent) { return percent > 0.0 && engine::global_rng().randf() < percent / 100.0; }

// The [stat key, amount, ...] entries of a list effect that are well formed.
std::vector<const engine::VariantList*> stat_entries(const engine::Variant& list, std::size_t min_size = 2) {
	// The result holds pointers into the given list, not copies, so the list must stay alive and
	// unchanged while they are used. The minimum size is what lets callers index an entry without
	// checking again: those that read a third field pass 3.
	std::vector<const engine::VariantList*> entries;
	for (const engine::Variant& entry : list.as_list()) {
		if (entry.is_list() && entry.as_list().size() >= min_size && entry.as_list()[0].is_string()) {
			entries.push_back(&entry.as_list());
		}
	}
	return entries;
}

int whole(const engine::Variant& value) { return static_cast<int>(value.as_int()); }

} // namespace

// Runs three independent reactions to a dodge: a riposte against the attacker, a heal and
// temporary stats. It emits no stat update, because take_damage does that once its reactions are
// done.
void Player::_on_dodged(const TakeDamageArgs& args) {
	RunData& run = RunData::get();
	TempStats& temp = TempStats::get();
	const auto ripostes = stat_entries(_effect("dmg_on_dodge"), 3);
	const auto* hitbox = args.get_hitbox_as<Hitbox>();
	// Stays null when there is no hitbox or when its origin is gone or is not a Unit, which skips
	// the riposte but not the other reactions.
	auto* source = hitbox ? dynamic_cast<Unit*>(hitbox->from.get()) : nullptr;
	// Only a live unit that still exists takes the riposte.
	if (!ripostes.empty() && source && !source->dead && !source->is_queued_for_deletion()) {
		// Successful ripostes are summed first, so the attacker takes one hit instead of one per
		// entry.
		int sum = 0;
		for (const engine::VariantList* entry : ripostes) {
			if (!dodge_roll((*entry)[2].as_real())) {
				continue;
			}
			// An entry holds a stat key, a percentage of that stat and a chance. 50 percent of a
			// stat of 30 gives 15; a low or negative stat still gives 1 before the damage bonus is
			// applied.
			const double base = std::max(1.0, (*entry)[1].as_real() / 100.0 * _stat((*entry)[0].as_string()));
			sum += WeaponService::get().apply_damage_bonus(
					static_cast<int>(std::round(base)), _effects_player(player_index));
		}
		if (sum > 0) {
			const DamageResult dealt = source->take_damage(sum, TakeDamageArgs(player_index));
			if (player_index >= 0 && player_index < run.get_player_count()) {
				// Tracks the damage the attacker really took, which can differ from the sum sent.
				run.add_tracked_value(player_index, "item_riposte", dealt.damage_dealt);
			}
		}
	}
	// Each entry rolls its own chance, and the successes go out as a single heal, so the heal
	// sound and signals fire at most once per dodge.
	int heal_sum = 0;
	for (const engine::Variant& value : _effect("heal_on_dodge").as_list()) {
		const engine::VariantList& entry = value.as_list();
		if (entry.size() >= 3 && dodge_roll(entry[2].as_real())) {
			heal_sum += whole(entry[1]);
		}
	}
	if (heal_sum > 0) {
		on_healing_effect(heal_sum, "item_adrenaline");
	}
	for (const engine::VariantList* entry : stat_entries(_effect("temp_stats_on_dodge"))) {
		temp.add_stat((*entry)[0].as_string(), whole((*entry)[1]), player_index);
	}
}

// Called by take_damage once health has been lost, so the threshold checks below compare against
// the reduced health. The caller emits the stat update afterwards.
void Player::_on_hit_dealt_damage() {
	TempStats& temp = TempStats::get();
	// Counts both kinds of explosion, including those that will not go off on this hit. explode
	// uses the number only to widen the random offset.
	const int nb_explosions =
			static_cast<int>(_explode_on_hit_stats.size() + _explode_when_below_hp_stats.size());
	for (const Explosion& explosion : _explode_on_hit_stats) {
		explode(*explosion.stats, *explosion.effect, nb_explosions);
	}
	for (std::size_t i = 0; i < _explode_when_below_hp_stats.size(); ++i) {
		const Explosion& explosion = _explode_when_below_hp_stats[i];
		const auto* below = dynamic_cast<const ItemExplodingWhenBelowHPEffect*>(explosion.effect.get());
		const double threshold = below ? below->hp_threshold : 0.0;
		// The trigger at index i belongs to the explosion at index i, and each explosion uses one
		// up. With 80 maximum health and a threshold of 25, the condition holds at 20 health or
		// less.
		if (i < _explode_when_below_hp_triggers.size() && _explode_when_below_hp_triggers[i] > 0 &&
				current_stats.health <= max_stats.health * threshold / 100.0) {
			explode(*explosion.stats, *explosion.effect, nb_explosions);
			--_explode_when_below_hp_triggers[i];
		}
	}
	for (const engine::VariantList* entry : stat_entries(_effect("temp_stats_on_hit"))) {
		temp.add_stat((*entry)[0].as_string(), whole((*entry)[1]), player_index);
	}
	// Health has just dropped, so regeneration that stopped at full health may have to start
	// again.
	check_hp_regen();
	// Takes back what _on_OneSecondTimer_timeout gathered since the last hit. Zeroing the amount
	// keeps the next hit from removing it a second time.
	for (auto& [stat, amount] : _remove_temp_stats_on_hit) {
		if (amount != 0) {
			temp.remove_stat(stat, amount, player_index);
			amount = 0;
		}
	}
	for (const engine::VariantList* entry : stat_entries(_effect("decaying_stats_on_hit"), 3)) {
		_start_decaying_stats_effect_timer(
				_decaying_stats_on_hit, (*entry)[0].as_string(), whole((*entry)[1]), (*entry)[2].as_real());
	}
}

// Rebuilds the explosions that hits set off, so the item effects and weapon stats are not worked
// out again on each hit. Passing false for init_triggers recomputes the stats without giving back
// triggers already spent. When both effect lists are empty, it returns and leaves the stored
// explosions untouched.
void Player::init_exploding_stats(bool init_triggers) {
	const engine::VariantList& on_hit = _effect("explode_on_hit").as_list();
	const engine::VariantList& below = _effect("explode_when_below_hp").as_list();
	if (on_hit.empty() && below.empty()) {
		return;
	}
	const WeaponService& weapons = WeaponService::get();
	const int index = _effects_player(player_index);
	auto compute = [&](const engine::VariantList& list, std::vector<Explosion>& into) {
		into.clear();
		for (const engine::Variant& entry : list) {
			// Entries of another type are skipped, so the stored list can be shorter than the
			// effect list. The triggers are therefore sized from the stored list.
			auto* effect = entry.as<ItemExplodingEffect>();
			if (effect == nullptr) {
				continue;
			}
			Explosion explosion;
			// Stored through the base type; _on_hit_dealt_damage casts it back to read the health
			// threshold of the effects that have one.
			explosion.effect = std::static_pointer_cast<const ItemExplodingEffect>(effect->duplicate());
			WeaponServiceInitStatsArgs args;
			args.effects = {std::make_shared<ExplodingEffect>()};
			explosion.stats = weapons.init_base_stats(*WeaponStats::from_record(effect->stats), index, args);
			into.push_back(std::move(explosion));
		}
	};
	compute(on_hit, _explode_on_hit_stats);
	compute(below, _explode_when_below_hp_stats);
	if (init_triggers) {
		// Gives each low health explosion one use.
		_explode_when_below_hp_triggers.assign(_explode_when_below_hp_stats.size(), 1);
	}
}

// Rolls the effect's chance first, so a failed roll makes neither a sound nor an explosion. The
// damage tracking key comes from the effect, and the explosion is credited to this player.
void Player::explode(const WeaponStats& stats, const ItemExplodingEffect& effect, int nb_explosions) {
	if (!Utils::get_chance_success(effect.chance)) {
		return;
	}
	const int index = _effects_player(player_index);
	WeaponServiceExplodeArgs args;
	// Each explosion beyond the first widens the possible offset by 20: a single one stays on the
	// player, three spread up to 40.
	args.pos = Utils::get().get_random_offset_position(get_global_position(), std::max(0, nb_explosions - 1) * 20);
	args.damage = stats.damage + effect.get_additional_scaling_damage(index);
	args.accuracy = stats.accuracy;
	args.crit_chance = stats.crit_chance;
	args.crit_damage = stats.crit_damage;
	args.burning_data = stats.burning_data;
	args.scaling_stats = stats.scaling_stats;
	args.from_player_index = player_index;
	args.damage_tracking_key = effect.tracking_key;
	if (!stats.shooting_sounds.empty()) {
		// The largest index is the size minus one, which the check above keeps from going
		// negative.
		const auto last = static_cast<std::int64_t>(stats.shooting_sounds.size()) - 1;
		const std::string& path =
				stats.shooting_sounds[static_cast<std::size_t>(Utils::get().cosmetic_rng().randi_range(0, last))];
		if (std::shared_ptr<engine::Sound> sound = SoundManager2D::get().load_sound(path)) {
			SoundManager2D::get().play(std::move(sound), get_global_position(), stats.sound_db_mod, 0.2, true);
		}
	}
	WeaponService::get().explode(effect, args);
}

// Acts only on a change between standing and moving. The flag remembers that the bonuses are on,
// so calling this repeatedly with the same movement neither stacks them nor restarts the timer.
void Player::check_not_moving_stats(engine::Vector2 movement) {
	if (dead) {
		return;
	}
	const bool still = movement == engine::Vector2();
	// An empty effect list prevents only the switch on. The way back depends on the flag alone, so
	// bonuses once applied are still withdrawn.
	if (!not_moving_bonuses_applied && still && !_effect("temp_stats_while_not_moving").as_list().empty()) {
		not_moving_bonuses_applied = true;
		if (_not_moving_timer) {
			_not_moving_timer->start();
		}
		_switch_position_stats("temp_stats_while_not_moving", true);
	} else if (not_moving_bonuses_applied && !still) {
		not_moving_bonuses_applied = false;
		if (_not_moving_timer) {
			_not_moving_timer->stop();
		}
		_switch_position_stats("temp_stats_while_not_moving", false);
	}
}

// The counterpart of check_not_moving_stats, with its own flag, timer and effect list, so the two
// states are switched independently.
void Player::check_moving_stats(engine::Vector2 movement) {
	if (dead) {
		return;
	}
	const bool moving = movement != engine::Vector2();
	if (!moving_bonuses_applied && moving && !_effect("temp_stats_while_moving").as_list().empty()) {
		moving_bonuses_applied = true;
		if (_moving_timer) {
			_moving_timer->start();
		}
		_switch_position_stats("temp_stats_while_moving", true);
	} else if (moving_bonuses_applied && !moving) {
		moving_bonuses_applied = false;
		if (_moving_timer) {
			_moving_timer->stop();
		}
		_switch_position_stats("temp_stats_while_moving", false);
	}
}

// Adding and removing read the effect list afresh each time. They cancel out only if the list
// holds the same entries at both moments, so a change to it while the bonuses are on would leave a
// remainder in the temporary stats.
void Player::_switch_position_stats(std::string_view effect_key, bool apply) {
	TempStats& temp = TempStats::get();
	for (const engine::VariantList* entry : stat_entries(_effect(effect_key))) {
		const std::string& stat = (*entry)[0].as_string();
		// Materials are not a temporary stat; handle_gold_stat pays or takes them from the same
		// kind of list.
		if (stat == "percent_materials") {
			continue;
		}
		if (apply) {
			temp.add_stat(stat, whole((*entry)[1]), player_index);
		} else {
			temp.remove_stat(stat, whole((*entry)[1]), player_index);
		}
	}
	RunData::get().emit_stats_updated();
	reset_weapons_cd();
}

// Handles the entries that _switch_position_stats skips. Each holds the key, a percentage of the
// player's current materials and an optional limit on the payment. Entries apply one after
// another, so a later one works from the balance the earlier ones left.
void Player::handle_gold_stat(std::string_view effect_key) {
	RunData& run = RunData::get();
	if (player_index < 0 || player_index >= run.get_player_count()) {
		return;
	}
	for (const engine::VariantList* entry : stat_entries(_effect(effect_key))) {
		if ((*entry)[0].as_string() != "percent_materials") {
			continue;
		}
		const double amount = (*entry)[1].as_real();
		const double share = amount / 100.0 * run.get_player_gold(player_index);
		// The payment is a whole, positive amount of at least 1 before the limit: minus 5 percent
		// of 230 gives 11, and 1 percent of 30 gives 1.
		int payment = static_cast<int>(std::trunc(std::max(1.0, std::abs(share))));
		if (entry->size() >= 3) {
			payment = std::min(payment, whole((*entry)[2]));
		}
		// The entry's sign decides: a negative entry takes even from a player with no materials.
		if (amount < 0.0) {
			run.remove_gold(payment, player_index);
			run.stat_removed.emit("stat_materials", payment, -15.0, player_index);
		} else {
			run.add_gold(payment, player_index);
			run.stat_added.emit("stat_materials", payment, -15.0, player_index);
		}
	}
}

void Player::_on_OneSecondTimer_timeout() {
	++_one_second_timeouts;
	TempStats& temp = TempStats::get();
	for (const engine::VariantList* entry : stat_entries(_effect("temp_stats_per_interval"), 3)) {
		const int interval = whole((*entry)[2]);
		// An interval of 5 pays on the 5th, 10th and 15th second. Testing for zero or less first
		// also prevents a division by zero in the remainder.
		if (interval <= 0 || _one_second_timeouts % interval != 0) {
			continue;
		}
		const std::string& stat = (*entry)[0].as_string();
		const int amount = whole((*entry)[1]);
		temp.add_stat(stat, amount, player_index);
		// A true fourth field makes the gain last only until the next damaging hit. The sum per
		// stat is kept here for _on_hit_dealt_damage to remove.
		if (entry->size() >= 4 && (*entry)[3].as_bool()) {
			_remove_temp_stats_on_hit[stat] += amount;
		}
	}
	RunData::get().emit_stats_updated();
}

// Keeps one record per pair of stat and duration. Triggering the same pair again refreshes it
// instead of stacking, while the same stat with another duration gets its own record and timer. A
// refresh may also change the amount.
void Player::_start_decaying_stats_effect_timer(
		DecayingStats& stats_array, const std::string& stat_name, int stat_value, double stat_duration) {
	if (cleaning_up) {
		return;
	}
	TempStats& temp = TempStats::get();
	for (DecayingStat& record : stats_array) {
		if (record.stat_name == stat_name && record.duration == stat_duration) {
			if (record.timer) {
				// Rewinds the running timer instead of making a new one, so its connection and its
				// link to the record stay valid.
				record.timer->time_left = stat_duration;
			}
			// Swaps the old amount for the new one: going from 5 to 8 removes 5 and adds 8, so the
			// total is 8 and not 13.
			if (record.amount != stat_value) {
				temp.remove_stat(stat_name, record.amount, player_index);
				temp.add_stat(stat_name, stat_value, player_index);
				record.amount = stat_value;
			}
			return;
		}
	}
	engine::SceneTree* tree = get_tree();
	if (tree == nullptr) {
		return;
	}
	// Keeps counting while the game is paused.
	std::shared_ptr<engine::SceneTreeTimer> timer = tree->create_timer(stat_duration, true, true);
	// The callback is stored in the timer's own signal. A shared pointer there would make the
	// timer keep itself alive, so it holds a weak one.
	std::weak_ptr<engine::SceneTreeTimer> weak = timer;
	// The list is captured by reference and used when the timer ends, so callers must pass a list
	// that lives as long as the player, as the two member lists do.
	timer->timeout.connect(this, [this, &stats_array, weak] { _end_decaying_stat(stats_array, weak.lock()); });
	stats_array.push_back(DecayingStat{stat_name, timer, stat_value, stat_duration});
	temp.add_stat(stat_name, stat_value, player_index);
}

// Finds the record by its timer, since positions in the list shift whenever an earlier record is
// erased. Without a matching record it changes nothing.
void Player::_end_decaying_stat(DecayingStats& stats_array, std::shared_ptr<engine::SceneTreeTimer> timer) {
	if (cleaning_up || !timer) {
		return;
	}
	auto it = std::find_if(stats_array.begin(), stats_array.end(),
			[&timer](const DecayingStat& record) { return record.timer == timer; });
	if (it == stats_array.end()) {
		return;
	}
	// The record must be read before the erase, which invalidates the iterator.
	TempStats::get().remove_stat(it->stat_name, it->amount, player_index);
	stats_array.erase(it);
	RunData::get().emit_stats_updated();
}

// Applies the permanent gains for full health first, then decaying and temporary stats, then the
// fruit rolls, and emits one stat update for all of them before counting the pickup towards the
// challenges. An invalid player index ends it at once, because the index is used to reach into
// per-player arrays.
void Player::on_consumable_picked_up(const ConsumableData& consumable_data) {
	RunData& run = RunData::get();
	if (player_index < 0 || player_index >= run.get_player_count()) {
		return;
	}
	TempStats& temp = TempStats::get();
	const auto while_max = stat_entries(_effect("consumable_stats_while_max"));
	if (!while_max.empty() && current_stats.health >= max_stats.health) {
		engine::VariantList& counters =
				run.max_consumable_stats_gained_this_wave[static_cast<std::size_t>(player_index)];
		// Counters match the entries by position, and the third field of a counter holds what this
		// entry has granted so far this wave. Entries without a limit have no counter and pay on
		// each pickup at full health.
		for (std::size_t i = 0; i < while_max.size(); ++i) {
			const engine::VariantList& entry = *while_max[i];
			const bool capped = entry.size() >= 3;
			engine::Variant* counter = nullptr;
			if (capped && i < counters.size() && counters[i].is_list() && counters[i].as_list().size() >= 3) {
				counter = &counters[i].as_list()[2];
			}
			// With an amount of 1 and a limit of 10, ten pickups pay and the eleventh is skipped.
			if (capped && counter && counter->as_int() >= entry[2].as_int()) {
				continue;
			}
			const std::string& stat = entry[0].as_string();
			const int amount = whole(entry[1]);
			run.add_stat(stat, amount, player_index);
			if (stat == "stat_max_hp") {
				run.add_tracked_value(player_index, "item_extra_stomach", amount);
				// Health rises by the same amount as maximum health, so the gain does not itself
				// leave the player short of full health.
				current_stats.health += amount;
			}
			if (counter) {
				*counter = counter->as_int() + amount;
			}
		}
	}
	for (const engine::VariantList* entry : stat_entries(_effect("decaying_stats_on_consumable"), 3)) {
		_start_decaying_stats_effect_timer(
				_decaying_stats_on_consumable, (*entry)[0].as_string(), whole((*entry)[1]), (*entry)[2].as_real());
	}
	// Unlike the gains above, these go into the temporary stats and have no limit.
	if (!cleaning_up && current_stats.health >= max_stats.health) {
		for (const engine::VariantList* entry : stat_entries(_effect("temp_consumable_stats_while_max"))) {
			temp.add_stat((*entry)[0].as_string(), whole((*entry)[1]), player_index);
		}
	}
	if (consumable_data.my_id == "consumable_fruit" || consumable_data.my_id == "consumable_poisoned_fruit") {
		for (const engine::VariantList* entry : stat_entries(_effect("stats_on_fruit"), 3)) {
			// The chance is stored as a percentage but expected as a fraction, so 33 becomes 0.33.
			// Each entry rolls separately.
			if (Utils::get_chance_success((*entry)[2].as_real() / 100.0)) {
				run.add_stat((*entry)[0].as_string(), whole((*entry)[1]), player_index);
				run.add_tracked_value(player_index, "character_druid", whole((*entry)[1]));
			}
		}
	}
	run.emit_stats_updated();
	PlayerRunData& record = run.players_data[static_cast<std::size_t>(player_index)];
	// Raised before the challenges are checked, so this pickup counts towards them.
	++record.consumables_picked_up_this_run;
	ChallengeService& challenges = Services::get().challenge_service();
	challenges.try_complete_challenge("chal_hungry", record.consumables_picked_up_this_run);
	if (run.current_wave <= 20) {
		challenges.try_complete_challenge("chal_herbalist", record.consumables_picked_up_this_run);
	}
}

// Takes the stats from the first entry alone and uses them for the shots of all entries. They are
// computed anew on each call. Returns null if the effect is missing or malformed, which callers
// must check.
std::shared_ptr<RangedWeaponStats> Player::_alien_eyes_stats() const {
	const engine::VariantList& eyes = _effect("alien_eyes").as_list();
	if (eyes.empty() || !eyes[0].is_list() || eyes[0].as_list().size() < 2) {
		return nullptr;
	}
	RangedWeaponStats base;
	base.deserialize_and_merge(eyes[0].as_list()[1].as_map());
	return WeaponService::get().init_ranged_stats(base, _effects_player(player_index), true);
}

// Starts the firing timer and fills the projectile pool. The interval, like the stats, comes from
// the first entry; the eye count is summed over all entries. Without a positive interval there is
// neither a timer nor a pool.
void Player::_init_alien_eyes() {
	const engine::VariantList& eyes = _effect("alien_eyes").as_list();
	if (eyes.empty() || !eyes[0].is_list() || eyes[0].as_list().size() < 4) {
		return;
	}
	const double interval = eyes[0].as_list()[3].as_real();
	if (interval <= 0.0) {
		return;
	}
	auto timer = std::make_unique<engine::Timer>();
	timer->set_name("AlienEyesTimer");
	timer->set_wait_time(interval);
	timer->timeout.connect(this, &Player::_on_alien_eyes_timeout);
	// The node tree takes ownership here, and the member is only a pointer to the child.
	_alien_eyes_timer = &add_child(std::move(timer));
	_alien_eyes_timer->start();
	int count = 0;
	for (const engine::Variant& entry : eyes) {
		if (entry.is_list() && !entry.as_list().empty()) {
			count += whole(entry.as_list()[0]);
		}
	}
	const std::shared_ptr<RangedWeaponStats> stats = _alien_eyes_stats();
	// Prepares two volleys: 3 eyes give 6 projectiles, so one volley can still be in flight when
	// the next is fired. Missing stats end the loop before its first pass.
	for (int i = 0; stats && i < 2 * count; ++i) {
		if (std::unique_ptr<engine::Node> projectile = _make_alien_projectile(*stats)) {
			if (auto* pooled = dynamic_cast<RecyclableProjectile*>(projectile.get())) {
				pooled->recycled = true;
			}
			_alien_projectiles_pool.push_back(std::move(projectile));
		}
	}
}

// Null is a normal result that both callers handle: the pool skips it, and firing leaves the
// projectile to the spawner. A scene that fails to load or instantiate also logs a warning.
std::unique_ptr<engine::Node> Player::_make_alien_projectile(const RangedWeaponStats& stats) {
	// Without a scene of their own the launcher makes its standard projectile.
	if (stats.projectile_scene.empty()) {
		return nullptr;
	}
	engine::ResourceLoader* loader = Services::get().resource_loader();
	if (loader == nullptr) {
		return nullptr;
	}
	std::string error;
	auto scene = loader->load_as<engine::PackedScene>(stats.projectile_scene, &error);
	std::unique_ptr<engine::Node> projectile = scene ? scene->instantiate() : nullptr;
	if (!projectile) {
		engine::log_warning("Player: projectile scene " + stats.projectile_scene + " cannot be made: " + error);
		return nullptr;
	}
	if (auto* pooled = dynamic_cast<RecyclableProjectile*>(projectile.get())) {
		// A poolable projectile reports through its available signal when it is done, which brings
		// it back to _on_alien_projectile_available.
		pooled->to_be_recycled = true;
		pooled->available.connect(this, &Player::_on_alien_projectile_available);
	}
	return projectile;
}

// Fires one volley spread evenly around the player. Projectiles come from the pool first and are
// made on demand when it runs dry, so a slow return of earlier shots does not reduce the volley.
void Player::_on_alien_eyes_timeout() {
	const std::shared_ptr<RangedWeaponStats> stats = _alien_eyes_stats();
	engine::Node* arena = get_parent();
	if (!stats || arena == nullptr) {
		return;
	}
	_play_from(alien_sounds, 0.0, 0.1, true);
	std::vector<bool> shots; // each shot's auto-target flag, in list order
	for (const engine::Variant& entry : _effect("alien_eyes").as_list()) {
		if (!entry.is_list() || entry.as_list().size() < 3) {
			continue;
		}
		const engine::VariantList& fields = entry.as_list();
		for (int i = 0; i < whole(fields[0]); ++i) {
			shots.push_back(fields[2].as_bool());
		}
	}
	// The total must be known before the first shot, since it sets the spacing: four shots leave
	// at 0, 90, 180 and 270 degrees. With no shots the loop does not run, so nothing is divided by
	// zero.
	const int count = static_cast<int>(shots.size());
	for (int i = 0; i < count; ++i) {
		std::unique_ptr<engine::Node> projectile;
		if (!_alien_projectiles_pool.empty()) {
			projectile = std::move(_alien_projectiles_pool.back());
			_alien_projectiles_pool.pop_back();
		} else {
			projectile = _make_alien_projectile(*stats);
		}
		if (auto* pooled = dynamic_cast<RecyclableProjectile*>(projectile.get())) {
			// Clears the marks left from its time in the pool or its last flight before it is
			// fired again.
			pooled->recycled = false;
			pooled->to_be_destroyed = false;
		}
		WeaponServiceSpawnProjectileArgs args;
		args.deferred = true;
		args.from_player_index = player_index;
		args.damage_tracking_key = "item_alien_eyes";
		if (projectile) {
			// The arena holds a pooled projectile while it flies.
			args.instance_node = engine::ObjectRef(&arena->add_child(std::move(projectile)));
		}
		// A shot's auto-target flag asks the spawner for a random enemy to aim
		// at; without one the shot keeps its place in the ring.
		const double angle = 2.0 * std::numbers::pi / count * i;
		WeaponService::get().spawn_projectile(get_global_position(), *stats, angle, this, args);
	}
}

// Takes a finished projectile out of the arena and back into the pool. The work is deferred so the
// node is not removed while its own signal is still being handled, and the reference is checked
// again because the node may be gone by then.
void Player::_on_alien_projectile_available(engine::Node* projectile) {
	if (projectile == nullptr) {
		return;
	}
	engine::NodeRef<engine::Node> ref = projectile;
	call_deferred([this, ref] {
		engine::Node* node = ref.get();
		if (node == nullptr) {
			return;
		}
		engine::Node* parent = node->get_parent();
		std::unique_ptr<engine::Node> owned = parent ? parent->remove_child(*node) : nullptr;
		// A projectile already back in the pool has no parent, so a repeated signal ends here and
		// cannot add it twice.
		if (!owned) {
			return;
		}
		if (!cleaning_up) {
			if (auto* pooled = dynamic_cast<RecyclableProjectile*>(owned.get())) {
				pooled->recycled = true;
			}
			_alien_projectiles_pool.push_back(std::move(owned));
		}
		// Otherwise `owned` frees it here.
	});
}

// Grants temporary maximum health, speed and attack speed until the boost timer runs out. The
// arguments are kept because boost_ended must subtract exactly the same values.
void Player::boost(const BoostArgs& boost_args) {
	if (!can_be_boosted) {
		return;
	}
	Entity::boost(boost_args);
	_original_boost_args = boost_args;
	_max_hp_before_boost = max_stats.health;
	TempStats& temp = TempStats::get();
	// Taken from maximum health before the boost and truncated: 25 percent of 80 adds 20. The
	// result is stored because maximum health may change before the boost ends, and recomputing
	// would then give another number.
	_boost_max_hp_added = static_cast<int>(std::trunc(max_stats.health * boost_args.hp_boost / 100.0));
	temp.add_stat("stat_max_hp", _boost_max_hp_added, player_index);
	current_stats.health += _boost_max_hp_added;
	temp.add_stat("stat_speed", boost_args.speed_boost, player_index);
	temp.add_stat("stat_attack_speed", boost_args.attack_speed_boost, player_index);
	RunData::get().emit_stats_updated();
	if (_boost_timer) {
		_boost_timer->start();
	}
}

void Player::_on_BoostTimer_timeout() {
	// die has already reset this player's temporary stats, so there is no boost left to subtract.
	if (!dead) {
		boost_ended();
	}
}

void Player::boost_ended() {
	Entity::boost_ended();
	// The stored arguments also mark an active boost. They are cleared below, so a second call
	// cannot subtract the bonuses twice.
	if (!_original_boost_args) {
		return;
	}
	// Exactly what the boost added goes; a gain of max health during the boost stays.
	TempStats& temp = TempStats::get();
	temp.remove_stat("stat_max_hp", _boost_max_hp_added, player_index);
	// Asks the run data for the maximum without the boost, because the stat update is not emitted
	// until the end of this method.
	const int max_health = RunData::get().get_player_max_health(_effects_player(player_index));
	// Health is only capped, not reduced by the amount added: with the maximum falling from 100 to
	// 80, 95 health becomes 80 and 60 stays 60.
	current_stats.health = std::min(current_stats.health, max_health);
	temp.remove_stat("stat_speed", _original_boost_args->speed_boost, player_index);
	temp.remove_stat("stat_attack_speed", _original_boost_args->attack_speed_boost, player_index);
	_original_boost_args.reset();
	_boost_max_hp_added = 0;
	RunData::get().emit_stats_updated();
}

void Player::reset_weapons_cd() {
	for (Weapon* weapon : get_current_weapons()) {
		weapon->reset_cooldown();
	}
}

} // namespace game
