#include "game/global/my_camera.h"

#include "game/entities/units/unit/unit.h"

namespace game {

void MyCamera::init(const engine::Rect2& bounds, double margin) {
	_bounds = bounds;
	_margin = margin;
	limit_left = bounds.position.x;
	limit_top = bounds.position.y;
	limit_right = bounds.end().x;
	limit_bottom = bounds.end().y;
}

void MyCamera::_process(double) {
	if (!targets || (!dynamic_camera_enabled && targets->size() > 1)) {
		return;
	}
	engine::Vector2 sum;
	int count = 0;
	for (const auto& ref : *targets) {
		if (const Unit* target = ref.get(); target && !target->dead) {
			sum += target->get_global_position();
			++count;
		}
	}
	if (count > 0) {
		set_global_position(sum / static_cast<double>(count));
	}
}

} // namespace game
