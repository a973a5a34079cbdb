#pragma once

#include "game/content/record_fields.h"

#include "engine/core/texture_ref.h"
#include "engine/core/variant.h"

#include <memory>
#include <span>

namespace game {

class ContentReader;

// A sprite drawn on the character while an item is held. A player shows at
// most one per body position other than OTHER (the higher priority wins, a
// tie goes to the newer); drawn in ascending depth, below -1 behind the body.
class ItemAppearanceData {
public:
	enum Position : int {
		OTHER = 0,
		ABOVE_HEAD = 1,
		TOP_LEFT = 2,
		TOP_RIGHT = 3,
		HAT = 4,
		FOREHEAD = 5,
		EYES = 6,
		NOSE = 7,
		MOUTH = 8,
		BACK = 9,
		NECK = 10,
		TORSO = 11,
		POCKET_LEFT = 12,
		POCKET_RIGHT = 13,
		SKIN = 14,
		TAIL = 15,
		ACCESSORY_LEFT = 16,
		ACCESSORY_RIGHT = 17,
	};
	enum Priority : int {
		VERY_LOW = 0,
		LOW = 1,
		MEDIUM = 2,
		HIGH = 3,
		VERY_HIGH = 4,
	};
	static constexpr EnumName<int> POSITION_NAMES[] = {{OTHER, "other"}, {ABOVE_HEAD, "above_head"},
			{TOP_LEFT, "top_left"}, {TOP_RIGHT, "top_right"}, {HAT, "hat"}, {FOREHEAD, "forehead"}, {EYES, "eyes"},
			{NOSE, "nose"}, {MOUTH, "mouth"}, {BACK, "back"}, {NECK, "neck"}, {TORSO, "torso"},
			{POCKET_LEFT, "pocket_left"}, {POCKET_RIGHT, "pocket_right"}, {SKIN, "skin"}, {TAIL, "tail"},
			{ACCESSORY_LEFT, "accessory_left"}, {ACCESSORY_RIGHT, "accessory_right"}};
	static constexpr EnumName<int> PRIORITY_NAMES[] = {
			{VERY_LOW, "very_low"}, {LOW, "low"}, {MEDIUM, "medium"}, {HIGH, "high"}, {VERY_HIGH, "very_high"}};

	engine::TextureRef sprite;
	int position = OTHER;
	int display_priority = VERY_LOW;
	double depth = 1.0;

	// "position", "display_priority", "depth" and "sprite" (its path, only when there is one).
	engine::VariantMap serialize() const;
	void deserialize_and_merge(const engine::VariantMap& record);
	// Content: positions and priorities by name ("hat", "high") or number.
	void load_content(ContentReader& in);
	static std::span<const Field<ItemAppearanceData>> fields();
};

} // namespace game
