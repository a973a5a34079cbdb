// Trees: felled by their count of hits or at once by a one-shot player.
#include "game/entities/units/neutral/neutral.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/progress_store.h"
#include "tests/game/entities/units/unit/unit_fixture.h"

#include <memory>
#include <optional>

namespace unit_test {
namespace {

using game::Neutral;

class Trees : public UnitFixture {
protected:
	// The default health of 1000 is far above what the hits of 1 in these tests can take away, so
	// such a tree falls by its hit count or a one-shot rule, not by lost health.
	Neutral& plant(int health = 1000) {
		Neutral& tree_unit = world->add_child(make_unit<Neutral>({.health = health}));
		tree_unit.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return tree_unit;
	}

	// One hit of `damage` carried by a hit package from `source` (none: a hit without a package).
	void hit(Neutral& tree_unit, engine::Node* source, bool burning = false) {
		// The burning flag has an effect only in this branch; a hit that has a source ignores it.
		if (source == nullptr) {
			game::TakeDamageArgs args(0);
			args.is_burning = burning;
			tree_unit.take_damage(1, args);
			return;
		}
		// args merely points to the hitbox, so the hitbox has to live until take_damage returns.
		std::unique_ptr<Hitbox> hitbox = make_hitbox(1, source);
		game::TakeDamageArgs args(0, hitbox.get());
		tree_unit.take_damage(1, args);
	}

	long long trees_killed() { return game::Services::get().progress_store().get_lifetime_stat("trees_killed"); }
};

TEST_F(Trees, TheEighthHitFellsBurnTicksIncluded) {
	Neutral& tree_unit = plant();
	Source& weapon = add_source(0);
	for (int i = 0; i < 4; ++i) {
		hit(tree_unit, &weapon);
		hit(tree_unit, nullptr, true);
		// Checked after each pair: still standing after 6 hits, felled after 8.
		EXPECT_EQ(tree_unit.dead, i == 3) << "hit pair " << i;
	}
	EXPECT_EQ(tree_unit.current_number_of_hits, 8);
	EXPECT_EQ(trees_killed(), 1);
}

TEST_F(Trees, ANonPlayerHitCountsButCannotFell) {
	Neutral& tree_unit = plant();
	// A source without a player index. Ten of its hits go past the eight that would fell a tree,
	// and they are all counted.
	Source& stray = add_source(std::nullopt);
	for (int i = 0; i < 10; ++i) {
		hit(tree_unit, &stray);
	}
	EXPECT_FALSE(tree_unit.dead);
	EXPECT_EQ(tree_unit.current_number_of_hits, 10);
	hit(tree_unit, nullptr); // the next hit that may fell does
	EXPECT_TRUE(tree_unit.dead);
}

TEST_F(Trees, OneShotTreesFellsAtThatPlayersFirstHitOnly) {
	run().set_player_count(2, true);
	// Given to player 0 alone, so player 1's hit below counts as an ordinary one.
	run().get_player_effects(0)["one_shot_trees"] = 1;
	Neutral& first = plant();
	hit(first, &add_source(1));
	EXPECT_FALSE(first.dead);
	EXPECT_EQ(first.current_number_of_hits, 1);
	hit(first, &add_source(0));
	EXPECT_TRUE(first.dead);

	// The debug flag works for whoever hits: player 1, without the effect, fells this tree at
	// once.
	game::Services::get().debug_flags().one_shot_enemies = true;
	Neutral& second = plant();
	hit(second, &add_source(1));
	EXPECT_TRUE(second.dead);
}

TEST_F(Trees, LosingAllHealthFellsAndACleanUpCountsNothing) {
	// One hit of 1 takes the last health, and that fells the tree although the source is no player
	// and the count is only 1.
	Neutral& weak = plant(1);
	hit(weak, &add_source(std::nullopt));
	EXPECT_TRUE(weak.dead);
	EXPECT_EQ(trees_killed(), 1);
	Neutral& cleaned = plant();
	game::Entity::DieArgs clean_up;
	clean_up.cleaning_up = true;
	cleaned.die(clean_up);
	// Still the 1 from the weak tree: dying in a clean-up leaves the statistic alone.
	EXPECT_EQ(trees_killed(), 1);
}

} // namespace
} // namespace unit_test
