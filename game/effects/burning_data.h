#pragma once

#include "game/content/record_fields.h"

#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <memory>
#include <vector>

namespace game {

enum class BurningType : int { ELEMENTAL = 0, ENGINEERING = 1 };

inline constexpr EnumName<BurningType> BURNING_TYPE_NAMES[] = {
		{BurningType::ELEMENTAL, "elemental"},
		{BurningType::ENGINEERING, "engineering"},
};

// How a hit sets its target on fire: the chance, the damage of one burn tick,
// the number of ticks and how many more bodies the fire may pass to. Each
// player's effects dictionary holds one under "burn_chance" that burn-chance
// effects merge into; weapons, structures and explosions work on copies.
//
// A record remembers what was merged into it, so that taking merged records
// out again recomputes it from what is left instead of subtracting: once
// every merged record is out it equals exactly what it held before (no
// rounding residue in the chance), and while some remain it holds their sums
// and the largest of their durations and its own. Write the fields directly
// only on records nothing is merged into.
class BurningData final : public engine::Object {
	ENGINE_OBJECT(BurningData, engine::Object)
public:
	using Type = BurningType;

	explicit BurningData(
			double chance = 0.0, int damage = 0, int duration = 0, int spread = 0, Type type = Type::ELEMENTAL);

	double chance = 0.0; // 0..1; not capped here
	int damage = 0;      // per burn tick
	int duration = 0;    // burn ticks
	int spread = 0;      // further bodies the fire may pass to
	Type type = Type::ELEMENTAL;
	engine::ObjectRef from; // the node credited with the burn; never saved or copied

	// Adds the chance, damage and spread of `other`; keeps the larger duration.
	// `type` and `from` stay.
	void merge(const BurningData& other);
	// Takes out a record merged before: the same object when it was merged
	// itself, else the first merged one with the same numbers. A record never
	// merged here (this one was read back from a save) is subtracted, with
	// the duration left as it is and a chance within 1e-9 of 0 made 0.
	void remove(const BurningData& other);
	// How many merged records are in.
	std::size_t merged_count() const { return _merged.size(); }

	// A new record with the five content fields and the merge history, so
	// the copy can still take merged records out; `from` is not copied.
	std::shared_ptr<BurningData> duplicate() const;

	// "chance" (real), "damage", "duration", "spread", "type" (whole numbers).
	engine::VariantMap serialize() const;
	// Reads the five keys (whole numbers from numbers or decimal text); a key
	// that is absent keeps its value. The record read becomes the starting
	// point: earlier merges are forgotten.
	void deserialize_and_merge(const engine::VariantMap& record);
	// The five fields from content ("type" by name or number); like a load,
	// the numbers read become the starting point.
	void read_content(ContentReader& in);
	static std::span<const Field<BurningData>> fields();

private:
	struct Numbers {
		engine::ObjectId source = 0; // the merged record's id; 0 for the own numbers
		double chance = 0.0;
		int damage = 0;
		int duration = 0;
		int spread = 0;
	};
	void _recompute();
	Numbers _own;                 // what the record held before any merge
	std::vector<Numbers> _merged; // in merge order
};

namespace field_codec {
// A burn record: saved when there is one, read back as a new record; a copy
// shares it.
struct Burn : Assign {
	static constexpr FieldKind KIND = FieldKind::OBJECT;
	using Pointer = std::shared_ptr<BurningData>;
	static void save(const Pointer& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(Pointer& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(Pointer& value, const FieldInfo& f, ContentReader& in);
};
} // namespace field_codec

} // namespace game
