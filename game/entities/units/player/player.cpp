// Player set-up: coming to life, weapons, appearances, numbers from the
// run, facing, animations and highlight.
#include "game/entities/units/player/player.h"

#include "game/effect_behaviors/player_effect_behavior.h"
#include "game/effects/effect.h"
#include "game/entities/units/player/item_attract_area.h"
#include "game/entities/units/player/item_pickup_area.h"
#include "game/entities/units/player/weapons_container.h"
#include "game/entities/units/unit/stats.h"
#include "game/items/challenge_data.h"
#include "game/items/effect_behavior_data.h"
#include "game/items/item_appearance_data.h"
#include "game/items/weapon_data.h"
#include "game/overlap/hurtbox.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/effect_behavior_service.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/sound_manager.h"
#include "game/singletons/sound_manager_2d.h"
#include "game/singletons/utils.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_stats.h"

#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/resource_loader.h"
#include "engine/core/sprite_2d.h"
#include "engine/core/texture_ref.h"
#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

constexpr const char* LEGS_STANDING = "art/entities/players/legs.svg";
constexpr const char* LEGS_WALK_1 = "art/entities/players/legs_walk_1.svg";
constexpr const char* LEGS_WALK_2 = "art/entities/players/legs_walk_2.svg";
constexpr double MOVE_LENGTH = 0.4; // seconds of one two-step cycle at base speed

// Gives null for a missing loader, an empty path, a failed load or a scene of another class. The
// last two also log a warning, with `owner` as its prefix; the first two are silent, so callers
// must check the result.
template <class T>
std::unique_ptr<T> instance_scene(std::string_view path, const char* owner) {
	engine::ResourceLoader* loader = Services::get().resource_loader();
	if (loader == nullptr || path.empty()) {
		return nullptr;
	}
	std::string error;
	auto scene = loader->load_as<engine::PackedScene>(path, &error);
	if (!scene) {
		engine::log_warning(std::string(owner) + ": scene " + std::string(path) + " cannot be loaded: " + error);
		return nullptr;
	}
	std::unique_ptr<T> node = scene->instantiate_as<T>();
	if (!node) {
		engine::log_warning(std::string(owner) + ": scene " + std::string(path) + " is not of the expected class");
	}
	return node;
}

// Puts the same picture on each leg; a leg without a `Sprite` child is passed over.
void set_leg_textures(engine::Node& legs, const engine::TextureRef& texture) {
	for (engine::Node* leg : legs.get_children()) {
		if (auto* sprite = leg->get_node<engine::Sprite2D>("Sprite")) {
			sprite->texture = texture;
		}
	}
}

} // namespace

// Facing is done in update_animation, which turns the shadow and the collected sprites itself.
Player::Player() { mirror_sprite_with_movement = false; }

Player::~Player() = default;

// The order matters: the children are found first because the later steps use those pointers, and
// the body texture and the effects are looked up by `player_index`, which must be set by now. Each
// child is tested before use, so a scene that lacks some of them still comes to life. The effect
// behaviours come last and meet a player whose timers and signals are ready.
void Player::_ready() {
	_find_children();
	_build_animations();
	_use_character_body();
	RunData& run = RunData::get();
	// Effects and stats are read under this mapped index, while the weapons, the character and the
	// appearances use the plain `player_index`.
	const int index = _effects_player(player_index);

	if (_item_attract_area) {
		_item_attract_area->apply_pickup_range_effect(run.get_player_effect("pickup_range", index).as_real());
		_item_attract_area->area_entered.connect(this, &Player::_on_ItemAttractArea_area_entered);
	}
	if (_item_pickup_area) {
		_item_pickup_area->area_entered.connect(this, &Player::_on_ItemPickupArea_area_entered);
	}
	const auto medicine = Services::get().challenge_service().get_chal("chal_medicine");
	_chal_medicine_value = medicine ? medicine->value : Utils::LARGE_NUMBER;
	_hit_protection = static_cast<int>(_effect("hit_protection").as_int());
	if (engine::Node2D* smoke = _running_smoke.get()) {
		smoke->set_visible(false);
	}
	// At once, not deferred: a crowd already on the spawn point would
	// otherwise hit the player in the first step.
	if (run.invulnerable || Services::get().debug_flags().invulnerable) {
		if (Hurtbox* hurtbox = get_hurtbox()) {
			hurtbox->disable_now();
		}
	}
	if (Services::get().debug_flags().invisible) {
		set_visible(false);
	}
	set_hp_regen_timer_value();
	init_exploding_stats(true);

	if (_invincibility_timer) {
		_invincibility_timer->set_one_shot(true);
		_invincibility_timer->timeout.connect(this, &Player::_on_InvincibilityTimer_timeout);
	}
	if (_lifesteal_timer) {
		_lifesteal_timer->set_one_shot(true);
	}
	if (_lose_health_timer) {
		_lose_health_timer->timeout.connect(this, &Player::_on_LoseHealthTimer_timeout);
		// The timeout is connected in any case, but the timer starts here only if the effect is
		// already positive at set-up. The one-second timer below follows the same pattern with its
		// list of temporary stats.
		if (_effect("lose_hp_per_second").as_int() > 0) {
			_lose_health_timer->start();
		}
	}
	if (_one_second_timer) {
		_one_second_timer->timeout.connect(this, &Player::_on_OneSecondTimer_timeout);
		if (!_effect("temp_stats_per_interval").as_list().empty()) {
			_one_second_timer->start();
		}
	}
	if (_moving_timer) {
		_moving_timer->timeout.connect(this, &Player::_on_MovingTimer_timeout);
	}
	if (_not_moving_timer) {
		_not_moving_timer->timeout.connect(this, &Player::_on_NotMovingTimer_timeout);
	}
	if (_boost_timer) {
		_boost_timer->set_one_shot(true);
		_boost_timer->timeout.connect(this, &Player::_on_BoostTimer_timeout);
	}
	_init_alien_eyes();
	update_highlight();
	init_effect_behaviors();
}

// A child that the scene lacks leaves its pointer null, which is why the users of these fields
// test them first.
void Player::_find_children() {
	_lifesteal_timer = get_node<engine::Timer>("LifestealTimer");
	_invincibility_timer = get_node<engine::Timer>("InvincibilityTimer");
	_lose_health_timer = get_node<engine::Timer>("LoseHealthTimer");
	_one_second_timer = get_node<engine::Timer>("OneSecondTimer");
	_moving_timer = get_node<engine::Timer>("MovingTimer");
	_not_moving_timer = get_node<engine::Timer>("NotMovingTimer");
	_boost_timer = get_node<engine::Timer>("BoostTimer");
	_item_attract_area = get_node<ItemAttractArea>("ItemAttractArea");
	_item_pickup_area = get_node<ItemPickupArea>("ItemPickupArea");
	_weapons_container = get_node<WeaponsContainer>("Weapons");
	_life_bar_transform = get_node<engine::Node2D>("LifeBarTransform");
	_running_smoke = get_node<engine::Node2D>("RunningSmoke");
	_highlight = get_node<engine::Sprite2D>("Animation/Highlight");
	_shadow = get_node<engine::Node2D>("Animation/Shadow");
	if (auto* legs = get_node<engine::Node2D>("Animation/Legs")) {
		_legs.emplace_back(legs);
	}
}

// Scene files cannot hold animations: the three the player plays are built here.
void Player::_build_animations() {
	// An animation the player node already has under one of these names is kept, so the code fills
	// gaps and replaces nothing.
	engine::AnimationPlayer* player = get_animation_player();
	if (player == nullptr) {
		return;
	}
	if (!player->has_animation("idle")) {
		auto idle = std::make_shared<engine::Animation>();
		idle->set_length(1.0);
		idle->set_loop(true);
		idle->add_value_track("Animation/Sprite", &engine::Node2D::set_position)
				.add_key(0.0, engine::Vector2(0, 0))
				.add_key(0.5, engine::Vector2(0, 1.5))
				.add_key(1.0, engine::Vector2(0, 0));
		// The single key at 0 puts the standing picture back on the legs when idle follows a walk.
		idle->add_value_track<engine::TextureRef>("Animation/Legs",
					[](engine::Node& legs, const engine::TextureRef& texture) { set_leg_textures(legs, texture); })
				.add_key(0.0, engine::TextureRef(LEGS_STANDING));
		player->add_animation("idle", idle);
	}
	if (!player->has_animation("move")) {
		auto move = std::make_shared<engine::Animation>();
		move->set_length(MOVE_LENGTH);
		move->set_loop(true);
		// With a cycle of 0.4 s the legs change at 0 and 0.2 s. The body is shifted by -3 at 0.1
		// and 0.3 s and is back at 0 for each leg change, which is also when the two step sounds
		// play. All keys are fractions of MOVE_LENGTH, so changing that constant keeps them in
		// step.
		move->add_value_track<engine::TextureRef>("Animation/Legs",
					[](engine::Node& legs, const engine::TextureRef& texture) { set_leg_textures(legs, texture); })
				.add_key(0.0, engine::TextureRef(LEGS_WALK_1))
				.add_key(MOVE_LENGTH / 2.0, engine::TextureRef(LEGS_WALK_2));
		move->add_value_track("Animation/Sprite", &engine::Node2D::set_position)
				.add_key(0.0, engine::Vector2(0, 0))
				.add_key(MOVE_LENGTH / 4.0, engine::Vector2(0, -3))
				.add_key(MOVE_LENGTH / 2.0, engine::Vector2(0, 0))
				.add_key(MOVE_LENGTH * 3.0 / 4.0, engine::Vector2(0, -3))
				.add_key(MOVE_LENGTH, engine::Vector2(0, 0));
		move->add_method_track(".").add_key(0.0, &Player::play_step_sound).add_key(MOVE_LENGTH / 2.0,
				&Player::play_step_sound);
		player->add_animation("move", move);
	}
	if (!player->has_animation("death")) {
		auto death = std::make_shared<engine::Animation>();
		death->set_length(0.5);
		death->add_value_track("Animation/Sprite", &engine::Node2D::set_scale)
				.add_key(0.0, engine::Vector2(1, 1))
				.add_key(0.5, engine::Vector2(1.3, 0.45));
		death->add_value_track("Animation/Sprite", &engine::Node2D::set_position)
				.add_key(0.0, engine::Vector2(0, 0))
				.add_key(0.5, engine::Vector2(0, 14));
		// The call goes through a virtual method that Player overrides with an empty body, so the
		// end of the animation does nothing further to a dead player.
		death->add_method_track(".").add_key(0.5, &Entity::death_animation_finished);
		player->add_animation("death", death);
	}
	// A scene that names its own autoplay animation keeps the choice.
	if (player->autoplay.empty()) {
		player->play("idle");
	}
}

void Player::_use_character_body() {
	engine::Sprite2D* body = get_sprite();
	// An index past the run's player count gives no character, and the scene's own body texture
	// then stays. The same happens for a character with an empty id.
	const std::shared_ptr<RunEntry> character =
			player_index < RunData::get().get_player_count() ? RunData::get().get_player_character(player_index)
															 : nullptr;
	if (body && character && !character->my_id.empty()) {
		body->texture = engine::TextureRef("art/entities/players/" + character->my_id + "_body.svg");
	}
}

void Player::init_effect_behaviors() {
	engine::Node* behaviors = get_effect_behaviors();
	if (behaviors == nullptr) {
		return;
	}
	// The flag is tested and set after the container check, so a call that finds no container does
	// not use up the one permitted run.
	if (_effect_behaviors_made) {
		engine::log_error("Player: init_effect_behaviors should only be called once");
		return;
	}
	_effect_behaviors_made = true;
	for (const auto& entry : EffectBehaviorService::get().player_effect_behaviors) {
		if (!entry) {
			continue;
		}
		std::unique_ptr<PlayerEffectBehavior> behavior = instance_scene<PlayerEffectBehavior>(entry->scene, "Player");
		if (!behavior) {
			continue;
		}
		// init comes before the question below, so a behaviour can decide with its player and
		// index known. One that declines is destroyed at the end of this loop step.
		behavior->init(*this, player_index);
		if (behavior->should_add_on_spawn()) {
			behaviors->add_child(std::move(behavior));
		}
	}
}

// Builds the weapons, then the drawn items, then the numbers. Weapons and appearances are added to
// what is there, so a second call on the same player would double them. The final reset fills
// current health from the new maximum.
void Player::apply_items_effects() {
	RunData& run = RunData::get();
	// Nothing is built for an index outside the run's records, as the lookups below depend on it.
	if (player_index < 0 || player_index >= run.get_player_count()) {
		engine::log_error("Player: no run record for player " + std::to_string(player_index));
		return;
	}
	const PlayerRunData::EntryList weapons = run.get_player_weapons(player_index);
	for (std::size_t i = 0; i < weapons.size(); ++i) {
		add_weapon(weapons[i], static_cast<int>(i));
	}
	// Sorting must come before the loop, because the sprites become children in the order of this
	// list.
	run.sort_appearances();
	engine::Node2D* animation = get_animation_node();
	if (animation) {
		std::vector<engine::Sprite2D*> behind;
		for (const auto& appearance : run.get_player_appearances(player_index)) {
			if (!appearance) {
				continue;
			}
			auto sprite = std::make_unique<engine::Sprite2D>();
			// The number is the count of sprites so far, so skipped null entries leave no gap in
			// the names.
			sprite->set_name("Appearance" + std::to_string(_item_appearances.size()));
			sprite->texture = appearance->sprite;
			engine::Sprite2D& added = animation->add_child(std::move(sprite));
			_item_appearances.emplace_back(&added);
			if (appearance->depth < -1.0) {
				behind.push_back(&added);
			}
		}
		// Sprites with a depth below -1 move to the front of the child list, ahead of the body,
		// and keep their sorted order: the first goes to 0, the second to 1. A depth of exactly -1
		// stays behind the scene's own children in the list.
		for (std::size_t i = 0; i < behind.size(); ++i) {
			animation->move_child(*behind[i], static_cast<int>(i));
		}
		// Collected again after the moves, this list holds each Node2D child of `Animation`: body,
		// legs, shadow and highlight as well as the item sprites. update_animation turns what is
		// listed here, so a sprite added later must be entered too.
		_sprites.clear();
		for (engine::Node* child : animation->get_children()) {
			if (auto* drawn = dynamic_cast<engine::Node2D*>(child)) {
				_sprites.emplace_back(drawn);
			}
		}
	}
	update_player_stats(true);
}

// Fills the node completely before add_child, so whatever runs when it enters the tree finds its
// slot, tier, effects and stats in place. An entry that is not a WeaponData still gives a plain
// weapon with slot, id, tier and effects, but without stats, sets or tracking.
Weapon* Player::add_weapon(const std::shared_ptr<RunEntry>& weapon, int pos) {
	if (!weapon || _weapons_container == nullptr) {
		return nullptr;
	}
	auto* data = dynamic_cast<WeaponData*>(weapon.get());
	std::unique_ptr<Weapon> node;
	if (data && !data->scene.empty()) {
		node = instance_scene<Weapon>("scenes/" + data->scene, "Player");
	}
	if (!node) {
		// A weapon without a scene of its own still stands beside the player.
		node = std::make_unique<Weapon>();
	}
	node->set_name("Weapon" + std::to_string(pos));
	node->weapon_pos = pos;
	node->weapon_id = weapon->weapon_id;
	node->tier = weapon->tier;
	for (const auto& effect : weapon->effects) {
		if (effect) {
			// The node gets duplicates of the effects and, below, of the stats, so that the wave
			// works on its own objects rather than on those of the run record.
			node->effects.push_back(effect->duplicate());
		}
	}
	if (data) {
		node->stats = data->stats ? data->stats->duplicate() : nullptr;
		node->weapon_sets = data->sets;
		node->is_cursed = data->is_cursed;
		// Since the node holds duplicates, tracked values reach the run's weapon entry through
		// this signal.
		node->tracked_value_updated.connect(data, &WeaponData::on_tracked_value_updated);
	}
	node->wanted_to_break.connect(this, &Player::on_weapon_wanted_to_break);
	Weapon& added = _weapons_container->add_child(std::move(node));
	added.set_global_position(get_global_position());
	_current_weapons.emplace_back(&added);
	// Positions are laid out anew for the whole set, as each added weapon changes the count.
	_weapons_container->update_weapons_positions(get_current_weapons());
	return &added;
}

// The list is built afresh on each call from references that turn null when a node is freed, so
// the pointers are meant for immediate use.
std::vector<Weapon*> Player::get_current_weapons() const {
	std::vector<Weapon*> weapons;
	for (const auto& weapon : _current_weapons) {
		if (Weapon* live = weapon.get()) {
			weapons.push_back(live);
		}
	}
	return weapons;
}

int Player::get_nb_weapons() const { return static_cast<int>(get_current_weapons().size()); }

// Takes a weapon out of the run record and the held list while keeping slots and record indices in
// line. With weapons in slots 0 to 3, breaking slot 1 turns 2 into 1 and 3 into 2.
void Player::on_weapon_wanted_to_break(Weapon* weapon, int gold_dropped) {
	auto it = std::find_if(_current_weapons.begin(), _current_weapons.end(),
			[weapon](const engine::NodeRef<Weapon>& held) { return weapon && held.get() == weapon; });
	// A null weapon or one no longer held stops here, so a repeated signal from the same weapon
	// pays out gold and removes a record once.
	if (it == _current_weapons.end()) {
		return;
	}
	wanted_to_spawn_gold.emit(gold_dropped, weapon->get_global_position(), WEAPON_BREAK_SPREAD);
	const int slot = weapon->weapon_pos;
	RunData::get().remove_weapon_by_index(slot, player_index);
	// Erased before the renumbering, so the loop below sees just the weapons that remain.
	_current_weapons.erase(it);
	for (Weapon* other : get_current_weapons()) {
		if (other->weapon_pos > slot) {
			--other->weapon_pos;
		}
	}
	_play_from(weapon_breaking_sounds, -15.0, 0.1, false, true);
	// Freed last and by queue, because the weapon's position and slot are read above and the
	// weapon's own signal led here.
	weapon->queue_free();
}

// Writes the fresh numbers to `max_stats` first and then copies them to `current_stats`. Changing
// the order would leave the current values one update behind.
void Player::update_player_stats(bool reset_current_health) {
	RunData& run = RunData::get();
	const int index = _effects_player(player_index);
	const int old_max_health = max_stats.health;
	max_stats.health = run.get_player_max_health(index);
	// The cap applies to the percentage, not to the final speed: a base of 450 with a stat of 25
	// and a cap of 20 gives 450 × 1.2 = 540.
	const double speed_stat = std::min(_stat("stat_speed"), _effect("speed_cap").as_real());
	max_stats.speed = static_cast<int>(std::trunc(stats->speed * (1.0 + speed_stat / 100.0)));
	max_stats.armor = static_cast<int>(std::trunc(_stat("stat_armor")));
	// Both numbers are percentages and are stored as a fraction: a stat of 75 with a cap of 60
	// gives 0.6.
	max_stats.dodge = std::min(_effect("dodge_cap").as_real() / 100.0, _stat("stat_dodge") / 100.0);
	init_exploding_stats(false);
	current_stats.copy(max_stats, reset_current_health);
	// Sent after the copy, so listeners get the new current health along with the new maximum. A
	// reset that leaves the maximum unchanged sends nothing from here.
	if (max_stats.health != old_max_health) {
		health_updated.emit(this, current_stats.health, max_stats.health);
	}
	check_hp_regen();
}

void Player::update_animation(engine::Vector2 movement) {
	check_not_moving_stats(movement);
	check_moving_stats(movement);
	// Purely vertical movement keeps the last facing.
	if (movement.x != 0.0) {
		const double sign = movement.x > 0.0 ? 1.0 : -1.0;
		auto face = [sign](engine::Node2D* node) {
			if (node) {
				engine::Vector2 scale = node->get_scale();
				// Taking the absolute value first makes this repeatable: a scale of 0.8 becomes
				// -0.8 on the way left and stays so on the next call, while the size set by others
				// is kept.
				scale.x = sign * std::abs(scale.x);
				node->set_scale(scale);
			}
		};
		// Turned on its own because `_sprites` is empty until apply_items_effects has run. Later
		// the shadow is in both, and turning it twice gives the same result.
		face(_shadow.get());
		for (const auto& sprite : _sprites) {
			face(sprite.get());
		}
	}
	engine::AnimationPlayer* player = get_animation_player();
	if (player == nullptr || dead) {
		return;
	}
	const std::string current = player->get_current_animation();
	const bool moving = movement != engine::Vector2();
	// Switches between idle and move alone; while another animation such as death is current, none
	// of the branches applies.
	if (current == "idle" && moving) {
		// Playback follows the ratio of real to base speed: 540 over 450 plays at 1.2, so a 0.4 s
		// cycle takes about 0.33 s. The lower bound of 1 prevents a division by zero.
		player->play("move", get_move_speed() / std::max(1, stats->speed));
		if (engine::Node2D* smoke = _running_smoke.get()) {
			smoke->set_visible(true);
		}
	} else if (current == "move" && !moving) {
		player->play("idle");
		if (engine::Node2D* smoke = _running_smoke.get()) {
			smoke->set_visible(false);
		}
	} else if (current == "move") {
		// Played again while already walking so that a speed change in mid-walk reaches the
		// playback rate.
		player->play("move", get_move_speed() / std::max(1, stats->speed));
	} else if (current == "idle") {
		player->play("idle", 1.0);
	}
}

void Player::set_burning(bool p_is_burning) {
	// A burning player is no burning enemy of the run, and its speed comes
	// from the run's stats rather than from the unit's speed rules.
	if (p_is_burning && dead) {
		return;
	}
	_is_burning = p_is_burning;
}

// Called by the two method keys of the move animation, so the steps quicken with its playback
// rate.
void Player::play_step_sound() {
	if (Services::get().debug_flags().invisible) {
		return;
	}
	_play_from(step_sounds, -6.0, 0.1, true);
}

void Player::update_highlight() {
	if (dead || _highlight == nullptr) {
		return;
	}
	const bool setting = Services::get().settings().character_highlighting;
	// In co-op the highlight shows whatever the setting, which then only picks the opacity of 1.0
	// or 0.7. Alone, the setting decides whether it shows.
	if (RunData::get().is_coop_run) {
		engine::Color color = Services::get().coop_service().get_player_color(player_index);
		color.a = setting ? 1.0 : 0.7;
		_highlight->set_modulate(color);
		_highlight->set_visible(true);
	} else {
		_highlight->set_modulate(Utils::HIGHLIGHT_COLOR);
		_highlight->set_visible(setting);
	}
}

void Player::update_weapon_highlighting() {
	for (Weapon* weapon : get_current_weapons()) {
		weapon->update_highlighting();
	}
}

engine::VariantMap Player::life_bar_effects() const {
	return engine::VariantMap{{"hit_protection", _hit_protection}};
}

void Player::disable_hurtbox() {
	if (Hurtbox* hurtbox = get_hurtbox()) {
		// Set-up uses disable_now instead, because there the change must take hold before the
		// first step.
		hurtbox->disable();
	}
}

void Player::enable_hurtbox() {
	if (Hurtbox* hurtbox = get_hurtbox()) {
		hurtbox->enable();
	}
}

void Player::_set_outlines(double alpha, double desaturation) {
	// The unit's part must run first, since the legs take over whatever material the body has
	// afterwards and so show the same outline.
	Unit::_set_outlines(alpha, desaturation);
	engine::Sprite2D* body = get_sprite();
	if (body == nullptr) {
		return;
	}
	for (const auto& legs : _legs) {
		engine::Node2D* live = legs.get();
		if (live == nullptr) {
			continue;
		}
		for (engine::Node* leg : live->get_children()) {
			if (auto* sprite = leg->get_node<engine::Sprite2D>("Sprite")) {
				sprite->set_material(body->get_material());
			}
		}
	}
}

// Picks one sound at random and sends it to the 2D manager at the player's place or to the plain
// one.
void Player::_play_from(const std::vector<std::shared_ptr<engine::Sound>>& sounds, double volume_db,
		double pitch_rand, bool positioned, bool always_play) const {
	std::vector<std::shared_ptr<engine::Sound>> playable;
	// Null entries are dropped before the draw, so they cannot be picked and a list of nothing but
	// nulls counts as empty.
	std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(playable),
			[](const auto& sound) { return sound != nullptr; });
	if (playable.empty()) {
		return;
	}
	// With three playable sounds the draw runs from 0 to 2. The empty case has already returned,
	// as it would make this -1.
	const auto last = static_cast<std::int64_t>(playable.size()) - 1;
	std::shared_ptr<engine::Sound> sound =
			playable[static_cast<std::size_t>(Utils::get().cosmetic_rng().randi_range(0, last))];
	if (positioned) {
		SoundManager2D::get().play(std::move(sound), get_global_position(), volume_db, pitch_rand, always_play);
	} else {
		SoundManager::get().play(std::move(sound), volume_db, pitch_rand, always_play);
	}
}

// Goes through the mapped effects index, like _stat below; reading an effect with the plain
// `player_index` could give another record.
const engine::Variant& Player::_effect(std::string_view key) const {
	return RunData::get().get_player_effect(key, _effects_player(player_index));
}

double Player::_stat(std::string_view stat) const { return Utils::get().get_stat(stat, _effects_player(player_index)); }

} // namespace game
