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

// The names of the physics-processing nodes in tree order (parents first),
// which is the order every update pass must follow.
void expected_order(const Node& node, std::vector<std::string>& out) {
	if (dynamic_cast<const Ticker*>(&node) && node.is_physics_processing() && !node.is_queued_for_deletion()) {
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

} // namespace
