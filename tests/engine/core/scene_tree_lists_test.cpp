#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Node;

// Writes its name into a shared log on every fixed-rate update.
class Ticker final : public Node {
	ENGINE_NODE(Ticker, Node)
public:
	explicit Ticker(std::vector<std::string>& log) : _log(log) {}

protected:
	void _physics_process(double) { _log.push_back(get_name()); }

private:
	std::vector<std::string>& _log;
};

// Logs like a Ticker, then runs the switch it was given.
class Switcher final : public Node {
	ENGINE_NODE(Switcher, Node)
public:
	Switcher(std::vector<std::string>& log, std::function<void()> on_tick) : _log(log), _on_tick(std::move(on_tick)) {}

protected:
	void _physics_process(double) {
		_log.push_back(get_name());
		_on_tick();
	}

private:
	std::vector<std::string>& _log;
	std::function<void()> _on_tick;
};

// The names of the physics-processing nodes in tree order (parents first),
// which is the order every update pass must follow.
void expected_order(const Node& node, std::vector<std::string>& out) {
	const bool logs = dynamic_cast<const Ticker*>(&node) != nullptr || dynamic_cast<const Switcher*>(&node) != nullptr;
	if (logs && node.is_physics_processing() && !node.is_queued_for_deletion()) {
		out.push_back(node.get_name());
	}
	for (int i = 0; i < node.get_child_count(); ++i) {
		expected_order(*node.get_child(i), out);
	}
}

class SceneTreeLists : public ::testing::Test {
protected:
	Node& add(Node& parent, const std::string& name, int at = -1) {
		Node& node = parent.add_child(std::make_unique<Ticker>(log));
		node.set_name(name);
		if (at >= 0) {
			parent.move_child(node, at);
		}
		return node;
	}
	// One tick; the pass matches the tree order as it stood at its start.
	void check_tick() {
		std::vector<std::string> expected;
		expected_order(tree.root(), expected);
		log.clear();
		tree.step(1.0 / 60.0);
		EXPECT_EQ(log, expected);
	}

	engine::SceneTree tree;
	std::vector<std::string> log;
};

TEST_F(SceneTreeLists, UpdatesFollowTreeOrderThroughAdditionsRemovalsAndSwitches) {
	Node& main = add(tree.root(), "Main");
	Node& first = add(main, "First");
	add(first, "FirstChild");
	check_tick();
	const std::vector<std::function<void()>> changes = {
			[&] { add(main, "Appended"); },                  // the last branch: taken at the end
			[&] { add(first, "Inside"); },                   // in the middle of the tree
			[&] { add(main, "Front", 0); },                  // moved to the front
			[&] { main.get_node<Node>("Appended")->queue_free(); },
			[&] { first.set_physics_process(false); },
			[&] { first.set_physics_process(true); },
			[&] {
				auto branch = std::make_unique<Ticker>(log);
				branch->set_name("Branch");
				branch->add_child(std::make_unique<Ticker>(log)).set_name("Leaf1");
				branch->add_child(std::make_unique<Ticker>(log)).set_name("Leaf2");
				main.add_child(std::move(branch));
			},
			[&] {
				for (int i = 0; i < 600; ++i) { // many come and go: the lists are compacted on the way
					add(main, "Shot" + std::to_string(i)).queue_free();
				}
			},
			[&] { add(main, "Last"); },
	};
	for (std::size_t i = 0; i < changes.size(); ++i) {
		SCOPED_TRACE(i);
		changes[i]();
		check_tick();
		check_tick();
	}
}

TEST_F(SceneTreeLists, SwitchesDuringAPassApplyToTheRestOfIt) {
	Node& main = add(tree.root(), "Main");
	Node* switched_off = nullptr;
	Node* switched_on = nullptr;
	Node* freed = nullptr;
	bool switch_now = false;
	auto& switcher = main.add_child(std::make_unique<Switcher>(log, [&] {
		if (!switch_now) {
			return;
		}
		switch_now = false;
		add(main, "Inserted", 0); // a rebuild is due, the pass goes on over the lists it started with
		switched_off->set_physics_process(false);
		switched_on->set_physics_process(true);
		freed->queue_free();
	}));
	switcher.set_name("Switcher");
	switched_off = &add(main, "Off");
	switched_on = &add(main, "On");
	freed = &add(main, "Freed");
	add(main, "After");
	switched_on->set_physics_process(false);
	tree.step(1.0 / 60.0);
	log.clear();
	switch_now = true;
	tree.step(1.0 / 60.0);
	EXPECT_EQ(log, (std::vector<std::string>{"Main", "Switcher", "On", "After"}));
	check_tick();
}

TEST_F(SceneTreeLists, NodesJoiningABigContainerInTheMiddleKeepTreeOrder) {
	// A container with siblings after it, children leaving from its middle and
	// nodes joining it, its children and its sibling, also during a pass.
	Node& main = add(tree.root(), "Main");
	Node& entities = add(main, "Entities");
	Node& hud = add(main, "Hud");
	add(hud, "HudChild");
	int joined = 0;
	bool join_in_pass = false;
	auto& spawner = entities.add_child(std::make_unique<Switcher>(log, [&] {
		if (join_in_pass) {
			add(entities, "Spawned" + std::to_string(joined++));
			add(hud, "Marker" + std::to_string(joined++), 0);
		}
	}));
	spawner.set_name("Spawner");
	check_tick();
	for (int round = 0; round < 12; ++round) {
		SCOPED_TRACE(round);
		for (int i = 0; i < 60; ++i) {
			add(entities, "Unit" + std::to_string(joined++));
		}
		// Every third child leaves, some freed, some taken out at once.
		for (int i = entities.get_child_count() - 1; i > 0; i -= 3) {
			Node* child = entities.get_child(i);
			if (i % 2 == 0) {
				child->queue_free();
			} else {
				entities.remove_child(*child).reset();
			}
		}
		Node* middle = entities.get_child(entities.get_child_count() / 2);
		add(*middle, "Inner" + std::to_string(joined++));
		add(tree.root(), "Late" + std::to_string(joined++)).queue_free(); // joins and goes before any pass
		Node& brief = add(entities, "Brief" + std::to_string(joined++));
		entities.remove_child(brief).reset();
		join_in_pass = round % 2 == 1;
		check_tick();
		join_in_pass = false;
		check_tick();
	}
}

TEST_F(SceneTreeLists, BatchesJoiningAndLeavingTheMiddleTickAfterTickKeepTreeOrder) {
	// Shots join the end of a container between two long ones while the
	// oldest leave, in batches small and large, with a few nodes joining
	// elsewhere in the same tick: the places left free for the next batches
	// must never put a node out of order.
	Node& main = add(tree.root(), "Main");
	Node& before = add(main, "Before");
	Node& shots = add(main, "Shots");
	Node& after = add(main, "After");
	for (int i = 0; i < 150; ++i) {
		add(before, "B" + std::to_string(i));
		add(after, "A" + std::to_string(i));
	}
	check_tick();
	const int batches[] = {1, 3, 40, 200, 5, 0, 120, 2, 64, 65, 300, 1};
	int made = 0;
	for (int round = 0; round < 3; ++round) {
		for (int batch : batches) {
			SCOPED_TRACE(testing::Message() << "round " << round << ", batch " << batch);
			for (int i = 0; i < batch; ++i) {
				add(shots, "S" + std::to_string(made++));
			}
			const int leaving = shots.get_child_count() - 150;
			for (int i = 0; i < leaving; ++i) {
				shots.get_child(i)->queue_free();
			}
			add(before, "LateB" + std::to_string(made++));
			add(after, "LateA" + std::to_string(made++), 0);
			add(*shots.get_child(-1), "Inner" + std::to_string(made++));
			check_tick();
		}
	}
}

} // namespace
