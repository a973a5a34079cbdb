/*
 * Hands out floating texts from a pool and takes them back. Set-up makes the texts, parks them out
 * of sight and queues them for the scene; `display` then takes one from the back of the pool, or
 * makes a new one, and starts it. When a text sends `available` it goes back to the pool and the
 * count of shown texts falls by one. `display_icon` chooses sign, colour and sound, then goes
 * through `display`.
 */
#include "game/visual_effects/floating_text_manager_base.h"

#include "game/singletons/sound_manager.h"
#include "game/singletons/utils.h"
#include "game/visual_effects/floating_text.h"

#include "engine/core/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/scene_tree.h"

#include <utility>

namespace game {

namespace {
// Where pooled texts wait, out of sight.
constexpr engine::Vector2 POOL_POSITION{-1000.0, -1000.0};
// An icon whose image size is unknown (a headless run) is taken at this size.
constexpr engine::Vector2 UNKNOWN_ICON_SIZE{64.0, 64.0};
} // namespace

std::unique_ptr<FloatingText> FloatingTextManagerBase::_make_text() {
	std::unique_ptr<FloatingText> text;
	if (floating_text) {
		text = floating_text->instantiate_as<FloatingText>();
		if (!text) {
			engine::log_warning("FloatingTextManagerBase: the text scene's root is no FloatingText; using a plain one");
		}
	}
	if (!text) {
		text = std::make_unique<FloatingText>();
	}
	// Pooled texts and extra ones get the same connection, so a text made because the pool had
	// none ready joins it afterwards and the pool can outgrow POOL_SIZE.
	text->available.connect(this, &FloatingTextManagerBase::_on_floating_text_available);
	return text;
}

FloatingTextManagerBase::Sounds FloatingTextManagerBase::_load_sounds(const std::vector<std::string>& paths) const {
	Sounds sounds;
	engine::AudioServer* audio = get_tree() ? get_tree()->get_server<engine::AudioServer>() : nullptr;
	for (const std::string& path : paths) {
		// A path that loads nothing is left out, so the result holds no null and may be shorter
		// than `paths`.
		if (std::shared_ptr<engine::Sound> sound = audio ? audio->load_sound(path) : nullptr) {
			sounds.push_back(std::move(sound));
		}
	}
	return sounds;
}

void FloatingTextManagerBase::_ready() {
	for (auto [paths, sounds] : {std::pair{&sound_paths.stat_pos, &stat_pos_sounds},
				 std::pair{&sound_paths.stat_neg, &stat_neg_sounds}, std::pair{&sound_paths.harvest_pos, &harvest_pos_sounds},
				 std::pair{&sound_paths.harvest_neg, &harvest_neg_sounds}}) {
		// An empty path list leaves sounds set in code alone; a filled one replaces them, even
		// with an empty list when nothing loads.
		if (!paths->empty()) {
			*sounds = _load_sounds(*paths);
		}
	}
	for (int i = 0; i < POOL_SIZE; ++i) {
		std::unique_ptr<FloatingText> text = _make_text();
		text->set_centre(POOL_POSITION);
		// The pool keeps only a reference; `_pending` owns the text until the scene takes it over.
		available_floating_texts.emplace_back(text.get());
		_pending.push_back(std::move(text));
	}
	call_deferred([this] { _add_pending_to_scene(); });
}

void FloatingTextManagerBase::_add_pending_to_scene() {
	engine::Node* scene = Utils::get().get_scene_node();
	if (!scene) {
		engine::log_warning("FloatingTextManagerBase: no scene to hold the pooled texts");
		// `_pending` is not cleared here, so it still owns the texts that the pool refers to.
		return;
	}
	for (std::unique_ptr<FloatingText>& text : _pending) {
		scene->add_child(std::move(text));
	}
	_pending.clear();
}

FloatingText* FloatingTextManagerBase::display(std::string value, engine::Vector2 text_pos, engine::Color color,
		const engine::TextureRef& icon, std::optional<double> p_duration, bool always_display,
		std::optional<engine::Vector2> p_direction, bool need_translate, engine::Vector2 icon_scale) {
	// Tested before the count goes up: with 100 texts counted one more is let through, with 101 it
	// is refused.
	if (current_nb_of_texts > MAX_TEXTS && !always_display) {
		return nullptr;
	}
	FloatingText* text = nullptr;
	if (!available_floating_texts.empty()) {
		// Only the last entry is looked at. One that is not yet in the tree stays where it is, and
		// in that case, as with a dead one, a new text is made for this call.
		FloatingText* last = available_floating_texts.back().get();
		if (last && last->is_inside_tree()) {
			text = last;
			available_floating_texts.pop_back();
		} else if (!last) {
			available_floating_texts.pop_back(); // freed with its scene: forget it
		}
	}
	if (!text) {
		text = static_cast<FloatingText*>(Utils::get().add_on_main(_make_text(), text_pos));
		if (!text) {
			return nullptr;
		}
	}
	// Counted only once there is a text to show; `_on_floating_text_available` takes the one off
	// again.
	++current_nb_of_texts;
	text->need_translate = need_translate;
	text->set_centre(text_pos);
	text->display(std::move(value), p_direction.value_or(direction), p_duration.value_or(duration), spread, color, true);
	if (!icon.is_empty()) {
		engine::Vector2 size = Utils::get().get_texture_size(icon);
		text->add_icon(icon, size.x > 0.0 ? size : UNKNOWN_ICON_SIZE, icon_scale);
	}
	return text;
}

FloatingText* FloatingTextManagerBase::display_icon(int value, const engine::TextureRef& icon,
		const Sounds& pos_sounds, const Sounds& neg_sounds, engine::Vector2 pos,
		std::optional<engine::Vector2> p_direction, double db_mod) {
	std::string text;
	engine::Color color;
	if (value > 0) {
		text = "+" + std::to_string(value);
		color = Utils::GOLD_COLOR;
		_play_one_of(pos_sounds, POS_SOUND_DB + db_mod);
	} else {
		// Zero comes here too and shows as "0" in red. A negative value brings its own sign: -3
		// gives "-3".
		text = std::to_string(value);
		color = engine::Color(1.0, 0.0, 0.0, 1.0);
		_play_one_of(neg_sounds, NEG_SOUND_DB + db_mod);
	}
	// With the default `duration` of 0.5 the text gets 1.0. The cap applies here, so the result
	// can be null although the sound has already been requested.
	return display(text, pos, color, icon, duration * 2.0, false, p_direction, false);
}

void FloatingTextManagerBase::_play_one_of(const Sounds& sounds, double volume_db) {
	std::optional<std::shared_ptr<engine::Sound>> sound = Utils::get().get_rand_element(sounds);
	// The optional may be empty or may hold a null sound; either way nothing is played.
	if (sound && *sound) {
		SoundManager::get().play(*sound, volume_db, SOUND_PITCH_RAND, true);
	}
}

void FloatingTextManagerBase::_on_floating_text_available(FloatingText* text) {
	available_floating_texts.emplace_back(text);
	--current_nb_of_texts;
}

} // namespace game
