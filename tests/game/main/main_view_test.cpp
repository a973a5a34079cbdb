// The wave scene's view wired by Main: HUD corners, the bars over the
// characters, the clock label, the bag's place and the effects and texts
// that follow enemies and materials.
#include "game/entities/units/enemies/enemy.h"
#include "game/entities/units/player/player.h"
#include "game/global/effects_manager.h"
#include "game/global/entity_spawner.h"
#include "game/global/my_camera.h"
#include "game/items/materials/item.h"
#include "game/singletons/zone_service.h"
#include "game/singletons/settings.h"
#include "game/ui/hud/player_ui_elements.h"
#include "game/ui/hud/ui_bonus_gold.h"
#include "game/ui/hud/ui_gold.h"
#include "game/ui/hud/ui_dim_screen.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "game/ui/hud/ui_things_to_process_player_container.h"
#include "game/ui/hud/ui_upgrade_to_process_list.h"
#include "game/ui/hud/ui_wave_timer_label.h"
#include "game/ui/hud/wave_timer.h"
#include "game/visual_effects/floating_text_manager.h"
#include "tests/game/main/wave_scene_fixture.h"

#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"

#include <cmath>

namespace {

using game::Main;
using game::UIProgressBar;

class MainViewTest : public wave_test::WaveSceneFixture {
protected:
	// Rows are numbered from 1 while players are indexed from 0, so the player at index i has row
	// i + 1. The search goes by name under the HUD, and the cast gives null when the found node is
	// of another type.
	game::UIThingsToProcessPlayerContainer* row(Main& main, int n) {
		return dynamic_cast<game::UIThingsToProcessPlayerContainer*>(
				main.get_node_or_null("UI/HUD")->find_child("UIThingsToProcessPlayerContainer" + std::to_string(n)));
	}
};

// Opens a two-player scene, compares each record with its character, then checks that the two
// unused corners stay hidden and that a bar moves with its character.
TEST_F(MainViewTest, EachSpawnedPlayerGetsItsCornerAndABarOverItsCharacter) {
	Main& main = open(3, 2);
	const auto& records = main.get_players_ui();
	ASSERT_EQ(records.size(), 2u);
	for (int i = 0; i < 2; ++i) {
		SCOPED_TRACE(i);
		const game::PlayerUIElements& ui = records[static_cast<std::size_t>(i)];
		EXPECT_EQ(ui.player_index, i);
		ASSERT_NE(ui.life_bar.get(), nullptr);
		ASSERT_NE(ui.player_life_bar.get(), nullptr);
		EXPECT_TRUE(ui.is_hud_visible());
		EXPECT_TRUE(ui.life_bar.get()->is_visible());
		// With two players the corner bars are drawn at the co-op opacity rather than at full
		// strength.
		EXPECT_DOUBLE_EQ(ui.life_bar.get()->modulate.a, game::PlayerUIElements::COOP_BAR_OPACITY);
		const auto* player = dynamic_cast<const game::Player*>(main.get_players()[static_cast<std::size_t>(i)].get());
		ASSERT_NE(player, nullptr);
		EXPECT_EQ(ui.life_label.get()->get_text(), game::PlayerUIElements::life_text(player->current_stats.health,
															 player->max_stats.health));
		EXPECT_EQ(ui.level_label.get()->get_text(), game::PlayerUIElements::level_text(game::run_data().get_player_level(i)));
		// The bar's box is centred on the character's anchor above its head.
		const engine::Control& box = *ui.player_life_bar_container.get();
		// A control's position is its top-left corner, so half the size is added to reach the
		// middle: a box at (100, 50) sized 40 by 10 has its centre at (120, 55).
		const engine::Vector2 centre = box.get_global_position() + box.get_size() / 2.0;
		EXPECT_LT(centre.distance_to(player->get_life_bar_remote_transform()->get_global_position()), 0.5);
		EXPECT_TRUE(row(main, i + 1)->is_visible());
	}
	// The corners and rows of players not in the run stay hidden.
	for (int i = 2; i < 4; ++i) {
		game::PlayerUIElements unused = game::PlayerUIElements::find(*main.get_node_or_null("UI/HUD"), nullptr, i);
		EXPECT_FALSE(unused.life_bar.get()->is_visible());
		EXPECT_FALSE(row(main, i + 1)->is_visible());
		// Rows on the left and the right side are filled from opposite ends: index 2 aligns to
		// BEGIN and index 3 to END.
		EXPECT_EQ(row(main, i + 1)->get_horizontal_alignment(), i == 2 ? game::UIThingsToProcessPlayerContainer::Alignment::BEGIN
																		: game::UIThingsToProcessPlayerContainer::Alignment::END);
	}
	// The bars follow their character as it moves.
	auto* first = main.get_players()[0].get();
	// The box is compared again only after one tick, because the bar gets its new place while the
	// tree steps and not inside the setter.
	first->set_global_position(first->get_global_position() + engine::Vector2(150, 40));
	tree.step(wave_test::TICK);
	const engine::Control& box = *records[0].player_life_bar_container.get();
	EXPECT_LT((box.get_global_position() + box.get_size() / 2.0)
						.distance_to(dynamic_cast<game::Player*>(first)->get_life_bar_remote_transform()->get_global_position()),
			0.5);
}

// The effect is given to player index 1 alone, so that index 0 serves as the control: a colour
// applied to the wrong player or to both would show there.
TEST_F(MainViewTest, HitProtectionColoursBothLifeBarsOfThatPlayer) {
	build_run(2, 2);
	// Run data is filled between build_run and open_scene, so the character already finds the
	// effect when the scene creates it. Set after opening, it would come too late for the spawn.
	game::run_data().get_player_effects(1)["hit_protection"] = 2;
	Main& main = open_scene();
	auto* player = dynamic_cast<game::Player*>(main.get_players()[1].get());
	ASSERT_NE(player, nullptr);
	// Makes sure the effect reached the character; otherwise the colour checks below would fail
	// for a reason that has nothing to do with the bars.
	ASSERT_GT(player->get_hit_protection(), 0);
	tree.step(wave_test::TICK);
	const game::PlayerUIElements& protected_ui = main.get_players_ui()[1];
	// effect_colors holds pairs, and the second half of its first entry is the colour expected on
	// the corner bar and on the bar over the character.
	const engine::Color colour = protected_ui.life_bar.get()->effect_colors.front().second;
	EXPECT_EQ(protected_ui.life_bar.get()->get_fill_color(), colour);
	EXPECT_EQ(protected_ui.player_life_bar.get()->get_fill_color(), colour);
	const game::PlayerUIElements& other = main.get_players_ui()[0];
	EXPECT_EQ(other.life_bar.get()->get_fill_color(), other.life_bar.get()->get_progress_color());
}

// A solo run differs from co-op in its layout: the first row aligns to END here. The test also
// covers the clock label, the backdrop, the undimmed screen and the bag's position.
TEST_F(MainViewTest, SoloClockRowsBackdropAndTheBagUnderTheBonusGold) {
	Main& main = open(4, 1);
	auto* label = main.get_node<game::UIWaveTimerLabel>("UI/HUD/WaveContainer/WaveTimerLabel");
	auto* clock = main.get_node<game::WaveTimer>("WaveTimer");
	ASSERT_NE(label, nullptr);
	ASSERT_NE(clock, nullptr);
	EXPECT_EQ(label->wave_timer.get(), clock);
	EXPECT_EQ(label->get_text(), game::UIWaveTimerLabel::seconds_text(clock->get_time_left()));
	EXPECT_EQ(row(main, 1)->get_horizontal_alignment(), game::UIThingsToProcessPlayerContainer::Alignment::END);
	auto* backdrop = main.get_node<engine::TextureRect>("Background/Gradient");
	ASSERT_NE(backdrop, nullptr);
	// Searching backwards from position 0 can match only at the very start, so a result of 0 means
	// that the path begins with this prefix. Whatever follows the prefix is left open.
	EXPECT_EQ(backdrop->get_texture().path().rfind("generated:gradient", 0), 0u);
	EXPECT_DOUBLE_EQ(main.get_node<game::UIDimScreen>("UI/DimScreen")->get_opacity(), 0.0);

	// The bag stands where the bonus-gold counter is on screen, not in the map's middle.
	auto* anchor = main.get_node<engine::Control>("UI/HUD/%LifeContainerP1/UIBonusGold/AnchorPoint");
	ASSERT_NE(anchor, nullptr);
	auto* camera = main.get_node<game::MyCamera>("Camera");
	const engine::Vector2 bag = main.get_gold_bag_pos();
	// The bag's position is in world coordinates and the anchor's is in screen coordinates, so the
	// camera has to convert one before they can be compared.
	EXPECT_LT(camera->world_to_screen(bag).distance_to(anchor->get_global_position()), 0.5);
	EXPECT_GT(bag.distance_to(game::ZoneService::get().get_map_center()), 100.0);
	// An override, once set, is returned unchanged in place of the position worked out from the
	// HUD.
	main.override_gold_bag_pos = {10, 20};
	EXPECT_EQ(main.get_gold_bag_pos(), engine::Vector2(10, 20));

	// The last seconds tick and the clock turns red.
	clock->start(7.0);
	// The clock has about 4.5 of its 7 seconds left after this, which is already inside the span
	// where the label takes the ticking colour.
	run_for(2.5);
	EXPECT_EQ(label->get_theme_color("font_color"), Main::CLOCK_TICKING_COLOR);
}

// Signals are emitted by hand and the managers' counters are read before and after, so the test
// covers the wiring without needing a fight to cause the events.
TEST_F(MainViewTest, EnemiesAndMaterialsShowTheirEffectsAndTexts) {
	Main& main = open(2, 1);
	auto* effects = main.get_node<game::EffectsManager>("EffectsManager");
	auto* texts = main.get_node<game::FloatingTextManager>("FloatingTextManager");
	auto* spawner = main.get_node<game::EntitySpawner>("EntitySpawner");
	auto scene = loader.load_as<engine::PackedScene>("scenes/entities/enemies/slime.json");
	ASSERT_NE(scene, nullptr);
	// The enemy is placed 400 units to the side so that it does not start on top of the player.
	const engine::Vector2 where = main.get_players()[0].get()->get_global_position() + engine::Vector2(400, 0);
	auto* enemy = dynamic_cast<game::Enemy*>(spawner->spawn_entity(*scene, {where, game::EntityType::ENEMY}));
	ASSERT_NE(enemy, nullptr);
	tree.step(wave_test::TICK);

	// Only the difference counts, since spawning may already have started effects of its own.
	const int effects_before = effects->current_graphical_effects;
	enemy->healed.emit(enemy);
	enemy->stats_boosted.emit(enemy);
	enemy->speed_removed.emit(enemy);
	EXPECT_EQ(effects->current_graphical_effects, effects_before + 3);
	const int texts_before = texts->current_nb_of_texts;
	enemy->state_changed.emit(enemy);
	EXPECT_EQ(texts->current_nb_of_texts, texts_before + 1);

	// A material under Items: its pick-up reaches both managers, once each, however it was made.
	auto gold_scene = loader.load_as<engine::PackedScene>("scenes/items/gold.json");
	ASSERT_NE(gold_scene, nullptr);
	std::unique_ptr<game::Item> made = gold_scene->instantiate_as<game::Item>();
	ASSERT_NE(made, nullptr);
	// This connection exists before the material enters the tree. Main must add the one that is
	// missing and must not repeat this one.
	made->picked_up.connect(effects, &game::EffectsManager::on_gold_picked_up); // as the loot code may
	game::Item& gold = main.get_node_or_null("Items")->add_child(std::move(made));
	EXPECT_TRUE(gold.picked_up.is_connected(texts, &game::FloatingTextManager::on_material_picked_up));
	// One connection for the effects and one for the texts. A repeated effects connection would
	// make it 3 and play two bursts for a single pick-up.
	EXPECT_EQ(gold.picked_up.connection_count(), 2u);
	const int bursts_before = effects->current_graphical_effects;
	gold.picked_up.emit(&gold, 0);
	EXPECT_EQ(effects->current_graphical_effects, bursts_before + 1);
}

// Walks through the run and player signals one by one and reads the HUD after each, without
// stepping the tree: the controls have to be updated inside the signal handlers.
TEST_F(MainViewTest, TheHudFollowsLifeGoldLevelAndBonusGold) {
	Main& main = open(3, 1);
	auto& player = dynamic_cast<game::Player&>(*main.get_players()[0].get());
	const game::PlayerUIElements& ui = main.get_players_ui().at(0);
	const int max = player.max_stats.health;
	EXPECT_FALSE(ui.player_life_bar.get()->is_visible()); // unhurt: no bar over the character

	// Integer division drops the remainder, so the expected percentage repeats max / 2: with a
	// maximum of 15 the health is 7 and the bar stands at about 46.7, not 50.
	player.current_stats.health = max / 2;
	player.health_updated.emit(&player, player.current_stats.health, max);
	EXPECT_EQ(ui.life_label.get()->get_text(), game::PlayerUIElements::life_text(max / 2, max));
	EXPECT_NEAR(ui.life_bar.get()->get_value(), 100.0 * (max / 2) / max, 1e-9);
	EXPECT_TRUE(ui.life_bar.get()->is_flashing());
	ASSERT_TRUE(ui.player_life_bar.get()->is_visible());
	EXPECT_NEAR(ui.player_life_bar.get()->get_value(), 100.0 * (max / 2) / max, 1e-9);
	// The setting takes effect at the next health update, hence the signal is sent again with the
	// same values.
	services->settings().hp_bar_on_character = false;
	player.health_updated.emit(&player, player.current_stats.health, max);
	EXPECT_FALSE(ui.player_life_bar.get()->is_visible());
	services->settings().hp_bar_on_character = true;
	// Full health hides the bar even though the setting allows it again.
	player.health_updated.emit(&player, max, max);
	EXPECT_FALSE(ui.player_life_bar.get()->is_visible());

	game::RunData& run = game::run_data();
	const int gold = run.get_player_gold(0);
	run.add_gold(12, 0);
	EXPECT_EQ(ui.gold.get()->gold_label()->get_text(), std::to_string(gold + 12));
	// The signal carries only the player's index, so the level must be in the run data before it
	// is emitted; the label then reads 4 from there.
	run.players_data[0].current_level = 4;
	ASSERT_TRUE(row(main, 1)->upgrades()->is_empty());
	run.levelled_up.emit(0);
	EXPECT_EQ(ui.level_label.get()->get_text(), "LV.4");
	EXPECT_FALSE(row(main, 1)->upgrades()->is_empty()); // the loot code finds the row inside the HUD scene
	// 5 of the 20 points needed gives 100 × 5 / 20 = 25 on the bar.
	run.xp_added.emit(5.0, 20.0, 0);
	EXPECT_NEAR(ui.xp_bar.get()->get_value(), 25.0, 1e-9);

	auto* bonus = main.get_node<game::UIBonusGold>("UI/HUD/%LifeContainerP1/UIBonusGold");
	ASSERT_NE(bonus, nullptr);
	EXPECT_FALSE(bonus->is_visible()); // none held yet
	// The counter shows itself for an amount above zero and hides again at zero, so 7 followed by
	// 0 covers both directions.
	run.bonus_gold_changed.emit(7);
	EXPECT_TRUE(bonus->is_visible());
	EXPECT_EQ(bonus->gold_label()->get_text(), "7");
	run.bonus_gold_changed.emit(0);
	EXPECT_FALSE(bonus->is_visible());
}

} // namespace
