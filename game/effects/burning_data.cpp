/*
 * Keeps a burn record's public numbers as the combination of its own starting numbers and a list
 * of merged snapshots. `merge` and `remove` edit that list or the starting numbers, then
 * `_recompute` rebuilds the public fields from scratch. Loading and content reading set the fields
 * first and then make them the new starting numbers.
 */
#include "game/effects/burning_data.h"

#include "game/effects/record_values.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr double CHANCE_EPSILON = 1e-9;
} // namespace

BurningData::BurningData(double chance_, int damage_, int duration_, int spread_, Type type_)
	: chance(chance_), damage(damage_), duration(duration_), spread(spread_), type(type_),
	  _own{0, chance_, damage_, duration_, spread_} {}

void BurningData::merge(const BurningData& other) {
	// Stores the other record's current totals, so later changes to it do not alter this one.
	_merged.push_back({other.get_instance_id(), other.chance, other.damage, other.duration, other.spread});
	_recompute();
}

void BurningData::remove(const BurningData& other) {
	auto it = std::find_if(_merged.begin(), _merged.end(),
			[&](const Numbers& merged) { return merged.source == other.get_instance_id(); });
	if (it == _merged.end()) {
		it = std::find_if(_merged.begin(), _merged.end(), [&](const Numbers& merged) {
			return merged.chance == other.chance && merged.damage == other.damage &&
					merged.duration == other.duration && merged.spread == other.spread;
		});
	}
	if (it != _merged.end()) {
		_merged.erase(it);
	} else {
		_own.chance -= other.chance;
		_own.damage -= other.damage;
		_own.spread -= other.spread;
		// Subtracting reals leaves residue: 0.3 - 0.1 - 0.2 gives about -2.8e-17 rather than 0.
		if (std::abs(_own.chance) < CHANCE_EPSILON) {
			_own.chance = 0.0;
		}
	}
	_recompute();
}

void BurningData::_recompute() {
	chance = _own.chance;
	damage = _own.damage;
	duration = _own.duration;
	spread = _own.spread;
	for (const Numbers& merged : _merged) {
		chance += merged.chance;
		damage += merged.damage;
		// Durations are not summed: with an own duration of 3 and merged ones of 5 and 8, the
		// result is 8, and removing the 8 brings back 5.
		duration = std::max(duration, merged.duration);
		spread += merged.spread;
	}
}

std::shared_ptr<BurningData> BurningData::duplicate() const {
	auto copy = std::make_shared<BurningData>(chance, damage, duration, spread, type);
	// The constructor took the totals as starting numbers. With own damage 2 and a merged 3,
	// keeping its 5 would make the next recompute give 8.
	copy->_own = _own;
	copy->_merged = _merged;
	return copy;
}

std::span<const Field<BurningData>> BurningData::fields() {
	static constexpr Field<BurningData> FIELDS[] = {
			field::real<&BurningData::chance>("chance"),
			field::whole<&BurningData::damage>("damage"),
			field::whole<&BurningData::duration>("duration"),
			field::whole<&BurningData::spread>("spread"),
			field::choice<&BurningData::type, BURNING_TYPE_NAMES>("type"),
	};
	return FIELDS;
}

engine::VariantMap BurningData::serialize() const {
	engine::VariantMap record;
	// Writes the totals without the merge history.
	save_fields(fields(), *this, record);
	return record;
}

void BurningData::deserialize_and_merge(const engine::VariantMap& record) {
	load_fields(fields(), *this, record);
	_own = {0, chance, damage, duration, spread};
	_merged.clear();
}

void BurningData::read_content(ContentReader& in) {
	read_fields(fields(), *this, in);
	_own = {0, chance, damage, duration, spread};
	_merged.clear();
}

namespace field_codec {

void Burn::save(const Pointer& value, const FieldInfo& f, engine::VariantMap& record) {
	if (value) {
		record.set(f.name, value->serialize());
	}
}

void Burn::load(Pointer& value, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* saved = record.find(f.name); saved && saved->is_map()) {
		// A new record replaces the pointer, so other holders of the old one see no change.
		// Without a saved map, `value` stays as it was.
		value = std::make_shared<BurningData>();
		value->deserialize_and_merge(saved->as_map());
	}
}

void Burn::read(Pointer& value, const FieldInfo& f, ContentReader& in) {
	if (std::optional<ContentReader> burn = in.get_object(f.name)) {
		value = std::make_shared<BurningData>();
		value->read_content(*burn);
		burn->warn_unknown_keys();
	}
}

} // namespace field_codec

} // namespace game
