/*
 * Checks that a landmine is pressed when an enemy steps on it and explodes when one steps off,
 * with the blast's data taken from its effect. The tests move enemies on and off the trigger area
 * and let two ticks pass after a move, so that the change of overlap is noticed. Blasts are read
 * from `spy->blasts`; nothing is really damaged.
 */
#include "tests/game/entities/structures/structure_fixture.h"

#include "game/effects/items/item_exploding_effect.h"
#include "game/entities/structures/landmine.h"

namespace structure_test {
namespace {

using game::Landmine;

class LandmineTest : public StructureFixture {
protected:
	std::shared_ptr<game::StructureEffect> mine_effect(bool with_explosion = true) {
		auto effect = std::make_shared<game::StructureEffect>();
		effect->key = "structure_landmine";
		effect->value = 1;
		effect->stats = turret_stats(25, 0, 0);
		// Without the explosion the mine still has its stats, but nothing to set off.
		if (with_explosion) {
			auto explosion = std::make_shared<game::ItemExplodingEffect>();
			explosion->key = "explode";
			explosion->scale = 1.5;
			explosion->tracking_key = "item_landmines";
			effect->effects.push_back(explosion);
		}
		return effect;
	}

	// Does by hand what `place` does, because the trigger and the pressed picture have to be on
	// the mine before it joins the world, and `place` leaves no room between those steps.
	Landmine& place_mine(const game::StructureEffect& data) {
		std::unique_ptr<Landmine> made = make_structure<Landmine>();
		auto& trigger = made->add_child(std::make_unique<engine::Area2D>());
		trigger.set_name("Trigger");
		trigger.set_collision_layer(0);
		trigger.set_collision_mask(game::collision_layers::ENEMIES);
		trigger.add_child(std::make_unique<engine::CollisionShape2D>(engine::Shape2D::circle(16.0)))
				.set_name("Collision");
		made->pressed_sprite = engine::TextureRef("art/entities/structures/landmine_pressed.svg");
		made->player_index = 0;
		made->set_data(data);
		Landmine& mine = world->add_child(std::move(made));
		mine.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return mine;
	}
};

TEST_F(LandmineTest, ExplodesOnlyWhenTheBodyLeavesThenDies) {
	Landmine& mine = place_mine(*mine_effect());
	game::Enemy& enemy = enemy_at(Vector2(0, 0));
	ticks(2);
	EXPECT_TRUE(mine.is_pressed());
	EXPECT_TRUE(spy->blasts.empty());

	// 300 px is far outside the trigger's radius of 16, even with the enemy's own size added.
	enemy.set_global_position(Vector2(300, 0));
	ticks(2);
	ASSERT_EQ(spy->blasts.size(), 1u);
	const game::WeaponServiceExplodeArgs& blast = spy->blasts[0].args;
	EXPECT_EQ(blast.damage, 25);
	EXPECT_EQ(blast.from.get(), &mine);
	EXPECT_EQ(blast.from_player_index, 0);
	EXPECT_EQ(blast.damage_tracking_key, "item_landmines");
	EXPECT_DOUBLE_EQ(spy->blasts[0].scale, 1.5);
	EXPECT_TRUE(mine.dead);

	// Repeats the step on and off that set the mine off, which would record a second blast if a
	// dead mine still reacted.
	enemy.set_global_position(Vector2(0, 0));
	ticks(2);
	enemy.set_global_position(Vector2(300, 0));
	ticks(2);
	EXPECT_EQ(spy->blasts.size(), 1u); // a dead mine stays quiet
}

TEST_F(LandmineTest, SecondBodyOnAPressedMineChangesNothing) {
	Landmine& mine = place_mine(*mine_effect());
	enemy_at(Vector2(0, 0));
	ticks(2);
	const engine::TextureRef pressed = mine.get_node<engine::Sprite2D>("Animation/Sprite")->texture;
	// 4 px from the centre, so it shares the mine with the first enemy, which stays there to the
	// end.
	game::Enemy& second = enemy_at(Vector2(4, 0));
	ticks(2);
	EXPECT_EQ(mine.get_node<engine::Sprite2D>("Animation/Sprite")->texture, pressed);
	second.set_global_position(Vector2(0, 400));
	ticks(2);
	EXPECT_EQ(spy->blasts.size(), 1u); // the first body to step off sets it off
}

TEST_F(LandmineTest, WithoutEffectsNothingHappens) {
	Landmine& mine = place_mine(*mine_effect(false));
	game::Enemy& enemy = enemy_at(Vector2(0, 0));
	ticks(2);
	enemy.set_global_position(Vector2(300, 0));
	ticks(2);
	EXPECT_TRUE(spy->blasts.empty());
	// With nothing to set off, the mine is not used up either.
	EXPECT_FALSE(mine.dead);
}

TEST_F(LandmineTest, BoostStrengthensTheComingExplosionWithoutEnd) {
	auto effect = mine_effect();
	std::unique_ptr<Landmine> made = make_structure<Landmine>();
	made->can_be_boosted = true;
	made->player_index = 0;
	made->set_data(*effect);
	Landmine& mine = world->add_child(std::move(made));
	game::BoostArgs boost;
	boost.damage_boost = 100;
	boost.range_boost = 50;
	// Boosts compound: damage 25 doubles to 50 and then 100, and scale 1.5 grows by half to 2.25
	// and then 3.375. Being boosted already does not stop the second boost.
	mine.boost(boost);
	mine.boost(boost);
	EXPECT_EQ(mine.stats->damage, 100);
	EXPECT_DOUBLE_EQ(mine.get_explosion_effect()->scale, 1.5 * 1.5 * 1.5);
	// The mine enlarges an explosion of its own; the effect it was made from keeps 1.5.
	EXPECT_DOUBLE_EQ(std::static_pointer_cast<game::ExplodingEffect>(effect->effects[0])->scale, 1.5);
	EXPECT_TRUE(mine.is_boosted);
}

} // namespace
} // namespace structure_test
