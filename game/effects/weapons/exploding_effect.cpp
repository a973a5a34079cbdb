#include "game/effects/weapons/exploding_effect.h"

#include "game/effects/effect_helpers.h"
#include "game/effects/record_values.h"
#include "game/singletons/utils.h"

#include <cmath>

namespace game {

int ExplodingEffect::get_smoke_amount() const { return static_cast<int>(std::llround(scale * base_smoke_amount)); }

std::vector<std::string> ExplodingEffect::get_args(int) const {
	return {Utils::real_to_text(std::round(chance * 100.0))};
}

engine::VariantMap ExplodingEffect::serialize() const {
	engine::VariantMap record = NullEffect::serialize();
	record.set("chance", chance);
	if (!explosion_scene.empty()) {
		record.set("explosion_scene", explosion_scene);
	}
	record.set("scale", scale);
	record.set("base_smoke_amount", base_smoke_amount);
	record.set("sound_db_mod", sound_db_mod);
	return record;
}

void ExplodingEffect::deserialize_and_merge(const engine::VariantMap& record) {
	NullEffect::deserialize_and_merge(record);
	effect_helpers::read_real(record, "chance", chance);
	effect_helpers::read_text(record, "explosion_scene", explosion_scene);
	effect_helpers::read_real(record, "scale", scale);
	base_smoke_amount = static_cast<int>(read_whole(record, "base_smoke_amount", base_smoke_amount));
	sound_db_mod = static_cast<int>(read_whole(record, "sound_db_mod", sound_db_mod));
}

void ExplodingEffect::_copy_content_from(const Effect& from) {
	NullEffect::_copy_content_from(from);
	if (const auto* other = dynamic_cast<const ExplodingEffect*>(&from)) {
		chance = other->chance;
		explosion_scene = other->explosion_scene;
		scale = other->scale;
		base_smoke_amount = other->base_smoke_amount;
		sound_db_mod = other->sound_db_mod;
	}
}

} // namespace game
