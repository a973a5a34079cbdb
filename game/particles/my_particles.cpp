#include "game/particles/my_particles.h"

#include "game/singletons/utils.h"

#include "engine/core/timer.h"

#include <memory>

namespace game {

namespace {
// How long past a particle's life the burst stays, when its scene sets no timer.
constexpr double DESTROY_MARGIN = 0.2;
} // namespace

void MyParticles::_enter_tree() {
	set_seed((static_cast<std::uint64_t>(Utils::get().cosmetic_rng().randi()) << 32) |
			 Utils::get().cosmetic_rng().randi());
}

void MyParticles::_ready() {
	_destroy_timer = get_node<engine::Timer>("DestroyTimer");
	if (!_destroy_timer) {
		auto timer = std::make_unique<engine::Timer>();
		timer->set_name("DestroyTimer");
		timer->set_wait_time(lifetime + DESTROY_MARGIN);
		timer->set_one_shot(true);
		timer->set_autostart(true);
		_destroy_timer = &add_child(std::move(timer));
	}
	_destroy_timer->timeout.connect(this, &MyParticles::_on_DestroyTimer_timeout);
}

void MyParticles::_on_DestroyTimer_timeout() {
	queue_free();
	destroyed.emit();
}

} // namespace game
