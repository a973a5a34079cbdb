/*
 * Runs engine nodes inside a real scene tree and compares what happens with a written-out
 * expectation or a plain model kept beside it. Hooks of the small node classes append text to the
 * fixture's entries through note, so one list shows which callbacks ran and in what order. The
 * naming, index and group tests instead keep vectors and sets that follow the changes made to the
 * tree, then look for differences. Effects that are put off, such as queued deletions, deferred
 * calls and scene changes, show only after the test has advanced the tree by a frame.
 */
#include "engine/core/node.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

// Points at the running fixture's entries, because the hooks get no argument that could carry the
// list. It is null outside SetUp and TearDown, and note follows it without a check, so a hook that
// logs may run only between the two.
std::vector<std::string>* journal = nullptr;

void note(const std::string& entry) { journal->push_back(entry); }

// A three-level chain where every level declares every hook.
class Base : public engine::Node {
	ENGINE_NODE(Base, engine::Node)
protected:
	void _enter_tree() { note("enter:Base"); }
	void _ready() { note("ready:Base:" + get_name()); }
	void _physics_process(double) { note("physics:Base"); }
	void _process(double) { note("process:Base"); }
	void _exit_tree() { note("exit:Base"); }
};

// Has no enter or process hook, so the expected lists go from Base straight to Leaf for entering
// and show Base alone for processing.
class Middle : public Base {
	ENGINE_NODE(Middle, Base)
protected:
	void _ready() { note("ready:Middle:" + get_name()); }
	void _physics_process(double) { note("physics:Middle"); }
	void _exit_tree() { note("exit:Middle"); }
};

// Declares nothing of its own at the middle: the chain skips it silently.
class Leaf : public Middle {
	ENGINE_NODE(Leaf, Middle)
protected:
	void _enter_tree() { note("enter:Leaf"); }
	void _ready() { note("ready:Leaf:" + get_name()); }
	void _physics_process(double) { note("physics:Leaf"); }
};

class Plain : public engine::Node {
	ENGINE_NODE(Plain, engine::Node)
};

// Logs node names rather than class names, for tests about the order between nodes and not between
// the levels of one class chain.
class Recorder : public engine::Node {
	ENGINE_NODE(Recorder, engine::Node)
protected:
	void _ready() { note("ready:" + get_name()); }
	void _process(double) { note("process:" + get_name()); }
};

class NodeTest : public ::testing::Test {
protected:
	void SetUp() override { journal = &entries; }
	void TearDown() override { journal = nullptr; }
	// Declared before tree, so the list outlives the tree. Both are destroyed after TearDown has
	// set journal to null, so a node whose exit hook logs has to leave the tree within the test,
	// as the Leaf does.
	std::vector<std::string> entries;
	engine::SceneTree tree;
};

// The name is set while the node has no parent and so no siblings to clash with. add_child may
// still change it, so tests read the name back from the reference that add_child returns.
template <class T>
std::unique_ptr<T> named(const std::string& name) {
	auto node = std::make_unique<T>();
	node->set_name(name);
	return node;
}

} // namespace

TEST_F(NodeTest, EachLevelOfAClassChainRunsItsOwnHookInTheRightOrder) {
	tree.root().add_child(named<Leaf>("leaf"));
	// Enter and ready hooks run from the base class down, and all the enter hooks come before the
	// first ready hook.
	EXPECT_EQ(entries, (std::vector<std::string>{"enter:Base", "enter:Leaf", "ready:Base:leaf", "ready:Middle:leaf",
							   "ready:Leaf:leaf"}));
	entries.clear();
	tree.physics_step(1.0 / 60.0);
	// Physics hooks run the other way round, the most derived class first.
	EXPECT_EQ(entries, (std::vector<std::string>{"physics:Leaf", "physics:Middle", "physics:Base"}));
	entries.clear();
	tree.process_frame(1.0 / 60.0);
	EXPECT_EQ(entries, (std::vector<std::string>{"process:Base"}));
	entries.clear();
	tree.root().get_child(0)->queue_free();
	tree.process_frame(1.0 / 60.0); // queued: no more process callbacks, only the exit
	// Exit hooks also go from the derived class to the base. Leaf declares none, so Middle comes
	// first.
	EXPECT_EQ(entries, (std::vector<std::string>{"exit:Middle", "exit:Base"}));
}

TEST_F(NodeTest, ChildrenAreReadyBeforeTheirParentAndProcessAfterIt) {
	auto top = named<Recorder>("top");
	// The subtree is put together outside the tree, so no ready hook fires until top is added. The
	// reference stays good when top is moved, since only the owning pointer changes hands.
	auto& middle = top->add_child(named<Recorder>("middle"));
	middle.add_child(named<Recorder>("bottom"));
	top->add_child(named<Recorder>("sibling"));
	tree.root().add_child(std::move(top));
	// Ready works from the bottom up, with siblings in the order they were added: middle waits for
	// bottom, and top waits for both middle and sibling.
	EXPECT_EQ(entries, (std::vector<std::string>{"ready:bottom", "ready:middle", "ready:sibling", "ready:top"}));
	entries.clear();
	tree.process_frame(0.016);
	EXPECT_EQ(entries,
			(std::vector<std::string>{"process:top", "process:middle", "process:bottom", "process:sibling"}));
}

TEST_F(NodeTest, PausedTreeRunsOnlyNodesThatKeepRunning) {
	auto& world = tree.root().add_child(named<Recorder>("world"));
	auto& menu = tree.root().add_child(named<engine::Node>("menu"));
	menu.set_process_mode(engine::ProcessMode::ALWAYS);
	menu.add_child(named<Recorder>("button")); // inherits ALWAYS from its parent
	world.add_child(named<Recorder>("unit"));
	// Drops the ready entries that world, button and unit logged on being added.
	entries.clear();
	tree.set_pause(true);
	tree.process_frame(0.016);
	EXPECT_EQ(entries, (std::vector<std::string>{"process:button"}));
	tree.set_pause(false);
	entries.clear();
	tree.process_frame(0.016);
	// world, unit and button log once each; menu is a plain Node and logs nothing.
	EXPECT_EQ(entries.size(), 3u);
}

TEST_F(NodeTest, QueuedNodeIsReadableUntilTheEndOfTheFrameAndGetsNoCallbacks) {
	auto& doomed = tree.root().add_child(named<Recorder>("doomed"));
	engine::NodeRef<Recorder> handle(&doomed);
	entries.clear();
	doomed.queue_free();
	EXPECT_TRUE(doomed.is_queued_for_deletion());
	EXPECT_EQ(handle.get(), &doomed);
	tree.process_frame(0.016);
	EXPECT_TRUE(entries.empty());
	EXPECT_EQ(handle.get(), nullptr);
	EXPECT_EQ(tree.root().get_child_count(), 0);
}

TEST_F(NodeTest, DeferredCallNamingAFreedNodeIsDropped) {
	auto& node = tree.root().add_child(named<Plain>("node"));
	int calls = 0;
	// The call is tied to node and not just to the lambda, so destroying the node cancels it,
	// although calls itself is still alive.
	node.call_deferred([&] { ++calls; });
	tree.root().remove_child(node).reset(); // freed at once, before the end of the frame
	tree.process_frame(0.016);
	EXPECT_EQ(calls, 0);
}

TEST_F(NodeTest, SignalToAFreedNodeIsDroppedWhenItsDeferredCallRuns) {
	engine::Signal<int> hit;
	auto& node = tree.root().add_child(named<Plain>("node"));
	int calls = 0;
	// DEFERRED makes emit queue the lambda instead of running it. The first emit is queued while
	// the node lives and brings calls to 1; the second finds no receiver, so the count stays
	// there.
	hit.connect(&node, [&](int) { ++calls; }, engine::Connect::DEFERRED);
	hit.emit(1);
	node.queue_free();
	tree.process_frame(0.016); // deferred calls run before deletions: still delivered
	hit.emit(2);              // receiver gone: nothing queued
	tree.process_frame(0.016);
	EXPECT_EQ(calls, 1);
}

TEST_F(NodeTest, PathsUniqueNamesAndSiblingNameClashes) {
	auto scene = named<engine::Node>("Main");
	auto& ui = scene->add_child(named<engine::Node>("UI"));
	auto& hud = ui.add_child(named<engine::Node>("HUD"));
	auto& label = hud.add_child(named<engine::Node>("Label"));
	// A % lookup goes by owner: label has to belong to the scene root and be marked unique before
	// %Label resolves from main.
	label.set_owner(scene.get());
	label.set_unique_name_in_owner(true);
	engine::Node& main = tree.root().add_child(std::move(scene));
	EXPECT_EQ(main.get_node_or_null("UI/HUD/Label"), &label);
	// One step up from Label is HUD, and the second is UI.
	EXPECT_EQ(label.get_node_or_null("../.."), &ui);
	EXPECT_EQ(main.get_node_or_null("%Label"), &label);
	// A leading slash starts from the tree's root whichever node is asked, so the scene has to be
	// in the tree by now.
	EXPECT_EQ(hud.get_node_or_null("/root/Main/UI"), &ui);
	EXPECT_EQ(main.get_node_or_null("UI/Missing"), nullptr);
	EXPECT_EQ(label.get_path(), "/root/Main/UI/HUD/Label");
	auto& second = hud.add_child(named<engine::Node>("Label"));
	EXPECT_EQ(second.get_name(), "Label2");
}

TEST_F(NodeTest, AClashingNameCountsUpFromItsOwnNumber) {
	// Each row: the names already under the parent, the name wanted, the name given.
	struct Case {
		std::vector<std::string> taken;
		std::string wanted;
		std::string given;
	};
	// Without a number of its own a name counts from 2, so Shot beside Shot3 takes the gap at
	// Shot2. With one it counts from the next number, so Shot7 becomes Shot8, and 7 has an empty
	// stem and becomes 8. In the last two rows the number is too large to add one to in 64 signed
	// bits; the digits then count as part of the stem and a 2 is put after them.
	const Case cases[] = {
			{{"Shot"}, "Shot", "Shot2"},
			{{"Shot", "Shot2", "Shot3"}, "Shot", "Shot4"},
			{{"Shot", "Shot3"}, "Shot", "Shot2"},
			{{"Shot7"}, "Shot7", "Shot8"},
			{{"Shot7", "Shot8"}, "Shot7", "Shot9"},
			{{"7"}, "7", "8"},
			{{"@Node@1"}, "", "@Node@2"}, // a made-up name counts on past a clash too
			{{"Shot9223372036854775807"}, "Shot9223372036854775807", "Shot92233720368547758072"},
			{{"Wave123456789012345678901234567890"}, "Wave123456789012345678901234567890",
					"Wave1234567890123456789012345678902"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.wanted);
		auto& parent = tree.root().add_child(named<engine::Node>("parent"));
		for (const std::string& name : c.taken) {
			// Checks the setup itself: the taken names have to go in unchanged, or the row would
			// test a different situation.
			ASSERT_EQ(parent.add_child(named<engine::Node>(name)).get_name(), name);
		}
		EXPECT_EQ(parent.add_child(named<engine::Node>(c.wanted)).get_name(), c.given);
		tree.root().remove_child(parent).reset();
	}
}

TEST_F(NodeTest, ANameFreedAmongManyClashingOnesIsTheNextGiven) {
	auto& parent = tree.root().add_child(named<engine::Node>("parent"));
	// Index and number differ by one: shots[0] is Shot, shots[1] is Shot2, and so on to shots[11],
	// Shot12. The entries at 6 and 3 dangle after the removals below and must not be used again.
	std::vector<engine::Node*> shots;
	for (int i = 0; i < 12; ++i) {
		shots.push_back(&parent.add_child(named<engine::Node>("Shot")));
	}
	ASSERT_EQ(shots.back()->get_name(), "Shot12");
	parent.remove_child(*shots[6]).reset();      // Shot7
	parent.remove_child(*shots[3]).reset();      // Shot4
	shots[8]->set_name("Other");                 // Shot9
	parent.add_child(named<engine::Node>("Shot008")); // not a count: leaves the others be
	// Gaps are filled lowest first: 4, 7 and 9. Numbers 10 to 12 are still held, so the fourth
	// newcomer gets 13.
	const std::vector<std::string> expected = {"Shot4", "Shot7", "Shot9", "Shot13"};
	for (const std::string& name : expected) {
		EXPECT_EQ(parent.add_child(named<engine::Node>("Shot")).get_name(), name);
	}
	shots[1]->set_name("Renamed");      // Shot2
	// shots[0] holds Shot, so counting starts at 2, which the line above has just freed. The node
	// gives up Shot11 in return, and with 2 to 10 all held again the next Shot lands there.
	shots[10]->set_name("Shot");        // from Shot11, which is free again
	EXPECT_EQ(shots[10]->get_name(), "Shot2");
	EXPECT_EQ(parent.add_child(named<engine::Node>("Shot")).get_name(), "Shot11");
}

TEST_F(NodeTest, GroupsListMembersInTreeOrder) {
	// Neither the names nor the order of joining match the tree: b stands before a, and the nodes
	// join as a, child, b. Only sorting by tree position gives b, child, a.
	auto& b = tree.root().add_child(named<engine::Node>("b"));
	auto& a = tree.root().add_child(named<engine::Node>("a"));
	auto& child = b.add_child(named<engine::Node>("child"));
	a.add_to_group("enemies");
	child.add_to_group("enemies");
	b.add_to_group("enemies");
	EXPECT_EQ(tree.get_nodes_in_group("enemies"), (std::vector<engine::Node*>{&b, &child, &a}));
	// Removing b takes child along with it, so both drop out of the group.
	tree.root().remove_child(b).reset();
	EXPECT_EQ(tree.get_nodes_in_group("enemies"), (std::vector<engine::Node*>{&a}));
}

TEST_F(NodeTest, ChildrenAreFoundByNameWhetherFewOrMany) {
	// A few children are searched in order, many through an index: both answer alike.
	for (const int count : {3, 8, 9, 40}) {
		SCOPED_TRACE(count);
		auto& parent = tree.root().add_child(named<engine::Node>("parent"));
		std::vector<engine::Node*> kids;
		for (int i = 0; i < count; ++i) {
			kids.push_back(&parent.add_child(named<engine::Node>("Kid" + std::to_string(i))));
		}
		for (int i = 0; i < count; ++i) {
			EXPECT_EQ(parent.get_node_or_null("Kid" + std::to_string(i)), kids[static_cast<std::size_t>(i)]);
		}
		// A node renamed to a sibling's name is counted up to the first free
		// number; its own name counts as free to it.
		engine::Node& last = *kids.back();
		last.set_name("Kid");
		EXPECT_EQ(last.get_name(), "Kid");
		// The number the last child has just given up. With 3 children that is Kid2: kids[0] asks
		// for Kid, finds it held, counts from 2 and gets Kid2. With 40 it passes over Kid2 to
		// Kid38 and gets Kid39.
		const std::string freed = "Kid" + std::to_string(count - 1);
		kids[0]->set_name("Kid");
		EXPECT_EQ(kids[0]->get_name(), freed);
		kids[0]->set_name("Kid");
		EXPECT_EQ(kids[0]->get_name(), freed);
		EXPECT_EQ(parent.get_node_or_null("Kid0"), nullptr);
		EXPECT_EQ(parent.get_node_or_null(kids[0]->get_name()), kids[0]);
		EXPECT_EQ(parent.get_node_or_null("Kid"), &last);
		// A removed child's name is free again and no longer found.
		auto removed = parent.remove_child(last);
		// The node is still alive in removed; leaving the parent is enough to free its name.
		EXPECT_EQ(parent.get_node_or_null("Kid"), nullptr);
		EXPECT_EQ(parent.add_child(named<engine::Node>("Kid")).get_name(), "Kid");
		removed.reset();
		tree.root().remove_child(parent).reset();
	}
}

TEST_F(NodeTest, ManyChildrenStayFoundByNameThroughRemovalsAndRenames) {
	// Children come and go in a scattered order and are renamed: after each
	// round every child is found by its name and every departed name is not.
	auto& parent = tree.root().add_child(named<engine::Node>("parent"));
	std::vector<engine::Node*> kids;
	std::vector<std::string> gone;
	unsigned seed = 7;
	// The fixed seed makes every run the same. Unsigned arithmetic wraps by definition, and the
	// shift drops the lowest bits, which repeat in short cycles in a generator of this kind.
	auto next = [&seed] {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 8) % 1000u;
	};
	for (int round = 0; round < 30; ++round) {
		for (int i = 0; i < 40; ++i) {
			kids.push_back(&parent.add_child(named<engine::Node>(i % 3 == 0 ? "Shot" : "N" + std::to_string(next()))));
		}
		// With 40 added and 25 removed, the parent gains 15 children a round and ends with 450.
		for (int i = 0; i < 25 && !kids.empty(); ++i) {
			const std::size_t which = next() % kids.size();
			// The name is copied first, because the next line destroys the node.
			gone.push_back(kids[which]->get_name());
			parent.remove_child(*kids[which]).reset();
			kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(which));
		}
		for (int i = 0; i < 5; ++i) {
			kids[next() % kids.size()]->set_name("R" + std::to_string(next()));
		}
		std::vector<std::string> names;
		for (engine::Node* kid : kids) {
			ASSERT_EQ(parent.get_node_or_null(kid->get_name()), kid) << kid->get_name();
			names.push_back(kid->get_name());
		}
		for (const std::string& name : gone) {
			// A departed name may have been given out again, for instance a Shot number, so only
			// names that no present child bears have to be missing.
			if (std::find(names.begin(), names.end(), name) == names.end()) {
				ASSERT_EQ(parent.get_node_or_null(name), nullptr) << name;
			}
		}
	}
	EXPECT_EQ(parent.get_child_count(), static_cast<int>(kids.size()));
}

namespace {

// The name a parent gives, worked out the plain way: the wanted name when no
// sibling has it, else the first free "<stem><n>" counting from 2 (or from
// one past the wanted name's own number).
std::string expected_name(const std::set<std::string>& taken, const std::string& wanted) {
	if (!taken.contains(wanted)) {
		return wanted;
	}
	// Splits off the trailing digits: Enemy12 gives the stem Enemy and starts at 13, 7 gives an
	// empty stem and starts at 8, and Shot has no digits and starts at 2. This fits the names in
	// the test's pool, whose numbers are small and have no leading zeros.
	std::size_t digits = wanted.size();
	while (digits > 0 && std::isdigit(static_cast<unsigned char>(wanted[digits - 1]))) {
		--digits;
	}
	long long number = digits < wanted.size() ? std::stoll(wanted.substr(digits)) + 1 : 2;
	const std::string stem = wanted.substr(0, digits);
	while (taken.contains(stem + std::to_string(number))) {
		++number;
	}
	return stem + std::to_string(number);
}

} // namespace

TEST_F(NodeTest, NamesStayUniqueAndFoundThroughLongChurn) {
	// Thousands of scattered adds, removals, renames and moves, the children
	// growing past the name table's first size and shrinking below the
	// count searched in order: every name given is the one counting gives,
	// every child is found by its name, and a departed name is found no more.
	auto& parent = tree.root().add_child(named<engine::Node>("parent"));
	// kids mirrors the order of the children and taken mirrors their names. A branch below that
	// changes the parent has to update them to match, or later steps compare against a stale
	// model.
	std::vector<engine::Node*> kids;
	std::set<std::string> taken;
	unsigned seed = 12345;
	// Gives 0 to bound - 1. The bound must not be 0, which is one reason an empty kids list forces
	// the adding branch below.
	auto next = [&seed](unsigned bound) {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 8) % bound;
	};
	const std::string pool[] = {"Shot", "Shot", "Shot3", "Enemy", "Enemy12", "7", "Text", "Shot2"};
	auto check_all = [&] {
		ASSERT_EQ(parent.get_child_count(), static_cast<int>(kids.size()));
		for (std::size_t i = 0; i < kids.size(); ++i) {
			ASSERT_EQ(parent.get_node_or_null(kids[i]->get_name()), kids[i]) << kids[i]->get_name();
			ASSERT_EQ(parent.get_child(static_cast<int>(i)), kids[i]);
		}
	};
	for (int step = 0; step < 6000; ++step) {
		// Waves: a long stretch of mostly adds, then one of mostly removals.
		const bool growing = (step / 500) % 2 == 0;
		const unsigned roll = next(100);
		if (kids.empty() || roll < (growing ? 60u : 25u)) {
			const std::string& wanted = pool[next(std::size(pool))];
			// Worked out before the child is added, since taken must hold only the names of its
			// siblings.
			const std::string given = expected_name(taken, wanted);
			auto& kid = parent.add_child(named<engine::Node>(wanted));
			ASSERT_EQ(kid.get_name(), given) << "step " << step;
			taken.insert(given);
			kids.push_back(&kid);
		} else if (roll < 85) {
			const std::size_t which = next(static_cast<unsigned>(kids.size()));
			const std::string name = kids[which]->get_name();
			parent.remove_child(*kids[which]).reset();
			kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(which));
			taken.erase(name);
			ASSERT_EQ(parent.get_node_or_null(name), nullptr) << name;
		} else if (roll < 95) {
			engine::Node* kid = kids[next(static_cast<unsigned>(kids.size()))];
			const std::string wanted = pool[next(std::size(pool))];
			taken.erase(kid->get_name()); // its own name is free for the new one
			// For example, a child named Shot2 that asks for Shot while a sibling holds it gets
			// Shot2 back.
			const std::string given = expected_name(taken, wanted);
			kid->set_name(wanted);
			ASSERT_EQ(kid->get_name(), given) << "step " << step;
			taken.insert(given);
		} else {
			const std::size_t from = next(static_cast<unsigned>(kids.size()));
			// Counts places in the list after the child has been taken out. Moving from 0 to 2 in
			// a, b, c gives b, c, a, so the highest value, size - 1, means the end, and the insert
			// below stays in range.
			const std::size_t to = next(static_cast<unsigned>(kids.size()));
			engine::Node* kid = kids[from];
			parent.move_child(*kid, static_cast<int>(to));
			kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(from));
			kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(to), kid);
		}
		// The full check walks all children, so it runs on every 97th step only. As 97 does not
		// divide 500, it falls at varying points of the waves.
		if (step % 97 == 0) {
			check_all();
		}
	}
	check_all();
}

TEST_F(NodeTest, AFreedNodesMemoryServesANewNodeAsAFreshOne) {
	// Declared outside the block, so that the handle outlasts the node and can be asked about it
	// afterwards.
	engine::NodeRef<Plain> old_ref;
	{
		auto& doomed = tree.root().add_child(named<Plain>("doomed"));
		doomed.add_child(named<engine::Node>("part"));
		doomed.add_to_group("shots");
		old_ref = &doomed;
		doomed.queue_free();
		tree.step(1.0 / 60.0);
	}
	EXPECT_FALSE(old_ref.is_valid());
	// Whether or not the block is the old one, the new node starts empty and
	// a handle to the old one does not name it.
	auto& fresh = tree.root().add_child(std::make_unique<Plain>());
	// Asked again now that a new Plain exists. It may sit at the old address, so the handle has to
	// tell the two apart by more than address and type.
	EXPECT_FALSE(old_ref.is_valid());
	EXPECT_EQ(old_ref.get(), nullptr);
	EXPECT_EQ(fresh.get_child_count(), 0);
	EXPECT_TRUE(fresh.get_groups().empty());
	EXPECT_FALSE(fresh.is_queued_for_deletion());
	EXPECT_EQ(tree.root().get_node_or_null("doomed"), nullptr);
	EXPECT_TRUE(tree.get_nodes_in_group("shots").empty());
	engine::NodeRef<Plain> fresh_ref = &fresh;
	EXPECT_EQ(fresh_ref.get(), &fresh);
}

TEST_F(NodeTest, RemovingChildrenKeepsTheOthersInOrderWithTheirIndexes) {
	auto& parent = tree.root().add_child(named<engine::Node>("parent"));
	std::vector<engine::Node*> model;
	for (int i = 0; i < 200; ++i) {
		model.push_back(&parent.add_child(named<engine::Node>("c" + std::to_string(i))));
	}
	// What a leaving child sees of its place while its exit handlers run.
	int seen_index = -2;
	engine::Node* seen_at_index = nullptr;
	// The signal fires inside remove_child before the child gives up its place, so its index must
	// still lead back to it.
	parent.child_exiting_tree.connect([&](engine::Node* child) {
		seen_index = child->get_index();
		seen_at_index = parent.get_child(seen_index);
	});
	auto check = [&] {
		ASSERT_EQ(parent.get_child_count(), static_cast<int>(model.size()));
		EXPECT_EQ(parent.get_children(), model);
		// Every seventh child is a sample that is enough here, because the full order was compared
		// just above.
		for (std::size_t i = 0; i < model.size(); i += 7) {
			EXPECT_EQ(model[i]->get_index(), static_cast<int>(i));
			EXPECT_EQ(parent.get_child(static_cast<int>(i)), model[i]);
		}
		EXPECT_EQ(parent.get_child(-1), model.empty() ? nullptr : model.back());
	};
	// From the middle, the front and the end, the checks in between or only at the end.
	const std::vector<std::pair<std::size_t, bool>> removals = {{100, true}, {0, true}, {198, true}, {50, false},
			{50, false}, {50, false}, {7, true}};
	// A round takes seven children away and adds one, so 200 shrink to 80 and no removal meets an
	// empty list.
	for (int round = 0; round < 20; ++round) {
		for (auto [at, check_now] : removals) {
			SCOPED_TRACE(testing::Message() << round << " at " << at);
			// Places past the end fall back to the last child. In the first round two removals
			// leave 198 children, so 198 becomes 197.
			const std::size_t place = std::min(at, model.size() - 1);
			engine::Node* leaving = model[place];
			auto owned = parent.remove_child(*leaving);
			EXPECT_EQ(owned.get(), leaving);
			EXPECT_EQ(seen_index, static_cast<int>(place));
			EXPECT_EQ(seen_at_index, leaving);
			EXPECT_EQ(leaving->get_parent(), nullptr);
			model.erase(model.begin() + static_cast<std::ptrdiff_t>(place));
			// The three removals at 50 go unchecked, so the check after the one at 7 sees the
			// indexes after four departures in a row.
			if (check_now) {
				check();
			}
		}
		// Joining and moving after departures.
		model.push_back(&parent.add_child(named<engine::Node>("late" + std::to_string(round))));
		if (round % 5 == 0) {
			parent.move_child(*model.back(), 3);
			// Copies the last entry to place 3 and then drops it from the end, as move_child did
			// in the parent.
			model.insert(model.begin() + 3, model.back());
			model.pop_back();
		}
		EXPECT_NE(parent.get_node_or_null("late" + std::to_string(round)), nullptr);
		check();
	}
}

TEST_F(NodeTest, AddingToAParentBusySettingUpChildrenIsDeferredAndReported) {
	class Greedy : public engine::Node {
		ENGINE_NODE(Greedy, engine::Node)
	protected:
		// Runs while the parent is still bringing its children into the tree, so add_child logs
		// the request and puts it off.
		void _ready() { get_parent()->add_child(named<engine::Node>("late")); }
	};
	engine::LogCapture capture;
	auto holder = named<engine::Node>("holder");
	holder->add_child(named<Greedy>("greedy"));
	engine::Node& added = tree.root().add_child(std::move(holder));
	EXPECT_TRUE(capture.contains("busy setting up its children"));
	EXPECT_EQ(added.get_child_count(), 1);
	tree.process_frame(0.016);
	EXPECT_NE(added.get_node_or_null("late"), nullptr);
}

TEST_F(NodeTest, SceneChangeFreesTheOldSceneAtTheEndOfTheFrame) {
	tree.change_scene(named<engine::Node>("First"));
	tree.process_frame(0.016);
	engine::NodeRef<engine::Node> first(tree.current_scene());
	ASSERT_TRUE(first.is_valid());
	tree.change_scene(named<engine::Node>("Second"));
	EXPECT_TRUE(first.is_valid());
	tree.process_frame(0.016);
	EXPECT_FALSE(first.is_valid());
	EXPECT_EQ(tree.current_scene()->get_name(), "Second");
	// The old scene has left the root as well as being destroyed.
	EXPECT_EQ(tree.root().get_child_count(), 1);
}

TEST_F(NodeTest, CallbacksCanBeSwitchedOffAndNodesAddedMidPassStartNextPass) {
	class Spawner : public engine::Node {
		ENGINE_NODE(Spawner, engine::Node)
	protected:
		void _process(double) {
			note("spawner");
			// Changes the tree while the process pass is walking it, but only on the first call.
			if (get_child_count() == 0) {
				add_child(named<Recorder>("spawned"));
			}
		}
	};
	auto& spawner = tree.root().add_child(named<Spawner>("spawner"));
	entries.clear();
	tree.process_frame(0.016);
	// The child gets ready at once, inside the pass, yet has no process entry.
	EXPECT_EQ(entries, (std::vector<std::string>{"spawner", "ready:spawned"}));
	entries.clear();
	spawner.set_process(false);
	tree.process_frame(0.016);
	EXPECT_EQ(entries, (std::vector<std::string>{"process:spawned"}));
}

TEST_F(NodeTest, KindTestsIncludeSubclasses) {
	// Never enters a tree, so no hook runs; the class names do not depend on one.
	Leaf leaf;
	EXPECT_TRUE(leaf.is_class("Leaf"));
	EXPECT_TRUE(leaf.is_class("Base"));
	EXPECT_TRUE(leaf.is_class("Node"));
	EXPECT_FALSE(leaf.is_class("Plain"));
	EXPECT_EQ(leaf.get_class(), "Leaf");
}

TEST_F(NodeTest, GroupKeepsTreeOrderThroughManyDeparturesAndReturns) {
	std::vector<engine::Node*> members;
	for (int i = 0; i < 200; ++i) {
		auto& node = tree.root().add_child(named<engine::Node>("m" + std::to_string(i)));
		node.add_to_group("shots");
		node.add_to_group(i % 2 == 0 ? "even" : "odd");
		members.push_back(&node);
	}
	// Two in three leave (the group's places close up on the way), some leave
	// their other group only, and one gone from the middle comes back.
	std::vector<engine::Node*> expected;
	// Multiples of 3 stay in shots, which keeps 67 of the 200.
	for (int i = 0; i < 200; ++i) {
		if (i % 3 != 0) {
			members[static_cast<std::size_t>(i)]->remove_from_group("shots");
		} else {
			expected.push_back(members[static_cast<std::size_t>(i)]);
		}
		if (i % 5 == 0) {
			members[static_cast<std::size_t>(i)]->remove_from_group(i % 2 == 0 ? "even" : "odd");
		}
	}
	members[100]->add_to_group("shots");
	// 100 left in the loop, as 100 % 3 is 1. Among those that stayed its neighbours are 99 and
	// 102, so it belongs in front of 102 although it joined last.
	expected.insert(std::find(expected.begin(), expected.end(), members[102]), members[100]);
	EXPECT_EQ(tree.get_nodes_in_group("shots"), expected);
	// Leaving the tree after a read takes each out from its right place.
	for (int i = 0; i < 200; i += 6) {
		auto& node = *members[static_cast<std::size_t>(i)];
		// A multiple of 6 is also one of 3, so each node taken here is still in the group. Of 68
		// members, 34 go.
		std::erase(expected, &node);
		tree.root().remove_child(node).reset();
	}
	EXPECT_EQ(tree.get_nodes_in_group("shots"), expected);
	EXPECT_TRUE(tree.has_group("odd"));
	// A group exists only while it has members, so it is gone once this loop has taken out the
	// last one.
	for (engine::Node* node : expected) {
		node->remove_from_group("shots");
	}
	EXPECT_FALSE(tree.has_group("shots"));
	EXPECT_EQ(tree.get_first_node_in_group("shots"), nullptr);
}
