/*
 * Adds a position to the pooled sounds: play stores it in the queued entry, and _place hands it to
 * the chosen player just before that player starts.
 */
#include "game/singletons/sound_manager_2d.h"

#include "game/singletons/services.h"

#include "engine/core/sound_player.h"

#include <utility>

namespace game {

SoundManager2D::~SoundManager2D() = default;

SoundManager2D& SoundManager2D::get() { return Services::get().sound_manager_2d(); }

bool SoundManager2D::play(std::shared_ptr<engine::Sound> sound, engine::Vector2 position, double volume_mod,
		double pitch_rand, bool always_play) {
	return _request(Entry{std::move(sound), volume_mod, pitch_rand, position}, always_play);
}

std::unique_ptr<engine::SoundPlayer> SoundManager2D::_make_player(engine::AudioServer& server) const {
	return std::make_unique<engine::SoundPlayer2D>(server);
}

// The cast is unchecked, so _make_player must go on returning a SoundPlayer2D.
void SoundManager2D::_place(engine::SoundPlayer& player, const Entry& entry) const {
	// Every player of this pool was made by _make_player above.
	static_cast<engine::SoundPlayer2D&>(player).position = entry.position;
}

} // namespace game
