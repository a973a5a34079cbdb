/*
 * Enters a fixed group of effect classes in the registry passed in, one add_class call per class.
 * Each call names its class as a template argument, hence the include of every effect header
 * above. A new class of this group needs both its include and its own call here.
 */
#include "game/effects/stat_effect_classes.h"

#include "game/effects/effect_registry.h"
#include "game/effects/items/chance_stat_damage_effect.h"
#include "game/effects/items/charm_effect.h"
#include "game/effects/items/class_bonus_effect.h"
#include "game/effects/items/convert_stat_effect.h"
#include "game/effects/items/double_key_value_effect.h"
#include "game/effects/items/double_value_effect.h"
#include "game/effects/items/effect_with_sub_effects.h"
#include "game/effects/items/extra_enemy_effect.h"
#include "game/effects/items/gain_stat_for_every_stat_effect.h"
#include "game/effects/items/linear_scaling_effect.h"
#include "game/effects/items/percent_damage_effect.h"
#include "game/effects/items/stat_cap_effect.h"
#include "game/effects/items/stat_gains_modification_effect.h"
#include "game/effects/items/swap_max_min_stat_effect.h"
#include "game/effects/items/temp_stats_per_interval_effect.h"
#include "game/effects/items/weapon_bonus_effect.h"
#include "game/effects/items/weapon_cooldown_effect.h"
#include "game/effects/items/weapon_type_bonus_effect.h"
#include "game/effects/weapons/null_charm_effect.h"
#include "game/effects/weapons/weapon_effect_with_sub_effects.h"
#include "game/effects/weapons/weapon_gain_stat_for_every_stat_effect.h"
#include "game/effects/weapons/weapon_percent_damage_effect.h"

namespace game {

// The registry belongs to the caller and is only added to; nothing is kept here between calls.
void add_stat_effect_classes(EffectRegistry& registry) {
	// Weapon bonuses and value lists.
	registry.add_class<ClassBonusEffect>();
	// This class and the next share the base StatBonusEffect, which is not entered here itself;
	// each has its own id and list key.
	registry.add_class<WeaponBonusEffect>();
	registry.add_class<WeaponTypeBonusEffect>();
	registry.add_class<WeaponCooldownEffect>();
	registry.add_class<DoubleValueEffect>();
	registry.add_class<CharmEffect>();
	// Entered separately from CharmEffect although it derives from it, because it has its own id,
	// "null_charm", and its own inert apply.
	registry.add_class<NullCharmEffect>();
	registry.add_class<PercentDamageEffect>();
	registry.add_class<WeaponPercentDamageEffect>();
	registry.add_class<ChanceStatDamageEffect>();
	registry.add_class<GainStatForEveryStatEffect>();
	registry.add_class<WeaponGainStatForEveryStatEffect>();
	// Counted, computed and self-filing effects.
	registry.add_class<DoubleKeyValueEffect>();
	// Its base EntryListEffect supplies the filing and has no call of its own here.
	registry.add_class<TempStatsPerIntervalEffect>();
	registry.add_class<ExtraEnemyEffect>();
	registry.add_class<StatCapEffect>();
	registry.add_class<StatGainsModificationEffect>();
	// Unlike the list effects, this one writes stat values directly when applied.
	registry.add_class<SwapMaxMinStatEffect>();
	registry.add_class<ConvertStatEffect>();
	registry.add_class<LinearScalingEffect>();
	registry.add_class<EffectWithSubEffects>();
	registry.add_class<WeaponEffectWithSubEffects>();
}

} // namespace game
