#include "game/effects/items/structure_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

namespace game {

void StructureEffect::apply(int player_index) {
	effect_helpers::file_effect(*this, weak_from_this().lock(), "structures", player_index);
}

void StructureEffect::unapply(int player_index) { effect_helpers::unfile_effect(*this, "structures", player_index); }

std::vector<std::string> StructureEffect::get_args(int player_index) const {
	const WeaponService& weapons = WeaponService::get();
	const auto base = RangedWeaponStats::from_ranged_record(stats);
	WeaponServiceInitStatsArgs args;
	args.effects = effects;
	const auto live = weapons.init_structure_stats(*base, player_index, args);
	return {
			Utils::whole_to_text(value),
			Utils::whole_to_text(weapons.apply_structure_attack_speed_effects(spawn_cooldown, player_index)),
			Utils::whole_to_text(live->damage),
			stats.empty() ? std::string() : weapons.get_scaling_stats_icon_text(base->scaling_stats),
	};
}

engine::VariantMap StructureEffect::serialize() const {
	engine::VariantMap record = Effect::serialize();
	record.set("spawn_cooldown", spawn_cooldown);
	record.set("scene", scene.empty() ? engine::Variant() : engine::Variant(scene));
	record.set("stats", stats);
	record.set("effects", effect_helpers::write_effect_records(effects));
	record.set("spawn_around_player", spawn_around_player);
	record.set("spawn_in_center", spawn_in_center);
	record.set("can_be_grouped", can_be_grouped);
	record.set("is_cursed", is_cursed);
	return record;
}

void StructureEffect::deserialize_and_merge(const engine::VariantMap& record) {
	Effect::deserialize_and_merge(record);
	spawn_cooldown = static_cast<int>(read_whole(record, "spawn_cooldown", spawn_cooldown));
	if (const engine::Variant* path = record.find("scene")) {
		scene = path->is_string() ? path->as_string() : std::string();
	}
	if (const engine::Variant* saved = record.find("stats"); saved && saved->is_map()) {
		stats = saved->as_map();
		if (!stats.empty()) {
			stats.set("type", "ranged"); // a structure's stats are always ranged
		}
	}
	if (const engine::Variant* saved = record.find("effects")) {
		effects = effect_helpers::read_effect_records(*saved);
	}
	spawn_around_player = static_cast<int>(read_whole(record, "spawn_around_player", spawn_around_player));
	spawn_in_center = static_cast<int>(read_whole(record, "spawn_in_center", spawn_in_center));
	effect_helpers::read_flag(record, "can_be_grouped", can_be_grouped);
	effect_helpers::read_flag(record, "is_cursed", is_cursed);
}

void StructureEffect::_copy_content_from(const Effect& from) {
	Effect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const StructureEffect*>(&from)) {
		spawn_cooldown = other->spawn_cooldown;
		scene = other->scene;
		stats = other->stats;
		effects = other->effects;
		spawn_in_center = other->spawn_in_center;
		spawn_around_player = other->spawn_around_player;
		can_be_grouped = other->can_be_grouped;
	}
}

} // namespace game
