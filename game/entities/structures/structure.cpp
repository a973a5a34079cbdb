/*
 * Gives every structure its stats, its scene set-up and its sounds. Spawn data arrives first:
 * `set_data` copies the effect's stats and `reload_data` derives the live ones through
 * WeaponService. `_ready` later finds the muzzle, supplies a death animation if needed and adds
 * the curse particles, so the cursed flag must be set by then. The sound helpers work only inside
 * the scene tree.
 */
#include "game/entities/structures/structure.h"

#include "game/effects/items/structure_effect.h"
#include "game/singletons/services.h"
#include "game/singletons/sound_manager_2d.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"

#include <cstdint>

namespace game {

void Structure::set_spawn_data(const engine::Variant& data) {
	if (const auto* effect = data.as<StructureEffect>()) {
		set_data(*effect);
	}
}

void Structure::set_data(const StructureEffect& data) {
	// A separate copy, so boosting this structure leaves the effect's own record alone.
	base_stats = RangedWeaponStats::from_ranged_record(data.stats);
	effects = data.effects;
	// Needs `base_stats` and `effects` from the lines above, and the owner's index set beforehand.
	reload_data();
	is_cursed = data.is_cursed;
}

void Structure::reload_data() {
	if (!base_stats) {
		return;
	}
	WeaponService::Args args;
	args.effects = effects;
	args.from = engine::ObjectRef(this);
	// Derived afresh from `base_stats`, so repeated calls don't pile up. A change made straight to
	// `stats` lasts only until the next call.
	stats = WeaponService::get().init_structure_stats(*base_stats, player_index, args);
}

std::optional<int> Structure::get_hit_player_index() const {
	// A negative index, as before the spawner sets it, means no owner.
	if (player_index < 0) {
		return std::nullopt;
	}
	return player_index;
}

engine::Vector2 Structure::get_muzzle_position() const {
	return _muzzle ? _muzzle->get_global_position() : get_global_position();
}

void Structure::_ready() {
	_muzzle = get_node<engine::Node2D>("Animation/Muzzle");
	// A "death" animation from the scene takes precedence over the generated one.
	if (_animation_player && !_animation_player->has_animation("death")) {
		auto death = std::make_shared<engine::Animation>();
		death->set_length(death_animation_length);
		// The key sits at the very end, so `death_animation_finished` is called after the full
		// length, 0.2 seconds by default.
		death->add_method_track(".").add_key(death_animation_length, &Entity::death_animation_finished);
		_animation_player->add_animation("death", death);
	}
	if (is_cursed) {
		_add_curse_particles();
	}
}

void Structure::_add_curse_particles() {
	if (curse_particles.empty()) {
		return;
	}
	engine::ResourceLoader* loader = Services::get().resource_loader();
	std::shared_ptr<engine::PackedScene> scene =
			loader ? loader->load_as<engine::PackedScene>(curse_particles) : nullptr;
	std::unique_ptr<engine::Node> particles = scene ? scene->instantiate() : nullptr;
	if (!particles) {
		engine::log_warning("Structure: curse particles \"" + curse_particles + "\" unreadable; none shown");
		return;
	}
	// The particles follow the muzzle if there is one, else the structure itself.
	engine::Node* parent = _muzzle ? static_cast<engine::Node*>(_muzzle) : this;
	parent->add_child(std::move(particles));
}

void Structure::_play_sound(
		const std::vector<std::string>& paths, double volume_db, double pitch_rand, bool always_play) const {
	_play_sound_at(paths, get_global_position(), volume_db, pitch_rand, always_play);
}

void Structure::_play_sound_at(const std::vector<std::string>& paths, engine::Vector2 position, double volume_db,
		double pitch_rand, bool always_play) const {
	if (paths.empty() || !is_inside_tree()) {
		return;
	}
	// `randi_range` includes both ends, so three paths draw from 0 to 2. The check for an empty
	// list above keeps `last` from becoming -1.
	const auto last = static_cast<std::int64_t>(paths.size()) - 1;
	const std::string& path = paths[static_cast<std::size_t>(Utils::get().cosmetic_rng().randi_range(0, last))];
	engine::AudioServer* audio = get_tree()->get_server<engine::AudioServer>();
	std::shared_ptr<engine::Sound> sound = audio ? audio->load_sound(path) : nullptr;
	if (!sound) {
		return;
	}
	SoundManager2D::get().play(std::move(sound), position, volume_db, pitch_rand, always_play);
}

} // namespace game
