#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace game {

struct EffectBehaviorData;

// The effect behaviours that exist, by kind (wave scene, enemies, players),
// and the enemy behaviours every enemy of the current wave receives. A
// global service (see Services). The base lists are content; a content
// pack appends its entries and takes them out again.
//
// Whether an enemy behaviour is wanted is asked of a probe made from its
// scene, attached to no enemy, so its answer depends on the run state alone
// (some player has a charm-on-hit entry, a percent-damage-taken effect...).
// Combat plugs in how a probe is made and asked (`set_probe`); without a
// probe every behaviour answers the base answer, false.
class EffectBehaviorService {
public:
	using Entry = std::shared_ptr<EffectBehaviorData>;
	// Makes a probe of the entry's behaviour, asks `should_add_on_spawn()`
	// and disposes of the probe (at the end of the frame).
	using Probe = std::function<bool(const EffectBehaviorData&)>;

	static EffectBehaviorService& get();

	std::vector<Entry> scene_effect_behaviors;
	std::vector<Entry> enemy_effect_behaviors;
	std::vector<Entry> player_effect_behaviors;
	// What every enemy spawned from now on receives, in the order of `enemy_effect_behaviors`.
	std::vector<Entry> active_enemy_effect_behavior_data;

	// The active list becomes a copy of `enemy_effect_behaviors`.
	void reset();
	// Rebuilds the active list from the entries whose probe says yes. The
	// wave scene calls it once the players are spawned and before any enemy:
	// the list then stays for the whole wave.
	void update_active_effect_behaviors();

	void set_probe(Probe probe) { _probe = std::move(probe); }

	// Takes the entries of `entries` (by identity) out of `from`: a content pack switched off.
	static void remove_entries(std::vector<Entry>& from, const std::vector<Entry>& entries);

private:
	Probe _probe;
};

} // namespace game
