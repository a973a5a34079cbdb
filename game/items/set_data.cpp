#include "game/items/set_data.h"

#include "game/content/content_reader.h"
#include "game/content/effect_content.h"
#include "game/effects/effect.h"

namespace game {

engine::VariantMap SetData::serialize() const {
	engine::VariantList bonuses;
	for (const auto& level : set_bonuses) {
		bonuses.emplace_back(serialize_effects(level));
	}
	return {{"my_id", my_id}, {"name", name}, {"set_bonuses", std::move(bonuses)}};
}

void SetData::deserialize_and_merge(const engine::VariantMap& record) {
	if (const engine::Variant* id = record.find("my_id"); id && id->is_string()) {
		my_id = id->as_string();
	}
	if (const engine::Variant* text = record.find("name"); text && text->is_string()) {
		name = text->as_string();
	}
	if (const engine::Variant* bonuses = record.find("set_bonuses"); bonuses && bonuses->is_list()) {
		set_bonuses.clear();
		for (const engine::Variant& level : bonuses->as_list()) {
			set_bonuses.push_back(deserialize_effects(level));
		}
	}
}

void SetData::load_content(ContentReader& in) {
	my_id = in.require_string("my_id");
	name = in.require_string("name");
	// Each level is an object, {"effects": [...]}, for the weapons count 2, 3, ...
	for (ContentReader& level : in.get_object_list("set_bonuses")) {
		set_bonuses.push_back(read_effects(level, "effects"));
		level.warn_unknown_keys();
	}
}

} // namespace game
