/*
 * Tests how effect behaviours are created from scene files and attached or merely asked whether
 * they are wanted. SetUp registers two small behaviour classes and writes one scene file for each
 * into a temporary folder. The tests then pass entries with those paths to add_scene_behaviors and
 * probe, which load them through the fixture's loader.
 */
#include "tests/game/entities/units/unit/unit_fixture.h"
#include "tests/support/temp_dir.h"

#include "game/effect_behaviors/effect_behavior_instancing.h"
#include "game/effect_behaviors/player_effect_behavior.h"
#include "game/effect_behaviors/scene_effect_behavior.h"
#include "game/entities/register_entity_types.h"
#include "game/items/effect_behavior_data.h"

#include "engine/core/class_db.h"
#include "engine/core/resource_loader.h"

namespace instancing_test {
namespace {

// Wanted only by the second player: the answer rests on the index `init` gave.
class SecondPlayerOnly final : public game::PlayerEffectBehavior {
	ENGINE_NODE(SecondPlayerOnly, game::PlayerEffectBehavior)
public:
	bool should_add_on_spawn() const override { return _player_index == 1; }
};

class SceneSpy final : public game::SceneEffectBehavior {
	ENGINE_NODE(SceneSpy, game::SceneEffectBehavior)
public:
	engine::Node* spawner() const { return _entity_spawner_ref.get(); }
};

class EffectBehaviorInstancingTest : public unit_test::UnitFixture {
protected:
	void SetUp() override {
		UnitFixture::SetUp();
		engine::register_core_types();
		engine::register_physics_types();
		game::register_entity_types();
		// A scene file names its root class as text, so both classes must be registered before a
		// scene that uses them is instantiated.
		engine::ClassDB::get().register_class<SecondPlayerOnly>();
		engine::ClassDB::get().register_class<SceneSpy>();
		dir.write("second.json", scene("SecondPlayerOnly"));
		dir.write("scene_spy.json", scene("SceneSpy"));
	}

	// Builds a scene with a single root node, whose class and node name are both the given text.
	static std::string scene(const std::string& cls) {
		return R"({"type": "PackedScene", "root": {"class": ")" + cls + R"(", "name": ")" + cls + R"("}})";
	}
	static game::EffectBehaviorService::Entry entry(std::string path) {
		return std::make_shared<game::EffectBehaviorData>(game::EffectBehaviorData{std::move(path)});
	}

	test::TempDir dir;
	engine::ResourceLoader loader{dir.path()};
};

TEST_F(EffectBehaviorInstancingTest, SceneBehavioursAreAllAddedWithTheirWave) {
	engine::Node& container = world->add_child(std::make_unique<engine::Node>());
	engine::Node& spawner = world->add_child(std::make_unique<engine::Node>());
	EXPECT_EQ(game::effect_behavior_instancing::add_scene_behaviors(
					  {entry("scene_spy.json"), entry("second.json")}, &spawner, nullptr, container, loader),
			1); // a player behaviour is no scene behaviour
	// The count of 1 and this cast together show that the scene behaviour was the one kept.
	auto* spy = dynamic_cast<SceneSpy*>(container.get_child(0));
	ASSERT_NE(spy, nullptr);
	EXPECT_EQ(spy->spawner(), &spawner);
}

// The first scene wants index 1 and gets no such answer here; the second path was not written by
// SetUp, and a scene that cannot be loaded also gives false.
TEST_F(EffectBehaviorInstancingTest, ProbeAnswersFromAnUnattachedInstance) {
	EXPECT_FALSE(game::effect_behavior_instancing::probe(game::EffectBehaviorData{"second.json"}, loader));
	EXPECT_FALSE(game::effect_behavior_instancing::probe(game::EffectBehaviorData{"missing.json"}, loader));
}

} // namespace
} // namespace instancing_test
