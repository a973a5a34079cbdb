// The wave scene's view: the backdrop, the per-player HUD, the bars over the
// characters, the wave clock's last seconds and the effects and texts that
// follow materials.
#include "game/main/main.h"

#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/player/player.h"
#include "game/global/effects_manager.h"
#include "game/global/my_camera.h"
#include "game/items/materials/item.h"
#include "game/singletons/item_service.h"
#include "game/singletons/run_data.h"
#include "game/singletons/zone_service.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/ui/hud/ui_bonus_gold.h"
#include "game/ui/hud/ui_dim_screen.h"
#include "game/ui/hud/ui_gold.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "game/ui/hud/ui_things_to_process_player_container.h"
#include "game/ui/hud/ui_wave_timer_label.h"
#include "game/ui/hud/wave_timer.h"
#include "game/visual_effects/floating_text_manager.h"

#include "engine/core/camera_2d.h"
#include "engine/core/gradient_texture.h"
#include "engine/ui/control.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/texture_rect.h"

#include <string>

namespace game {

namespace {

// The number of HUD corners and pending-things rows to prepare, whatever the number of players in
// the run.
constexpr int MAX_PLAYERS = 4;
const engine::Color BACKDROP_TOP = engine::Color::from_html("#0b0b10");

} // namespace

// Runs before _set_up_players_view, which needs _hud and _player_life_bars and shows again what is
// hidden here. Each node is looked up with a null check, so a scene without some of them still
// starts.
void Main::_set_up_view() {
	RunData& run = RunData::get();
	if (auto* gradient = get_node<engine::TextureRect>("Background/Gradient")) {
		engine::GradientTexture picture;
		picture.from = BACKDROP_TOP;
		picture.to = ItemService::get().get_background_gradient_color();
		picture.width = 4;
		picture.height = 256;
		// path() is taken only after colours and size are set, because the texture is referred to
		// by the path this picture yields.
		gradient->set_texture(engine::TextureRef(picture.path()));
	}
	_hud = get_node_or_null("UI/HUD");
	_dim_screen = get_node<UIDimScreen>("UI/DimScreen");
	if (_dim_screen) {
		_dim_screen->set_opacity(0.0);
	}
	_player_life_bars = get_node_or_null("PlayerLifeBars");
	if (_hud) {
		_gold_bag_anchor = get_node<engine::Control>("UI/HUD/%LifeContainerP1/UIBonusGold/AnchorPoint");
		_wave_timer_label = get_node<UIWaveTimerLabel>("UI/HUD/WaveContainer/WaveTimerLabel");
		// Every corner starts hidden; the spawned players show theirs.
		for (int i = 0; i < MAX_PLAYERS; ++i) {
			PlayerUIElements::find(*_hud, _player_life_bars, i).set_hud_visible(false);
		}
		// 25, 27: the pending-things rows hide until their player is known; solo keeps them to the right.
		for (int n = 1; n <= MAX_PLAYERS; ++n) {
			// The row names count from 1 while players count from 0, so player 0 owns row 1.
			auto* row = dynamic_cast<UIThingsToProcessPlayerContainer*>(
					_hud->find_child("UIThingsToProcessPlayerContainer" + std::to_string(n)));
			if (!row) {
				continue;
			}
			row->hide();
			if (!run.is_coop_run) {
				row->set_horizontal_alignment(UIThingsToProcessPlayerContainer::Alignment::END);
			}
		}
		if (!run.is_coop_run) {
			if (auto* margin = dynamic_cast<engine::MarginContainer*>(get_node_or_null("UI/HUD/%ThingsToProcessMarginContainer"))) {
				margin->add_theme_constant_override("margin_right", 0);
			}
		}
	}
	// The label gets its clock by pointer, which is why both have to be found first.
	if (_wave_timer_label && _wave_timer) {
		_wave_timer_label->wave_timer = _wave_timer;
	}
	if (_wave_timer) {
		_wave_timer->tick_started.connect(this, &Main::on_tick_started);
	}
	if (auto* items = get_node_or_null("Items")) {
		// Reaches only the materials that enter the tree from now on.
		items->child_entered_tree.connect(this, &Main::_on_Items_child_entered_tree);
	}
	run.gold_changed.connect(this, &Main::_on_view_gold_changed);
	run.levelled_up.connect(this, &Main::_on_view_levelled_up);
	run.bonus_gold_changed.connect(this, &Main::_on_view_bonus_gold_changed);
	// The signal reports later changes only, so the current amount is shown by hand once; an
	// amount of 0 hides the display from the start.
	_on_view_bonus_gold_changed(run.bonus_gold);
}

// Ignores units that are not players and indices without an entry in _players_ui, as is the case
// before _set_up_players_view has filled it.
void Main::_on_view_player_health_updated(Unit* player, int current, int max) {
	const auto* body = dynamic_cast<const Player*>(player);
	if (!body || body->player_index < 0 || body->player_index >= static_cast<int>(_players_ui.size())) {
		return;
	}
	PlayerUIElements& ui = _players_ui[static_cast<std::size_t>(body->player_index)];
	if (UIProgressBar* bar = ui.life_bar.get()) {
		bar->update_value(current, max);
	}
	// The bar over the character only while hurt and alive, and when the player wants it.
	if (UIProgressBar* over = ui.player_life_bar.get()) {
		// At 10 of 10 the bar stays hidden, at 9 of 10 it shows, and death hides it again. The
		// setting is read at each health change, so switching it takes effect with the next one.
		const bool shown = Services::get().settings().hp_bar_on_character && current < max && !body->dead;
		over->set_visible(shown);
		// A hidden bar keeps its old value, which does no harm because it is refreshed in the same
		// call that shows it.
		if (shown) {
			over->update_value(current, max);
		}
	}
	ui.update_life_label(*body);
}

void Main::_on_view_gold_changed(int new_value, int player_index) {
	if (player_index >= 0 && player_index < static_cast<int>(_players_ui.size())) {
		// A player without a HUD has an entry with empty elements, so the element itself is
		// checked as well as the index.
		if (UIGold* gold = _players_ui[static_cast<std::size_t>(player_index)].gold.get()) {
			gold->update_value(new_value);
		}
	}
}

void Main::_on_view_levelled_up(int player_index) {
	if (player_index >= 0 && player_index < static_cast<int>(_players_ui.size())) {
		_players_ui[static_cast<std::size_t>(player_index)].update_level_label();
	}
}

// Looks the node up on each call, so it works without any stored pointer and does nothing when the
// HUD lacks it.
void Main::_on_view_bonus_gold_changed(int new_value) {
	if (auto* bonus = get_node<UIBonusGold>("UI/HUD/%LifeContainerP1/UIBonusGold")) {
		bonus->update_value(new_value);
		bonus->set_visible(new_value != 0); // shown again at the wave's end
	}
}

void Main::on_tick_started() {
	if (_wave_timer_label) {
		// The override stays on the label once set; this handler has no step that takes it back.
		_wave_timer_label->add_theme_color_override("font_color", CLOCK_TICKING_COLOR);
	}
}

// Builds one entry for each element of _players, in the same order, since the signal handlers and
// _update_view use the player index to reach into both lists.
void Main::_set_up_players_view() {
	_players_ui.clear();
	for (int i = 0; i < static_cast<int>(_players.size()); ++i) {
		auto* player = dynamic_cast<Player*>(_players[static_cast<std::size_t>(i)].get());
		if (!_hud || !player) {
			// A placeholder keeps the following players at their own index. Skipping it would send
			// player 2's gold and health to the entry of player 1.
			_players_ui.emplace_back();
			_players_ui.back().player_index = i;
			continue;
		}
		PlayerUIElements elements = PlayerUIElements::find(*_hud, _player_life_bars, i);
		// Filled with the player's values before being made visible, so the corner does not appear
		// with stale contents.
		elements.update_hud(*player);
		elements.set_hud_visible(true);
		elements.set_hud_position(i);
		_players_ui.push_back(elements);
		// Connected after the entry is stored, so the handler finds it from the first health
		// change on.
		player->health_updated.connect(this, &Main::_on_view_player_health_updated);
		auto* row = dynamic_cast<UIThingsToProcessPlayerContainer*>(
				_hud->find_child("UIThingsToProcessPlayerContainer" + std::to_string(i + 1)));
		if (row) {
			row->show();
		}
	}
	// Colours and places the bars once right away instead of leaving them where the scene put
	// them.
	_update_view();
}

// Children of other types pass by untouched. The is_connected checks matter for a material that
// enters the tree more than once: without them, one pickup would play its effect and text twice.
void Main::_on_Items_child_entered_tree(engine::Node* node) {
	auto* material = dynamic_cast<Item*>(node);
	if (!material) {
		return;
	}
	// Connected once, after whatever the loot code connected when it made the material.
	if (_effects_manager && !material->picked_up.is_connected(_effects_manager, &EffectsManager::on_gold_picked_up)) {
		material->picked_up.connect(_effects_manager, &EffectsManager::on_gold_picked_up);
	}
	if (_floating_text_manager &&
			!material->picked_up.is_connected(_floating_text_manager, &FloatingTextManager::on_material_picked_up)) {
		material->picked_up.connect(_floating_text_manager, &FloatingTextManager::on_material_picked_up);
	}
}

// Bar positions are copied, not attached, so this has to be called again whenever the characters
// have moved.
void Main::_update_view() {
	// Bounded by both lists, as _players_ui is empty until _set_up_players_view has run.
	for (std::size_t i = 0; i < _players_ui.size() && i < _players.size(); ++i) {
		const auto* player = dynamic_cast<const Player*>(_players[i].get());
		PlayerUIElements& elements = _players_ui[i];
		if (!player) {
			continue;
		}
		const engine::VariantMap effects = player->life_bar_effects();
		// The HUD bar and the bar over the character get the same effects, so their colours always
		// agree after this call.
		for (UIProgressBar* bar : {elements.life_bar.get(), elements.player_life_bar.get()}) {
			if (bar) {
				bar->update_color_from_effects(effects);
			}
		}
		engine::Control* container = elements.player_life_bar_container.get();
		const engine::Node2D* anchor = player->get_life_bar_remote_transform();
		if (container && anchor) {
			// A control is placed by its top left corner, so half the size is taken off to centre
			// it: an anchor at (100, 50) and a container of 40 by 10 give (80, 45).
			container->set_position(anchor->get_global_position() - container->get_size() / 2.0);
		}
	}
}

// The bag is part of the HUD and has a screen position, while the caller gets a point in the
// world, so the camera converts it. Without an anchor or a current camera the centre of the map
// stands in.
engine::Vector2 Main::_view_gold_bag_pos() const {
	const auto* anchor = dynamic_cast<const engine::Control*>(_gold_bag_anchor.get());
	if (anchor && _camera && _camera->is_current()) {
		return _camera->screen_to_world(anchor->get_global_position());
	}
	return ZoneService::get().get_map_center();
}

} // namespace game
