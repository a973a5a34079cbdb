// Costs of the engine core the game pays every tick: signal emission and the
// fixed-rate walk over a large tree; and of the game's core records: a stat
// read through its three layers and an effect given and taken back.
#include "game/effects/effect.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class Counter : public engine::Node {
	ENGINE_NODE(Counter, engine::Node)
public:
	void hit(int amount) { total += amount; }
	long long total = 0;
};

void BM_SignalEmit(benchmark::State& state) {
	engine::Signal<int> hit;
	std::vector<std::unique_ptr<Counter>> receivers;
	for (int i = 0; i < state.range(0); ++i) {
		receivers.push_back(std::make_unique<Counter>());
		hit.connect(receivers.back().get(), &Counter::hit);
	}
	for (auto _ : state) {
		hit.emit(1);
	}
	benchmark::DoNotOptimize(receivers.front()->total);
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalEmit)->Arg(1)->Arg(8)->Arg(64);

void BM_SignalEmitLambda(benchmark::State& state) {
	engine::Signal<int> hit;
	long long total = 0;
	hit.connect([&total](int amount) { total += amount; });
	for (auto _ : state) {
		hit.emit(1);
	}
	benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SignalEmitLambda);

// A node that asks for the fixed-rate callback and does nothing in it.
class Idler : public engine::Node {
	ENGINE_NODE(Idler, engine::Node)
protected:
	void _physics_process(double) {}
};

template <class NodeClass>
void BM_FixedTickIdleTree(benchmark::State& state) {
	engine::SceneTree tree;
	auto world = std::make_unique<engine::Node>();
	world->set_name("World");
	// Ten branches of a thousand, closer to a game's tree than one flat list.
	for (int branch = 0; branch < 10; ++branch) {
		auto group = std::make_unique<engine::Node>();
		for (int i = 0; i < state.range(0) / 10; ++i) {
			group->add_child(std::make_unique<NodeClass>());
		}
		world->add_child(std::move(group));
	}
	tree.root().add_child(std::move(world));
	tree.process_frame(1.0 / 60.0);
	for (auto _ : state) {
		tree.physics_step(1.0 / 60.0);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FixedTickIdleTree<engine::Node>)->Arg(10'000);
BENCHMARK(BM_FixedTickIdleTree<Idler>)->Arg(10'000);

// One stat read as the rules read it: the permanent, temporary and linked
// layers summed, with the key's case settled first.
void BM_StatReadThreeLayers(benchmark::State& state) {
	game::Services& services = game::Services::reset_for_tests();
	services.run_data().reset();
	services.run_data().add_stat("stat_armor", 3, 0);
	services.temp_stats().add_stat("stat_armor", 2, 0);
	services.linked_stats().add_stat("stat_armor", 1, 0);
	const game::Utils& utils = game::Utils::get();
	double total = 0.0;
	for (auto _ : state) {
		total += utils.get_stat("stat_armor", 0);
	}
	benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_StatReadThreeLayers);

// A stat effect given to a player and taken back: the cost of every item
// bought and sold.
void BM_EffectApplyUnapply(benchmark::State& state) {
	game::Services::reset_for_tests().run_data().reset();
	game::Effect effect;
	effect.key = "stat_armor";
	effect.value = 2;
	for (auto _ : state) {
		effect.apply(0);
		effect.unapply(0);
	}
	benchmark::DoNotOptimize(game::RunData::get().get_stat("stat_armor", 0));
	state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EffectApplyUnapply);

} // namespace
