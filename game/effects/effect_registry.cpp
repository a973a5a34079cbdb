/*
 * Turns saved effect records back into live objects by matching the "effect_id" text against a
 * list of factories. Classes are listed first; instantiate then finds the factory for one record
 * and lets the new object fill itself from that record, and instantiate_all repeats this for a
 * holder's whole list. The search runs from the front, so the order of listing decides which class
 * answers for an identifier. Lookups do not change the list, and while it is empty no record can
 * be rebuilt.
 */
#include "game/effects/effect_registry.h"

#include "game/effects/consumable_damage_effect.h"
#include "game/effects/consumable_healing_effect.h"
#include "game/effects/effect.h"
#include "game/effects/items/builder_turret_effect.h"
#include "game/effects/items/builder_turret_upgrade_effect.h"
#include "game/effects/items/burn_chance_effect.h"
#include "game/effects/items/item_exploding_and_burn_effect.h"
#include "game/effects/items/item_exploding_effect.h"
#include "game/effects/items/item_exploding_when_below_hp_effect.h"
#include "game/effects/items/projectile_effect.h"
#include "game/effects/items/structure_effect.h"
#include "game/effects/items/turret_effect.h"
#include "game/effects/null_effect.h"
#include "game/effects/stat_effect_classes.h"
#include "game/effects/weapons/burning_effect.h"
#include "game/effects/weapons/exploding_effect.h"
#include "game/effects/weapons/gain_stat_every_killed_enemies_effect.h"
#include "game/effects/weapons/null_double_value_effect.h"
#include "game/effects/weapons/player_health_stat_effect.h"
#include "game/effects/weapons/projectiles_on_hit_effect.h"
#include "game/effects/weapons/slow_in_zone_effect.h"
#include "game/effects/weapons/weapon_slow_on_hit_effect.h"
#include "game/effects/weapons/weapon_stack_effect.h"

#include "engine/core/log.h"

#include <algorithm>

namespace game {

// Identifiers are not checked for duplicates. A second entry with the same identifier counts in
// size() and shows in ids(), but instantiate never reaches it because the search stops at the
// first match. The text is copied, so the view need not outlive the call.
void EffectRegistry::add_class(std::string_view id, Factory factory) {
	_classes.push_back({std::string(id), std::move(factory)});
}

// Appends to whatever is already listed, so a second call without clear() in between lists these
// classes twice. Classes added before this call take precedence over the ones here when
// identifiers are equal.
void EffectRegistry::add_base_classes() {
	add_class<Effect>();
	add_class<NullEffect>();
	add_class<ConsumableHealingEffect>();
	add_class<ConsumableDamageEffect>();
	// Burns.
	add_class<BurnChanceEffect>();
	add_class<BurningEffect>();
	// Structures.
	add_class<StructureEffect>();
	add_class<TurretEffect>();
	add_class<BuilderTurretEffect>();
	add_class<BuilderTurretUpgradeEffect>();
	// Explosions and projectiles.
	add_class<ExplodingEffect>();
	add_class<ItemExplodingEffect>();
	add_class<ItemExplodingAndBurnEffect>();
	add_class<ItemExplodingWhenBelowHPEffect>();
	add_class<ProjectileEffect>();
	add_class<ProjectilesOnHitEffect>();
	// Inert weapon abilities.
	add_class<NullDoubleValueEffect>();
	add_class<GainStatEveryKilledEnemiesEffect>();
	add_class<PlayerHealthStatEffect>();
	add_class<SlowInZoneEffect>();
	add_class<WeaponSlowOnHitEffect>();
	add_class<WeaponStackEffect>();
	// Bonus, value-list, counted, computed and self-filing effects.
	add_stat_effect_classes(*this);
}

bool EffectRegistry::has_id(std::string_view id) const {
	return std::any_of(_classes.begin(), _classes.end(), [&](const Entry& entry) { return entry.id == id; });
}

std::vector<std::string> EffectRegistry::ids() const {
	std::vector<std::string> listed;
	listed.reserve(_classes.size());
	for (const Entry& entry : _classes) {
		listed.push_back(entry.id);
	}
	return listed;
}

std::shared_ptr<Effect> EffectRegistry::instantiate(const engine::VariantMap& record) const {
	const engine::Variant* id = record.find("effect_id");
	// An identifier that is not text is treated like a missing one, and this test has to come
	// before as_string() in the search below.
	if (!id || !id->is_string()) {
		return nullptr;
	}
	auto entry = std::find_if(
			_classes.begin(), _classes.end(), [&](const Entry& candidate) { return candidate.id == id->as_string(); });
	if (entry == _classes.end()) {
		return nullptr;
	}
	// Factories made by add_class<T>() build a separate object on each call, so two equal records
	// give two effects with their own state. Members start at their class defaults before the
	// record is merged in.
	std::shared_ptr<Effect> effect = entry->factory();
	effect->deserialize_and_merge(record);
	return effect;
}

std::vector<std::shared_ptr<Effect>> EffectRegistry::instantiate_all(const engine::VariantList& records) const {
	std::vector<std::shared_ptr<Effect>> effects;
	for (const engine::Variant& record : records) {
		if (auto effect = instantiate(record.as_map())) {
			// Order is kept, but the result can be shorter than the input, so positions do not
			// correspond: of three records whose second is unknown, effects[1] comes from the
			// third.
			effects.push_back(std::move(effect));
		} else {
			engine::log_warning("EffectRegistry: no effect class for the record " + record.to_string() + ", left out");
		}
	}
	return effects;
}

} // namespace game
