/*
 * Builds the arena in dependency order: types, scene loading, input and servers first, then the
 * services attached to them, then the catalogue and hooks that work through those services. The
 * destructor takes the services off again before it destroys the tree, so they are not left
 * pointing into a dead arena.
 */
#include "game/main/headless_arena.h"

#include "game/content/catalogue_loader.h"
#include "game/effect_behaviors/base_effect_behaviors.h"
#include "game/entities/structures/builder_turret_texts.h"
#include "game/main/register_main_types.h"
#include "game/projectiles/combat_nodes.h"
#include "game/singletons/input_service.h"
#include "game/singletons/services.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/class_db.h"
#include "engine/core/input.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/silent_audio_server.h"

namespace game {

HeadlessArena::HeadlessArena(const std::string& content_dir)
		: _loader(std::make_unique<engine::ResourceLoader>(content_dir)), _input(std::make_unique<engine::Input>()),
		  _tree(std::make_unique<engine::SceneTree>()) {
	register_game_types();
	// The lambda reaches `_loader` through `this`, so the arena must stay at one address; a path
	// that loads no scene gives a null node.
	_tree->set_scene_loader([this](std::string_view path) -> std::unique_ptr<engine::Node> {
		auto scene = _loader->load_as<engine::PackedScene>(path);
		return scene ? scene->instantiate() : nullptr;
	});
	engine::Input::set_current(_input.get());
	_input->attach(*_tree);
	engine::PhysicsServer2D::of(*_tree);
	engine::AudioServer& audio = _tree->add_server(std::make_unique<engine::SilentAudioServer>(content_dir));

	Services& services = Services::get();
	_input->map() = InputService::default_action_table();
	InputService::get().attach_input(_input.get());
	_tree->root().add_child(std::make_unique<InputServiceNode>());
	services.attach_scene_tree(_tree.get());
	services.attach_resource_loader(_loader.get());
	services.attach_audio_server(&audio);
	_tree->add_server(Services::make_audio_step());
	_errors = load_base_catalogue(services, *_loader);
	base_effect_behaviors::install(services.effect_behavior_service(), *_loader);
	services.weapon_service().set_node_hooks(std::make_unique<BuilderTurretTexts>(std::make_unique<CombatNodes>()));
}

HeadlessArena::~HeadlessArena() {
	Services& services = Services::get();
	services.weapon_service().set_node_hooks(std::make_unique<CombatNodeHooks>());
	// The tree owns the audio server, so this pointer must go before `_tree.reset()`.
	services.attach_audio_server(nullptr);
	services.attach_resource_loader(nullptr);
	services.attach_scene_tree(nullptr);
	InputService::get().attach_input(nullptr);
	// Reset by hand so that nodes being destroyed still find the current input, which is cleared
	// only afterwards.
	_tree.reset();
	// If another input has been made current since, it stays.
	if (engine::Input::current() == _input.get()) {
		engine::Input::set_current(nullptr);
	}
}

} // namespace game
