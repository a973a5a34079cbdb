#include "engine/core/area_2d.h"

#include "engine/core/class_db.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/node_2d.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/core/static_body_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Area2D;
using engine::CollisionShape2D;
using engine::PhysicsBody2D;
using engine::SceneTree;
using engine::Shape2D;
using engine::Vector2;

constexpr double TICK = 1.0 / 60.0;

// Runs a function in the fixed-rate callbacks, before the physics step of the tick.
class TickHook : public engine::Node {
	ENGINE_NODE(TickHook, engine::Node)
public:
	std::function<void()> on_tick;

protected:
	void _physics_process(double) {
		if (on_tick) {
			on_tick();
		}
	}
};

class PhysicsArea : public ::testing::Test {
protected:
	Area2D& add_area(const std::string& name, Vector2 position, double radius = 10.0) {
		auto area = std::make_unique<Area2D>();
		area->set_name(name);
		area->set_position(position);
		area->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(radius)));
		Area2D& ref = tree.root().add_child(std::move(area));
		record(ref);
		return ref;
	}

	// Logs "A+B" for entries and "A-B" for exits seen by `area`.
	void record(Area2D& area) {
		const std::string name = area.get_name();
		area.area_entered.connect(&area, [this, name](Area2D* other) { log.push_back(name + "+" + other->get_name()); });
		area.area_exited.connect(&area, [this, name](Area2D* other) { log.push_back(name + "-" + other->get_name()); });
		area.body_entered.connect(
				&area, [this, name](PhysicsBody2D* other) { log.push_back(name + "+" + other->get_name()); });
		area.body_exited.connect(
				&area, [this, name](PhysicsBody2D* other) { log.push_back(name + "-" + other->get_name()); });
	}

	TickHook& add_hook() { return tree.root().add_child(std::make_unique<TickHook>()); }

	void step(int ticks = 1) {
		for (int i = 0; i < ticks; ++i) {
			tree.step(TICK);
		}
	}

	SceneTree tree;
	std::vector<std::string> log;
};

TEST_F(PhysicsArea, EnterAndExitFireOnceEachInInstanceIdOrder) {
	Area2D& a = add_area("A", {0, 0});
	Area2D& b = add_area("B", {15, 0});
	Area2D& c = add_area("C", {500, 0});
	step();
	// A and B overlap each other from the start.
	EXPECT_EQ(log, (std::vector<std::string>{"A+B", "B+A"}));
	log.clear();

	c.set_position({8, 0});
	step(3);
	EXPECT_EQ(log, (std::vector<std::string>{"A+C", "B+C", "C+A", "C+B"}));
	log.clear();

	c.set_position({500, 0});
	step(3);
	EXPECT_EQ(log, (std::vector<std::string>{"A-C", "B-C", "C-A", "C-B"}));
	EXPECT_TRUE(a.overlaps_area(&b));
	EXPECT_FALSE(a.overlaps_area(&c));
	EXPECT_EQ(a.get_overlapping_areas(), (std::vector<Area2D*>{&b}));
}

TEST_F(PhysicsArea, OverlapsHoldAcrossTheMarkerWrap) {
	Area2D& a = add_area("A", {0, 0});
	add_area("B", {15, 0});
	step();
	EXPECT_EQ(log, (std::vector<std::string>{"A+B", "B+A"}));
	log.clear();
	// The wrap clears the markers: the pair stays seen, no overlap is signalled again or lost.
	engine::PhysicsServer2D& server = engine::PhysicsServer2D::of(tree);
	server.set_stamp(std::numeric_limits<int>::max() - 1);
	step(3);
	EXPECT_TRUE(log.empty());
	EXPECT_GT(server.get_stamp(), 0);
	EXPECT_LT(server.get_stamp(), 100);
	a.set_position({500, 0});
	step();
	EXPECT_EQ(log, (std::vector<std::string>{"A-B", "B-A"}));
}

TEST_F(PhysicsArea, AnAreaSendsItsExitsBeforeItsEntries) {
	// Y is older than X, so its entry would come first if the order were by id alone.
	Area2D& y = add_area("Y", {300, 0});
	Area2D& x = add_area("X", {0, 0});
	Area2D& mover = add_area("M", {0, 0});
	x.set_monitoring(false);
	y.set_monitoring(false);
	step();
	log.clear();
	mover.set_position({300, 0});
	step();
	EXPECT_EQ(log, (std::vector<std::string>{"M-X", "M+Y"}));
}

TEST_F(PhysicsArea, LayersMasksAndMonitorableDecideWhatIsSeen) {
	struct Case {
		const char* what;
		std::uint32_t mask;
		std::uint32_t layer;
		bool monitorable;
		bool seen;
	};
	const Case cases[] = {
			{"mask meets layer", 0b0110, 0b0100, true, true},
			{"mask misses layer", 0b0011, 0b0100, true, false},
			{"not monitorable", 0b0100, 0b0100, false, false},
			{"layer 32", 0x80000000u, 0x80000000u, true, true},
			{"no layer", 0xffffffffu, 0, true, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		SceneTree local;
		auto& watcher = local.root().add_child(std::make_unique<Area2D>());
		watcher.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10)));
		watcher.set_collision_mask(c.mask);
		auto& target = local.root().add_child(std::make_unique<Area2D>());
		target.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10)));
		target.set_collision_layer(c.layer);
		target.set_monitorable(c.monitorable);
		target.set_monitoring(false);
		int entered = 0;
		watcher.area_entered.connect([&entered](Area2D*) { ++entered; });
		local.step(TICK);
		EXPECT_EQ(entered, c.seen ? 1 : 0);
		EXPECT_EQ(watcher.overlaps_area(&target), c.seen);
	}
}

TEST_F(PhysicsArea, AMonitorSeesEveryLayerItsMaskMeetsHoweverManyLayersAreInUse) {
	// Twelve layers in use (one object on two of them), and a crowd on one
	// layer: a mask over several layers finds each object once, in id order.
	std::vector<Area2D*> targets;
	for (int i = 0; i < 12; ++i) {
		Area2D& target = add_area("L" + std::to_string(i), {i * 3.0, 0.0});
		target.set_collision_layer(i == 11 ? (1u << 11) | (1u << 1) : 1u << i);
		target.set_monitoring(false);
		targets.push_back(&target);
	}
	for (int i = 0; i < 20; ++i) {
		Area2D& crowd = add_area("C" + std::to_string(i), Vector2::from_angle(i * 0.3) * 30.0, 4.0);
		crowd.set_collision_layer(1u << 2);
		crowd.set_monitoring(false);
	}
	Area2D& wide = add_area("W", {0, 0}, 50.0);
	wide.set_collision_mask(0xfffu & ~(1u << 3));
	wide.set_monitorable(false);
	Area2D& narrow = add_area("N", {0, 0}, 50.0);
	narrow.set_collision_mask(1u << 1);
	narrow.set_monitorable(false);
	log.clear();
	step();
	std::vector<std::string> wide_seen, narrow_seen;
	for (const std::string& entry : log) {
		(entry[0] == 'W' ? wide_seen : narrow_seen).push_back(entry.substr(2));
	}
	std::vector<std::string> expected_wide;
	for (int i = 0; i < 12; ++i) {
		if (i != 3) {
			expected_wide.push_back("L" + std::to_string(i));
		}
	}
	std::vector<std::string> crowd_names;
	for (int k = 0; k < 20; ++k) {
		crowd_names.push_back("C" + std::to_string(k));
	}
	// The crowd came after the layered targets, so in id order it follows them.
	expected_wide.insert(expected_wide.end(), crowd_names.begin(), crowd_names.end());
	EXPECT_EQ(wide_seen, expected_wide);
	EXPECT_EQ(narrow_seen, (std::vector<std::string>{"L1", "L11"}));
	EXPECT_TRUE(wide.overlaps_area(targets[11]));
	EXPECT_FALSE(wide.overlaps_area(targets[3]));
}

TEST_F(PhysicsArea, BodiesAreSeenByLayerWhateverTheirMonitorable) {
	Area2D& area = add_area("A", {0, 0});
	auto& wall = tree.root().add_child(std::make_unique<engine::StaticBody2D>());
	wall.set_name("W");
	wall.set_position({5, 0});
	wall.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle({10, 10})));
	wall.set_collision_layer(0b10);
	area.set_collision_mask(0b01);
	step();
	EXPECT_TRUE(log.empty());
	area.set_collision_mask(0b10);
	step();
	EXPECT_EQ(log, (std::vector<std::string>{"A+W"}));
	EXPECT_EQ(area.get_overlapping_bodies(), (std::vector<PhysicsBody2D*>{&wall}));
	EXPECT_TRUE(area.overlaps_body(&wall));
}

TEST_F(PhysicsArea, SwitchesMadeDuringATickTakeEffectAtItsEnd) {
	Area2D& a = add_area("A", {0, 0});
	Area2D& b = add_area("B", {15, 0});
	b.set_monitoring(false);
	step();
	ASSERT_EQ(log, (std::vector<std::string>{"A+B"}));
	log.clear();

	struct Switch {
		const char* what;
		std::function<void()> off;
		std::function<void()> on;
	};
	const Switch switches[] = {
			{"layer", [&] { b.set_collision_layer(0); }, [&] { b.set_collision_layer(1); }},
			{"mask", [&] { a.set_collision_mask(0); }, [&] { a.set_collision_mask(1); }},
			{"monitoring", [&] { a.set_monitoring(false); }, [&] { a.set_monitoring(true); }},
			{"monitorable", [&] { b.set_monitorable(false); }, [&] { b.set_monitorable(true); }},
			{"shape", [&] { b.get_shapes().front()->set_disabled(true); },
					[&] { b.get_shapes().front()->set_disabled(false); }},
	};
	TickHook& hook = add_hook();
	for (const Switch& s : switches) {
		SCOPED_TRACE(s.what);
		hook.on_tick = s.off;
		step();
		// Judged with the old value during the tick of the switch...
		EXPECT_TRUE(log.empty());
		EXPECT_TRUE(a.overlaps_area(&b));
		hook.on_tick = nullptr;
		step();
		// ...and with the new one from the next tick on.
		EXPECT_EQ(log, (std::vector<std::string>{"A-B"}));
		log.clear();

		hook.on_tick = s.on;
		step();
		EXPECT_TRUE(log.empty());
		hook.on_tick = nullptr;
		step();
		EXPECT_EQ(log, (std::vector<std::string>{"A+B"}));
		log.clear();
	}
}

TEST_F(PhysicsArea, SwitchesOutsideATickApplyAtOnce) {
	Area2D& a = add_area("A", {0, 0});
	a.set_collision_layer(0b100);
	EXPECT_EQ(a.get_collision_layer_in_force(), 0b100u);
	step();
	a.set_collision_mask_value(3, true);
	EXPECT_EQ(a.get_collision_mask_in_force(), 0b101u);
	EXPECT_TRUE(a.get_collision_mask_value(3));
	EXPECT_FALSE(a.get_collision_mask_value(2));
}

TEST_F(PhysicsArea, ASwitchInAnOverlapHandlerWaitsForTheEndOfTheTick) {
	Area2D& a = add_area("A", {0, 0});
	add_area("B", {15, 0});
	Area2D& c = add_area("C", {-15, 0});
	// A switches itself off on its first entry; its second entry of the tick still arrives.
	a.area_entered.connect(&a, [&a](Area2D*) { a.set_monitoring(false); });
	step();
	EXPECT_EQ(log[0], "A+B");
	EXPECT_EQ(log[1], "A+C");
	EXPECT_FALSE(a.is_monitoring_in_force());
	log.clear();
	step();
	EXPECT_EQ(log, (std::vector<std::string>{"A-B", "A-C"}));
	EXPECT_TRUE(a.get_overlapping_areas().empty());
	(void)c;
}

TEST_F(PhysicsArea, DeferredSetsAndSceneFilesReachTheSwitches) {
	engine::register_core_types();
	engine::register_physics_types();
	auto made = engine::ClassDB::get().instantiate("Area2D");
	ASSERT_NE(dynamic_cast<Area2D*>(made.get()), nullptr);
	ASSERT_TRUE(engine::ClassDB::get().set_property(*made, "collision_mask", engine::Variant(6.0)));
	EXPECT_EQ(static_cast<Area2D&>(*made).get_collision_mask(), 6u);

	Area2D& a = add_area("A", {0, 0});
	add_area("B", {15, 0});
	step();
	log.clear();
	add_hook().on_tick = [&a] { a.set_deferred("monitoring", false); };
	step();
	EXPECT_TRUE(log.empty());
	EXPECT_FALSE(a.is_monitoring_in_force()); // applied by the end of that tick
	step();
	EXPECT_EQ(log, (std::vector<std::string>{"A-B"}));
}

TEST_F(PhysicsArea, FreeingAnAreaInItsOwnEnteredSignalIsSafe) {
	Area2D& a = add_area("A", {0, 0});
	Area2D& b = add_area("B", {15, 0});
	add_area("C", {15, 10});
	// A is deleted outright on its first entry: it signals that overlap ending
	// as it leaves, and its second entry and B's entry of A must not touch it.
	a.area_entered.connect(&a, [this, &a](Area2D*) { tree.root().remove_child(a).reset(); });
	step();
	EXPECT_EQ(log, (std::vector<std::string>{"A+B", "A-B", "B+C", "C+B"}));
	log.clear();
	step(2);
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(b.get_overlapping_areas().size(), 1u);
}

TEST_F(PhysicsArea, QueueFreeInAHandlerAndMovingAwayLeaveNoDanglingOverlaps) {
	Area2D& a = add_area("A", {0, 0});
	add_area("B", {15, 0});
	a.area_entered.connect(&a, [&a](Area2D*) { a.queue_free(); });
	step();
	// A is freed at the end of the frame: both hear the overlap end as it goes.
	EXPECT_EQ(log, (std::vector<std::string>{"A+B", "B+A", "B-A", "A-B"}));
	log.clear();
	step(3);
	EXPECT_TRUE(log.empty());
	auto* b = static_cast<Area2D*>(tree.root().get_node_or_null("B"));
	ASSERT_NE(b, nullptr);
	EXPECT_TRUE(b->get_overlapping_areas().empty());
	EXPECT_EQ(engine::PhysicsServer2D::of(tree).object_count(), 1);
}

// However an overlapping area leaves (the tree or the overlap), the one that
// saw it hears it go, once: a list kept by adding on entry and removing on
// exit never holds a stale or a doubled entry.
TEST_F(PhysicsArea, AListKeptFromEntriesAndExitsMatchesTheOverlaps) {
	Area2D& watcher = add_area("W", {0, 0}, 50.0);
	std::vector<Area2D*> targets;
	watcher.area_entered.connect(&watcher, [&targets](Area2D* other) {
		EXPECT_EQ(std::count(targets.begin(), targets.end(), other), 0) << other->get_name() << " entered twice";
		targets.push_back(other);
	});
	watcher.area_exited.connect(&watcher, [&targets](Area2D* other) {
		EXPECT_EQ(std::count(targets.begin(), targets.end(), other), 1) << other->get_name() << " left unannounced";
		targets.erase(std::remove(targets.begin(), targets.end(), other), targets.end());
	});
	auto& holder = tree.root().add_child(std::make_unique<engine::Node2D>());
	std::vector<Area2D*> pool;
	for (const char* name : {"Pooled", "Freed", "Moved", "Hidden", "Shapeless", "Layerless", "Killed"}) {
		pool.push_back(&add_area(name, {0, 0}, 5.0));
	}
	// By address: a stale entry may point at a freed area.
	auto sorted = [](std::vector<Area2D*> list) {
		std::sort(list.begin(), list.end(), std::less<Area2D*>());
		return list;
	};
	step();
	EXPECT_EQ(sorted(targets), sorted(pool));

	// Every way out at once, some from a fixed-rate callback in the middle of a tick.
	std::unique_ptr<engine::Node> kept = tree.root().remove_child(*pool[0]);
	pool[1]->queue_free();
	pool[2]->reparent(holder);
	pool[3]->set_monitorable(false);
	pool[4]->get_shapes().front()->set_disabled(true);
	TickHook& hook = add_hook();
	hook.on_tick = [&] {
		pool[5]->set_collision_layer(0);
		tree.root().remove_child(*pool[6]).reset();
	};
	step();
	hook.on_tick = nullptr;
	step();
	EXPECT_EQ(sorted(targets), (std::vector<Area2D*>{pool[2]})); // back in the tree under its new parent
	EXPECT_EQ(sorted(watcher.get_overlapping_areas()), sorted(targets));

	// Back from the pool and switched on again: each enters once more.
	tree.root().add_child(std::move(kept));
	pool[3]->set_monitorable(true);
	pool[4]->get_shapes().front()->set_disabled(false);
	pool[5]->set_collision_layer(1);
	step();
	const std::vector<Area2D*> back{pool[0], pool[2], pool[3], pool[4], pool[5]};
	EXPECT_EQ(sorted(targets), sorted(back));

	// The watcher itself leaving hears every overlap end; back, it sees them again.
	std::unique_ptr<engine::Node> pooled_watcher = tree.root().remove_child(watcher);
	EXPECT_TRUE(targets.empty());
	tree.root().add_child(std::move(pooled_watcher));
	step();
	EXPECT_EQ(sorted(targets), sorted(back));
	EXPECT_EQ(sorted(watcher.get_overlapping_areas()), sorted(targets));
}

// The order of the signals as an object leaves: the areas that saw it, then
// its own overlaps, each by instance id; a closing tree sends none.
TEST_F(PhysicsArea, LeavingTheTreeSignalsWhoSawItThenWhatItSaw) {
	Area2D& a = add_area("A", {0, 0});
	Area2D& b = add_area("B", {5, 0});
	add_area("C", {10, 0});
	auto& body = tree.root().add_child(std::make_unique<engine::StaticBody2D>());
	body.set_name("Rock");
	body.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(3.0)));
	step();
	log.clear();
	std::unique_ptr<engine::Node> kept = tree.root().remove_child(b);
	EXPECT_EQ(log, (std::vector<std::string>{"A-B", "C-B", "B-A", "B-C", "B-Rock"}));
	log.clear();
	kept = tree.root().remove_child(body);
	EXPECT_EQ(log, (std::vector<std::string>{"A-Rock", "C-Rock"}));
	EXPECT_FALSE(a.overlaps_body(static_cast<engine::StaticBody2D*>(kept.get())));

	auto closing = std::make_unique<SceneTree>();
	int closing_exits = 0;
	auto& x = closing->root().add_child(std::make_unique<Area2D>());
	x.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10.0)));
	auto& y = closing->root().add_child(std::make_unique<Area2D>());
	y.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10.0)));
	x.area_exited.connect([&closing_exits](Area2D*) { ++closing_exits; });
	y.area_exited.connect([&closing_exits](Area2D*) { ++closing_exits; });
	closing->step(TICK);
	ASSERT_TRUE(x.overlaps_area(&y));
	closing.reset();
	EXPECT_EQ(closing_exits, 0);
}

TEST_F(PhysicsArea, ShapesFollowTheirNodesAndRotation) {
	Area2D& a = add_area("A", {0, 0}, 1.0);
	auto& bar = tree.root().add_child(std::make_unique<Area2D>());
	bar.set_name("Bar");
	record(bar);
	// A 100 x 4 bar, offset so its middle sits 50 px right of the node.
	auto& shape = bar.add_child(std::make_unique<CollisionShape2D>(Shape2D::rectangle({100, 4})));
	shape.set_position({50, 0});
	bar.set_position({0, 30});
	step();
	EXPECT_FALSE(a.overlaps_area(&bar));
	bar.set_rotation(-engine::PI / 2); // now it points up, through A
	step();
	EXPECT_TRUE(a.overlaps_area(&bar));
}

} // namespace

namespace {

// Every kind of change the server is told of between steps is seen at the next one.
TEST_F(PhysicsArea, ChangesBetweenStepsAreSeenAtTheNextStep) {
	Area2D& a = add_area("A", {0, 0}, 10.0);
	auto& outer = tree.root().add_child(std::make_unique<engine::Node2D>());
	auto& holder = outer.add_child(std::make_unique<engine::Node2D>());
	auto& b = holder.add_child(std::make_unique<Area2D>());
	b.set_name("B");
	b.set_position({20, 0});
	auto& shape = b.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10.0)));
	holder.set_position({80, 0});
	step();
	EXPECT_TRUE(log.empty());

	const std::vector<std::pair<std::string, std::function<void()>>> changes = {
			{"an ancestor two up moves it in", [&] { outer.set_position({-85, 0}); }},
			{"its shape shrinks", [&] { shape.set_shape(Shape2D::circle(2.0)); }},
			{"its shape grows", [&] { shape.set_shape(Shape2D::circle(10.0)); }},
			{"its shape node moves away", [&] { shape.set_position({200, 0}); }},
			{"its shape node moves back", [&] { shape.set_position({0, 0}); }},
			{"its layer is cleared", [&] { b.set_collision_layer(0); }},
			{"its layer is set again", [&] { b.set_collision_layer(1); }},
			{"it stops being monitorable", [&] { b.set_monitorable(false); }},
			{"it is monitorable again", [&] { b.set_monitorable(true); }},
			{"its shape is switched off", [&] { shape.set_disabled(true); }},
			{"its shape is switched on", [&] { shape.set_disabled(false); }},
			{"the holder rotates it out", [&] { holder.set_rotation(engine::PI); }},
	};
	bool inside = false;
	for (const auto& [what, change] : changes) {
		SCOPED_TRACE(what);
		log.clear();
		change();
		step();
		inside = !inside;
		EXPECT_EQ(log, std::vector<std::string>{inside ? "A+B" : "A-B"});
		EXPECT_EQ(a.overlaps_area(&b), inside);
	}

	// A second shape added while in the tree counts; removing it again is seen too.
	log.clear();
	auto& extra = b.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10.0)));
	extra.set_position({-25, 0}); // the holder is rotated: this lands on A
	step();
	EXPECT_EQ(log, std::vector<std::string>{"A+B"});
	log.clear();
	std::unique_ptr<engine::Node> removed = b.remove_child(extra);
	step();
	EXPECT_EQ(log, std::vector<std::string>{"A-B"});
	// A shape out of the tree tells nobody.
	static_cast<CollisionShape2D&>(*removed).set_position({0, 0});
	removed.reset();
	step();
	EXPECT_FALSE(a.overlaps_area(&b));
}

// Freeing a subtree destroys the nodes above a collision object before it:
// neither they nor the server may be touched once gone.
TEST_F(PhysicsArea, FreeingTheNodesAboveAnObjectIsSafe) {
	Area2D& a = add_area("A", {0, 0}, 10.0);
	auto& outer = tree.root().add_child(std::make_unique<engine::Node2D>());
	auto& inner = outer.add_child(std::make_unique<engine::Node2D>());
	auto& b = inner.add_child(std::make_unique<Area2D>());
	b.set_name("B");
	b.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10.0)));
	step();
	EXPECT_TRUE(a.overlaps_area(&b));
	outer.queue_free();
	step(2);
	EXPECT_FALSE(a.has_overlapping_areas());
	{
		// The server going first leaves the nodes it watched free of it.
		auto tree2 = std::make_unique<SceneTree>();
		auto& holder = tree2->root().add_child(std::make_unique<engine::Node2D>());
		auto& c = holder.add_child(std::make_unique<Area2D>());
		c.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10.0)));
		tree2->step(TICK);
		tree2.reset();
	}
}

// Objects under one node leave in any order; those left still follow it.
TEST_F(PhysicsArea, ObjectsLeftUnderAMovedNodeFollowIt) {
	Area2D& a = add_area("A", {0, 0}, 10.0);
	auto& holder = tree.root().add_child(std::make_unique<engine::Node2D>());
	std::vector<Area2D*> under;
	for (int i = 0; i < 4; ++i) {
		auto& b = holder.add_child(std::make_unique<Area2D>());
		b.set_name("B" + std::to_string(i));
		b.set_position({0, 40.0 * i});
		b.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(5.0)));
		under.push_back(&b);
	}
	holder.set_position({100, 0});
	step();
	for (int gone : {1, 0}) {
		holder.remove_child(*under[static_cast<std::size_t>(gone)]).reset();
	}
	for (const int i : {2, 3}) {
		SCOPED_TRACE(i);
		log.clear();
		holder.set_position({0, -40.0 * i});
		step();
		EXPECT_TRUE(a.overlaps_area(under[static_cast<std::size_t>(i)]));
		ASSERT_FALSE(log.empty());
		EXPECT_EQ(log.back(), "A+B" + std::to_string(i));
	}
}

} // namespace

// Areas taken out and put back (as pools do) keep their instance ids: the
// monitors still signal in id order, each object once, whether they come back
// a tick later or before the next step, in whatever order they return.
TEST_F(PhysicsArea, AreasPutBackSignalInInstanceIdOrder) {
	for (const bool same_tick : {false, true}) {
		SCOPED_TRACE(same_tick ? "back before the next step" : "back a tick later");
		SceneTree fresh_tree;
		engine::Node& root = fresh_tree.root();
		std::vector<Area2D*> areas;
		for (const char* name : {"A", "B", "C"}) {
			auto area = std::make_unique<Area2D>();
			area->set_name(name);
			area->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10)));
			areas.push_back(&root.add_child(std::move(area)));
			record(*areas.back());
		}
		fresh_tree.step(TICK);
		std::unique_ptr<engine::Node> a = root.remove_child(*areas[0]);
		std::unique_ptr<engine::Node> c = root.remove_child(*areas[2]);
		if (!same_tick) {
			fresh_tree.step(TICK);
		}
		root.add_child(std::move(c));
		root.add_child(std::move(a));
		auto d = std::make_unique<Area2D>();
		d->set_name("D");
		d->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10)));
		record(root.add_child(std::move(d)));
		log.clear();
		fresh_tree.step(TICK);
		EXPECT_EQ(log, (std::vector<std::string>{"A+B", "A+C", "A+D", "B+A", "B+C", "B+D", "C+A", "C+B", "C+D", "D+A",
							   "D+B", "D+C"}));
		log.clear();
		fresh_tree.step(TICK);
		EXPECT_TRUE(log.empty());
	}
}

namespace {

// A node moved by its position carries the shapes below it, whatever is
// rotated at or below it; a rotation above it turns the move.
TEST(PhysicsAreaMoves, ShapesFollowMovesUnderRotatedNodes) {
	enum class Rotated { MOVED_NODE, NODE_ABOVE_IT, AREA_ITSELF };
	for (const Rotated rotated : {Rotated::MOVED_NODE, Rotated::NODE_ABOVE_IT, Rotated::AREA_ITSELF}) {
		SCOPED_TRACE(static_cast<int>(rotated));
		SceneTree tree;
		auto& above = tree.root().add_child(std::make_unique<engine::Node2D>());
		auto& holder = above.add_child(std::make_unique<engine::Node2D>());
		auto& area = holder.add_child(std::make_unique<Area2D>());
		auto& shape = area.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(2)));
		shape.set_position({50, 0});
		auto& probe = tree.root().add_child(std::make_unique<Area2D>());
		probe.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(1)));
		engine::Node2D& moved = rotated == Rotated::AREA_ITSELF ? static_cast<engine::Node2D&>(area) : holder;
		engine::Node2D& turned = rotated == Rotated::NODE_ABOVE_IT ? above : moved;
		turned.set_rotation(engine::PI / 2);
		for (int tick = 0; tick < 4; ++tick) {
			moved.set_position(moved.get_position() + Vector2(30, 0));
			probe.set_position(shape.get_global_position());
			tree.step(TICK);
			EXPECT_TRUE(probe.overlaps_area(&area)) << "tick " << tick;
		}
	}
}

// Moving one shape of an area moves that shape only, and the next step sees
// both where their nodes are.
TEST(PhysicsAreaMoves, MovingOneShapeLeavesTheOthersInPlace) {
	SceneTree tree;
	auto& area = tree.root().add_child(std::make_unique<Area2D>());
	auto& moved = area.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(2)));
	auto& kept = area.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(2)));
	kept.set_position({100, 0});
	std::vector<Area2D*> probes;
	for (int i = 0; i < 2; ++i) {
		auto& probe = tree.root().add_child(std::make_unique<Area2D>());
		probe.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(1)));
		probes.push_back(&probe);
	}
	tree.step(TICK);
	for (int tick = 0; tick < 3; ++tick) {
		moved.set_position(moved.get_position() + Vector2(0, 30));
		probes[0]->set_position(moved.get_global_position());
		probes[1]->set_position(kept.get_global_position());
		tree.step(TICK);
		EXPECT_TRUE(probes[0]->overlaps_area(&area)) << "tick " << tick;
		EXPECT_TRUE(probes[1]->overlaps_area(&area)) << "tick " << tick;
	}
}

// However often an area is moved between two steps (a paused game can move
// nodes for a long time), the next step sees it where its node is.
TEST(PhysicsAreaMoves, ManyMovesBetweenStepsAddUp) {
	for (const int moves : {1, 5000}) {
		SCOPED_TRACE(moves);
		SceneTree tree;
		auto& holder = tree.root().add_child(std::make_unique<engine::Node2D>());
		auto& area = holder.add_child(std::make_unique<Area2D>());
		area.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(2)));
		auto& probe = tree.root().add_child(std::make_unique<Area2D>());
		probe.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(1)));
		probe.set_position({100, 0});
		tree.step(TICK);
		EXPECT_FALSE(probe.overlaps_area(&area));
		for (int i = 0; i < moves; ++i) {
			holder.set_position(holder.get_position() + Vector2(100.0 / moves, 0));
		}
		tree.step(TICK);
		EXPECT_TRUE(probe.overlaps_area(&area));
	}
}

} // namespace

namespace {

// The shape list keeps entry order as shapes come and go (one shape, then
// several, then one again), and an area deep under moved 2D nodes is placed
// by all of them.
TEST_F(PhysicsArea, ShapeListsAndDeepChainsFollowTheTree) {
	Area2D& b = add_area("B", {0, 0});
	auto* first = b.get_shapes().front();
	auto& second = b.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(5)));
	auto& third = b.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(5)));
	ASSERT_EQ(b.get_shapes().size(), 3u);
	EXPECT_EQ(b.get_shapes()[0], first);
	EXPECT_EQ(b.get_shapes()[1], &second);
	EXPECT_EQ(b.get_shapes()[2], &third);
	std::unique_ptr<engine::Node> taken = b.remove_child(*first);
	taken.reset();
	b.remove_child(third).reset();
	ASSERT_EQ(b.get_shapes().size(), 1u);
	EXPECT_EQ(b.get_shapes().front(), &second);
	b.remove_child(second).reset();
	EXPECT_TRUE(b.get_shapes().empty());
	b.add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10)));
	ASSERT_EQ(b.get_shapes().size(), 1u);

	// Five 2D nodes above the area, each moved by 100: it sits at x = 500.
	engine::Node* parent = &tree.root();
	for (int depth = 0; depth < 5; ++depth) {
		auto node = std::make_unique<engine::Node2D>();
		node->set_position({100, 0});
		parent = &parent->add_child(std::move(node));
	}
	auto deep = std::make_unique<Area2D>();
	deep->set_name("D");
	deep->add_child(std::make_unique<CollisionShape2D>(Shape2D::circle(10)));
	Area2D& d = parent->add_child(std::move(deep));
	record(d);
	step();
	EXPECT_TRUE(log.empty());
	b.set_position({495, 0});
	step();
	EXPECT_NE(std::find(log.begin(), log.end(), "D+B"), log.end());
	EXPECT_TRUE(d.overlaps_area(&b));
}

} // namespace
