/*
 * Checks which floating texts the manager shows for damage, stat changes, healing, pickups and
 * harvests, what they say, and when they return to the pool. The fixture puts a manager, one
 * player and one enemy in a live scene tree and runs one frame, which brings the pooled texts into
 * the tree. Tests call the manager's handlers directly and often peek at the back of
 * available_floating_texts first, because that is the text the next display takes. The count of
 * texts in flight tells whether a call showed anything. The last test works on a bare
 * FloatingText, without manager or tree.
 */
#include "game/visual_effects/floating_text_manager.h"

#include "game/entities/entity.h"
#include "game/entities/units/unit/take_damage_args.h"
#include "game/entities/units/unit/unit.h"
#include "game/items/icon_data.h"
#include "game/items/materials/gold.h"
#include "game/singletons/item_service.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/sound_manager.h"
#include "game/singletons/utils.h"
#include "game/visual_effects/floating_text.h"
#include "game/visual_effects/floating_text_manager_shop.h"
#include "game/visual_effects/register_visual_effect_types.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

#include "engine/core/audio_server.h"
#include "engine/core/class_db.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/silent_audio_server.h"
#include "engine/ui/register_ui_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
using engine::Color;
using engine::Vector2;
using game::FloatingText;
using game::FloatingTextManager;
using game::HitType;

constexpr double FRAME = 1.0 / 60.0;

// A wave scene with the manager in it, its pool added, and one player.
class FloatingTextManagerTest : public ::testing::Test {
protected:
	// The tree is attached to the services before any node is made, and the manager gets its
	// player list before a handler can run. The player stands at (300, 400) and the enemy at (700,
	// 100), so a text's position tells whose it is.
	void SetUp() override {
		game::services().attach_scene_tree(&tree);
		auto& icons = game::ItemService::get().icons;
		for (const char* id : {"icon_gold_on_crit_kill", "icon_gold_on_cursed_kill", "icon_harvesting"}) {
			icons.push_back(std::make_shared<game::IconData>(
					game::IconData{id, engine::TextureRef(std::string("art/icons/ui/") + id + ".svg")}));
		}
		scene = &tree.root().add_child(std::make_unique<engine::Node2D>());
		scene->set_name("Main");
		tree.set_current_scene(scene);
		manager = &scene->add_child(std::make_unique<FloatingTextManager>());
		player = &scene->add_child(std::make_unique<game::Unit>());
		player->set_position({300, 400});
		manager->players = {player};
		enemy = &scene->add_child(std::make_unique<game::Unit>());
		enemy->set_position({700, 100});
		tree.process_frame(FRAME); // the pool joins the scene at the end of the frame
	}
	// The scene leaves the tree while the services still point at that tree. The pointer is then
	// cleared before the tree member is destroyed.
	void TearDown() override {
		tree.root().remove_child(*scene);
		game::services().attach_scene_tree(nullptr);
	}
	// Passes a hit straight to the manager's handler, so no health changes and no damage is worked
	// out. The flags say how the hit went, and the defaults describe a plain one.
	void hit(game::Unit* unit, int value, bool crit = false, bool dodge = false, bool is_protected = false,
			bool armor = false, HitType type = HitType::NORMAL) {
		manager->on_unit_took_damage(unit, value, {}, 0.0, crit, dodge, is_protected, armor, args, type);
	}
	int in_flight() const { return manager->current_nb_of_texts; }

	engine::SceneTree tree;
	engine::Node2D* scene = nullptr;
	FloatingTextManager* manager = nullptr;
	game::Unit* player = nullptr;
	game::Unit* enemy = nullptr;
	game::TakeDamageArgs args{0};
};

TEST_F(FloatingTextManagerTest, PoolOfFiftyJoinsTheSceneAndTextsComeBackAfterTwoDurations) {
	ASSERT_EQ(manager->available_floating_texts.size(), 50u);
	// The pointer is read before display() because the entry leaves the list when its text is
	// shown. The node itself lives on, so the same pointer serves to follow it through the flight
	// and back.
	FloatingText* pooled = manager->available_floating_texts.back().get();
	ASSERT_TRUE(pooled->is_inside_tree());
	FloatingText* shown = manager->display("LEVEL_UP", {100, 200});
	EXPECT_EQ(shown, pooled);
	EXPECT_EQ(manager->available_floating_texts.size(), 49u);
	EXPECT_EQ(in_flight(), 1);
	EXPECT_EQ(shown->get_centre(), Vector2(100, 200)); // centred on its point
	// Rise for one duration, then shrink and fade for another.
	for (int i = 0; i < 59; ++i) {
		tree.process_frame(FRAME);
	}
	EXPECT_TRUE(shown->is_displaying());
	EXPECT_LT(shown->modulate.a, 0.1);
	tree.process_frame(FRAME);
	tree.process_frame(FRAME);
	EXPECT_FALSE(shown->is_displaying());
	EXPECT_EQ(in_flight(), 0);
	EXPECT_EQ(manager->available_floating_texts.size(), 50u);
	EXPECT_EQ(manager->available_floating_texts.back().get(), shown);
}

TEST_F(FloatingTextManagerTest, TextNotYetInTheSceneStaysInThePoolAndANewOneIsMade) {
	auto& late = scene->add_child(std::make_unique<FloatingTextManager>()); // its pool joins at the frame's end
	// No frame has run since this manager was added, so its pooled texts are still outside the
	// tree. The text shown is therefore a fresh one and the pool keeps its 50. Once the flight
	// ends the fresh text is added to the pool, which grows to 51.
	FloatingText* shown = late.display("7", {50, 60}, Color(), {}, std::nullopt, false, std::nullopt, false);
	ASSERT_NE(shown, nullptr);
	EXPECT_TRUE(shown->is_inside_tree());
	EXPECT_EQ(late.available_floating_texts.size(), 50u);
	EXPECT_EQ(shown->get_centre(), Vector2(50, 60));
	for (int i = 0; i < 62; ++i) {
		tree.process_frame(FRAME);
	}
	EXPECT_EQ(late.available_floating_texts.size(), 51u); // the new one joins the pool
}

TEST_F(FloatingTextManagerTest, PastTheCapEnemyNumbersDropButAPlayersDamageShows) {
	// No frame runs between the hits, so no text finishes and the count only rises. The limit is
	// compared with the count before the new text: at 100 the next one still shows, at 101 an
	// enemy's number is dropped. Damage to a player passes the limit and takes the count to 102.
	for (int i = 0; i < 101; ++i) {
		hit(enemy, 5);
	}
	EXPECT_EQ(in_flight(), 101); // "more than 100": the 101st still shows
	hit(enemy, 5);
	EXPECT_EQ(in_flight(), 101);
	hit(player, 3);
	EXPECT_EQ(in_flight(), 102);
}

TEST_F(FloatingTextManagerTest, DamageTextsByWhoWasHitAndHow) {
	struct Case {
		const char* name;
		bool on_player;
		int value;
		bool crit, dodge, is_protected, armor;
		HitType type;
		std::string text;
		Color color;
		int icons;
	};
	const Color white;
	// The rows also fix which rule wins when several could apply. A crit on an armoured enemy is
	// yellow, not grey. A dodged or nullified hit of 0 on a player shows its word, while a plain 0
	// shows the digit in white, not red. The gold hit types add an icon and leave text and colour
	// as the crit flag sets them.
	const Case cases[] = {
			{"player hurt", true, 4, false, false, false, false, HitType::NORMAL, "-4", Color(1, 0, 0, 1), 0},
			{"player dodged", true, 0, false, true, false, false, HitType::NORMAL, "DODGE", white, 0},
			{"player protected", true, 0, false, false, true, false, HitType::NORMAL, "NULLIFIED", white, 0},
			{"player hit for nothing", true, 0, false, false, false, false, HitType::NORMAL, "0", white, 0},
			{"enemy crit", false, 20, true, false, false, true, HitType::NORMAL, "20", Color(1, 1, 0, 1), 0},
			{"enemy armoured", false, 2, false, false, false, true, HitType::NORMAL, "2", FloatingTextManager::ARMOR_GREY, 0},
			{"enemy plain", false, 9, false, false, false, false, HitType::NORMAL, "9", white, 0},
			{"gold on crit kill", false, 9, true, false, false, false, HitType::GOLD_ON_CRIT_KILL, "9", Color(1, 1, 0, 1), 1},
			{"gold on cursed kill", false, 9, false, false, false, false, HitType::GOLD_ON_CURSED_KILL, "9", white, 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Peeked before the hit, as the handler returns nothing to inspect. No frame runs between
		// the cases, so earlier texts stay in flight and each case takes a different one.
		FloatingText* next = manager->available_floating_texts.back().get();
		hit(c.on_player ? player : enemy, c.value, c.crit, c.dodge, c.is_protected, c.armor, c.type);
		EXPECT_TRUE(next->is_displaying());
		EXPECT_EQ(next->get_content(), c.text);
		EXPECT_EQ(next->self_modulate, c.color);
		EXPECT_EQ(next->get_icon_count(), c.icons);
		EXPECT_EQ(next->get_centre(), (c.on_player ? player : enemy)->get_global_position());
	}
	game::Services::get().settings().damage_display = false;
	// With the setting off, neither side's damage shows, not even the player's, which passes the
	// limit on texts.
	int before = in_flight();
	hit(player, 5);
	hit(enemy, 5);
	EXPECT_EQ(in_flight(), before);
}

TEST_F(FloatingTextManagerTest, StatChangesShowGoldOrRedWithTheirSound) {
	// Each list holds one sound, so the sound queued can be predicted whichever way the manager
	// picks from a list.
	auto up = std::make_shared<engine::Sound>("sounds/up.wav");
	auto down = std::make_shared<engine::Sound>("sounds/down.wav");
	manager->stat_pos_sounds = {up};
	manager->stat_neg_sounds = {down};
	struct Case {
		int value;
		std::string text;
		Color color;
		const engine::Sound* sound;
		double db;
	};
	// Zero falls on the negative side: it shows "0" without a plus sign, in red, with the lower
	// sound at -8 dB. Only values above zero get the plus, the gold colour and -3 dB.
	const Case cases[] = {{3, "+3", game::Utils::GOLD_COLOR, up.get(), -3.0}, {0, "0", Color(1, 0, 0, 1), down.get(), -8.0},
			{-2, "-2", Color(1, 0, 0, 1), down.get(), -8.0}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.value);
		FloatingText* next = manager->available_floating_texts.back().get();
		manager->on_stat_added("stat_armor", c.value, 0.0, 0);
		EXPECT_EQ(next->get_content(), c.text);
		EXPECT_EQ(next->self_modulate, c.color);
		EXPECT_EQ(next->get_centre(), Vector2(300, 350)); // 50 px above the player
		// The queue keeps the sounds of earlier cases, so the newest entry is the one that belongs
		// to this call.
		const auto& queued = game::SoundManager::get().sounds_to_play();
		ASSERT_FALSE(queued.empty());
		EXPECT_EQ(queued.back().sound.get(), c.sound);
		EXPECT_DOUBLE_EQ(queued.back().volume, c.db);
		EXPECT_DOUBLE_EQ(queued.back().pitch_rand, 0.2);
	}
	// Removed stats show negated; ignored stats and dead players show nothing.
	FloatingText* next = manager->available_floating_texts.back().get();
	manager->on_stat_removed("stat_armor", 4, 0.0, 0);
	EXPECT_EQ(next->get_content(), "-4");
	manager->ignored_stats.insert("stat_armor");
	int before = in_flight();
	manager->on_stat_added("stat_armor", 1, 0.0, 0);
	// Cleared again so that the next calls stay silent only because the player is dead, not
	// because the stat is ignored.
	manager->ignored_stats.clear();
	player->dead = true;
	manager->on_stat_added("stat_armor", 1, 0.0, 0);
	manager->on_levelled_up(0);
	manager->on_harvested(5, 0);
	manager->on_healed(5, 0);
	EXPECT_EQ(in_flight(), before);
}

TEST_F(FloatingTextManagerTest, EventTexts) {
	FloatingText* next = manager->available_floating_texts.back().get();
	manager->on_healed(6, 0);
	EXPECT_EQ(next->get_content(), "+6");
	EXPECT_EQ(next->self_modulate, FloatingTextManager::HEAL_GREEN);
	// Healing by 0 must show nothing, so the count is taken after the text for 6 has started.
	int before = in_flight();
	manager->on_healed(0, 0);
	EXPECT_EQ(in_flight(), before);

	game::Gold material;
	material.set_position({10, 20});
	material.boosted = 2;
	// The pool's back has changed since the healing text was taken, so it has to be read again
	// before each new text.
	next = manager->available_floating_texts.back().get();
	manager->on_material_picked_up(&material, 0);
	EXPECT_EQ(next->get_content(), "x2");
	EXPECT_EQ(next->self_modulate, game::Utils::GOLD_COLOR);
	before = in_flight();
	// A boost of 1 is the plain value and shows nothing, while 2 shows "x2".
	material.boosted = 1;
	manager->on_material_picked_up(&material, 0);
	// A boost of 3 would show a text on its own merits, so the silence that follows comes from
	// clean_up_room().
	material.boosted = 3;
	manager->clean_up_room();
	manager->on_material_picked_up(&material, 0);
	EXPECT_EQ(in_flight(), before);

	next = manager->available_floating_texts.back().get();
	// Harvest texts still appear after clean_up_room(), and a loss keeps its minus sign.
	manager->on_harvested(-2, 0);
	EXPECT_EQ(next->get_content(), "-2");
}

TEST_F(FloatingTextManagerTest, ShopIconIsAlwaysShownWithTheCaughtSound) {
	auto& shop = scene->add_child(std::make_unique<game::FloatingTextManagerShop>());
	// Lets the shop manager's own pool join the tree, as the fixture's frame did for the first
	// manager.
	tree.process_frame(FRAME);
	shop.caught_sound = std::make_shared<engine::Sound>("sounds/caught.wav");
	// 200 is well past the limit that drops enemy numbers, so a shown text proves that the shop
	// icon does not heed it.
	shop.current_nb_of_texts = 200;
	FloatingText* shown = shop.display_shop_icon("art/icons/ui/icon_harvesting.svg", {5, 5}, {0, -40});
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(shown->get_icon_count(), 1);
	EXPECT_DOUBLE_EQ(game::SoundManager::get().sounds_to_play().back().volume, -2.0);
}

} // namespace

namespace {

TEST_F(FloatingTextManagerTest, SceneFilesNameTheSoundListsLoadedAtSetUp) {
	// The scene names its root by class, so the types must be registered before it is
	// instantiated.
	engine::register_core_types();
	engine::register_ui_types();
	game::register_visual_effect_types();
	test::TempDir dir;
	// The scene gives sounds as path strings, while the manager's lists hold loaded sounds.
	// stat_neg_sounds is left out on purpose for the check that an unnamed list stays empty.
	dir.write("scenes/texts.json", R"({"type": "PackedScene", "root": {"class": "FloatingTextManager",
		"name": "FloatingTextManager", "properties": {"duration": 0.25, "ignored_stats": ["stat_curse"],
		"stat_pos_sounds": ["sounds/level_up.wav"], "harvest_neg_sounds": ["sounds/hit.wav", "sounds/dodge.wav"]}}})");
	engine::ResourceLoader files(dir.path());
	auto packed = files.load_as<engine::PackedScene>("scenes/texts.json");
	ASSERT_NE(packed, nullptr);
	// The audio server has to be in the tree before the manager is added, because the paths are
	// turned into sounds at that point. The scene comes from the temporary directory, but the
	// sound files come from the content directory.
	tree.add_server(std::make_unique<engine::SilentAudioServer>(test::content_dir()));
	auto& loaded = static_cast<FloatingTextManager&>(scene->add_child(packed->instantiate()));
	EXPECT_DOUBLE_EQ(loaded.duration, 0.25);
	EXPECT_EQ(loaded.ignored_stats.count("stat_curse"), 1u);
	ASSERT_EQ(loaded.stat_pos_sounds.size(), 1u);
	EXPECT_EQ(loaded.stat_pos_sounds[0]->path(), "sounds/level_up.wav");
	EXPECT_EQ(loaded.harvest_neg_sounds.size(), 2u);
	EXPECT_TRUE(loaded.stat_neg_sounds.empty());
}

// The font size follows the shrink, rounded, and a size set from elsewhere is
// replaced at the first step; the box stays centred on its point.
TEST(FloatingTextScaleTest, FontSizeFollowsTheShrinkAndReplacesASizeSetElsewhere) {
	FloatingText text;
	text.font_size = 40;
	text.set_text("12");
	// Written past the text's own font_size. The first step has scale 1.0, which must still put 40
	// in place of this 7.
	text.add_theme_font_size_override("font_size", 7);
	text.set_centre({100, 50});
	const auto size_now = [&text] { return text.theme_font_size_overrides().at("font_size"); };
	// Sizes are 40 times the scale, rounded to the nearest: 0.51 gives 20.4 and 0.49 gives 19.6,
	// so both become 20. Scales of 0 and below stop at 1, as a font cannot be smaller. The
	// repeated 0.3 checks that an unchanged scale changes nothing, and the final 1.0 that the
	// shrink can be undone.
	const struct {
		double scale;
		int size;
	} steps[] = {{1.0, 40}, {0.5, 20}, {0.51, 20}, {0.49, 20}, {0.3, 12}, {0.3, 12}, {0.0, 1}, {-1.0, 1}, {1.0, 40}};
	for (const auto& step : steps) {
		text.set_text_scale(step.scale);
		EXPECT_EQ(size_now(), step.size) << "scale " << step.scale;
		// The box shrinks with the font, so its corner has to move to keep the centre. A box of 20
		// by 10 around (100, 50) would start at (90, 45).
		const Vector2 box = text.get_combined_minimum_size();
		EXPECT_EQ(text.get_size(), box) << "scale " << step.scale;
		EXPECT_EQ(text.get_position(), Vector2(100, 50) - box * 0.5) << "scale " << step.scale;
	}
}

} // namespace
