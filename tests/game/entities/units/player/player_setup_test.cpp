/*
 * Checks how the contents of a run become a spawned player: its child nodes, stats, weapons,
 * appearances and highlight. Most tests write to the run first and then call spawn, which reads
 * it. Others go on to change the run, the temporary stats or a setting and trigger the matching
 * update, to see what follows the change and what stays as it was.
 */
#include "tests/game/entities/units/player/player_fixture.h"

#include "game/entities/units/player/weapons_container.h"
#include "game/items/item_appearance_data.h"
#include "game/weapons/weapon.h"

#include "engine/core/log.h"
#include "engine/core/sprite_2d.h"

#include <cmath>
#include <numbers>

namespace player_test {
namespace {

using game::Weapon;

class PlayerSetup : public PlayerFixture {};

TEST_F(PlayerSetup, TheSceneFileLoadsWithEveryChildAndTheCharactersBody) {
	// Checked first, with the errors as text, because a catalogue that failed to load would make
	// the later checks hard to understand.
	ASSERT_TRUE(errors.errors().empty()) << errors.to_text();
	Player& player = spawn();
	for (const char* child : {"LifestealTimer", "InvincibilityTimer", "LoseHealthTimer", "OneSecondTimer",
				 "MovingTimer", "NotMovingTimer", "BoostTimer", "Animation/Legs", "Animation/Shadow",
				 "Animation/Highlight", "Animation/Sprite", "ItemAttractArea", "ItemPickupArea", "Weapons",
				 "RunningSmoke", "LifeBarTransform"}) {
		EXPECT_TRUE(player.has_node(child)) << child;
	}
	for (const char* animation : {"idle", "move", "death"}) {
		EXPECT_TRUE(player.get_animation_player()->has_animation(animation)) << animation;
	}
	// The body belongs to the hiker, the character that start_run gives to each player.
	EXPECT_EQ(player.get_sprite()->texture.path(), "art/entities/players/character_hiker_body.svg");
	EXPECT_EQ(player.get_life_bar_remote_transform(), player.get_node<engine::Node2D>("LifeBarTransform"));
	EXPECT_EQ(player.life_bar_effects().find("hit_protection")->as_int(), 0);
}

TEST_F(PlayerSetup, AnInvulnerablePlayerIsOutOfReachFromItsFirstStep) {
	// Set before spawn, and no step is run afterwards: the hurtbox has to be off by the time spawn
	// returns.
	run().invulnerable = true;
	Player& player = spawn();
	// Before any deferred call has run: the first physics step already finds no hurtbox to hit.
	ASSERT_NE(player.get_hurtbox(), nullptr);
	EXPECT_TRUE(player.get_hurtbox()->is_disabled());
}

TEST_F(PlayerSetup, MaxHealthSpeedArmourAndDodgeComeFromTheRun) {
	struct Case {
		int max_hp;
		int hp_cap;
		int speed;
		int speed_cap;
		int dodge;
		int expected_health;
		int expected_speed;
		double expected_dodge;
	};
	// First row: a maximum of 0 still gives 1 health. Second: 150 is cut to the cap of 100, speed
	// 15 gives 300 * 1.15 = 345, and 75 dodge stops at 0.6. Third: speed 15 is cut to its cap of
	// 10, so 330, while 30 dodge stays below its limit as 0.3.
	const Case cases[] = {
			{0, 9999, 0, 9999, 0, 1, 300, 0.0},
			{150, 100, 15, 9999, 75, 100, 345, 0.6},
			{20, 9999, 15, 10, 30, 20, 330, 0.3},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.max_hp) + " hp, speed " + std::to_string(c.speed));
		// A new run for each case keeps the caps and stats of the previous one from leaking in.
		start_run(1);
		effects()["stat_max_hp"] = c.max_hp;
		effects()["hp_cap"] = c.hp_cap;
		effects()["stat_speed"] = c.speed;
		effects()["speed_cap"] = c.speed_cap;
		effects()["stat_dodge"] = c.dodge;
		effects()["stat_armor"] = 4;
		Player& player = spawn();
		EXPECT_EQ(player.max_stats.health, c.expected_health);
		EXPECT_EQ(player.current_stats.health, c.expected_health);
		EXPECT_EQ(player.max_stats.speed, c.expected_speed);
		EXPECT_DOUBLE_EQ(player.max_stats.dodge, c.expected_dodge);
		EXPECT_EQ(player.current_stats.armor, 4);
		// Queued and then stepped once, so that the old player is gone before the next case spawns
		// at the same place.
		player.queue_free();
		ticks(1);
	}
}

TEST_F(PlayerSetup, HealthAboveALoweredMaxStaysUntilSomethingChangesIt) {
	effects()["stat_max_hp"] = 30;
	Player& player = spawn();
	std::vector<int> max_sent;
	// Connected after spawn, so signals sent during setup are not counted.
	player.health_updated.connect([&max_sent](game::Unit*, int, int max) { max_sent.push_back(max); });
	game::TempStats::get().add_stat("stat_max_hp", -10, 0);
	// Reaches update_player_stats through the connection made in spawn. The maximum drops from 30
	// to 20, the current health stays at 30, and exactly one signal is expected.
	run().emit_stats_updated();
	EXPECT_EQ(player.max_stats.health, 20);
	EXPECT_EQ(player.current_stats.health, 30);
	EXPECT_EQ(max_sent, std::vector<int>{20});
}

TEST_F(PlayerSetup, WeaponsStandOnTheirAttachPointsAndMoreThanSixOnACircle) {
	for (int i = 0; i < 3; ++i) {
		give_weapon("weapon_knife_1");
	}
	Player& three = spawn();
	const auto* container = three.get_weapons_container();
	ASSERT_EQ(three.get_nb_weapons(), 3);
	for (int i = 0; i < 3; ++i) {
		SCOPED_TRACE(i);
		const Weapon* weapon = three.get_current_weapons()[static_cast<std::size_t>(i)];
		EXPECT_EQ(weapon->weapon_pos, i);
		EXPECT_EQ(weapon->weapon_id, "weapon_knife");
		EXPECT_EQ(weapon->get_player(), &three);
		EXPECT_EQ(weapon->get_hit_player_index(), 0);
		// The attach point depends on the number of weapons as well as on the slot, hence the
		// second argument.
		EXPECT_EQ(weapon->get_position(), container->get_attach_position(i, 3));
		EXPECT_EQ(weapon->get_idle_angle(), 0.0);
	}
	// Without this, the loop above would also pass if every slot had the same position.
	EXPECT_NE(container->get_attach_position(0, 3), container->get_attach_position(1, 3));

	start_run(1);
	for (int i = 0; i < 7; ++i) {
		// Odd slots get a pistol and even ones a knife, so the circle is checked with mixed
		// weapons.
		give_weapon(i % 2 ? "weapon_pistol_1" : "weapon_knife_1");
	}
	Player& seven = spawn(Vector2(400, 0));
	ASSERT_EQ(seven.get_nb_weapons(), 7);
	for (int i = 0; i < 7; ++i) {
		SCOPED_TRACE(i);
		const Vector2 at = seven.get_current_weapons()[static_cast<std::size_t>(i)]->get_position();
		// All seven stand at the same distance of 65 from the player, whatever their kind.
		EXPECT_NEAR(at.length(), 65.0, 1e-9);
		// The remainder folds the expected angle into the range that atan2 returns: slot 4 is at
		// about 205.7 degrees, which becomes -154.3.
		EXPECT_NEAR(std::atan2(at.y, at.x), std::remainder(i * 2.0 * std::numbers::pi / 7.0, 2.0 * std::numbers::pi),
				1e-9);
	}
}

TEST_F(PlayerSetup, AppearancesBelowMinusOneAreDrawnBehindTheBody) {
	run().add_item(catalogue().find_item("item_beanie"), 0);    // depth 2
	run().add_item(catalogue().find_item("item_butterfly"), 0); // depth -2
	auto front = std::make_shared<game::ItemAppearanceData>();
	// Exactly on the limit: -1 is not below -1, so this one must end up in front of the body.
	front->depth = -1.0;
	front->sprite = engine::TextureRef("art/icons/items/item_helmet.svg");
	// Added straight to the run's list, as this appearance is made by hand and belongs to no
	// catalogue item.
	run().players_data[0].appearances.push_back(front);
	Player& player = spawn();
	ASSERT_EQ(player.get_item_appearances().size(), 3u);
	std::vector<std::string> order;
	for (engine::Node* child : player.get_animation_node()->get_children()) {
		const auto* sprite = dynamic_cast<engine::Sprite2D*>(child);
		// Appearances are identified by their texture and the fixed nodes by their name, which
		// makes the whole order readable in one list.
		order.push_back(sprite && child->get_name().starts_with("Appearance") ? sprite->texture.path()
																			: child->get_name());
	}
	// Depth -2 comes before everything else. The helmet at -1 precedes the beanie at 2 although it
	// was added last, so depth decides and not the order of adding.
	EXPECT_EQ(order, (std::vector<std::string>{"art/entities/players/appearances/butterfly_wings.svg", "Highlight", "Shadow", "Legs",
							 "Sprite", "art/icons/items/item_helmet.svg", "art/entities/players/appearances/beanie.svg"}));
	EXPECT_EQ(player.get_sprites().size(), order.size());
}

TEST_F(PlayerSetup, ABrokenWeaponLeavesTheRunAndTheSlotsAboveMoveDown) {
	give_weapon("weapon_knife_1");
	give_weapon("weapon_pistol_1");
	give_weapon("weapon_mace_1");
	Player& player = spawn(Vector2(100, 50));
	// A copy, so that the old indices still point to the same weapons after the player's own list
	// has shrunk.
	std::vector<Weapon*> weapons = player.get_current_weapons();
	const Vector2 first_at = weapons[0]->get_position();
	const Vector2 last_at = weapons[2]->get_position();
	std::vector<std::pair<int, int>> spawned;
	player.wanted_to_spawn_gold.connect(
			[&spawned](int value, Vector2, int spread) { spawned.emplace_back(value, spread); });

	// The signal that a weapon sends itself; the player answers by asking for 4 gold with a spread
	// of 300.
	weapons[1]->wanted_to_break.emit(weapons[1], 4);
	EXPECT_EQ(spawned, (std::vector<std::pair<int, int>>{{4, 300}}));
	ASSERT_EQ(run().get_player_weapons(0).size(), 2u);
	EXPECT_EQ(run().get_player_weapons(0)[1]->weapon_id, "weapon_mace");
	EXPECT_EQ(player.get_nb_weapons(), 2);
	EXPECT_EQ(weapons[0]->weapon_pos, 0);
	// The mace moves from slot 2 to slot 1, in step with the run's weapon list, where it is now at
	// index 1.
	EXPECT_EQ(weapons[2]->weapon_pos, 1);
	// Queued but not yet freed: no step is run in this test, so the pointer can still be used
	// below.
	EXPECT_TRUE(weapons[1]->is_queued_for_deletion());
	EXPECT_EQ(weapons[0]->get_position(), first_at); // the others stay where they were
	EXPECT_EQ(weapons[2]->get_position(), last_at);

	// One that is not among the player's weapons changes nothing.
	Weapon stray;
	player.on_weapon_wanted_to_break(&stray, 9);
	// This weapon has already left the list, so a second break must not pay out again or remove
	// the weapon now in its slot.
	player.on_weapon_wanted_to_break(weapons[1], 9);
	EXPECT_EQ(spawned.size(), 1u);
	EXPECT_EQ(run().get_player_weapons(0).size(), 2u);
}

TEST_F(PlayerSetup, EffectBehaviorsAreMadeOnceAndASecondCallIsRefused) {
	Player& player = spawn();
	// Starts after spawn, so the message can come only from the call below; spawn has already made
	// the behaviours.
	engine::LogCapture log;
	player.init_effect_behaviors();
	EXPECT_TRUE(log.contains("Player: init_effect_behaviors should only be called once"));
	EXPECT_EQ(player.get_effect_behaviors()->get_child_count(), 0);
}

TEST_F(PlayerSetup, FacingFollowsTheMovementAndMoveSpeedsTheAnimation) {
	Player& player = spawn();
	player.update_animation(Vector2(-1, 0));
	EXPECT_LT(player.get_sprite()->get_scale().x, 0.0);
	EXPECT_LT(player.get_node<engine::Node2D>("Animation/Shadow")->get_scale().x, 0.0);
	EXPECT_EQ(player.get_animation_player()->get_current_animation(), "move");
	EXPECT_TRUE(player.get_node<engine::Node2D>("RunningSmoke")->is_visible());
	// The animation runs at normal speed when the player moves at 300; a move speed of 330 would
	// play it at 1.1.
	EXPECT_DOUBLE_EQ(player.get_animation_player()->get_playing_speed(), player.get_move_speed() / 300.0);
	// Guards the line above, which would also hold if both speeds were zero.
	EXPECT_GT(player.get_move_speed(), 0.0);
	player.update_animation(Vector2(0, 0));
	EXPECT_LT(player.get_sprite()->get_scale().x, 0.0); // zero leaves the facing
	EXPECT_EQ(player.get_animation_player()->get_current_animation(), "idle");
	EXPECT_FALSE(player.get_node<engine::Node2D>("RunningSmoke")->is_visible());
	player.update_animation(Vector2(1, 0));
	EXPECT_GT(player.get_sprite()->get_scale().x, 0.0);
}

TEST_F(PlayerSetup, HighlightFollowsTheSettingAndTheCoopColour) {
	Player& solo = spawn();
	EXPECT_FALSE(solo.get_highlight()->is_visible());
	game::Services::get().settings().character_highlighting = true;
	// The setting is not watched, so the test asks for the update itself after each change.
	solo.update_highlight();
	EXPECT_TRUE(solo.get_highlight()->is_visible());
	EXPECT_EQ(solo.get_highlight()->get_modulate(), game::Utils::HIGHLIGHT_COLOR);

	run().is_coop_run = true;
	// Switched off again, so that the highlight can be visible only because of the coop run.
	game::Services::get().settings().character_highlighting = false;
	solo.update_highlight();
	EXPECT_TRUE(solo.get_highlight()->is_visible());
	// In coop the highlight is partly transparent; the colour itself is not checked here.
	EXPECT_DOUBLE_EQ(solo.get_highlight()->get_modulate().a, 0.7);
}

} // namespace
} // namespace player_test
