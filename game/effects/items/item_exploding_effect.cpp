/*
 * Files an item's explosion as a shared object under its key and works out the damage to show for
 * it. The total is the weapon damage initialised from `stats` for the player plus a term for
 * missing health, and the text is built from that total.
 */
#include "game/effects/items/item_exploding_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/weapon_stats.h"

namespace game {

void ItemExplodingEffect::apply(int player_index) {
	// The list receives a shared pointer to this object, so a shared_ptr must already own it;
	// otherwise lock() yields null.
	effect_helpers::file_effect(*this, weak_from_this().lock(), key, player_index);
}

void ItemExplodingEffect::unapply(int player_index) { effect_helpers::unfile_effect(*this, key, player_index); }

int ItemExplodingEffect::get_additional_scaling_damage(int player_index) const {
	if (!scale_with_missing_health) {
		return 0;
	}
	const int missing = RunData::get().get_player_missing_health(player_index);
	const int base_damage = static_cast<int>(read_whole(stats, "damage", 1));
	// With `value` 2, 10 missing health and a base damage of 5 this gives 2 * 10 - 5 = 15. At full
	// health it gives -5, which takes the base damage away again.
	return static_cast<int>(value) * missing - base_damage;
}

int ItemExplodingEffect::get_total_damage(int player_index) const {
	WeaponServiceInitStatsArgs args;
	// A new plain ExplodingEffect is passed in place of this object, so this effect's own chance
	// and `value` are not handed to the initialisation.
	args.effects = {std::make_shared<ExplodingEffect>()};
	const auto live = WeaponService::get().init_base_stats(*WeaponStats::from_record(stats), player_index, args);
	// Only the base damage is taken out, so what the player's stats added remains: live damage 8
	// from a base of 5, plus the 15 above, gives 23.
	return live->damage + get_additional_scaling_damage(player_index);
}

std::vector<std::string> ItemExplodingEffect::get_args(int player_index) const {
	const WeaponService& weapons = WeaponService::get();
	// `chance` is a fraction, so 0.25 shows as 25.
	return {
			Utils::real_to_text(chance * 100.0),
			Utils::whole_to_text(get_total_damage(player_index)),
			stats.empty() ? std::string()
						  : weapons.get_scaling_stats_icon_text(WeaponStats::from_record(stats)->scaling_stats),
			Utils::whole_to_text(value),
	};
}

namespace {
// The explosion's stats, saved when there are some; stats without a "type"
// cannot be told apart and stay none.
struct TypedStats : field_codec::Map {
	static void save(const engine::VariantMap& value, const FieldInfo& f, engine::VariantMap& record) {
		if (!value.empty()) {
			record.set(f.name, value);
		}
	}
	static void load(engine::VariantMap& value, const FieldInfo& f, const engine::VariantMap& record) {
		// A missing key, a non-map or a map without "type" leaves `value` as it was; it is not
		// cleared.
		if (const engine::Variant* saved = record.find(f.name); saved && saved->is_map() && saved->as_map().has("type")) {
			value = saved->as_map();
		}
	}
};
} // namespace

std::span<const Field<ItemExplodingEffect>> ItemExplodingEffect::fields() {
	static constexpr Field<ItemExplodingEffect> FIELDS[] = {
			field::flag<&ItemExplodingEffect::scale_with_missing_health>("scale_with_missing_health").resets_when_absent(0.0),
			field::text<&ItemExplodingEffect::tracking_key>("tracking_key").resets_when_absent(),
			field::custom<TypedStats, &ItemExplodingEffect::stats>("stats"),
	};
	return FIELDS;
}

} // namespace game
