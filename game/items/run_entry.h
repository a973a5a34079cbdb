#pragma once

#include "game/content/record_fields.h"

#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game {

class Effect;

// What the run state and the effects read of a catalogue entry that a
// player holds (an item, weapon, character or difficulty) or of a map
// background, and the root of the entries' field tables: each class of the
// chain describes its own fields once (GAME_RECORD_FIELDS) and this class
// runs the tables, base first, to save, load, copy and read content.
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
	virtual std::shared_ptr<RunEntry> duplicate() const;

	static std::span<const Field<RunEntry>> fields();
	// Every field of the class chain, the base's first.
	virtual void describe_fields(std::vector<const FieldInfo*>& out) const;

protected:
	// A new object of the same class; the copy hooks fill it.
	virtual std::shared_ptr<RunEntry> _make_empty_entry() const { return std::make_shared<RunEntry>(); }
	// The field hooks of the class chain (GAME_RECORD_FIELDS writes a subclass's).
	virtual void _save_fields(engine::VariantMap& record) const;
	virtual void _load_fields(const engine::VariantMap& record);
	virtual void _copy_fields(const RunEntry& from);
	virtual void _read_fields(ContentReader& in);
};

} // namespace game
