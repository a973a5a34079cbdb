/*
 * Files a structure effect in the player's "structures" list and describes the structure with that
 * player's stats applied. The text takes its damage and cooldown from WeaponService, so it can
 * differ between players holding the same effect. The codec for the scene path keeps "no scene" as
 * an explicit null in saved records.
 */
#include "game/effects/items/structure_effect.h"

#include "game/content/effect_content.h"
#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

namespace game {

void StructureEffect::apply(int player_index) {
	// The list name is a constant and not `key`, and unapply must use the same one to find the
	// effect. A shared_ptr must already own this object, or lock() yields null.
	effect_helpers::file_effect(*this, weak_from_this().lock(), "structures", player_index);
}

void StructureEffect::unapply(int player_index) { effect_helpers::unfile_effect(*this, "structures", player_index); }

std::vector<std::string> StructureEffect::get_args(int player_index) const {
	const WeaponService& weapons = WeaponService::get();
	const auto base = RangedWeaponStats::from_ranged_record(stats);
	WeaponServiceInitStatsArgs args;
	// The structure's own effects go into the initialisation along with its stats, so the damage
	// shown is worked out with both.
	args.effects = effects;
	const auto live = weapons.init_structure_stats(*base, player_index, args);
	// The cooldown shown has the player's structure attack speed effects applied, while
	// `spawn_cooldown` itself stays unchanged. Icons come from the base stats, and empty stats
	// give an empty text.
	return {
			Utils::whole_to_text(value),
			Utils::whole_to_text(weapons.apply_structure_attack_speed_effects(spawn_cooldown, player_index)),
			Utils::whole_to_text(live->damage),
			stats.empty() ? std::string() : weapons.get_scaling_stats_icon_text(base->scaling_stats),
	};
}

namespace {
// The scene path: saved as null when there is none, and a saved null (or any
// non-text) clears it.
struct SceneText : field_codec::Text {
	static void save(const std::string& value, const FieldInfo& f, engine::VariantMap& record) {
		// The key is written even for an empty path, so loading the record into an object that
		// already has a scene clears it.
		record.set(f.name, value.empty() ? engine::Variant() : engine::Variant(value));
	}
	static void load(std::string& value, const FieldInfo& f, const engine::VariantMap& record) {
		// Only an absent key leaves the current path alone.
		if (const engine::Variant* path = record.find(f.name)) {
			value = path->is_string() ? path->as_string() : std::string();
		}
	}
};
} // namespace

// `spawn_around_player` and `spawn_in_center` are stored as whole numbers, unlike the two flags
// below them.
std::span<const Field<StructureEffect>> StructureEffect::fields() {
	static constexpr Field<StructureEffect> FIELDS[] = {
			field::whole<&StructureEffect::spawn_cooldown>("spawn_cooldown"),
			field::custom<SceneText, &StructureEffect::scene>("scene"),
			field::custom<effect_helpers::RangedStats, &StructureEffect::stats>("stats", FieldKind::MAP),
			field::effects<&StructureEffect::effects>("effects"),
			field::whole<&StructureEffect::spawn_around_player>("spawn_around_player"),
			field::whole<&StructureEffect::spawn_in_center>("spawn_in_center"),
			field::flag<&StructureEffect::can_be_grouped>("can_be_grouped"),
			field::flag<&StructureEffect::is_cursed>("is_cursed").run_state(),
	};
	return FIELDS;
}

} // namespace game
