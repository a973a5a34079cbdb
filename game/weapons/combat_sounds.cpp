/*
 * Picks a random path, loads its sound through the tree's audio server and hands it to one of two
 * sound managers. Both public methods share `pick` and differ only in the manager they call and
 * the position.
 */
#include "game/weapons/combat_sounds.h"

#include "game/singletons/sound_manager.h"
#include "game/singletons/sound_manager_2d.h"
#include "game/singletons/utils.h"

#include "engine/core/audio_server.h"
#include "engine/core/node.h"
#include "engine/core/random_number_generator.h"
#include "engine/core/scene_tree.h"

#include <memory>

namespace game {

namespace {

// Returns null when there is nothing to play. These checks come before the random draw, so a
// refused call does not advance the generator.
std::shared_ptr<engine::Sound> pick(const engine::Node& from, const std::vector<std::string>& paths) {
	if (paths.empty() || !from.is_inside_tree()) {
		return nullptr;
	}
	engine::AudioServer* audio = from.get_tree()->get_server<engine::AudioServer>();
	if (audio == nullptr) {
		return nullptr;
	}
	// The upper bound is the last index, so three paths give 0 to 2; the empty list, which would
	// give -1, has already returned.
	const auto index = static_cast<std::size_t>(
			Utils::get().cosmetic_rng().randi_range(0, static_cast<std::int64_t>(paths.size()) - 1));
	return audio->load_sound(paths[index]);
}

} // namespace

bool CombatSounds::play_random(const engine::Node& from, const std::vector<std::string>& paths, double volume_db,
		double pitch_rand, bool always_play) {
	std::shared_ptr<engine::Sound> sound = pick(from, paths);
	// A null sound gives false without reaching the manager; otherwise the manager's answer is
	// returned.
	return sound && SoundManager::get().play(std::move(sound), volume_db, pitch_rand, always_play);
}

bool CombatSounds::play_random_2d(const engine::Node& from, const std::vector<std::string>& paths,
		engine::Vector2 position, double volume_db, double pitch_rand, bool always_play) {
	std::shared_ptr<engine::Sound> sound = pick(from, paths);
	return sound && SoundManager2D::get().play(std::move(sound), position, volume_db, pitch_rand, always_play);
}

} // namespace game
