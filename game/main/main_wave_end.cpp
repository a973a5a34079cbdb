// The end of a wave and of the run: how a wave ends (clock, last boss,
// every player dead), the outcome, end-of-wave stats, conversions and
// harvesting, the clean-up that gathers the leftover loot, the records of a
// won run, and the way through the upgrades screen to the next scene.

#include "game/main/main.h"

#include "game/effects/effect.h"
#include "game/effects/items/convert_stat_effect.h"
#include "game/entities/structures/builder_turret.h"
#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/player/player.h"
#include "game/entities/units/unit/stats.h"
#include "game/entities/units/unit/unit.h"
#include "game/global/effects_manager.h"
#include "game/global/entity_spawner.h"
#include "game/global/my_camera.h"
#include "game/items/challenge_data.h"
#include "game/items/consumable.h"
#include "game/items/consumable_data.h"
#include "game/items/item_parent_data.h"
#include "game/items/materials/gold.h"
#include "game/items/materials/gold_bag.h"
#include "game/items/upgrade_data.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/input_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/menu_data.h"
#include "game/singletons/music_manager.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/ui/hud/ui_consumable_to_process_list.h"
#include "game/ui/hud/ui_dim_screen.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "game/ui/hud/ui_things_to_process_player_container.h"
#include "game/ui/hud/ui_upgrade_to_process_list.h"
#include "game/ui/hud/ui_wave_timer_label.h"
#include "game/ui/hud/wave_timer.h"
#include "game/ui/menus/ingame/retry_wave_panel.h"
#include "game/visual_effects/flasher.h"
#include "game/visual_effects/floating_text_manager.h"
#include "game/weapons/combat_sounds.h"
#include "game/zones/wave_group_data.h"
#include "game/zones/wave_manager.h"
#include "game/zones/zone_data.h"

#include "engine/core/canvas_item.h"
#include "engine/core/log.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/strings.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// ceil() that ignores the rounding dust of products such as 10 × 5 / 100.
int ceil_whole(double value) { return static_cast<int>(std::ceil(value - 1e-9)); }

int trunc_whole(double value) { return static_cast<int>(Utils::whole_part(value)); }

// A value that is no list gives an empty one, so the callers' loops simply do nothing. The entries
// themselves are not checked here; each caller tests their shape.
std::vector<engine::Variant> as_pairs(const engine::Variant& list) {
	return list.is_list() ? list.as_list() : engine::VariantList();
}

} // namespace

// Every node is looked up once and may be absent: a missing one is skipped here, and the later
// handlers test the same pointers before they use them.
void Main::_set_up_wave_end() {
	_end_wave_timer = get_node<engine::Timer>("EndWaveTimer");
	_harvesting_timer = get_node<engine::Timer>("HarvestingTimer");
	_upgrades_ui = get_node<UpgradesUI>("UI/UpgradesUI");
	_coop_upgrades_ui = get_node<UpgradesUI>("UI/CoopUpgradesUI");
	_retry_wave = get_node<RetryWavePanel>("UI/RetryWave");
	if (_wave_timer) {
		_wave_timer->timeout.connect(this, &Main::_on_WaveTimer_timeout);
	}
	if (_end_wave_timer) {
		_end_wave_timer->one_shot = true;
		_end_wave_timer->timeout.connect(this, &Main::_on_EndWaveTimer_timeout);
	}
	if (_harvesting_timer) {
		// One shot, because each timeout grows the harvest: a repeating timer would grow it again
		// and again during a single wave end.
		_harvesting_timer->one_shot = true;
		_harvesting_timer->timeout.connect(this, &Main::_on_HarvestingTimer_timeout);
	}
	// The growth has to land before _on_EndWaveTimer_timeout, which may leave the scene. This
	// compares the wait times set in the scene; clean_up_room and apply_run_won can still change
	// the end timer's delay afterwards.
	if (_harvesting_timer && _end_wave_timer && _harvesting_timer->wait_time >= _end_wave_timer->wait_time) {
		engine::log_warning("Main: HarvestingTimer does not end before EndWaveTimer; the harvest may not grow");
	}
	// Both screens get the same handlers, although one run shows just one of them:
	// _get_upgrades_ui picks it when the wave ends. They stay hidden until show_options has
	// something to ask.
	for (UpgradesUI* ui : {_coop_upgrades_ui, _upgrades_ui}) {
		if (!ui) {
			continue;
		}
		ui->hide();
		ui->upgrade_selected.connect(this, &Main::on_upgrade_selected);
		ui->item_take_button_pressed.connect(this, &Main::on_item_box_take_button_pressed);
		ui->item_discard_button_pressed.connect(this, &Main::on_item_box_discard_button_pressed);
		ui->options_processed.connect(this, &Main::on_options_processed);
	}
	if (_upgrades_ui) {
		// Player 1's waiting row empties in step with the solo screen: the
		// element of the very record chosen leaves (two crates of one kind are two records).
		_upgrades_ui->consumable_selected.connect(this, [this](std::shared_ptr<UpgradesUI::ConsumableToProcess> crate) {
			auto* row = get_node<UIThingsToProcessPlayerContainer>("UI/HUD/%UIThingsToProcessPlayerContainer1");
			if (!row || !row->consumables() || RunData::get().is_coop_run || !crate) {
				return;
			}
			// The record itself is tried first. Only when the row does not hold it does an element
			// with the same consumable data leave instead, so the row still shrinks by one.
			if (!row->consumables()->remove_record(crate) && crate->consumable_data) {
				row->consumables()->remove_element(crate->consumable_data);
			}
		});
		_upgrades_ui->upgrade_selected.connect(
				this, [this](std::shared_ptr<UpgradeData>, std::shared_ptr<UpgradesUI::UpgradeToProcess> level_up) {
					auto* row = get_node<UIThingsToProcessPlayerContainer>("UI/HUD/%UIThingsToProcessPlayerContainer1");
					if (!row || !row->upgrades() || RunData::get().is_coop_run || !level_up) {
						return;
					}
					// Same order as for crates: the exact record first, then an element of the
					// same level.
					if (!row->upgrades()->remove_record(level_up)) {
						row->upgrades()->remove_element(level_up->level);
					}
				});
	}
	// The players do not exist yet at this point, so their died signals are connected when the
	// spawner hands over its list.
	if (_entity_spawner) {
		_entity_spawner->players_spawned.connect(this, &Main::_connect_players_for_wave_end);
	}
}

void Main::_connect_players_for_wave_end(std::shared_ptr<const Entity::PlayerList> players) {
	if (!players) {
		return;
	}
	for (const auto& ref : *players) {
		if (Unit* player = ref.get()) {
			player->died.connect(this, &Main::_on_player_died);
		}
	}
}

// With 20 entries in the zone's waves_data, wave 20 is the last and wave 19 is not. The test is
// for equality, so a wave past the end does not count, nor does any wave of an endless run or of
// an unknown zone.
bool Main::is_last_wave() const {
	const RunData& run = RunData::get();
	if (run.is_endless_run) {
		return false;
	}
	const std::shared_ptr<ZoneData> zone = ZoneService::get().get_zone_data(run.current_zone);
	return zone && run.current_wave == static_cast<int>(zone->waves_data.size());
}

// Acts only on the wave numbered nb_of_waves, and only once no more than one boss or elite is
// still counted alive. A normal run then ends early, while an endless run gets extra groups of
// enemies.
void Main::_apply_last_boss_rule() {
	RunData& run = RunData::get();
	if (!_entity_spawner || !_wave_timer || _entity_spawner->get_nb_bosses_and_elites_alive() > 1 ||
			run.current_wave != run.nb_of_waves) {
		return;
	}
	if (!run.is_endless_run) {
		// The final wave ends just after its last boss, through the clock's end.
		_wave_timer->wait_time = LAST_BOSS_WAVE_END_DELAY;
		// Restarting the clock with a short wait keeps a single way out: the wave still ends
		// through _on_WaveTimer_timeout, with its stats, conversions and harvesting.
		_wave_timer->start();
		return;
	}
	// Three groups for every ten waves, cut to a whole number: wave 20 gives 6, wave 25 gives 7
	// from 7.5.
	const int count = static_cast<int>(run.current_wave / 10.0 * 3.0);
	std::vector<std::shared_ptr<WaveGroupData>> groups =
			ZoneService::get().get_additional_groups(count, LAST_BOSS_EXTRA_GROUPS_DURATION);
	const int elapsed = _wave_timer->get_elapsed_whole_seconds();
	for (std::size_t i = 0; i < groups.size(); ++i) {
		if (groups[i]) {
			// The groups are timed from the seconds already elapsed and follow each other by one:
			// with 30 seconds gone, three groups get 30, 31 and 32. Timings counted from zero
			// would lie in the past.
			groups[i]->spawn_timing = elapsed + static_cast<int>(i);
		}
	}
	if (_wave_manager) {
		_wave_manager->add_groups(groups);
	}
}

// Runs for each death. The dead player's bars and highlight go at once, but the wave ends only
// when nobody is left alive, so in co-op the others play on.
void Main::_on_player_died(Entity* player, const Entity::DieArgs&) {
	RunData& run = RunData::get();
	auto* body = dynamic_cast<Player*>(player);
	if (body) {
		const std::string number = std::to_string(body->player_index + 1);
		if (auto* bar = get_node<engine::CanvasItem>("%PlayerLifeBarContainerP" + number)) {
			bar->hide();
		}
		if (auto* hud_bar = get_node<UIProgressBar>("UI/HUD/%UILifeBarP" + number); hud_bar && run.is_coop_run) {
			// The bar is filled and its tint reset before the flash, so it does not flash at the
			// level and colour it had at death. The flasher then hides it; without a flasher it is
			// hidden directly.
			hud_bar->set_value(100.0);
			hud_bar->set_modulate(engine::Color(1.0, 1.0, 1.0, 1.0));
			if (auto* flasher = hud_bar->get_node<Flasher>("HideFlasher")) {
				flasher->hide_after_flash = true;
				flasher->flash();
			} else {
				hud_bar->hide();
			}
		}
		if (engine::CanvasItem* highlight = body->get_highlight()) {
			highlight->hide();
		}
	}
	// Once the clean-up has begun the wave is decided: a later death only hides bars.
	if (_cleaning_up || _live_player_count() > 0) {
		return;
	}
	// With 20 waves, dying on wave 20 or earlier loses the run, and dying on wave 21 or later
	// counts as won.
	if (run.current_wave <= run.nb_of_waves) {
		_is_run_lost = true;
	} else {
		_is_run_won = true; // an endless run ends with its players' death as a won run
	}
	clean_up_room(false, _is_run_lost, _is_run_won);
	// Started after clean_up_room, which sets this timer's wait_time for a lost or won run; the
	// other way round the old delay would be used.
	if (_end_wave_timer) {
		_end_wave_timer->start();
	}
	ProgressData::get().reset_and_save_new_run_state();
	ChallengeService::get().complete_challenge("chal_rookie");
}

// The normal end of a wave. The order matters: the win is decided first, challenges are checked on
// the untouched state of the wave, then come stat gains, conversions and harvesting, and the
// clean-up follows last.
void Main::_on_WaveTimer_timeout() {
	// The last player's death may already have ended this wave; a second pass would pay out the
	// harvest and stats of a decided wave.
	if (_cleaning_up) {
		return;
	}
	RunData& run = RunData::get();
	// Sized by the upper limit of players, not the current count, since the waiting lists are
	// indexed the same way. These copies serve the log only; a null record is written as 0 or as
	// empty text.
	std::vector<engine::VariantList> upgrades(UpgradesUI::MAX_PLAYERS);
	std::vector<engine::VariantList> consumables(UpgradesUI::MAX_PLAYERS);
	for (std::size_t i = 0; i < UpgradesUI::MAX_PLAYERS; ++i) {
		for (const auto& level_up : _upgrades_to_process[i]) {
			upgrades[i].emplace_back(level_up ? level_up->level : 0);
		}
		for (const auto& crate : _consumables_to_process[i]) {
			consumables[i].emplace_back(crate && crate->consumable_data ? crate->consumable_data->my_id : std::string());
		}
	}
	DebugService::get().log_run_info(upgrades, consumables);
	// Set before clean_up_room, which receives the flag and applies the rewards of the won run.
	if (!_is_run_lost && is_last_wave()) {
		_is_run_won = true;
	}
	ChallengeService& challenges = ChallengeService::get();
	challenges.check_counted_challenges();
	if (std::shared_ptr<ChallengeData> reckless = challenges.get_chal("chal_reckless")) {
		for (const auto& ref : _players) {
			// One player whose health is exactly the challenge's value is enough. It is read
			// before the end-of-wave stats, which could change it.
			if (const Unit* player = ref.get(); player && player->current_stats.health == reckless->value) {
				challenges.complete_challenge("chal_reckless");
				break;
			}
		}
	}
	if (std::shared_ptr<ChallengeData> forest = challenges.get_chal("chal_forest"); forest && _entity_spawner) {
		// Counts the living neutrals now, before the spawner's clean-up; null and dead entries are
		// left out.
		const auto trees = std::count_if(_entity_spawner->neutrals.begin(), _entity_spawner->neutrals.end(),
				[](const engine::NodeRef<Entity>& tree) { return tree.get() && !tree.get()->dead; });
		if (trees >= forest->value) {
			challenges.complete_challenge("chal_forest");
		}
	}
	// All players get their end-of-wave stats before anyone's are converted, so a conversion works
	// on the raised values and no player's result depends on the order of the loop.
	for (int i = 0; i < run.get_player_count(); ++i) {
		_apply_stats_end_of_wave(i);
	}
	run.emit_stats_updated();
	for (int i = 0; i < run.get_player_count(); ++i) {
		_convert_stats_end_of_wave(i);
	}
	// The harvest depends on living enemies and trees, so it is paid before clean_up_room has the
	// spawner clear the room.
	manage_harvesting();
	clean_up_room(is_last_wave(), false, _is_run_won);
	if (_end_wave_timer) {
		_end_wave_timer->start();
	}
	// Reset only now, after challenges, conversions and harvesting have read the stats.
	TempStats::get().reset();
	InputService::get().set_hide_mouse(true);
}

// Each entry is a pair of stat name and amount; a malformed one is skipped. The whole amount goes
// to the stat, while the branches below only credit an item's tracked value and leave the stat
// alone.
void Main::_apply_stats_end_of_wave(int player_index) {
	RunData& run = RunData::get();
	// Sum of the values of the player's copies of `item_id`, curse left out.
	const auto item_values = [&run, player_index](std::string_view item_id, bool positive_only) {
		long long sum = 0;
		for (const auto& item : run.get_player_items(player_index)) {
			if (!item || item->my_id != item_id) {
				continue;
			}
			for (const auto& effect : item->effects) {
				// Effects of 3 and -2 sum to 1, or to 3 when only positive ones count.
				if (effect && effect->key != "stat_curse" && (!positive_only || effect->value > 0)) {
					sum += effect->value;
				}
			}
		}
		return sum;
	};
	for (const engine::Variant& entry : as_pairs(run.get_player_effect("stats_end_of_wave", player_index))) {
		if (!entry.is_list() || entry.as_list().size() < 2 || !entry.as_list()[0].is_string()) {
			continue;
		}
		const std::string stat = entry.as_list()[0].as_string();
		const int value = static_cast<int>(entry.as_list()[1].as_int());
		run.add_stat(stat, value, player_index);
		if (stat == "stat_percent_damage") {
			// The other branches credit the amount of the entry, but max HP and melee damage
			// credit the sum over the player's own copies of the item, which is 0 if there are
			// none.
			run.add_tracked_value(player_index, "item_vigilante_ring", value);
		} else if (stat == "stat_max_hp") {
			run.add_tracked_value(player_index, "item_brenvos_magical_leaf",
					static_cast<double>(item_values("item_brenvos_magical_leaf", false)));
		} else if (stat == "stat_melee_damage") {
			run.add_tracked_value(player_index, "item_robot_arm", static_cast<double>(item_values("item_robot_arm", true)));
		} else if (stat == "xp_gain" && value > 0) {
			run.add_tracked_value(player_index, "item_celery_tea", value);
		} else if (stat == "stat_armor" && value < 0) {
			// The loss is tracked as a positive number: an entry of -2 adds 2.
			run.add_tracked_value(player_index, "item_ashes", -value);
		}
	}
}

// All conversions of a player are gathered and handed over in one call. Entries that are no
// ConvertStatEffect are ignored, and with none left nothing is called.
void Main::_convert_stats_end_of_wave(int player_index) {
	std::vector<StatConversion> conversions;
	for (const engine::Variant& entry :
			as_pairs(RunData::get().get_player_effect("convert_stats_end_of_wave", player_index))) {
		if (const auto* effect = entry.as<ConvertStatEffect>()) {
			conversions.push_back(effect->to_conversion());
		}
	}
	if (!conversions.empty()) {
		Utils::get().convert_stats(conversions, player_index, true);
	}
}

// Reached from the clock's end and from the last player's death; both callers start the end timer
// afterwards. If both outcome flags were set, lost would win, as it is tested first.
void Main::clean_up_room(bool is_last_wave, bool is_run_lost, bool is_run_won) {
	(void)is_last_wave;
	RunData& run = RunData::get();
	DebugService& debug = DebugService::get();
	const Settings& settings = Services::get().settings();
	// _on_EndWaveTimer_timeout goes on only from this state, so it has to be set before the end
	// timer runs.
	_wave_end_state = WaveEndState::CLEANING_UP;
	if (is_run_lost) {
		debug.log_data("is_run_lost");
		if (auto* label = get_node<UIWaveTimerLabel>("UI/HUD/WaveContainer/WaveTimerLabel")) {
			label->is_run_lost = true;
		}
		if (_wave_timer) {
			_wave_timer->stop();
			// The tick timer is a node of its own and would go on ticking after the wave clock has
			// stopped.
			if (auto* tick = _wave_timer->get_node<engine::Timer>("TickTimer")) {
				tick->stop();
			}
		}
		if (_end_wave_timer) {
			// The condition for the retry delay matches the one that offers the retry in
			// _on_EndWaveTimer_timeout; change both together, or the delay will not fit the screen
			// that follows.
			_end_wave_timer->wait_time =
					settings.retry_wave && run.current_wave > 1 ? LOST_RETRY_END_WAVE_DELAY : LOST_END_WAVE_DELAY;
		}
		_play_random(run_lost_sounds, -5.0, true);
		if (auto* dim = get_node<UIDimScreen>("UI/DimScreen")) {
			dim->dim();
		}
		MusicManager::get().tween(-20.0);
	} else if (is_run_won) {
		debug.log_data("is_run_won");
		apply_run_won();
	}
	if (run.is_endless_run) {
		_record_endless_wave();
	}
	// Saved after the won run and the endless wave have been recorded, so the saved progress holds
	// both.
	ProgressData::get().save();
	_play_random(end_wave_sounds, 0.0, false);
	// From here on the wave clock's timeout returns at once, and a player's death can no longer
	// change the outcome.
	_cleaning_up = true;
	if (_effects_manager) {
		_effects_manager->clean_up_room();
	}
	if (_floating_text_manager) {
		_floating_text_manager->clean_up_room();
	}
	debug.log_data("attract bonus_gold and consumables...");
	// Loot comes before the spawner's clean-up, because the builder's turrets are looked up among
	// the spawner's structures.
	_gather_leftover_materials();
	_deal_leftover_consumables();
	debug.log_data("clean_up other objects...");
	if (_entity_spawner) {
		_entity_spawner->clean_up_room();
	}
	if (_wave_manager) {
		_wave_manager->clean_up_room();
	}
	for (const auto& ref : _players) {
		if (auto* player = dynamic_cast<Player*>(ref.get())) {
			player->on_room_cleanup();
		}
	}
	debug.log_data("start wave_cleared_label...");
	debug.log_data("wave_cleared_label started...");
}

// Called for every wave of an endless run, but a record is written only from wave nb_of_waves on;
// earlier waves are just logged.
void Main::_record_endless_wave() {
	RunData& run = RunData::get();
	const int wave = run.current_wave;
	// With 20 normal waves this is true on waves 20, 30 and 40, but not on 10 or 25.
	if (wave % 10 == 0 && wave >= run.nb_of_waves) {
		run.init_elites_spawn(wave, 0.0);
	}
	DebugService::get().log_data("is_endless_run");
	if (wave < run.nb_of_waves) {
		return;
	}
	const EnemyScaling& scaling = run.current_run_accessibility_settings;
	for (int i = 0; i < run.get_player_count(); ++i) {
		const std::shared_ptr<RunEntry> character = run.get_player_character(i);
		ZoneDifficultyInfo* record =
				character ? ProgressData::get().get_character_difficulty_info(character->my_id, run.current_zone) : nullptr;
		if (record) {
			// Same call as in apply_run_won apart from the last argument, which is true for
			// endless waves and false for a won run.
			record->max_endless_wave_beaten.set_info(run.current_difficulty, wave, scaling.health, scaling.damage,
					scaling.speed, run.retries, run.is_coop_run, true);
		}
	}
}

// Does its work once per scene: the flag is raised at the start, so another call cannot give the
// rewards again.
void Main::apply_run_won() {
	if (_run_won_applied) {
		return;
	}
	_run_won_applied = true;
	RunData& run = RunData::get();
	ProgressData& progress = ProgressData::get();
	ChallengeService& challenges = ChallengeService::get();
	if (_wave_timer) {
		_wave_timer->stop();
		if (auto* tick = _wave_timer->get_node<engine::Timer>("TickTimer")) {
			tick->stop();
		}
	}
	if (_end_wave_timer) {
		// Takes effect because the callers of clean_up_room start this timer only after it has
		// returned.
		_end_wave_timer->wait_time = WON_END_WAVE_DELAY;
	}
	if (auto* dim = get_node<UIDimScreen>("UI/DimScreen")) {
		dim->dim();
	}
	_play_random(run_won_sounds, -5.0, true);
	const int difficulty = run.current_difficulty;
	const EnemyScaling& scaling = run.current_run_accessibility_settings;
	for (int i = 0; i < run.get_player_count(); ++i) {
		const auto character = std::dynamic_pointer_cast<ItemParentData>(run.get_player_character(i));
		if (character) {
			// Builds the challenge id from the character's name: "CHARACTER_RANGER" becomes
			// "ranger", and so "chal_ranger". A name without the prefix is used whole, in lower
			// case.
			std::string name = engine::strings::to_lower(character->name);
			if (const std::size_t at = name.find("character_"); at != std::string::npos) {
				name.erase(at, std::string_view("character_").size());
			}
			challenges.complete_challenge("chal_" + name);
		}
		ZoneDifficultyInfo* record =
				character ? progress.get_character_difficulty_info(character->my_id, run.current_zone) : nullptr;
		if (record) {
			// Reports an unlock only if the next difficulty exists and was not yet selectable for
			// this character. This must read the record before the loop further down raises
			// max_selectable_difficulty, or nothing would ever look new.
			if (record->max_selectable_difficulty < difficulty + 1 && difficulty + 1 <= ProgressData::MAX_DIFFICULTY) {
				run.difficulty_unlocked = difficulty + 1;
			}
			record->max_difficulty_beaten.set_info(difficulty, run.current_wave, scaling.health, scaling.damage,
					scaling.speed, run.retries, run.is_coop_run, false);
		}
		// Only a player who has the curse stat among the effects is tested; the stat is cut to a
		// whole number for the challenge.
		if (run.get_player_effects(i).has("stat_curse")) {
			challenges.try_complete_challenge(
					"chal_uncorrupted", static_cast<long long>(Utils::get().get_stat("stat_curse", i)), true);
		}
	}
	challenges.complete_challenge("chal_difficulty_" + std::to_string(difficulty));
	// The next difficulty opens for every character in every zone, not just those played. After a
	// win on 2, an entry at 1 rises to 3 and one at 5 stays, while the limit keeps the result
	// within MAX_DIFFICULTY.
	const int selectable = std::min(difficulty + 1, ProgressData::MAX_DIFFICULTY);
	for (CharacterDifficultyInfo& info : progress.difficulties_unlocked) {
		for (ZoneDifficultyInfo& zone : info.zones_difficulty_info) {
			zone.max_selectable_difficulty = std::max(zone.max_selectable_difficulty, selectable);
		}
	}
	progress.reset_and_save_new_run_state();
}

// Leftover materials become bonus gold in one of two ways: cashed on the spot if the setting asks
// for it, otherwise sent flying to the bag. With nothing on the ground it returns before changing
// anything.
void Main::_gather_leftover_materials() {
	std::vector<Gold*> golds;
	for (const engine::NodeRef<Gold>& ref : _golds) {
		if (Gold* gold = ref.get(); gold && !gold->is_queued_for_deletion()) {
			golds.push_back(gold);
		}
	}
	if (golds.empty()) {
		return;
	}
	if (auto* bonus = get_node<engine::CanvasItem>("UI/HUD/%LifeContainerP1/UIBonusGold")) {
		bonus->show();
	}
	// Pick-up is turned off first, so that players do not collect materials that are about to
	// count as bonus gold.
	for (const auto& ref : _players) {
		if (auto* player = dynamic_cast<Player*>(ref.get())) {
			player->disable_gold_pickup();
		}
	}
	// Connects the turrets before any bonus gold is added, so they are already listening when it
	// is converted.
	_hand_builder_turrets_the_bag();
	RunData& run = RunData::get();
	if (Services::get().settings().optimize_end_waves) {
		// Cashed at once: each material rolls the doubling of its player in
		// turn, and leaves the ground so nothing counts it any more.
		const int players = std::max(1, run.get_player_count());
		int total = 0;
		for (std::size_t i = 0; i < golds.size(); ++i) {
			Gold& gold = *golds[i];
			// The turns go round by index: with two players, materials 0, 2 and 4 roll for the
			// first and 1 and 3 for the second. A material worth 3 with a factor of 2 adds 6 to
			// the total.
			const int factor = run.apply_common_gold_pickup_effects(gold.value, static_cast<int>(i) % players);
			total += gold.value * factor;
			gold.boosted *= factor;
			gold.hide();
			gold.queue_free();
		}
		_golds.clear();
		run.add_bonus_gold(total);
		return;
	}
	GoldBag* bag = nullptr;
	for (engine::Node* child : get_children()) {
		if ((bag = dynamic_cast<GoldBag*>(child)) != nullptr) {
			break;
		}
	}
	if (!bag) {
		engine::log_warning("Main: no gold bag in the scene; the leftover materials stay on the ground");
		return;
	}
	for (Gold* gold : golds) {
		// The layer is replaced, not added to, so the material now sits on the bonus gold layer
		// alone.
		gold->set_collision_layer(static_cast<std::uint32_t>(Utils::BONUS_GOLD_BIT));
		gold->attracted_by = engine::NodeRef<engine::Node2D>(bag);
	}
}

// Does nothing unless at least one player is the builder, and then covers every living builder
// turret. With several, the bag position ends up at the last one in the list.
void Main::_hand_builder_turrets_the_bag() {
	RunData& run = RunData::get();
	bool builder = false;
	for (int i = 0; i < run.get_player_count(); ++i) {
		const std::shared_ptr<RunEntry> character = run.get_player_character(i);
		builder = builder || (character && character->my_id == "character_builder");
	}
	if (!builder || !_entity_spawner) {
		return;
	}
	for (const auto& ref : _entity_spawner->structures) {
		auto* turret = dynamic_cast<BuilderTurret*>(ref.get());
		if (!turret || turret->dead) {
			continue;
		}
		override_gold_bag_pos = turret->get_global_position();
		run.bonus_gold_converted.connect(turret, &BuilderTurret::on_bonus_gold_converted);
		if (_floating_text_manager) {
			turret->stat_added.connect(_floating_text_manager, &FloatingTextManager::on_turret_stat_added);
		}
		turret->main_ref = engine::NodeRef<engine::Node>(this);
	}
}

// Deals the consumables round the living players in shuffled order: with two players, five items
// go 3 and 2. With nobody alive they stay where they are.
void Main::_deal_leftover_consumables() {
	std::vector<Unit*> live;
	for (int i : _get_shuffled_live_players()) {
		live.push_back(_players[static_cast<std::size_t>(i)].get());
	}
	if (live.empty()) {
		return;
	}
	std::size_t i = 0;
	for (const engine::NodeRef<Consumable>& ref : _consumables) {
		Consumable* consumable = ref.get();
		if (!consumable || consumable->is_queued_for_deletion()) {
			continue;
		}
		// A consumable with a damage effect is not drawn to anyone, yet it still uses up a turn in
		// the dealing.
		if (!consumable->has_damage_effect()) {
			consumable->attracted_by = engine::NodeRef<engine::Node2D>(live[i % live.size()]);
		}
		++i;
	}
}

// Sums the gold value of all living charmed enemies, whoever charmed them; an index of -1 means
// not charmed. manage_harvesting adds this one total for each player.
double Main::_charmed_enemies_harvest() const {
	if (!_entity_spawner) {
		return 0.0;
	}
	double total = 0.0;
	for (const auto& ref : _entity_spawner->enemies) {
		const auto* enemy = dynamic_cast<const Enemy*>(ref.get());
		if (enemy && !enemy->dead && enemy->get_charmed_by_player_index() != -1) {
			total += get_gold_value(EntityType::ENEMY, Entity::DieArgs{}, enemy->stats->value);
		}
	}
	return total;
}

// Pays each player once per wave. With harvesting 10, 7 enemies at pacifist 50, 3 trees at cryptid
// 2 and 4 living enemies at 1 each, the pacifist part is 3.5 rounded to 4, and the total is 10 + 4
// + 6 + 4 = 24. In a horde wave the 4 is halved, which gives 22.
void Main::manage_harvesting() {
	RunData& run = RunData::get();
	Utils& utils = Utils::get();
	int all_alive = 0;
	int enemies_alive = 0;
	if (_entity_spawner) {
		// Enemies taken away for performance still count here, so thinning them out does not lower
		// the pacifist bonus. The second count, used for materials per living enemy, takes only
		// those really present.
		all_alive = static_cast<int>(_entity_spawner->get_all_enemies(true).size()) + _entity_spawner->enemies_removed_for_perf;
		enemies_alive = static_cast<int>(std::count_if(_entity_spawner->enemies.begin(), _entity_spawner->enemies.end(),
				[](const engine::NodeRef<Entity>& enemy) { return enemy.get() && !enemy.get()->dead; }));
	}
	const int trees = run.current_living_trees;
	const double charm = _charmed_enemies_harvest();
	for (int i = 0; i < run.get_player_count(); ++i) {
		const double harvesting = utils.get_stat("stat_harvesting", i);
		const double pacifist = run.get_player_effect("pacifist", i).as_real();
		const double cryptid = run.get_player_effect("cryptid", i).as_real();
		const double per_enemy = run.get_player_effect("materials_per_living_enemy", i).as_real();
		// A player with no source at all is skipped and gets no floating text either. Negative
		// harvesting is not skipped, since it costs gold.
		if (harvesting == 0.0 && pacifist == 0.0 && !(cryptid != 0.0 && trees > 0) && per_enemy == 0.0 && charm <= 0.0) {
			continue;
		}
		double pacifist_bonus = std::round(all_alive * pacifist / 100.0);
		if (_is_horde_wave) {
			pacifist_bonus = std::trunc(pacifist_bonus / 2.0);
		}
		const double total = harvesting + pacifist_bonus + trees * cryptid + enemies_alive * per_enemy + charm;
		const int whole = trunc_whole(total);
		// A loss touches gold only: a total of -4 removes 4 gold and leaves the XP as it is.
		if (total >= 0.0) {
			run.add_gold(whole, i);
			run.add_xp(whole, i);
		} else {
			run.remove_gold(std::abs(whole), i);
		}
		if (_floating_text_manager) {
			_floating_text_manager->on_harvested(whole, i);
		}
		// One timer serves all players, and starting it again merely restarts the wait. It stays
		// idle when nobody has positive harvesting, as there would be nothing to grow.
		if (harvesting > 0.0 && _harvesting_timer) {
			_harvesting_timer->start();
		}
	}
}

// Runs after the payout, so the change counts from the next wave on. Players without positive
// harvesting are passed over.
void Main::_on_HarvestingTimer_timeout() {
	RunData& run = RunData::get();
	Utils& utils = Utils::get();
	for (int i = 0; i < run.get_player_count(); ++i) {
		const double stat = utils.get_stat("stat_harvesting", i);
		if (stat <= 0.0) {
			continue;
		}
		// Past the normal waves harvesting shrinks instead of growing; the last normal wave itself
		// still grows.
		if (run.current_wave > run.nb_of_waves) {
			run.remove_stat("stat_harvesting", ceil_whole(stat * RunData::ENDLESS_HARVESTING_DECREASE / 100.0), i);
			continue;
		}
		// Rounded up, so small stats grow too: 10 at 5 percent is 0.5 and gives 1, and 23 gives 2
		// from 1.15.
		const int growth = ceil_whole(stat * run.get_player_effect("harvesting_growth", i).as_real() / 100.0);
		if (growth > 0) {
			run.add_stat("stat_harvesting", growth, i);
		}
		if (const std::shared_ptr<RunEntry> crown = run.get_player_item("item_crown", i);
				crown && !crown->effects.empty() && crown->effects.front()) {
			// The crown's share is rounded up by itself from its first effect, so it need not add
			// up exactly with the growth above. It uses the stat from before the growth.
			run.add_tracked_value(i, "item_crown", ceil_whole(stat * static_cast<double>(crown->effects.front()->value) / 100.0));
		}
	}
	run.emit_stats_updated();
}

// Leads to one of three places: the retry offer, the end-of-run scene, or the upgrades screen
// followed by the shop.
void Main::_on_EndWaveTimer_timeout() {
	DebugService& debug = DebugService::get();
	debug.log_data("_on_EndWaveTimer_timeout");
	_end_wave_timer_timedout = true;
	if (_wave_end_state != WaveEndState::CLEANING_UP) {
		return;
	}
	RunData& run = RunData::get();
	// Offered before on_wave_end and the reset of the linked stats, so the run has not yet been
	// closed for this wave when the player chooses.
	if (_is_run_lost && Services::get().settings().retry_wave && run.current_wave > 1) {
		_wave_end_state = WaveEndState::RETRY_OFFERED;
		if (_retry_wave) {
			_retry_wave->show_panel();
		} else {
			engine::log_error("Main: the wave scene has no UI/RetryWave panel; the run ends");
			_next_scene = std::string(run.is_coop_run ? COOP_END_RUN_SCENE : END_RUN_SCENE);
			_wave_end_state = WaveEndState::LEFT;
			_change_scene(_next_scene);
		}
		return;
	}
	if (auto* dim = get_node<UIDimScreen>("UI/DimScreen")) {
		dim->dim();
	}
	for (const char* path : {"UI/WaveClearedLabel", "UI/HUD/WaveContainer/WaveTimerLabel"}) {
		if (auto* label = get_node<engine::CanvasItem>(path)) {
			label->hide();
		}
	}
	if (_camera) {
		_camera->move_speed_factor = 0.0;
		_camera->zoom_in_speed_factor = 0.0;
		_camera->zoom_out_speed_factor = 0.0;
	}
	run.on_wave_end();
	LinkedStats::get().reset();
	if (_is_run_lost || _is_run_won || is_last_wave()) {
		debug.log_data("end run...");
		// Whatever brought the run to its end here, it counts as won unless it was marked lost.
		run.run_won = !_is_run_lost;
		_next_scene = std::string(run.is_coop_run ? COOP_END_RUN_SCENE : END_RUN_SCENE);
		_wave_end_state = WaveEndState::LEFT;
		_change_scene(_next_scene);
		return;
	}
	debug.log_data("process consumables and upgrades...");
	MusicManager::get().tween(-8.0);
	_next_scene = run.is_coop_run ? std::string(COOP_SHOP_SCENE) : MenuData::get().shop_scene;
	_wave_end_state = WaveEndState::PROCESSING_OPTIONS;
	// Cleared before the screen is shown, because the screen may report that it is done from
	// within show_options; clearing it later would wipe that answer out.
	_options_processed = false;
	if (run.is_coop_run) {
		if (auto* hud = get_node<engine::CanvasItem>("UI/HUD")) {
			hud->hide();
		}
	}
	bool has_options = false;
	if (UpgradesUI* ui = _get_upgrades_ui()) {
		// While this is raised, _advance_wave_end returns at once, so the scene cannot change
		// while show_options is still running. The call at the end of this method catches up.
		_showing_options = true;
		has_options = ui->show_options(_consumables_to_process, _upgrades_to_process);
		_showing_options = false;
	} else {
		engine::log_warning("Main: the wave scene has no upgrades screen; level-ups and crates are lost");
	}
	// With nothing to choose, or no screen, no signal would come and the wave end would wait
	// forever.
	if (!has_options) {
		_options_processed = true;
	}
	_advance_wave_end();
}

UpgradesUI* Main::_get_upgrades_ui() const { return RunData::get().is_coop_run ? _coop_upgrades_ui : _upgrades_ui; }

// An answer that comes in any other state is dropped, so a late or repeated signal cannot move the
// wave end on.
void Main::on_options_processed() {
	if (_wave_end_state != WaveEndState::PROCESSING_OPTIONS) {
		return;
	}
	_options_processed = true;
	_advance_wave_end();
}

// May arrive at any time, as a popup can also close in mid-wave; _advance_wave_end ignores it
// outside its two waiting states.
void Main::on_challenge_popup_finished() { _advance_wave_end(); }

// A scene without the popup counts as not shown, so it cannot hold up the change of scene.
bool Main::_is_challenge_popup_shown() const {
	const auto* popup = get_node<engine::CanvasItem>("UI/ChallengeCompletedUI");
	return popup && popup->is_visible();
}

// Moves on as far as it can in one call: with the options done and no popup open, it passes
// through both states straight to the next scene. Otherwise it returns, and the next signal calls
// it again.
void Main::_advance_wave_end() {
	if (_showing_options) {
		return; // the screen answered inside show_options: go on once it has returned
	}
	if (_wave_end_state == WaveEndState::PROCESSING_OPTIONS) {
		if (!_options_processed) {
			return;
		}
		if (UpgradesUI* ui = _get_upgrades_ui()) {
			ui->hide();
		}
		DebugService::get().log_data("display challenge ui...");
		_wave_end_state = WaveEndState::WAITING_CHALLENGE_POPUP;
	}
	if (_wave_end_state == WaveEndState::WAITING_CHALLENGE_POPUP) {
		if (_is_challenge_popup_shown()) {
			return;
		}
		// Set before the change of scene, so that a further call finds nothing left to do and
		// cannot change it twice.
		_wave_end_state = WaveEndState::LEFT;
		_change_scene(_next_scene);
	}
}

// Level-up choices come from the screen with their own player index; one outside the current
// players is ignored.
void Main::on_upgrade_selected(
		std::shared_ptr<UpgradeData> upgrade_data, std::shared_ptr<UpgradesUI::UpgradeToProcess> upgrade) {
	RunData& run = RunData::get();
	if (upgrade_data && upgrade && upgrade->player_index >= 0 && upgrade->player_index < run.get_player_count()) {
		run.apply_item_effects(*upgrade_data, upgrade->player_index);
	}
}

void Main::on_item_box_take_button_pressed(
		std::shared_ptr<ItemParentData> item_data, std::shared_ptr<UpgradesUI::ConsumableToProcess> consumable) {
	RunData& run = RunData::get();
	if (item_data && consumable && consumable->player_index >= 0 && consumable->player_index < run.get_player_count()) {
		run.add_item(item_data, consumable->player_index);
	}
}

// Discarding pays gold instead of giving the item. The amount follows from the current wave, the
// item's value and the player, and the recycling is then tracked for that same player.
void Main::on_item_box_discard_button_pressed(
		std::shared_ptr<ItemParentData> item_data, std::shared_ptr<UpgradesUI::ConsumableToProcess> consumable) {
	RunData& run = RunData::get();
	if (!item_data || !consumable || consumable->player_index < 0 || consumable->player_index >= run.get_player_count()) {
		return;
	}
	const int player = consumable->player_index;
	run.add_gold(ItemService::get().get_recycling_value(run.current_wave, item_data->value, player), player);
	run.update_recycling_tracking_value(*item_data, player);
}

// Empty references and dead players are both left out; at 0, _on_player_died ends the wave.
int Main::_live_player_count() const {
	return static_cast<int>(std::count_if(_players.begin(), _players.end(),
			[](const engine::NodeRef<Unit>& player) { return player.get() && !player.get()->dead; }));
}

void Main::_play_random(const std::vector<std::string>& sounds, double volume_db, bool always_play) const {
	CombatSounds::play_random(*this, sounds, volume_db, 0.0, always_play);
}

} // namespace game
