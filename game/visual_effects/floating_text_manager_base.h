#pragma once

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/texture_ref.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PackedScene;
class Sound;
} // namespace engine

namespace game {

class FloatingText;

// Pools the floating texts of a screen and caps how many are shown. At
// set-up it makes POOL_SIZE texts and adds them to the current scene at the
// end of the frame, out of sight; a display takes the last pooled one that
// is in the scene (a text not yet added stays pooled and a new one is made
// in the current scene), and every text comes back on `available`. Texts
// are never freed while the scene lives.
class FloatingTextManagerBase : public engine::Node {
	ENGINE_NODE(FloatingTextManagerBase, engine::Node)
public:
	using Sounds = std::vector<std::shared_ptr<engine::Sound>>;
	static constexpr int MAX_TEXTS = 100;
	static constexpr int POOL_SIZE = 50;
	static constexpr double POS_SOUND_DB = -3.0;
	static constexpr double NEG_SOUND_DB = -8.0;
	static constexpr double SOUND_PITCH_RAND = 0.2;

	// The text scene (its root a FloatingText); null makes plain texts.
	std::shared_ptr<const engine::PackedScene> floating_text;
	Sounds stat_pos_sounds;
	Sounds stat_neg_sounds;
	Sounds harvest_pos_sounds;
	Sounds harvest_neg_sounds;
	engine::Vector2 direction{0.0, -80.0};
	double duration = 0.5;
	double spread = engine::PI / 4.0;
	std::set<std::string, std::less<>> ignored_stats; // stat keys never shown

	// Scene files name the sound lists by content path; they are loaded at
	// set-up through the tree's audio server (none: the lists stay as set).
	struct SoundPaths {
		std::vector<std::string> stat_pos, stat_neg, harvest_pos, harvest_neg;
	};
	SoundPaths sound_paths;

	// The pooled texts, last taken first, and the texts on screen now.
	std::vector<engine::NodeRef<FloatingText>> available_floating_texts;
	int current_nb_of_texts = 0;

	// Shows `value` (upper case) rising from `text_pos`. Nothing (null) when
	// more than MAX_TEXTS are in flight, unless `always_display`.
	// `p_duration` / `p_direction` default to the manager's.
	FloatingText* display(std::string value, engine::Vector2 text_pos, engine::Color color = engine::Color(),
			const engine::TextureRef& icon = {}, std::optional<double> p_duration = std::nullopt,
			bool always_display = false, std::optional<engine::Vector2> p_direction = std::nullopt,
			bool need_translate = true, engine::Vector2 icon_scale = {0.5, 0.5});
	// A stat change with its icon: above 0 "+v" in gold with a positive sound
	// at −3 + db_mod dB, else the value in red with a negative one at −8 +
	// db_mod; twice `duration`, untranslated, the sound always heard.
	FloatingText* display_icon(int value, const engine::TextureRef& icon, const Sounds& pos_sounds,
			const Sounds& neg_sounds, engine::Vector2 pos, std::optional<engine::Vector2> p_direction = std::nullopt,
			double db_mod = 0.0);

protected:
	void _ready();
	// A random sound of `sounds` (the seeded selection), always played.
	static void _play_one_of(const Sounds& sounds, double volume_db);
	// The sounds at `paths` through the tree's audio server; empty without one.
	Sounds _load_sounds(const std::vector<std::string>& paths) const;

private:
	std::unique_ptr<FloatingText> _make_text();
	void _add_pending_to_scene();
	void _on_floating_text_available(FloatingText* text);

	std::vector<std::unique_ptr<FloatingText>> _pending; // made at set-up, not yet in the scene
};

} // namespace game
