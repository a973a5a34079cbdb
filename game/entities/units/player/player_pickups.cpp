// Player pick-ups, death and the end-of-wave clean-up.
#include "game/entities/units/player/player.h"

#include "game/entities/units/player/item_attract_area.h"
#include "game/entities/units/player/item_pickup_area.h"
#include "game/entities/units/player/weapons_container.h"
#include "game/items/consumable.h"
#include "game/items/consumable_data.h"
#include "game/items/materials/item.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/weapons/weapon.h"

#include "engine/core/animation_player.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/timer.h"

namespace game {

// Decides which items are drawn to the player and picked up, and shuts the player down at death or
// at the end of a wave. An item's attracted_by reference links the steps: the attract area claims
// the item, and the pickup area accepts it only if it is unclaimed or claimed by this player. Both
// die and on_room_cleanup end in _clean_up, whose flag lets its work happen once.
void Player::_on_ItemAttractArea_area_entered(engine::Area2D* area) {
	auto* item = dynamic_cast<Item*>(area);
	if (item == nullptr || item->is_queued_for_deletion()) {
		return;
	}
	const auto* consumable = dynamic_cast<const Consumable*>(item);
	const bool is_heal = consumable && consumable->consumable_data && consumable->has_healing_effect();
	const bool is_materials = consumable == nullptr;
	if (!is_materials && !(is_heal && current_stats.health < max_stats.health)) {
		return;
	}
	engine::Node2D* attractor = item->attracted_by.get();
	if (attractor == nullptr) {
		item->attracted_by = this;
		return;
	}
	if (is_materials && attractor != this) {
		const engine::Vector2 here = get_global_position();
		if (here.distance_squared_to(item->get_global_position()) <
				here.distance_squared_to(attractor->get_global_position())) {
			item->attracted_by = this;
		}
	}
}

void Player::_on_ItemPickupArea_area_entered(engine::Area2D* area) {
	auto* item = dynamic_cast<Item*>(area);
	if (item == nullptr || item->is_queued_for_deletion()) {
		return;
	}
	engine::Node2D* attractor = item->attracted_by.get();
	if (attractor == nullptr || attractor == this) {
		item->pickup(player_index);
	}
}

// Catches consumables that were ignored when they entered the area at full health. They send no
// new signal while they stay inside, so take_damage calls this after health is lost.
void Player::_attract_nearby_consumables() {
	if (_item_attract_area == nullptr || !_item_attract_area->is_monitoring()) {
		return;
	}
	for (engine::Area2D* area : _item_attract_area->get_overlapping_areas()) {
		auto* consumable = dynamic_cast<Consumable*>(area);
		if (consumable && !consumable->attracted_by.get() && consumable->consumable_data &&
				consumable->consumable_data->my_id != "consumable_poisoned_fruit") {
			consumable->attracted_by = this;
		}
	}
}

void Player::disable_gold_pickup() {
	for (engine::Area2D* area : {static_cast<engine::Area2D*>(_item_attract_area),
				 static_cast<engine::Area2D*>(_item_pickup_area)}) {
		if (area) {
			// Clears only the gold bit, so the areas go on detecting whatever else their masks
			// contain.
			area->set_collision_mask(area->get_collision_mask() & ~static_cast<std::uint32_t>(Utils::GOLD_BIT));
		}
	}
}

void Player::die(const DieArgs& args) {
	if (dead) {
		Unit::die(args); // refuses and says so
		return;
	}
	Unit::die(args);
	for (Weapon* weapon : get_current_weapons()) {
		weapon->disable_hitbox();
		weapon->disable_target_tracking();
	}
	if (_weapons_container) {
		Utils::disable_node(*_weapons_container);
	}
	if (_highlight) {
		_highlight->set_visible(false);
	}
	// Skips nodes that are missing or already queued, so a node is not queued twice.
	auto free_node = [](engine::Node* node) {
		if (node && !node->is_queued_for_deletion()) {
			node->queue_free();
		}
	};
	for (const auto& legs : _legs) {
		free_node(legs.get());
	}
	free_node(_shadow.get());
	free_node(_running_smoke.get());
	for (const auto& appearance : _item_appearances) {
		free_node(appearance.get());
	}
	// The death may come from inside an overlap callback: the areas stop at the end of the frame.
	engine::NodeRef<ItemAttractArea> attract = _item_attract_area;
	engine::NodeRef<ItemPickupArea> pickup = _item_pickup_area;
	call_deferred([attract, pickup] {
		if (ItemAttractArea* area = attract.get()) {
			area->set_monitoring(false);
		}
		if (ItemPickupArea* area = pickup.get()) {
			area->set_monitoring(false);
		}
	});
	if (player_index >= 0 && player_index < TempStats::SLOTS) {
		TempStats::get().reset_player(player_index);
	}
	_clean_up();
}

void Player::on_room_cleanup() {
	// Comes before the death check so that a dead player's pooled projectiles are freed as well.
	_alien_projectiles_pool.clear();
	if (dead) {
		return;
	}
	if (engine::Node2D* smoke = _running_smoke.get()) {
		smoke->set_visible(false);
	}
	if (engine::AnimationPlayer* player = get_animation_player(); player && player->has_animation("idle")) {
		player->play("idle");
	}
	_clean_up();
}

// Stops movement, timers and physics processing, and closes the hurtbox.
void Player::_clean_up() {
	// Once per player: a death after the end-of-wave clean-up finds it done.
	if (_cleaned_up) {
		return;
	}
	_cleaned_up = true;
	// Callbacks that still arrive test this flag: decaying stats no longer change, heal over time
	// stops, and returning projectiles are freed instead of pooled.
	cleaning_up = true;
	set_can_move(false);
	set_current_movement(engine::Vector2());
	_health_regen_timer.stop();
	// Pausing as well as stopping keeps a later start from setting the timer running again.
	_health_regen_timer.paused = true;
	for (engine::Timer* timer : {_lose_health_timer, _moving_timer, _not_moving_timer, _invincibility_timer,
				 _one_second_timer, _alien_eyes_timer}) {
		if (timer) {
			timer->stop();
			timer->set_paused(true);
		}
	}
	set_physics_process(false);
	disable_hurtbox();
}

} // namespace game
