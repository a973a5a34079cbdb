#pragma once

#include "engine/ui/label.h"

namespace game {

// "FPS: " and the frames drawn over the last second, refreshed every frame
// while shown (the wave scene shows it with the debug flag "display_fps").
class FPSLabel : public engine::Label {
	ENGINE_NODE(FPSLabel, engine::Label)
public:
	static constexpr double WINDOW_SECONDS = 1.0;

	// The frames per second measured so far (0 before the first frame).
	int get_fps() const { return _fps; }

protected:
	void _process(double delta);

private:
	double _elapsed = 0.0;
	int _frames = 0;
	int _fps = 0;
};

} // namespace game
