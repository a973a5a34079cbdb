#include "game/weapons/weapon.h"

#include "game/entities/units/player/player.h"

namespace game {

void Weapon::_ready() {
	engine::Node* container = get_parent();
	auto* player = container ? dynamic_cast<Player*>(container->get_parent()) : nullptr;
	_player = player;
	_player_index = player ? player->player_index : -1;
}

void Weapon::attach(engine::Vector2 attach_to, double attach_idle_angle) {
	_attach_position = attach_to;
	_idle_angle = attach_idle_angle;
	set_position(attach_to);
	set_rotation(attach_idle_angle);
}

Player* Weapon::get_player() const { return _player.get(); }

std::optional<int> Weapon::get_hit_player_index() const {
	if (_player_index < 0) {
		return std::nullopt;
	}
	return _player_index;
}

} // namespace game
