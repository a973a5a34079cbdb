/*
 * Handles the life of an arena body: child lookup in `_ready`, movement bounds in `init`, boosts,
 * outlines and a single death. Children are looked up first, because `init`, `die` and the outline
 * code work through those pointers. Outline changes all end in `_set_outlines`, which rebuilds the
 * sprite's material from the colour list and the remembered alpha and desaturation. `boost` and
 * `boost_ended` use the same list with one reserved colour.
 */
#include "game/entities/entity.h"

#include "game/singletons/utils.h"

#include "engine/core/animation_player.h"
#include "engine/core/class_db.h"
#include "engine/core/collision_shape_2d.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/node_2d.h"
#include "engine/core/sprite_2d.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Built on first use and then shared by entities without a material of their own; being const, it
// cannot be altered through one of them.
const std::shared_ptr<const engine::Material>& plain_outline_material() {
	static const std::shared_ptr<const engine::Material> material = std::make_shared<const engine::Material>();
	return material;
}

} // namespace

Entity::Entity() : _outline_material(plain_outline_material()) {}

Entity::~Entity() = default;

void Entity::set_outline_material(std::shared_ptr<const engine::Material> material) {
	_outline_material = material ? std::move(material) : plain_outline_material();
}

void Entity::set_outline_material_params(const engine::VariantMap& params) {
	// Starts from a new material, so parameters set by an earlier call do not linger.
	auto material = std::make_shared<engine::Material>();
	for (const auto& [name, value] : params) {
		bool accepted = false;
		engine::Color color;
		if (value.is_number()) {
			accepted = material->set_shader_param(name, value.as_real());
		} else if (engine::VariantCast<engine::Color>::from(value, color)) {
			accepted = material->set_shader_param(name, color);
		}
		if (!accepted) {
			engine::log_warning("Entity: outline material parameter \"" + name + "\" skipped (unknown slot or wrong type)");
		}
	}
	// The whole map is kept, skipped entries included, so the getter returns exactly what was
	// given.
	_outline_material_params = params;
	_outline_material = std::move(material);
}

void Entity::_ready() {
	_animation_node = get_node<engine::Node2D>("Animation");
	_sprite = get_node<engine::Sprite2D>("Animation/Sprite");
	_animation_player = get_node<engine::AnimationPlayer>("AnimationPlayer");
	_collision = get_node<engine::CollisionShape2D>("Collision");
}

void Entity::init(engine::Vector2 zone_min_pos, engine::Vector2 zone_max_pos, std::shared_ptr<const PlayerList>,
		engine::Node*) {
	// Without a sprite the size is zero and the bounds equal the zone. A 64 by 64 image in a zone
	// from 0 to 1000 gives bounds from 32 to 968.
	const engine::Vector2 size = _sprite ? Utils::get().get_texture_size(_sprite->get_texture()) : engine::Vector2();
	const engine::Vector2 half = size / 2.0;
	_min_pos = engine::Vector2(zone_min_pos.x + half.x, zone_min_pos.y + half.y);
	_max_pos = engine::Vector2(zone_max_pos.x - half.x, zone_max_pos.y - half.y);
}

void Entity::die(const DieArgs& args) {
	if (dead) {
		// Callers test `dead` first; a second death would count the kill and drop loot twice.
		engine::log_error("Entity: " + get_name() + " is already dead; second death ignored");
		return;
	}
	cleaning_up = args.cleaning_up;
	// Undoes any changed playback speed, so the death animation runs at its normal pace.
	if (_animation_player) {
		_animation_player->set_speed_scale(1.0);
	}
	// Set before `died` is sent, so listeners already see the entity as dead and a nested call to
	// `die` is refused.
	dead = true;
	if (args.play_animation && _animation_player && _animation_player->has_animation("death")) {
		_animation_player->play("death");
	} else {
		// Without a death animation nothing would ever free the body.
		if (args.play_animation) {
			engine::log_warning("Entity: " + get_name() + " has no \"death\" animation; freed at once");
		}
		queue_free();
	}
	// `queue_free` only schedules the removal, so the pointer is still valid for listeners even
	// when no animation plays.
	died.emit(this, args);
}

void Entity::death_animation_finished() { queue_free(); }

void Entity::boost(const BoostArgs& boost_args) {
	if (!can_be_boosted) {
		return;
	}
	is_boosted = true;
	_boosted_args = boost_args;
	if (boost_args.show_outline) {
		add_outline(Utils::BOOST_COLOR);
	}
}

void Entity::boost_ended() {
	is_boosted = false;
	// Takes away the boost colour only; outlines added for other reasons stay.
	remove_outline(Utils::BOOST_COLOR);
}

bool Entity::has_outline(const engine::Color& color) const {
	return std::find(_outline_colors.begin(), _outline_colors.end(), color) != _outline_colors.end();
}

void Entity::add_outline(const engine::Color& color, double alpha, double desaturation) {
	if (has_outline(color)) {
		return;
	}
	if (static_cast<int>(_outline_colors.size()) >= MAX_OUTLINES) {
		// The colour is not kept: it has no slot to be drawn in.
		engine::log_error("No more outlines can be supported. Adapt shader to support it");
		return;
	}
	_outline_colors.push_back(color);
	_set_outlines(alpha, desaturation);
}

void Entity::remove_outline(const engine::Color& color) {
	auto found = std::find(_outline_colors.begin(), _outline_colors.end(), color);
	if (found != _outline_colors.end()) {
		_outline_colors.erase(found);
	}
	_set_outlines();
}

void Entity::_set_outlines(double alpha, double desaturation) {
	// The defaults leave the remembered values alone: after an outline with alpha 0.5, a later
	// rebuild with no arguments still draws at 0.5.
	if (alpha < 1.0) {
		_current_material_alpha = alpha;
	}
	if (desaturation > 0.0) {
		_current_material_desaturation = desaturation;
	}
	if (!_sprite) {
		return;
	}
	if (_outline_colors.empty()) {
		_sprite->set_material(nullptr);
		return;
	}
	// Copied because the source may be shared with other entities. Starting afresh also clears
	// slots that are no longer used.
	auto material = std::make_shared<engine::Material>(*_outline_material);
	material->set_shader_param("alpha", _current_material_alpha);
	material->set_shader_param("desaturation", _current_material_desaturation);
	for (std::size_t i = 0; i < _outline_colors.size(); ++i) {
		// Slots follow list order: when the first of two colours is removed, the second moves from
		// `outline_color_1` to `outline_color_0`.
		material->set_shader_param("outline_color_" + std::to_string(i), _outline_colors[i]);
	}
	_sprite->set_material(std::move(material));
}

} // namespace game
