// Animations written in scene files: value tracks set properties through the
// class registry, method keys call the functions classes name there.
#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/class_db.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vector2;

// Parse errors are not looked at here, so the text must be a valid JSON object; a typing slip in a
// test would show up as a failed expectation further on.
engine::VariantMap json_map(std::string_view text) { return engine::parse_json(text).value.as_map(); }

// Counts its calls, so a test can tell a method key that fired once from one that fired twice or
// not at all.
class Bell : public engine::Node2D {
	ENGINE_NODE(Bell, engine::Node2D)
public:
	int rings = 0;
	void ring() { ++rings; }
};

class AnimationDescription : public ::testing::Test {
protected:
	// Runs before each test body because a description names its functions as text: "ring" has to
	// be known to the registry by the time the animation is read.
	void SetUp() override {
		engine::register_core_types();
		engine::ClassDB::get().register_class<Bell>().method("ring", &Bell::ring);
	}

	// Hands back only the message and drops the animation. An empty string means the description
	// was read without complaint.
	std::string animation_error(const std::string& description) {
		std::string error;
		engine::Animation::from_description(json_map(description), error);
		return error;
	}

	// Must stay declared before `loader`: members are built in declaration order, and the loader's
	// initializer already asks for this folder's path.
	test::TempDir dir;
	engine::ResourceLoader loader{dir.path()};
	engine::LogCapture log;
};

// Takes the whole path from a scene file on disk to moving nodes. Nothing calls `play`: the
// scene's `autoplay` has to start the animation once the bell is in the tree.
TEST_F(AnimationDescription, AScenesAnimationMovesAPropertyAndCallsAFunction) {
	dir.write("scenes/bell.json", R"({"type": "PackedScene", "root": {"class": "Bell", "name": "Bell", "children": [
		{"class": "Node2D", "name": "Body"},
		{"class": "AnimationPlayer", "name": "AnimationPlayer", "properties": {"autoplay": "swing", "animations": {
			"swing": {"length": 1.0, "tracks": [
				{"path": "Body", "property": "scale", "keys": [[0, [1, 1]], [1.0, [3, 3]]]},
				{"path": "Body", "property": "modulate", "keys": [[0, "#ffffffff"], [1.0, "#ffffff00"]]},
				{"path": ".", "method": true, "keys": [[0.25, "ring"], [0.75, "ring"]]}]}}}}]}})");
	std::string error;
	auto scene = loader.load_as<engine::PackedScene>("scenes/bell.json", &error);
	ASSERT_NE(scene, nullptr) << error;
	engine::SceneTree tree;
	Bell& bell = tree.root().add_child(scene->instantiate_as<Bell>());
	// 30 ticks of 1/60 s reach 0.5 s, halfway through the animation: scale is 1 + (3 - 1) * 0.5 =
	// 2, alpha has fallen from 1 to 0.5, and of the two "ring" keys just the one at 0.25 s has
	// been passed.
	for (int i = 0; i < 30; ++i) {
		tree.step(1.0 / 60.0);
	}
	const auto* body = bell.get_node<engine::Node2D>("Body");
	EXPECT_NEAR(body->get_scale().x, 2.0, 0.1);
	EXPECT_NEAR(body->modulate.a, 0.5, 0.05);
	EXPECT_EQ(bell.rings, 1);
	// 70 ticks in all are about 1.17 s, beyond both the key at 0.75 s and the end at 1.0 s. The
	// count must be 2 and stay there, as the animation does not loop.
	for (int i = 0; i < 40; ++i) {
		tree.step(1.0 / 60.0);
	}
	EXPECT_EQ(bell.rings, 2);
	// The capture has been listening since the fixture was built, so a complaint from loading,
	// starting or playing would show here.
	EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

// Every description in the table carries one mistake, and the message must contain the given
// fragment. Searching for a fragment leaves the rest of the wording free to change. Keys are
// numbered from 0 in these messages: "key 1" is the second key, whose 5 is not a vector.
TEST_F(AnimationDescription, ADescriptionThatCannotBeReadSaysWhy) {
	struct Case {
		const char* description;
		const char* error;
	};
	const Case cases[] = {
			{R"({"length": 1, "speed": 2})", "unknown key 'speed'"},
			{R"({"length": "long"})", "a number \"length\""},
			{R"({"tracks": [{"path": ".", "method": true, "keys": [[0, "no_such_function"]]}]})",
					"calls 'no_such_function', which no class offers"},
			{R"({"tracks": [{"path": ".", "method": true, "keys": [[0, 7]]}]})", "is not [time, function name]"},
			{R"({"tracks": [{"path": "Body", "keys": [[0, 1]]}]})", "names neither a \"property\" nor \"method\""},
			{R"({"tracks": [{"path": "Body", "property": "scale", "keys": [[0, [1, 1]], [1, 5]]}]})",
					"key 1 of the track of 'scale' is not [time, Vector2]"},
			{R"({"tracks": [{"path": "Body", "property": "scale", "keys": [[0, {}]]}]})", "first key that is not"},
			{R"({"tracks": [{"path": "Body", "property": "scale", "keys": [], "loop": true}]})", "unknown key 'loop'"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.description);
		EXPECT_NE(animation_error(c.description).find(c.error), std::string::npos) << animation_error(c.description);
	}
	// The counterpart to the table: a correct description, even one with no tracks, must leave the
	// message empty.
	EXPECT_EQ(animation_error(R"({"length": 0.5, "loop": true, "tracks": []})"), "");
}

// One faulty entry must not cost the player its other animations. Both faults, an unknown function
// and a value that is no object, end up in the same error text, each with the name of its
// animation. The player is in no tree, so reading cannot depend on one.
TEST_F(AnimationDescription, APlayerKeepsTheReadableAnimationsAndReportsTheOthers) {
	engine::AnimationPlayer player;
	player.set_animation_descriptions(json_map(R"({
		"good": {"length": 0.5},
		"bad": {"length": 0.5, "tracks": [{"path": ".", "method": true, "keys": [[0, "nothing_here"]]}]},
		"odd": 3})"));
	EXPECT_TRUE(player.has_animation("good"));
	EXPECT_FALSE(player.has_animation("bad"));
	const std::string& error = player.get_animation_description_error();
	EXPECT_NE(error.find("animation 'bad'"), std::string::npos) << error;
	EXPECT_NE(error.find("animation 'odd': not a JSON object"), std::string::npos) << error;
}

// Sharing is tested by pointer identity: equal descriptions must yield the very same animation
// object, not just an equal one.
TEST_F(AnimationDescription, PlayersGivenTheSameDescriptionsShareTheirAnimations) {
	const char* swing = R"({"swing": {"length": 1.0, "tracks": [
		{"path": ".", "property": "scale", "keys": [[0, [1, 1]], [1.0, [3, 3]]]}]}})";
	// Returns an owned player outside any tree; the last part of the test moves such players into
	// one.
	auto swing_of = [](const char* description) {
		auto player = std::make_unique<engine::AnimationPlayer>();
		player->set_animation_descriptions(json_map(description));
		return player;
	};
	auto first = swing_of(swing);
	ASSERT_NE(first->get_animation("swing"), nullptr);
	EXPECT_EQ(swing_of(swing)->get_animation("swing"), first->get_animation("swing"));
	// Descriptions that differ in any way are read apart.
	const char* others[] = {
			R"({"swing": {"length": 1.0, "tracks": [
				{"path": ".", "property": "scale", "keys": [[0, [1, 1]], [1.0, [3, 4]]]}]}})",
			R"({"swing": {"length": 1.0, "loop": false, "tracks": [
				{"path": ".", "property": "scale", "keys": [[0, [1, 1]], [1.0, [3, 3]]]}]}})",
			R"({"swing": {"tracks": [
				{"path": ".", "property": "scale", "keys": [[0, [1, 1]], [1.0, [3, 3]]]}], "length": 1.0}})",
	};
	// The three texts differ from `swing` in the last key's value, in a "loop" entry that is
	// spelled out, and in the order of the keys "tracks" and "length". The last one shows that
	// even a reordered object counts as a different description.
	for (const char* other : others) {
		SCOPED_TRACE(other);
		auto player = swing_of(other);
		ASSERT_NE(player->get_animation("swing"), nullptr);
		EXPECT_NE(player->get_animation("swing"), first->get_animation("swing"));
	}
	// A shared animation still moves each player's own node.
	engine::SceneTree tree;
	auto& a = tree.root().add_child(std::make_unique<engine::Node2D>());
	auto& b = tree.root().add_child(std::make_unique<engine::Node2D>());
	// Each player keeps its own position and speed although the animation is shared. After 0.5 s
	// the first is at 0.5, giving scale 1 + 2 * 0.5 = 2; the second runs at half speed, is at 0.25
	// and gives 1 + 2 * 0.25 = 1.5.
	a.add_child(swing_of(swing)).play("swing");
	b.add_child(swing_of(swing)).play("swing", 0.5);
	for (int i = 0; i < 30; ++i) {
		tree.step(1.0 / 60.0);
	}
	EXPECT_NEAR(a.get_scale().x, 2.0, 0.05);
	EXPECT_NEAR(b.get_scale().x, 1.5, 0.05);
}

// A failed read must not be remembered for good. The same text is given twice, with a registration
// in between that adds the missing name, and the second player has to see the new function.
TEST_F(AnimationDescription, ADescriptionIsReadAgainOnceTheClassesChange) {
	const char* chime = R"({"chime": {"tracks": [{"path": ".", "method": true, "keys": [[0, "chime"]]}]}})";
	engine::AnimationPlayer before;
	before.set_animation_descriptions(json_map(chime));
	EXPECT_FALSE(before.has_animation("chime"));
	// Offers `Bell::ring` under a second name too; the lookup goes by the registered name, so no
	// new member function is needed.
	engine::ClassDB::get().register_class<Bell>().method("ring", &Bell::ring).method("chime", &Bell::ring);
	engine::AnimationPlayer after;
	after.set_animation_descriptions(json_map(chime));
	EXPECT_TRUE(after.has_animation("chime")) << after.get_animation_description_error();
	EXPECT_EQ(after.get_animation_description_error(), "");
}

TEST_F(AnimationDescription, EachPlayerGivesBackTheDescriptionsItWasGiven) {
	// Players given alike descriptions share one read of them; each still
	// hands back its own, also after the classes change and the reads are forgotten.
	const engine::VariantMap swing = json_map(R"({"swing": {"length": 1.0, "tracks": [
			{"path": ".:scale", "keys": [[0, [1, 1]], [1, [2, 2]]]}]}})");
	const engine::VariantMap chime = json_map(R"({"chime": {"tracks": [{"path": ".", "method": true, "keys": [[0, "ring"]]}]}})");
	// `none` never receives a description and must answer with an empty map. `first` and `second`
	// share equal input, while `other` guards against one player answering with another's
	// descriptions.
	engine::AnimationPlayer none, first, second, other;
	first.set_animation_descriptions(swing);
	second.set_animation_descriptions(swing);
	other.set_animation_descriptions(chime);
	// Registers the class afresh with the same function, between the first three players' reads
	// and the read of `later`; the descriptions already handed over must survive this.
	engine::ClassDB::get().register_class<Bell>().method("ring", &Bell::ring);
	engine::AnimationPlayer later;
	later.set_animation_descriptions(chime);
	EXPECT_TRUE(none.get_animation_descriptions().empty());
	EXPECT_EQ(first.get_animation_descriptions(), swing);
	EXPECT_EQ(second.get_animation_descriptions(), swing);
	EXPECT_EQ(other.get_animation_descriptions(), chime);
	EXPECT_EQ(later.get_animation_descriptions(), chime);
}

TEST_F(AnimationDescription, ValueTracksSetPropertiesOfEveryKind) {
	// Reals, vectors and flags are set as they are; a whole-number property
	// takes a real track's whole values; colours keep the file's precision.
	engine::SceneTree tree;
	auto& body = tree.root().add_child(std::make_unique<Bell>());
	auto& player = body.add_child(std::make_unique<engine::AnimationPlayer>());
	// Paths in the tracks start from this node, here the player's parent, so "." means `body`.
	player.set_root_node("..");
	player.set_animation_descriptions(json_map(R"({"all": {"length": 1.0, "tracks": [
		{"path": ".", "property": "rotation", "keys": [[0, 0.25], [1.0, 0.25]]},
		{"path": ".", "property": "position", "keys": [[0, [3, 4]]]},
		{"path": ".", "property": "visible", "keys": [[0, false]]},
		{"path": ".", "property": "z_index", "keys": [[0, 2], [1.0, 2]]},
		{"path": ".", "property": "modulate", "keys": [[0, [0.3, 0.3, 0.3]]]}]}})"));
	ASSERT_EQ(player.get_animation_description_error(), "");
	player.play("all");
	// One tick is enough: every track has a key at 0, and the tracks with two keys hold the same
	// value in both, so the position within the animation does not matter.
	tree.step(1.0 / 60.0);
	EXPECT_DOUBLE_EQ(body.get_rotation(), 0.25);
	EXPECT_EQ(body.get_position(), Vector2(3, 4));
	EXPECT_FALSE(body.is_visible());
	EXPECT_EQ(body.get_z_index(), 2);
	engine::Color stored;
	// Sends 0.3 through the same Variant conversion and compares with the result. A rounding in
	// that conversion then affects both sides, and the exact comparison below still holds.
	ASSERT_TRUE(engine::VariantCast<engine::Color>::from(engine::VariantCast<engine::Color>::to(engine::Color(0.3, 0.3, 0.3)), stored));
	EXPECT_EQ(body.modulate.r, stored.r);
	EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

// A node that has no `scale`. It starts out unregistered in the test below, and registering it
// later serves as the change of the classes.
class Plain final : public engine::Node {
	ENGINE_NODE(Plain, engine::Node)
};

TEST_F(AnimationDescription, APlayerSetsEachTargetThroughItsOwnClassAcrossChangesOfTheClasses) {
	// One shared description drives a 2D node, a node of a subclass and a
	// node without the property; the property found for each target holds
	// until the classes change, and is found again then.
	engine::SceneTree tree;
	const auto descriptions = json_map(R"({"grow": {"length": 1.0, "loop": true, "tracks": [
		{"path": ".", "property": "scale", "keys": [[0, [1, 1]], [1.0, [3, 3]]]}]}})");
	std::vector<engine::AnimationPlayer*> players;
	std::vector<engine::Node*> targets;
	engine::Node& root = tree.root();
	for (engine::Node* target : std::initializer_list<engine::Node*>{&root.add_child(std::make_unique<engine::Node2D>()),
				 &root.add_child(std::make_unique<Bell>()), &root.add_child(std::make_unique<Plain>())}) {
		// Every target gets a player of its own from the same descriptions, so one shared
		// animation has to cope with three different node classes.
		auto& player = target->add_child(std::make_unique<engine::AnimationPlayer>());
		player.set_animation_descriptions(descriptions);
		player.play("grow");
		players.push_back(&player);
		targets.push_back(target);
	}
	// Valid for indices 0 and 1 only: target 2 is a `Plain`, which is no `Node2D`, so the cast
	// must not be used on it.
	const auto scale_of = [&](std::size_t i) { return static_cast<engine::Node2D*>(targets[i])->get_scale().x; };
	// 15 ticks are 0.25 s of the 1 s track, so scale is 1 + 2 * 0.25 = 1.5 for the base class and
	// the subclass alike.
	for (int tick = 0; tick < 15; ++tick) {
		tree.step(1.0 / 60.0);
	}
	EXPECT_NEAR(scale_of(0), 1.5, 1e-9);
	EXPECT_NEAR(scale_of(1), 1.5, 1e-9);
	const std::size_t complaints = log.lines().size();
	EXPECT_GT(complaints, 0u); // the plain node has no scale, and says so each time
	// Happens while all three players are in the middle of their animation. They must go on from
	// where they were: 15 more ticks make 0.5 s and scale 2, without a restart.
	engine::ClassDB::get().register_class<Plain>();
	for (int tick = 0; tick < 15; ++tick) {
		tree.step(1.0 / 60.0);
	}
	EXPECT_NEAR(scale_of(0), 2.0, 1e-9);
	EXPECT_NEAR(scale_of(1), 2.0, 1e-9);
	// More lines than before show that the plain node's track was tried again after the change and
	// still found no property.
	EXPECT_GT(log.lines().size(), complaints);
}

} // namespace
