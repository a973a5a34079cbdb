/*
 * Builds bosses in code and puts them into the fixture's world. make_boss returns a boss that is
 * not yet in any world, so a test can add more children to it first; spawn_boss hands such a boss
 * to the world and then calls init with the arena's corners and the players. The phases go in as
 * plain numbers and come out as child nodes named State0, State1 and so on, in list order.
 */
#pragma once

#include "game/entities/units/enemies/boss.h"
#include "game/entities/units/enemies/boss_state.h"
#include "game/singletons/sound_manager.h"
#include "game/ui/hud/ui_progress_bar.h"
#include "tests/game/entities/units/enemies/enemy_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace enemy_test {

using game::Boss;
using game::BossState;

struct Phase {
	// Share of maximum health, so 0.5 on 1000 health is reached at 500; 0.0 leaves a living boss
	// only the time trigger.
	double hp_start = 0.5;
	double timer_start = 45.0;
};

// A boss as its scene builds it: `States` with one `BossState` per phase
// (each with its movement and attack), a health bar and a state-check timer.
template <class B = Boss>
std::unique_ptr<B> make_boss(const EnemySpec& spec, const std::vector<Phase>& phases = {{0.5, 45}, {0.2, 90}}) {
	std::unique_ptr<B> boss = make_enemy<B>(spec, nullptr);
	auto& states = boss->add_child(std::make_unique<engine::Node2D>());
	states.set_name("States");
	for (std::size_t i = 0; i < phases.size(); ++i) {
		const Phase& phase = phases[i];
		auto& state = states.add_child(std::make_unique<BossState>());
		state.set_name("State" + std::to_string(i));
		state.hp_start = phase.hp_start;
		state.timer_start = phase.timer_start;
		state.add_child(std::make_unique<ScriptedMovement>()).set_name("MovementBehavior");
		state.add_child(std::make_unique<AttackBehavior>()).set_name("AttackBehavior");
	}
	boss->add_child(std::make_unique<game::UIProgressBar>()).set_name("LifeBar");
	auto& timer = boss->add_child(std::make_unique<engine::Timer>());
	timer.set_name("CheckStateTimer");
	timer.wait_time = 1.0;
	boss->enemy_id = "boss_test";
	return boss;
}

class BossFixture : public EnemyFixture {
protected:
	template <class B = Boss>
	B& spawn_boss(const EnemySpec& spec = {}, const std::vector<Phase>& phases = {{0.5, 45}, {0.2, 90}}) {
		// The world takes ownership, so the reference lasts only as long as the node does.
		B& boss = world->add_child(make_boss<B>(spec, phases));
		boss.init(Vector2(-5000, -5000), Vector2(5000, 5000), players);
		return boss;
	}

	std::size_t sounds_waiting() const { return game::SoundManager::get().sounds_to_play().size(); }
};

} // namespace enemy_test
