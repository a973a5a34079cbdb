#pragma once

#include "engine/core/variant.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class ContentReader;
class Effect;

// A weapon class ("Blade", "Gun"). Entry k of `set_bonuses` holds the effects
// active while a player holds k + 2 weapons of the set; counts beyond the
// list use its last entry. Content writes each level as {"effects": [...]}.
// A plain value: a copy shares the effect objects.
class SetData {
public:
	std::string my_id;
	std::string name; // translation key
	std::vector<std::vector<std::shared_ptr<Effect>>> set_bonuses;

	engine::VariantMap serialize() const;
	// Inner lists keep their places even when empty; unknown effect identifiers vanish.
	void deserialize_and_merge(const engine::VariantMap& record);
	void load_content(ContentReader& in);
};

} // namespace game
