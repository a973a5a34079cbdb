#include "engine/ui/one_shot_update.h"

namespace engine {

OneShotUpdate::OneShotUpdate() {
	set_process_mode(ProcessMode::ALWAYS);
	set_process(false); // stays off when the node becomes ready, until asked
}

void OneShotUpdate::request() { set_process(true); }

void OneShotUpdate::_process(double delta) {
	(void)delta;
	set_process(false);
	updated.emit();
}

} // namespace engine
