#pragma once

#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <memory>
#include <vector>

namespace game {

enum class BurningType : int { ELEMENTAL = 0, ENGINEERING = 1 };

// How a hit sets its target on fire. Each player's effects dictionary holds
// one under "burn_chance" that burn-chance effects merge into; weapons and
// structures work on copies of it.
class BurningData final : public engine::Object {
	ENGINE_OBJECT(BurningData, engine::Object)
public:
	using Type = BurningType;

	explicit BurningData(
			double chance = 0.0, int damage = 0, int duration = 0, int spread = 0, Type type = Type::ELEMENTAL);

	double chance = 0.0; // 0..1
	int damage = 0;      // per burn tick
	int duration = 0;    // burn ticks
	int spread = 0;      // further bodies the fire may pass to
	Type type = Type::ELEMENTAL;
	engine::ObjectRef from; // the node credited with the burn; never saved or copied

	// Adds chances, damages and spreads; keeps the larger duration.
	void merge(const BurningData& other);
	// Takes a merged record out again: after every merged record is removed
	// this record is back where it started, and while some remain its
	// duration is the largest of theirs and its own.
	void remove(const BurningData& other);
	// A new record with the five content fields (and the merge history, so a
	// copy can still take merged records out).
	std::shared_ptr<BurningData> duplicate() const;

	engine::VariantMap serialize() const;
	void deserialize_and_merge(const engine::VariantMap& record);

private:
	void _update_duration();

	int _own_duration = 0;              // the duration before any merge
	std::vector<int> _merged_durations; // one per merged record still in
};

} // namespace game
