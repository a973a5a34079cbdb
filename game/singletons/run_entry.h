#pragma once

#include "engine/core/object.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class Effect;

// What the run state and the effects read of a catalogue entry that a
// player holds (an item, weapon, character or difficulty) or of a map
// background. A stand-in for the catalogue's entry classes: when they
// arrive they take this place, keeping these members.
class RunEntry : public engine::Object {
	ENGINE_OBJECT(RunEntry, engine::Object)
public:
	static constexpr int TIER_COMMON = 0;
	static constexpr int TIER_LEGENDARY = 3;

	std::string my_id;
	int tier = TIER_COMMON;
	int value = 0;
	std::string weapon_id; // weapons: the family shared by every tier of one weapon
	std::vector<std::shared_ptr<Effect>> effects;

	// Weapon copies keep per-wave counters (damage dealt last wave, tracked
	// value added this wave) that the run clears at every reset and wave
	// start; other entries have none and ignore these.
	virtual void reset_dmg_dealt_last_wave() {}
	virtual void reset_tracked_value_added_this_wave() {}

	// A per-run copy: the same content, sharing the effect objects.
	virtual std::shared_ptr<RunEntry> duplicate() const {
		auto copy = std::make_shared<RunEntry>();
		copy->my_id = my_id;
		copy->tier = tier;
		copy->value = value;
		copy->weapon_id = weapon_id;
		copy->effects = effects;
		return copy;
	}
};

} // namespace game
