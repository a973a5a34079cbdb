#include "game/effects/burning_data.h"

#include "game/effects/record_values.h"

#include <algorithm>

namespace game {

BurningData::BurningData(double chance_, int damage_, int duration_, int spread_, Type type_)
	: chance(chance_), damage(damage_), duration(duration_), spread(spread_), type(type_), _own_duration(duration_) {}

void BurningData::merge(const BurningData& other) {
	chance += other.chance;
	damage += other.damage;
	spread += other.spread;
	_merged_durations.push_back(other.duration);
	duration = std::max(duration, other.duration);
}

void BurningData::remove(const BurningData& other) {
	chance -= other.chance;
	damage -= other.damage;
	spread -= other.spread;
	auto it = std::find(_merged_durations.begin(), _merged_durations.end(), other.duration);
	if (it != _merged_durations.end()) {
		_merged_durations.erase(it);
		_update_duration();
	}
}

void BurningData::_update_duration() {
	duration = _own_duration;
	for (int merged : _merged_durations) {
		duration = std::max(duration, merged);
	}
}

std::shared_ptr<BurningData> BurningData::duplicate() const {
	auto copy = std::make_shared<BurningData>(chance, damage, duration, spread, type);
	copy->_own_duration = _own_duration;
	copy->_merged_durations = _merged_durations;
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
	_own_duration = duration;
	_merged_durations.clear();
}

} // namespace game
