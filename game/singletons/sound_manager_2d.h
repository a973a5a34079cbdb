#pragma once

#include "game/singletons/sound_manager.h"

namespace game {

// Sounds at a point of the arena, fading with the distance to the camera and
// panned to their side. The same pool and limits as SoundManager. A global
// service owned by Services (`SoundManager2D::get()`).
class SoundManager2D final : public SoundManagerParent {
public:
	static SoundManager2D& get();
	SoundManager2D() = default;
	~SoundManager2D() override;

	bool play(std::shared_ptr<engine::Sound> sound, engine::Vector2 position, double volume_mod = 0.0,
			double pitch_rand = 0.0, bool always_play = false);

protected:
	std::unique_ptr<engine::SoundPlayer> _make_player(engine::AudioServer& server) const override;
	void _place(engine::SoundPlayer& player, const Entry& entry) const override;
};

} // namespace game
