/*
 * Puts the program straight into one scene with a prepared run. open() refuses a bad wave or scene
 * before it changes anything, then adds a DevScene node to the tree, has it fill RunData and
 * CoopService, and only then adds the requested scene, so that the scene's nodes enter the tree
 * with the run in place. Focus and gold labels follow in a deferred call. From then on _process()
 * plays the scripted presses through _send(), with _next_press and _holding as its position in the
 * script.
 */
#include "game/dev_scene.h"

#include "game/items/character_data.h"
#include "game/items/item_data.h"
#include "game/items/item_parent_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/utils.h"
#include "game/singletons/zone_service.h"
#include "game/ui/menus/global/focus_emulator.h"
#include "game/ui/menus/global/game_theme.h"
#include "game/ui/menus/global/gold_icon.h"
#include "game/ui/menus/global/gold_label.h"
#include "game/zones/zone_data.h"

#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"

#include <vector>

namespace game {

namespace {

constexpr int FRAMES_BEFORE_PRESSES = 3; // the scene is set up and the cursors placed
constexpr int BASE_GOLD = 30;

// Depth first, the first control a cursor can stand on.
engine::Control* first_selectable(engine::Node& node) {
	if (auto* control = dynamic_cast<engine::Control*>(&node)) {
		// A hidden control ends the search of its whole branch, as its children are hidden with
		// it. Nodes that are no controls fall through to the loop over their children.
		if (!control->is_visible_in_tree()) {
			return nullptr;
		}
		if (FocusEmulator::is_selectable(*control)) {
			return control;
		}
	}
	for (engine::Node* child : node.get_children()) {
		if (engine::Control* found = first_selectable(*child)) {
			return found;
		}
	}
	return nullptr;
}

// A random entry of the given tier, or of any tier when `tier` is negative. Null entries are
// passed over. With no match it returns null without drawing a number, so a change in the
// catalogue can shift all later picks of the same seed.
template <class T>
std::shared_ptr<RunEntry> pick(const std::vector<std::shared_ptr<T>>& list, int tier) {
	std::vector<std::shared_ptr<RunEntry>> of_tier;
	for (const auto& entry : list) {
		if (entry && (tier < 0 || entry->tier == tier)) {
			of_tier.push_back(entry);
		}
	}
	if (of_tier.empty()) {
		return nullptr;
	}
	return of_tier[static_cast<std::size_t>(Utils::get().randi_range(0, static_cast<std::int64_t>(of_tier.size()) - 1))];
}

} // namespace

DevScene::DevScene(DevSceneOptions options, std::uint64_t seed) : _options(std::move(options)), _seed(seed) {
	set_name("DevScene");
	set_process_mode(engine::ProcessMode::ALWAYS);
}

std::string DevScene::open(engine::SceneTree& tree, engine::Input& input, engine::ResourceLoader& resources,
		const std::string& content_dir, const DevSceneOptions& options, std::uint64_t seed) {
	if (options.start_wave) {
		const RunData& run = RunData::get();
		std::shared_ptr<ZoneData> zone = ZoneService::get().get_zone_data(run.current_zone);
		// An unknown zone counts as having 0 waves, so every start wave from 1 up is refused
		// there. In a zone of 20 waves, 20 passes and 21 is refused.
		const int last_wave = zone ? static_cast<int>(zone->waves_data.size()) : 0;
		if (*options.start_wave > last_wave) {
			return "--start-wave " + std::to_string(*options.start_wave) + ": zone " +
					std::to_string(run.current_zone) + " has " + std::to_string(last_wave) + " waves";
		}
	}
	std::string error;
	auto scene = resources.load_as<engine::PackedScene>(options.scene_path, &error);
	// The scene is instantiated before the tree or the run is touched, so a failure here leaves
	// both as they were.
	std::unique_ptr<engine::Node> root = scene ? scene->instantiate() : nullptr;
	if (!root) {
		return "--dev-scene: cannot open '" + options.scene_path + "'" + (error.empty() ? "" : ": " + error);
	}
	// The tree owns the runner from here on, and the reference stays good for as long as the node
	// is in the tree.
	auto& runner = tree.root().add_child(std::make_unique<DevScene>(options, seed));
	runner._set_up_run(input);
	if (engine::Gui* gui = engine::Gui::of(tree)) {
		gui->set_default_theme(GameTheme::make(content_dir + "/fonts"));
	}
	engine::Node& opened = tree.root().add_child(std::move(root));
	tree.set_current_scene(&opened);
	// Deferred because the cursors can only be placed once the scene stands in the tree. The
	// lambda holds a reference, so the runner must not be freed before the call runs.
	runner.call_deferred([&runner] { runner._give_first_focus(); });
	engine::log_info("DevScene: opened " + options.scene_path + " for " + std::to_string(options.players) +
			" player(s), seed " + std::to_string(seed) +
			(options.start_wave ? ", wave " + std::to_string(*options.start_wave) : ""));
	return "";
}

// The order of the random draws is part of the result: character, weapon, one item per tier, then
// gold, player by player. A draw added in between changes everything after it for the same seed.
void DevScene::_set_up_run(engine::Input& input) const {
	// Seeded again here, so whatever ran since start-up does not move the picks.
	Utils::get().seed_gameplay(_seed);
	RunData& run = RunData::get();
	if (_options.start_wave) {
		run.current_wave = *_options.start_wave;
	}
	// The player count is set before anything is handed out, since the calls below address players
	// by index.
	run.set_player_count(_options.players, true);
	run.is_coop_run = _options.players > 1;
	CoopService& coop = CoopService::get();
	coop.clear();
	if (run.is_coop_run) {
		// Player 1 holds accept on the keyboard, the others on gamepads 1 to 3
		// (no pad needs to be plugged in: the events are made here).
		coop.listening_for_inputs = true;
		// Players join one after another, each with a full press, hold and release. The single
		// update() passes slightly more than HOLD_DURATION, so the hold completes without waiting
		// for real frames. The release keeps the key or button from staying down in Input. Player
		// index 1 uses gamepad device 1, index 3 device 3.
		for (int i = 0; i < _options.players; ++i) {
			std::unique_ptr<engine::InputEvent> down;
			std::unique_ptr<engine::InputEvent> up;
			if (i == 0) {
				down = engine::InputEventKey::make(engine::key::ENTER, true);
				up = engine::InputEventKey::make(engine::key::ENTER, false);
			} else {
				down = engine::InputEventJoypadButton::make(engine::JoyButton::A, true, i);
				up = engine::InputEventJoypadButton::make(engine::JoyButton::A, false, i);
			}
			input.dispatch(*down);
			coop.input(*down);
			coop.update(CoopService::HOLD_DURATION + 0.1);
			input.dispatch(*up);
			coop.input(*up);
		}
		coop.listening_for_inputs = false;
	}
	ItemService& items = ItemService::get();
	for (int i = 0; i < _options.players; ++i) {
		// Each pick may be null when the catalogue has nothing suitable; the player then goes
		// without that piece and the setup carries on.
		if (auto character = pick(items.characters, -1)) {
			run.add_character(character, i);
		}
		if (auto weapon = pick(items.weapons, ItemParentData::TIER_COMMON)) {
			run.add_weapon(weapon, i, true);
		}
		for (int tier = ItemParentData::TIER_COMMON; tier <= ItemParentData::TIER_LEGENDARY; ++tier) {
			if (auto item = pick(items.items, tier)) {
				run.add_item(item, i);
			}
		}
		// Gives 30 gold plus a draw from 0 to 500, so 530 at most.
		run.add_gold(BASE_GOLD + static_cast<int>(Utils::get().randi_range(0, 500)), i);
	}
}

// In a solo run the first selectable control of the scene takes the ordinary focus. In co-op each
// player has an emulated cursor, and the search covers only the first base node of that cursor,
// which keeps players to their own part of the screen.
void DevScene::_give_first_focus() {
	engine::SceneTree* tree = get_tree();
	engine::Node* scene = tree ? tree->current_scene() : nullptr;
	if (!scene) {
		return;
	}
	Utils& utils = Utils::get();
	if (!RunData::get().is_coop_run) {
		if (engine::Control* control = first_selectable(*scene)) {
			control->grab_focus();
		}
		_show_gold(*scene, 0);
		return;
	}
	for (int i = 0; i < _options.players; ++i) {
		// A missing emulator, an emulator without base nodes and a part without a selectable
		// control all end in the same warning. That player is skipped, gold labels included, and
		// the others still get their cursors.
		auto* emulator = dynamic_cast<FocusEmulator*>(utils.get_focus_emulator(i, scene));
		std::vector<engine::Node*> bases = emulator ? emulator->base_nodes() : std::vector<engine::Node*>();
		engine::Control* control = bases.empty() ? nullptr : first_selectable(*bases.front());
		if (!control) {
			engine::log_warning("DevScene: no cursor or no control for player " + std::to_string(i + 1));
			continue;
		}
		utils.focus_player_control(control, i, emulator);
		_show_gold(*bases.front(), i);
	}
}

// Visits `node` itself and everything below it, hidden nodes too. The caller sets the reach: the
// whole scene in a solo run, one player's base node in co-op.
void DevScene::_show_gold(engine::Node& node, int player_index) const {
	if (auto* label = dynamic_cast<GoldLabel*>(&node)) {
		label->update_value(RunData::get().get_player_gold(player_index));
	}
	if (auto* icon = dynamic_cast<GoldIcon*>(&node); icon && RunData::get().is_coop_run) {
		icon->set_icon(icon->get_texture(), CoopService::get().get_player_color(player_index));
	}
	for (engine::Node* child : node.get_children()) {
		_show_gold(*child, player_index);
	}
}

void DevScene::_send(const DevSceneOptions::Press& press, bool pressed) const {
	engine::Input* input = engine::Input::current();
	if (!input) {
		return;
	}
	std::string action = press.action;
	// In co-op the action name carries the player's device, so the press counts for that player
	// alone. A solo run uses the plain name.
	if (RunData::get().is_coop_run) {
		const int device = CoopService::get().get_remapped_player_device(press.player_index);
		action = engine::InputMap::device_action_name(press.action, device);
	}
	// Delivered at once, as the window's events are at the start of a frame.
	auto event = engine::InputEventAction::make(action, pressed);
	input->dispatch(*event, get_tree());
}

void DevScene::_process(double delta) {
	(void)delta;
	// The counter goes up before the test, so calls 1 and 2 do nothing and call 3 sends the first
	// press. An entry takes two calls, one for the press and one for the release, and _next_press
	// moves on only at the release: two entries use calls 3 to 6.
	if (++_frames < FRAMES_BEFORE_PRESSES || _next_press >= _options.presses.size()) {
		return;
	}
	const DevSceneOptions::Press& press = _options.presses[_next_press];
	if (_holding) {
		_send(press, false);
		_holding = false;
		++_next_press;
	} else {
		_send(press, true);
		_holding = true;
	}
}

} // namespace game
