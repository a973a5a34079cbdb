/*
 * Turns a shot or an explosion request into a node under the current scene's root. An immediate
 * projectile is built, added and filled within the call. A deferred one, like every explosion, is
 * built at once but added and filled in a queued call, which therefore captures copies of what it
 * needs. Failures along the way give null, so callers must check the result. Projectiles share
 * stats copies through a small cache, which `_stats_copy` keeps.
 */
#include "game/projectiles/combat_nodes.h"

#include "game/effects/weapons/exploding_effect.h"
#include "game/overlap/hitbox.h"
#include "game/projectiles/player_explosion.h"
#include "game/projectiles/player_projectile.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/weapons/ranged_weapon_stats.h"

#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

namespace game {

namespace {

engine::SceneTree* tree() { return Services::get().scene_tree(); }

// A name no sibling has yet, so that adding one of thousands of projectiles
// under the scene root does not search for a free number.
void give_unique_name(engine::Node& node) {
	// One counter serves all names, so two nodes never get the same number: a "Shot" may become
	// "Shot@1" and the next "Blast" "Blast@2".
	static std::uint64_t next = 0;
	// Put together in one kept buffer (the node keeps its own copy), so a
	// shot's name costs no allocation once the buffer has grown.
	static std::string name;
	// The largest 64-bit number has 20 digits, so the conversion always fits and its error code
	// needs no check.
	char number[24];
	const auto written = std::to_chars(number, number + sizeof(number), ++next);
	name.assign(node.get_name()).append(1, '@').append(number, written.ptr);
	node.set_name(name);
}

// The filling that follows the node's own set-up, in the order both creation kinds share.
void fill_hit_package(PlayerProjectile& projectile, const RangedWeaponStats& stats, HitboxArgs&& hitbox_args,
		const WeaponServiceSpawnProjectileArgs& args) {
	// The arguments are moved from here, so they can fill one projectile only. `init` comes last,
	// once the whole package is in place.
	projectile.set_damage(stats.damage, std::move(hitbox_args));
	projectile.set_knockback_vector(args.knockback_direction, stats.knockback, stats.knockback_piercing);
	projectile.set_effect_scale(stats.effect_scale);
	projectile.set_speed_percent_modifier(stats.speed_percent_modifier);
	projectile.init();
}

} // namespace

std::shared_ptr<const engine::PackedScene> CombatNodes::load_scene(std::string_view path) {
	engine::ResourceLoader* loader = Services::get().resource_loader();
	if (loader == nullptr) {
		engine::log_error("CombatNodes: no content loader for " + std::string(path));
		return nullptr;
	}
	return loader->load_as<engine::PackedScene>(path);
}

std::shared_ptr<const RangedWeaponStats> CombatNodes::_stats_copy(const RangedWeaponStats& stats) {
	StatsCopy* slot = nullptr;
	// Found by address, then compared by value, because the record at an address can change
	// between shots. Source and copy are always set together, so a matching entry has a copy to
	// compare.
	for (StatsCopy& entry : _stats_copies) {
		if (entry.source == &stats) {
			if (*entry.copy == stats) {
				return entry.copy;
			}
			// A changed record gets its new copy in its old slot, so one address never takes two.
			// Projectiles that hold the old copy keep it alive.
			slot = &entry;
			break;
		}
	}
	if (slot == nullptr) {
		slot = &_stats_copies[_next_stats_copy];
		// Slots are reused in turn: with 8 of them, the index goes from 7 back to 0 and a ninth
		// record replaces the first.
		_next_stats_copy = (_next_stats_copy + 1) % _stats_copies.size();
	}
	slot->source = &stats;
	slot->copy = std::make_shared<const RangedWeaponStats>(stats);
	return slot->copy;
}

std::unique_ptr<PlayerProjectile> CombatNodes::_make_projectile(const RangedWeaponStats& stats) {
	const std::string_view path =
			stats.projectile_scene.empty() ? WeaponService::DEFAULT_PROJECTILE_SCENE : stats.projectile_scene;
	std::shared_ptr<const engine::PackedScene> scene = load_scene(path);
	if (!scene) {
		return nullptr;
	}
	std::unique_ptr<PlayerProjectile> made = scene->instantiate_as<PlayerProjectile>();
	if (!made) {
		engine::log_error("CombatNodes: " + std::string(path) + " is no player projectile scene");
		return nullptr;
	}
	give_unique_name(*made);
	return made;
}

engine::Node* CombatNodes::spawn_projectile(engine::Vector2 position, const RangedWeaponStats& stats, double direction,
		engine::Node* from, const WeaponServiceSpawnProjectileArgs& args) {
	HitboxArgs hitbox_args(stats);
	const engine::Vector2 velocity = engine::Vector2::from_angle(direction) * stats.projectile_speed;
	// A still projectile faces right: the angle of a zero vector scaled from any direction would be ±0 or π.
	const double rotation = velocity == engine::Vector2() ? 0.0 : velocity.angle();

	if (!args.deferred) {
		engine::Node* root = Utils::get().get_scene_node();
		if (root == nullptr) {
			engine::log_error("CombatNodes: no scene to spawn a projectile in");
			return nullptr;
		}
		std::unique_ptr<PlayerProjectile> made = _make_projectile(stats);
		if (!made) {
			return nullptr;
		}
		// Given before the node joins the scene, so that its set-up does not
		// make a default record only to have it replaced.
		made->set_weapon_stats(_stats_copy(stats));
		// Added before it is placed, since a global position depends on the parent.
		PlayerProjectile& projectile = root->add_child(std::move(made));
		projectile.set_global_position(position);
		projectile.set_from(from);
		projectile.spawn_position = position;
		projectile.set_effects(args.effects);
		projectile.velocity = velocity;
		projectile.set_rotation(rotation);
		projectile.set_damage_tracking_key(args.damage_tracking_key);
		fill_hit_package(projectile, stats, std::move(hitbox_args), args);
		return &projectile;
	}

	engine::SceneTree* scene_tree = tree();
	if (scene_tree == nullptr) {
		engine::log_error("CombatNodes: no scene tree to spawn a projectile in");
		return nullptr;
	}
	// A pooled projectile handed back still sits in the scene: it is filled again where it is.
	engine::NodeRef<PlayerProjectile> reused = dynamic_cast<PlayerProjectile*>(args.instance_node.get());
	// Owns a newly made node until the queued call moves it into the scene; if that call never
	// runs or gives up, the node is freed with the holder. It stays empty for a reused projectile.
	auto holder = std::make_shared<std::unique_ptr<PlayerProjectile>>();
	PlayerProjectile* node = reused.get();
	if (node == nullptr) {
		*holder = _make_projectile(stats);
		node = holder->get();
		if (node == nullptr) {
			return nullptr;
		}
	}
	// Taken now, so a change of the weapon's stats later in the frame does not reach this shot.
	std::shared_ptr<const RangedWeaponStats> copy = _stats_copy(stats);
	// Kept as a reference, as the source may be freed before the queued call runs.
	engine::NodeRef<engine::Node> from_ref = from;
	scene_tree->call_deferred([holder, reused, copy, hitbox_args = std::move(hitbox_args), args, from_ref, position,
									  velocity, rotation]() mutable {
		PlayerProjectile* projectile = reused.get();
		// Filled only for a new projectile; a reused one skips this and keeps its place in the
		// tree.
		if (*holder) {
			engine::Node* root = Utils::get().get_scene_node();
			if (root == nullptr) {
				return;
			}
			(*holder)->set_weapon_stats(copy);
			projectile = &root->add_child(std::move(*holder));
		}
		// The reused projectile was freed in the meantime, so there is nothing left to fill.
		if (projectile == nullptr) {
			return;
		}
		projectile->set_from(from_ref.get());
		projectile->set_global_position(position);
		projectile->spawn_position = position;
		projectile->velocity = velocity;
		projectile->set_rotation(rotation);
		// Needed for a reused projectile, which still has the stats of its last shot; a new one
		// merely gets the same copy again.
		projectile->set_weapon_stats(copy);
		projectile->set_damage_tracking_key(args.damage_tracking_key);
		projectile->set_effects(args.effects);
		fill_hit_package(*projectile, *copy, std::move(hitbox_args), args);
	});
	// The queued call still sets position, velocity, damage and the rest, so values a caller
	// writes to those before then are lost.
	return node;
}

engine::Node* CombatNodes::explode(const ExplodingEffect& effect, const WeaponServiceExplodeArgs& args) {
	if (effect.explosion_scene.empty()) {
		// Reported under the service's name: this is the node half of WeaponService::explode.
		engine::log_error("WeaponService: exploding effect \"" + effect.key + "\" names no explosion scene; no explosion");
		return nullptr;
	}
	engine::SceneTree* scene_tree = tree();
	std::shared_ptr<const engine::PackedScene> scene = load_scene(effect.explosion_scene);
	if (!scene || scene_tree == nullptr) {
		return nullptr;
	}
	std::unique_ptr<PlayerExplosion> made = scene->instantiate_as<PlayerExplosion>();
	if (!made) {
		engine::log_error("CombatNodes: " + effect.explosion_scene + " is no player explosion scene");
		return nullptr;
	}
	// Set before the node joins the scene, so its set-up can already read it.
	made->player_index = args.from_player_index;
	give_unique_name(*made);
	PlayerExplosion* node = made.get();
	auto holder = std::make_shared<std::unique_ptr<PlayerExplosion>>(std::move(made));
	// These values are read from the effect now, so the queued call does not depend on the effect
	// still existing.
	const double sound_db_mod = effect.sound_db_mod;
	const int smoke = effect.get_smoke_amount();
	const double scale = effect.scale;
	scene_tree->call_deferred([holder, args, sound_db_mod, smoke, scale] {
		engine::Node* root = Utils::get().get_scene_node();
		if (root == nullptr || !*holder) {
			return;
		}
		(*holder)->set_position(args.pos);
		PlayerExplosion& explosion = root->add_child(std::move(*holder));
		explosion.sound_db_mod = sound_db_mod;
		explosion.set_damage_tracking_key(args.damage_tracking_key);
		explosion.set_damage(args);
		explosion.set_smoke_amount(smoke);
		explosion.set_area(scale);
		// A source that is gone or is not a node leaves the explosion's `from` untouched.
		if (auto* from = dynamic_cast<engine::Node*>(args.from.get())) {
			explosion.set_from(from);
		}
	});
	return node;
}

} // namespace game
