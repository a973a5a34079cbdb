/*
 * Writes small JSON scene files into a temporary directory, loads them through a resource loader
 * rooted there, and checks either the nodes that come out or the error text. Loading and building
 * are separate steps: a bad class, property or path is refused at load with a null scene, while a
 * good scene can be instantiated repeatedly into independent trees. Node classes have to be
 * registered before a scene naming them is loaded, which the fixture does for the core types. The
 * last tests connect scenes and properties to a running scene tree.
 */
#include "engine/core/packed_scene.h"

#include "engine/core/camera_2d.h"
#include "engine/core/canvas_layer.h"
#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::Node2D;
using engine::PackedScene;
using engine::Vector2;

// A node class whose registration is in the hands of the test. Its two properties differ in type,
// so a value set through the wrong record could not pass unnoticed.
class Lamp : public Node {
	ENGINE_NODE(Lamp, Node)
public:
	std::string label;
	double brightness = 0.0;
};

// Registers Lamp with its two properties in either order. Calling it again with the other flag
// puts each record in the other's position, which is what shows whether a loaded scene relies on
// positions from an earlier registration.
void register_lamp(bool brightness_first) {
	auto label = [](engine::ClassDB::Builder<Lamp>& lamp) {
		lamp.property("label", [](const Lamp& l) { return l.label; }, [](Lamp& l, std::string v) { l.label = v; });
	};
	auto brightness = [](engine::ClassDB::Builder<Lamp>& lamp) {
		lamp.property("brightness", [](const Lamp& l) { return l.brightness; }, [](Lamp& l, double v) { l.brightness = v; });
	};
	auto lamp = engine::ClassDB::get().register_class<Lamp>();
	if (brightness_first) {
		brightness(lamp);
		label(lamp);
	} else {
		label(lamp);
		brightness(lamp);
	}
}

class PackedSceneTest : public ::testing::Test {
protected:
	// Runs before each test, so within one process the same core types are registered repeatedly.
	void SetUp() override { engine::register_core_types(); }

	// Returns null when the load fails; a caller that wants the reason passes error.
	std::shared_ptr<PackedScene> load(const char* path, std::string* error = nullptr) {
		return loader.load_as<PackedScene>(path, error);
	}

	// Has to stand before loader, whose initializer calls dir.path(): members are initialized in
	// the order of declaration.
	test::TempDir dir;
	engine::ResourceLoader loader{dir.path()};
	engine::LogCapture log;
};

TEST_F(PackedSceneTest, InstantiatesTheTreeWithPropertiesGroupsAndOwners) {
	// The gun scene marks its own Cooldown as unique, the same name the player scene uses below.
	// The wait time of 0.25 and the one_shot flag tell the two timers apart later.
	dir.write("scenes/gun.json", R"({"type": "PackedScene", "root": {
		"class": "Node2D", "name": "Gun",
		"children": [{"class": "Timer", "name": "Cooldown", "unique": true, "properties": {"wait_time": 0.25}}]}})");
	dir.write("scenes/player.json", R"({"type": "PackedScene", "root": {
		"class": "Node2D", "name": "Player", "groups": ["players"],
		"properties": {"position": [10, -4], "modulate": "#ff000080", "z_index": 3},
		"children": [
			{"class": "Timer", "name": "Cooldown", "unique": true, "properties": {"one_shot": true}},
			{"class": "Node2D", "name": "Hands", "children": [
				{"scene": "scenes/gun.json", "name": "LeftGun", "properties": {"position": [8, 0]}}]}]}})");
	auto scene = load("scenes/player.json");
	ASSERT_NE(scene, nullptr);
	std::unique_ptr<Node> player = scene->instantiate();
	ASSERT_NE(player, nullptr);
	auto* root = dynamic_cast<Node2D*>(player.get());
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->get_name(), "Player");
	EXPECT_EQ(root->get_position(), Vector2(10, -4));
	// The last two hex digits are the alpha: 80 is 128, so the value is 128 / 255, about 0.502.
	EXPECT_NEAR(root->modulate.a, 128.0 / 255.0, 1e-9);
	EXPECT_EQ(root->get_z_index(), 3);
	EXPECT_TRUE(root->is_in_group("players"));
	EXPECT_EQ(root->get_owner(), nullptr);

	auto* gun = root->get_node<Node2D>("Hands/LeftGun");
	ASSERT_NE(gun, nullptr);
	EXPECT_EQ(gun->get_position(), Vector2(8, 0)); // the outer scene's value wins
	// The root of a nested scene belongs to the outer root, while the nodes inside it belong to
	// the nested root, as the gun's timer shows below.
	EXPECT_EQ(gun->get_owner(), root);

	// Each "%Cooldown" is the one of the scene it was written in.
	auto* own = root->get_node<engine::Timer>("%Cooldown");
	auto* guns = gun->get_node<engine::Timer>("Cooldown");
	ASSERT_NE(own, nullptr);
	ASSERT_NE(guns, nullptr);
	EXPECT_TRUE(own->one_shot);
	EXPECT_EQ(guns->get_wait_time(), 0.25);
	EXPECT_EQ(guns->get_owner(), gun);
	EXPECT_EQ(guns->get_node_or_null("%Cooldown"), guns);
	// Hands was written in the player scene, so its lookup goes through the player root and skips
	// the gun's timer.
	EXPECT_EQ(root->get_node_or_null("Hands")->get_node_or_null("%Cooldown"), own);

	// Instances are independent copies.
	std::unique_ptr<Node> other = scene->instantiate();
	// The cast needs no check, since the same scene has already produced a Node2D root above.
	// Moving this copy must leave the first where it was.
	static_cast<Node2D&>(*other).set_position(Vector2(1, 1));
	EXPECT_EQ(root->get_position(), Vector2(10, -4));
}

// Registering a class again replaces its property records: a scene loaded
// before still sets each value on the property it was written for.
TEST_F(PackedSceneTest, ASceneLoadedBeforeItsClassIsRegisteredAgainSetsTheRightProperties) {
	register_lamp(false);
	dir.write("scenes/lamp.json", R"({"type": "PackedScene", "root": {
		"class": "Lamp", "properties": {"label": "porch", "brightness": 0.75}}})");
	auto scene = load("scenes/lamp.json");
	ASSERT_NE(scene, nullptr);
	// The scene was loaded with label first. The first pass reverses the records, and the second
	// registers the class once more in the order seen at load.
	for (bool brightness_first : {true, false}) {
		SCOPED_TRACE(brightness_first ? "brightness first" : "label first");
		register_lamp(brightness_first);
		std::unique_ptr<Lamp> lamp = scene->instantiate_as<Lamp>();
		ASSERT_NE(lamp, nullptr);
		EXPECT_EQ(lamp->label, "porch");
		EXPECT_EQ(lamp->brightness, 0.75);
	}
}

// "%Name" from the root of a nested scene looks in the nested scene; a
// nested root whose scene marks no unique names looks in the outer one.
TEST_F(PackedSceneTest, NestedSceneRootFindsTheUniqueNamesOfItsOwnScene) {
	dir.write("scenes/weapon.json", R"({"type": "PackedScene", "root": {
		"class": "Node2D", "name": "Weapon",
		"children": [{"class": "Node2D", "name": "Body", "children": [
			{"class": "Timer", "name": "Cooldown", "unique": true}]}]}})");
	dir.write("scenes/badge.json", R"({"type": "PackedScene", "root": {
		"class": "Node2D", "name": "Badge", "children": [{"class": "Node2D", "name": "Icon"}]}})");
	// The nested entries give no name, so they take the names of their own roots, which is why the
	// paths below use Weapon and Badge.
	dir.write("scenes/player.json", R"({"type": "PackedScene", "root": {
		"class": "Node2D", "name": "Player",
		"children": [
			{"class": "Timer", "name": "Cooldown", "unique": true},
			{"scene": "scenes/weapon.json"},
			{"scene": "scenes/badge.json"}]}})");
	auto scene = load("scenes/player.json");
	ASSERT_NE(scene, nullptr);
	std::unique_ptr<Node> player = scene->instantiate();
	// Both timers are fetched by plain paths, so the expected answers do not depend on the %
	// lookup under test.
	Node* players = player->get_node_or_null("Cooldown");
	Node* weapons = player->get_node_or_null("Weapon/Body/Cooldown");
	ASSERT_NE(players, nullptr);
	ASSERT_NE(weapons, nullptr);
	// Badge has no unique names of its own, so its root falls back to the outer scene and finds
	// the player's timer. Icon is owned by Badge and gets no such fallback.
	const struct {
		const char* from;
		Node* expected;
	} cases[] = {
			{".", players},
			{"Weapon", weapons},
			{"Weapon/Body", weapons},
			{"Weapon/Body/Cooldown", weapons},
			{"Badge", players},
			{"Badge/Icon", nullptr}, // written in the badge scene, which has no Cooldown
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.from);
		Node* from = player->get_node_or_null(c.from);
		ASSERT_NE(from, nullptr);
		EXPECT_EQ(from->get_node_or_null("%Cooldown"), c.expected);
	}
}

TEST_F(PackedSceneTest, EngineDrawablesCanBeWrittenInScenes) {
	// Nodes without a name take that of their class, hence the path YSort/Sprite2D below.
	dir.write("scenes/view.json", R"({"type": "PackedScene", "root": {"class": "Node2D", "children": [
		{"class": "Camera2D", "properties": {"zoom": [2, 2]}},
		{"class": "YSort", "children": [{"class": "Sprite2D", "properties": {"texture": "art/hero.png", "flip_h": true, "hframes": 4}}]},
		{"class": "CanvasLayer", "name": "HUD", "properties": {"layer": 5}},
		{"class": "AnimationPlayer", "properties": {"speed_scale": 1.5}},
		{"class": "Timer"}]}})");
	auto scene = load("scenes/view.json");
	ASSERT_NE(scene, nullptr);
	std::unique_ptr<Node> view = scene->instantiate();
	auto* sprite = view->get_node<engine::Sprite2D>("YSort/Sprite2D");
	ASSERT_NE(sprite, nullptr);
	// No such image was written to the directory: the scene loads all the same, and the path is
	// kept as given.
	EXPECT_EQ(sprite->texture.path(), "art/hero.png");
	EXPECT_TRUE(sprite->flip_h);
	EXPECT_EQ(sprite->hframes, 4);
	EXPECT_EQ(view->get_node<engine::Camera2D>("Camera2D")->get_zoom(), Vector2(2, 2));
	EXPECT_EQ(view->get_node<engine::CanvasLayer>("HUD")->layer, 5);
}

TEST_F(PackedSceneTest, RefusesBadFilesNamingTheFileAndTheField) {
	struct Case {
		const char* root;
		const char* expected;
	};
	// Each expected text is a part of the message. Positions are written from the root with list
	// indexes, so /root/children/0/properties/scale is the scale of the first child. PackedScene
	// is a type the loader knows but not a node class, and a scene naming bad.json includes
	// itself, since that is the file every row is written to.
	const Case cases[] = {
			{R"({"class": "Node2D", "properties": {"positon": [1, 2]}})",
			 "scenes/bad.json: /root/properties/positon: unknown property 'positon' of Node2D"},
			{R"({"class": "Node2D", "children": [{"class": "Node2D", "properties": {"scale": "big"}}]})",
			 "scenes/bad.json: /root/children/0/properties/scale: property 'scale' of Node2D wants Vector2"},
			{R"({"class": "Timer", "properties": {"one_shot": 1}})", "/root/properties/one_shot: property 'one_shot' of Timer wants bool"},
			{R"({"class": "Node2D", "properties": {"modulate": "#zz0000"}})", "/root/properties/modulate"},
			{R"({"class": "Dragon"})", "scenes/bad.json: /root/class: unknown node class 'Dragon'"},
			{R"({"class": "PackedScene"})", "/root/class: unknown node class 'PackedScene'"},
			{R"({"class": "Node", "colour": "red"})", "/root/colour: unknown key 'colour' of a node"},
			{R"({"name": "Empty"})", "/root: a node names either"},
			{R"({"class": "Node", "scene": "scenes/other.json"})", "/root: a node names either"},
			{R"({"class": "Node", "name": "a/b"})", "/root/name"},
			{R"({"class": "Node", "children": [{"scene": "scenes/missing.json"}]})", "/root/children/0/scene: scenes/missing.json"},
			{R"({"class": "Node", "children": [{"scene": "../escape.json"}]})", "/root/children/0/scene: resource path '../escape.json' climbs out"},
			{R"({"class": "Node", "children": [{"scene": "scenes/bad.json"}]})", "includes itself"},
			{R"({"class": "Node", "groups": [""]})", "/root/groups/0"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.root);
		dir.write("scenes/bad.json", std::string(R"({"type": "PackedScene", "root": )") + c.root + "}");
		// Every row reuses the same path, so the cache is emptied to have the new content read.
		loader.clear_cache();
		std::string error;
		EXPECT_EQ(load("scenes/bad.json", &error), nullptr);
		EXPECT_NE(error.find(c.expected), std::string::npos) << error;
	}
}

// A whole number that does not fit the property is refused like a wrong
// type, never wrapped; the edges of each range are taken.
TEST_F(PackedSceneTest, RefusesWholeNumbersThatDoNotFitTheProperty) {
	// Area2D is registered here and not by the core types, and the rows with collision masks need
	// it.
	engine::register_physics_types();
	struct Case {
		const char* root;
		const char* expected; // nullptr: taken
	};
	// The limits are those of the property's type: 2147483647 fits a signed 32-bit z_index, and
	// 3000000000 would wrap to a negative number. For an unsigned layer 4294967295 fits, while
	// 4294967296 would wrap to 0. For process_mode the range is narrower, 0 to 2. A fraction such
	// as 2.5 is refused too, not rounded.
	const Case cases[] = {
			{R"({"class": "Node2D", "properties": {"z_index": 3000000000}})",
			 "scenes/bad.json: /root/properties/z_index: property 'z_index' of Node2D wants int from -2147483648 to "
			 "2147483647, not real 3e+09"},
			{R"({"class": "Node2D", "properties": {"z_index": -2147483649}})", "/root/properties/z_index: property 'z_index'"},
			{R"({"class": "Node2D", "properties": {"z_index": 1e300}})", "/root/properties/z_index: property 'z_index'"},
			{R"({"class": "Node2D", "properties": {"z_index": 2.5}})", "/root/properties/z_index: property 'z_index'"},
			{R"({"class": "Node2D", "properties": {"z_index": 2147483647}})", nullptr},
			{R"({"class": "Node2D", "properties": {"z_index": -2147483648}})", nullptr},
			{R"({"class": "Area2D", "properties": {"collision_mask": -1}})",
			 "/root/properties/collision_mask: property 'collision_mask' of Area2D wants int from 0 to 4294967295"},
			{R"({"class": "Area2D", "properties": {"collision_layer": 4294967296}})",
			 "/root/properties/collision_layer: property 'collision_layer' of Area2D wants int from 0 to 4294967295"},
			{R"({"class": "Area2D", "properties": {"collision_layer": 4294967295}})", nullptr},
			{R"({"class": "Node", "properties": {"process_mode": 7}})",
			 "/root/properties/process_mode: property 'process_mode' of Node wants int from 0 to 2, not real 7"},
			{R"({"class": "Node", "properties": {"process_mode": -1}})", "/root/properties/process_mode"},
			{R"({"class": "Node", "children": [{"class": "Node", "properties": {"process_mode": 3}}]})",
			 "/root/children/0/properties/process_mode"},
			{R"({"class": "Node", "properties": {"process_mode": 2}})", nullptr},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.root);
		dir.write("scenes/bad.json", std::string(R"({"type": "PackedScene", "root": )") + c.root + "}");
		loader.clear_cache();
		std::string error;
		std::shared_ptr<PackedScene> scene = load("scenes/bad.json", &error);
		// Rows that must load end here, because the search further down must not be given a null
		// pointer.
		if (!c.expected) {
			EXPECT_NE(scene, nullptr) << error;
			continue;
		}
		EXPECT_EQ(scene, nullptr);
		EXPECT_NE(error.find(c.expected), std::string::npos) << error;
	}
}

TEST_F(PackedSceneTest, TreeChangesSceneThroughTheLoader) {
	dir.write("scenes/title.json", R"({"type": "PackedScene", "root": {"class": "Node2D", "name": "Title"}})");
	engine::SceneTree tree;
	// The lambda uses the fixture's loader through this, so the tree must not outlive the fixture;
	// as a local of the test it is gone first. A null result tells the tree that the change has
	// failed.
	tree.set_scene_loader([this](std::string_view path) -> std::unique_ptr<Node> {
		auto scene = loader.load_as<PackedScene>(path);
		return scene ? scene->instantiate() : nullptr;
	});
	// The result tells only that the scene was loaded; the change itself comes with the next
	// frame.
	ASSERT_TRUE(tree.change_scene_to_file("scenes/title.json"));
	tree.process_frame(1.0 / 60.0);
	ASSERT_NE(tree.current_scene(), nullptr);
	EXPECT_EQ(tree.current_scene()->get_name(), "Title");
	EXPECT_FALSE(tree.change_scene_to_file("scenes/none.json"));
	tree.process_frame(1.0 / 60.0);
	EXPECT_EQ(tree.current_scene()->get_name(), "Title"); // a failed change keeps the scene
}

TEST_F(PackedSceneTest, DeferredPropertySetsLandAtTheEndOfTheFrame) {
	engine::SceneTree tree;
	auto& node = tree.root().add_child(std::make_unique<Node2D>());
	// Values are checked when they are applied, not when they are queued. The list of two numbers
	// becomes a Vector2, while the list holding a string and the unknown name are only logged, so
	// (3, 4) survives the bad set queued after it.
	node.set_deferred("position", engine::VariantList{3.0, 4.0});
	node.set_deferred("position", engine::VariantList{"x"});
	node.set_deferred("speed", 2.0);
	EXPECT_EQ(node.get_position(), Vector2());
	tree.process_frame(1.0 / 60.0);
	EXPECT_EQ(node.get_position(), Vector2(3, 4));
	EXPECT_TRUE(log.contains("wants Vector2"));
	EXPECT_TRUE(log.contains("unknown property 'speed'"));

	auto& doomed = tree.root().add_child(std::make_unique<Node2D>());
	doomed.set_deferred("position", engine::VariantList{1.0, 1.0});
	doomed.queue_free();
	tree.process_frame(1.0 / 60.0); // the set is dropped with its node
}

} // namespace
