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
		duration = std::max(duration, merged.duration);
		spread += merged.spread;
	}
}

std::shared_ptr<BurningData> BurningData::duplicate() const {
	auto copy = std::make_shared<BurningData>(chance, damage, duration, spread, type);
	copy->_own = _own;
	copy->_merged = _merged;
	return copy;
}

engine::VariantMap BurningData::serialize() const {
	return {
			{"chance", chance},
			{"damage", damage},
			{"duration", duration},
			{"spread", spread},
			{"type", static_cast<int>(type)},
	};
}

void BurningData::deserialize_and_merge(const engine::VariantMap& record) {
	if (const engine::Variant* value = record.find("chance"); value && value->is_number()) {
		chance = value->as_real();
	}
	damage = static_cast<int>(read_whole(record, "damage", damage));
	duration = static_cast<int>(read_whole(record, "duration", duration));
	spread = static_cast<int>(read_whole(record, "spread", spread));
	type = static_cast<Type>(read_whole(record, "type", static_cast<int>(type)));
	_own = {0, chance, damage, duration, spread};
	_merged.clear();
}

} // namespace game
