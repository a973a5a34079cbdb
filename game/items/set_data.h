#pragma once

#include "game/content/record_fields.h"

#include "engine/core/variant.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game {

class ContentReader;
class Effect;

// A weapon class ("Blade", "Gun"). Entry k of `set_bonuses` holds the effects
// active while a player holds k + 2 weapons of the set; counts beyond the
// list use its last entry. Content writes each level as {"effects": [...]}.
// A plain value: a copy made by `=` shares the effect objects; `duplicate`
// gives the copy effect objects of its own.
class SetData {
public:
	std::string my_id;
	std::string name; // translation key
	std::vector<std::vector<std::shared_ptr<Effect>>> set_bonuses;

	engine::VariantMap serialize() const;
	// Inner lists keep their places even when empty; unknown effect identifiers vanish.
	void deserialize_and_merge(const engine::VariantMap& record);
	void load_content(ContentReader& in);
	std::shared_ptr<SetData> duplicate() const;
	static std::span<const Field<SetData>> fields();
};

} // namespace game
