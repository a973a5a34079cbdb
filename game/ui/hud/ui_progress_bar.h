#pragma once

#include "engine/core/math.h"
#include "engine/ui/range.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class ClassDB;
class StyleBox;
class Timer;
class VariantMap;
} // namespace engine

namespace game {

class Flasher;

// A bar of 0 to 100 per cent: the players' life and experience bars and the
// health bar over a boss. `update_value` takes a current and a maximum and
// remembers whether the last change was a fall.
//
// Its fill takes the resting colour: `progress_color`, or the colour of the
// first key of `effect_colors` whose value in the unit's effects is above 0
// (the life bars of a player with hit protection left). With a child `Timer`
// a fall flashes the fill white for the timer's length; a child
// `HideFlasher` (a Flasher) blinks the bar out on `hide_with_flash`.
// Without a `progress_color` given by its scene the fill keeps its theme's.
class UIProgressBar : public engine::ProgressBar {
	ENGINE_NODE(UIProgressBar, engine::ProgressBar)
public:
	static constexpr engine::Color FLASH_COLOR{1.0, 1.0, 1.0, 1.0};

	UIProgressBar();
	// Registers the class and its scene settings (the bosses and the HUD both need it).
	static void register_type(engine::ClassDB& db);

	std::vector<std::pair<std::string, engine::Color>> effect_colors; // in order of precedence

	// Shows current / max as a percentage, never below 0 (the range caps it at
	// 100). A maximum of 0 or less shows an empty bar.
	void update_value(double current_val, double max_val);

	bool is_updated_once() const { return _updated_once; }
	// Whether the last update lowered the bar (never true for the first one).
	bool last_update_fell() const { return _last_update_fell; }

	engine::Color get_progress_color() const { return _progress_color; }
	void set_progress_color(engine::Color color);
	// The resting colour from `effects` (key -> number); applied now unless the flash runs.
	void update_color_from_effects(const engine::VariantMap& effects);
	// The colour the fill is drawn in now (the theme's until a colour is set).
	engine::Color get_fill_color() const;
	// Sets the fill's colour at once, whatever the resting colour.
	void set_fill_color(engine::Color color);
	bool is_flashing() const;
	void hide_with_flash();

protected:
	void _ready();

private:
	void _on_Timer_timeout();
	engine::Color _resting_color() const;

	bool _updated_once = false;
	bool _last_update_fell = false;
	bool _has_progress_color = false;
	engine::Color _progress_color{1.0, 1.0, 1.0, 1.0};
	engine::Color _effect_color{1.0, 1.0, 1.0, 1.0};
	bool _has_effect_color = false;
	std::shared_ptr<engine::StyleBox> _base_fill;
	std::optional<engine::Color> _pending_fill; // set before the bar could reach its theme
	engine::Timer* _timer = nullptr;     // scene child, may be missing
	Flasher* _hide_flasher = nullptr;    // scene child, may be missing
};

} // namespace game
