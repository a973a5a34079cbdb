/*
 * Checks how explosion and projectile effects enter the player's effect lists, how they leave
 * again, and how they compute damage and arguments. Item explosions put the effect object itself
 * under its key and are removed by identity, while projectile items put in a plain entry and
 * remove one that is equal. The remaining checks follow records through the registry, including
 * defaults for missing keys and the handling of the stats' type.
 */
#include "game/effects/items/item_exploding_effect.h"

#include "game/effects/burning_data.h"
#include "game/effects/effect_registry.h"
#include "game/effects/items/item_exploding_and_burn_effect.h"
#include "game/effects/items/item_exploding_when_below_hp_effect.h"
#include "game/effects/items/projectile_effect.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/effects/weapons/projectiles_on_hit_effect.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::ExplodingEffect;
using game::ItemExplodingEffect;
using game::ProjectileEffect;

class ExplosionEffectTest : public ::testing::Test {
protected:
	void SetUp() override {
		game::Services::reset_for_tests();
		run().reset();
	}
	game::RunData& run() { return game::run_data(); }
	const engine::VariantList& list(const char* key) { return run().get_player_effect(key, 0).as_list(); }

	// The stats carry a type because untyped stats read back from a record as empty.
	static std::shared_ptr<ItemExplodingEffect> exploding(const char* key, double chance, int damage) {
		auto effect = std::make_shared<ItemExplodingEffect>();
		effect->key = key;
		effect->chance = chance;
		effect->stats = {{"type", "base"}, {"damage", damage}};
		return effect;
	}
};

TEST_F(ExplosionEffectTest, ItemExplosionsFileThemselvesUnderTheirKeyAndLeaveByIdentity) {
	auto a = exploding("explode_on_death", 0.25, 10);
	// The duplicate has equal content but is another object, so the check after removing `b` can
	// tell whether the right one left.
	auto b = std::static_pointer_cast<ItemExplodingEffect>(a->duplicate());
	auto burning = std::make_shared<game::ItemExplodingAndBurnEffect>();
	burning->key = "explode_on_consumable_burning";
	a->apply(0);
	b->apply(0);
	burning->apply(0);
	ASSERT_EQ(list("explode_on_death").size(), 2u);
	ASSERT_EQ(list("explode_on_consumable_burning").size(), 1u);
	b->unapply(0);
	ASSERT_EQ(list("explode_on_death").size(), 1u);
	// Compares addresses: an equal copy in this place would not do.
	EXPECT_EQ(list("explode_on_death")[0].as<ItemExplodingEffect>(), a.get());
	EXPECT_TRUE(list("explode_on_consumable_burning")[0].as<ExplodingEffect>()); // read by kind, subclasses included
	burning->unapply(0);
	EXPECT_TRUE(list("explode_on_consumable_burning").empty());
}

TEST_F(ExplosionEffectTest, ChanceTextsRoundOnlyForTheWeaponKind) {
	ExplodingEffect weapon;
	weapon.chance = 0.255;
	// 0.255 is 25.5 percent. The weapon kind rounds it to 26, while the item kind keeps the half.
	EXPECT_EQ(weapon.get_args(0)[0], "26");
	auto item = exploding("explode_on_hit", 0.255, 3);
	EXPECT_EQ(item->get_args(0)[0], "25.5");
	weapon.scale = 1.5;
	EXPECT_EQ(weapon.get_smoke_amount(), 60);
}

TEST_F(ExplosionEffectTest, MissingHealthReplacesTheBaseDamage) {
	run().get_player_effects(0)["stat_max_hp"] = 100;
	run().get_player_effects(0)["explosion_damage"] = 40; // initialised as an explosion: 10 x 1.4
	run().on_wave_start();
	run().players_data[0].current_health = 70;
	// The damage figures below build on 100 - 70 = 30, so the test stops here if that premise
	// fails.
	ASSERT_EQ(run().get_player_missing_health(0), 30);
	auto effect = exploding("explode_on_hit", 1.0, 10);
	effect->value = 2;
	EXPECT_EQ(effect->get_total_damage(0), 14); // not scaling: the initialised damage only
	effect->scale_with_missing_health = true;
	// 2 x 30 - 10 = 50: the base damage of 10 is taken off because missing health replaces it. The
	// 40 percent explosion bonus stays on the base part only, so the total is 14 + 50 = 64 and the
	// scaled 60 is not raised.
	EXPECT_EQ(effect->get_additional_scaling_damage(0), 50);
	EXPECT_EQ(effect->get_total_damage(0), 64); // 14 - 10 + 2 x 30
	EXPECT_EQ(effect->get_args(0)[1], "64");
}

TEST_F(ExplosionEffectTest, RecordsKeepTheirKindStatsAndBurn) {
	auto below = std::make_shared<game::ItemExplodingWhenBelowHPEffect>();
	below->key = "explode_when_below_hp";
	below->hp_threshold = 25;
	below->explosion_scene = "projectiles/explosion.json";
	below->stats = {{"type", "melee"}, {"damage", 8}};
	below->tracking_key = "item_bomb";
	auto rebuilt = game::effect_registry().instantiate(below->serialize());
	// The cast below is unchecked, so the class is confirmed first and the test stops if it is
	// wrong.
	ASSERT_TRUE(rebuilt && rebuilt->is_class("ItemExplodingWhenBelowHPEffect"));
	const auto& copy = static_cast<const game::ItemExplodingWhenBelowHPEffect&>(*rebuilt);
	EXPECT_EQ(copy.hp_threshold, 25);
	EXPECT_EQ(copy.explosion_scene, below->explosion_scene);
	EXPECT_EQ(copy.stats, below->stats);
	EXPECT_EQ(copy.tracking_key, "item_bomb");

	engine::VariantMap untyped = below->serialize();
	untyped["stats"].as_map().erase("type");
	untyped.erase("tracking_key"); // optional keys read back with their defaults
	auto without = game::effect_registry().instantiate(untyped);
	EXPECT_TRUE(static_cast<const ItemExplodingEffect&>(*without).stats.empty()); // untyped stats stay none
	EXPECT_EQ(static_cast<const ItemExplodingEffect&>(*without).tracking_key, "");

	ExplodingEffect plain;
	// An unset scene is left out of the record instead of being written as an empty text.
	EXPECT_FALSE(plain.serialize().has("explosion_scene"));
	auto burn = std::make_shared<game::ItemExplodingAndBurnEffect>();
	burn->burning_data = std::make_shared<game::BurningData>(1.0, 3, 2, 0);
	auto burn_copy = game::effect_registry().instantiate(burn->serialize());
	const auto& burn_rebuilt = static_cast<const game::ItemExplodingAndBurnEffect&>(*burn_copy);
	ASSERT_TRUE(burn_rebuilt.burning_data);
	// The two effects must not share one burning object, or changing the damage of one would
	// change the other.
	EXPECT_NE(burn_rebuilt.burning_data, burn->burning_data); // a record of its own
	EXPECT_EQ(burn_rebuilt.burning_data->damage, 3);
}

TEST_F(ExplosionEffectTest, EqualProjectileItemsFileTwoEntriesAndLoseOneEach) {
	auto eyes = std::make_shared<ProjectileEffect>();
	eyes->key = "alien_eyes";
	eyes->value = 6;
	eyes->cooldown = 3;
	eyes->weapon_stats = {{"type", "ranged"}, {"damage", 5}, {"bounce", 2}};
	auto twin = std::static_pointer_cast<ProjectileEffect>(eyes->duplicate());
	eyes->apply(0);
	twin->apply(0);
	ASSERT_EQ(list("alien_eyes").size(), 2u);
	// The list holds the plain data of the effect and not the effect itself. Equal items therefore
	// give equal entries, and either effect may remove either one: `twin` takes one out and the
	// other remains for `eyes`.
	EXPECT_EQ(list("alien_eyes")[0], engine::Variant(eyes->to_entry()));
	twin->unapply(0);
	EXPECT_EQ(list("alien_eyes").size(), 1u);
	eyes->unapply(0);
	EXPECT_TRUE(list("alien_eyes").empty());

	const auto args = eyes->get_args(0);
	EXPECT_EQ(args[1], "5");
	// The text shows hits and not bounces: a projectile that bounces 2 times can hit 3.
	EXPECT_EQ(args[2], "3"); // bounces + 1
	EXPECT_EQ(args[4], "3");
	// A negative cooldown is printed as it is, with no special text.
	eyes->cooldown = -1;
	EXPECT_EQ(eyes->get_args(0).back(), "-1");

	engine::VariantMap record = eyes->serialize();
	// The record now says `base`, but projectile stats are read as ranged whatever type is
	// written.
	record["weapon_stats"].as_map().set("type", "base");
	auto rebuilt = game::effect_registry().instantiate(record);
	EXPECT_EQ(static_cast<const ProjectileEffect&>(*rebuilt).weapon_stats.get("type").as_string(), "ranged");

	game::ProjectilesOnHitEffect on_hit;
	on_hit.value = 2;
	EXPECT_EQ(on_hit.get_args(0).size(), 4u);
	on_hit.apply(0); // inert
	EXPECT_TRUE(list("alien_eyes").empty());
}

} // namespace
