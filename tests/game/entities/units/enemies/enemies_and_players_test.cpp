// The content's healer and buffer acting on real players.
#include "game/entities/units/enemies/buffer/buffer.h"
#include "game/entities/units/enemies/healer/healer.h"
#include "tests/game/entities/units/player/player_fixture.h"

#include "engine/core/packed_scene.h"

#include <string>
#include <vector>

namespace player_test {
namespace {

class EnemiesAndPlayers : public PlayerFixture {
protected:
	// Loads a kind's real scene and places it as a game would. The position is set before the node
	// joins the world, so no tick sees it at the origin first, and init follows once it is inside.
	template <class E>
	E& place(const char* kind, Vector2 at) {
		std::string error;
		auto scene = loader.load_as<engine::PackedScene>(std::string("scenes/entities/enemies/") + kind + ".json", &error);
		EXPECT_NE(scene, nullptr) << error;
		std::unique_ptr<E> made = scene->instantiate_as<E>();
		EXPECT_NE(made, nullptr);
		made->set_position(at);
		E& enemy = world->add_child(std::move(made));
		enemy.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return enemy;
	}
};

TEST_F(EnemiesAndPlayers, AHealedPlayerGetsOneNoticeWithTheAmountHealed) {
	run().current_wave = 11;
	Player& hurt = spawn(Vector2(3000, 0), 0);
	std::vector<int> notices;
	hurt.healed.connect([&notices](int value, int) { notices.push_back(value); });
	hurt.max_stats.health = 100;
	hurt.current_stats.health = 50;
	game::Healer& healer = place<game::Healer>("healer", Vector2(0, 0));
	// These ticks run with the player far away, so the move below is a real entry into the zone.
	ticks(2);
	hurt.set_position(Vector2(120, 0)); // in its zone, out of its reach
	ticks(10);
	// One entry in the list means one notice during the ten ticks, and its 6 must match the rise
	// from 50 to 56.
	EXPECT_EQ(notices, (std::vector<int>{6}));
	EXPECT_EQ(hurt.current_stats.health, 56);

	// At full health: neither healed nor told.
	hurt.current_stats.health = hurt.max_stats.health;
	// The player leaves and comes back, because standing still in the zone would be no new entry.
	// The offset is taken from the healer's current position, as it may have moved.
	hurt.set_position(Vector2(3000, 0));
	ticks(2);
	hurt.set_position(healer.get_position() + Vector2(120, 0));
	ticks(10);
	EXPECT_EQ(notices.size(), 1u);
	EXPECT_FALSE(healer.dead);
}

TEST_F(EnemiesAndPlayers, ABufferGivesAPlayerThePlayersBoost) {
	Player& player = spawn(Vector2(0, 0), 0);
	const int health = player.max_stats.health;
	game::Buffer& buffer = place<game::Buffer>("buffer", Vector2(40, 0));
	buffer.player_hp_boost = 50;
	ticks(2);
	ASSERT_EQ(buffer.entities_in_zone.size(), 1u); // the player, not the buffer itself
	// Calls the timer's handler directly instead of waiting for the timeout. The boost of 50 is a
	// percentage: the maximum grows by half of its old value, rounded down by the integer
	// division.
	buffer._on_BoostTimer_timeout();
	EXPECT_TRUE(player.is_boosted);
	EXPECT_EQ(player.max_stats.health, health + health / 2);
}

} // namespace
} // namespace player_test
