/*
 * Turns the command line into options, wires the engine and the game's services together, and runs
 * the main loop. Options are parsed and checked before an App is built from them. The run then
 * sets up the content folder and scene loading, SDL and the window, and the services, and goes on
 * to a simulated run, a developer scene, a single wave or the normal boot. All but the simulated
 * run share a loop that feeds events, ticks and frames to one scene tree. Exit code 1 means a run
 * that failed, 2 a request that could not be met; the tree may also quit with its own code.
 */
#include "game/app.h"

#include "engine/core/audio_server.h"
#include "engine/core/class_db.h"
#include "engine/core/files.h"
#include "engine/core/fixed_step_clock.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/packed_scene.h"
#include "engine/core/physics_server_2d.h"
#include "engine/core/project_settings.h"
#include "engine/core/resource_loader.h"
#include "engine/core/scene_tree.h"
#include "engine/core/silent_audio_server.h"
#include "engine/sdl/event_pump.h"
#include "engine/sdl/input_devices.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/rgba8.h"
#include "engine/sdl/sdl_audio_server.h"
#include "engine/sdl/sdl_context.h"
#include "engine/sdl/texture_cache.h"
#include "engine/sdl/ui_painter.h"
#include "engine/sdl/window.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "game/boot.h"
#include "game/dev_scene.h"
#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/effect_behaviors/base_effect_behaviors.h"
#include "game/entities/structures/builder_turret_texts.h"
#include "game/main/register_main_types.h"
#include "game/main/run_simulation.h"
#include "game/projectiles/combat_nodes.h"
#include "game/singletons/crash_reporter.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/input_service.h"
#include "game/singletons/menu_data.h"
#include "game/singletons/mod_loader.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/settings_target.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/ui/menus/global/game_theme.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>

namespace game {

namespace {
constexpr double TICK = engine::FixedStepClock::DEFAULT_STEP; // 1 / ProjectSettings::physics_ticks_per_second
constexpr int MAX_TICKS_PER_FRAME = engine::FixedStepClock::DEFAULT_MAX_STEPS;
// Without vsync (or with a renderer that ignores it) the loop would spin; no
// screen shows more frames than this.
constexpr std::chrono::microseconds MIN_FRAME_TIME{1'000'000 / 240};

constexpr engine::Rgba8 BACKGROUND{22, 24, 34, 255};

// Applying the settings reaches the program through this: bus volumes on the
// audio server, full screen and the frame-rate cap on the window (none when
// headless), the smallest font on the GUI's font scale.
class AppSettingsTarget final : public SettingsTarget {
public:
	// Any of the three pointers may be null, and the setters that need it then do nothing.
	// `keep_windowed` blocks only the full-screen setting; the frame-rate cap still reaches the
	// window.
	AppSettingsTarget(engine::AudioServer* audio, engine::Window* window, engine::Gui* gui, bool keep_windowed)
			: _audio(audio), _window(window), _gui(gui), _keep_windowed(keep_windowed) {}

	void set_bus_volume_db(std::string_view bus, double volume_db) override {
		if (_audio) {
			_audio->set_bus_volume_db(bus, volume_db);
		}
	}
	void set_fullscreen(bool fullscreen) override {
		if (_window && !_keep_windowed) {
			_window->set_fullscreen(fullscreen);
		}
	}
	void set_max_fps(int frames_per_second) override {
		if (_window) {
			_window->set_max_fps(frames_per_second);
		}
	}
	void set_smallest_font_size(int pixels) override {
		if (_gui) {
			// The cast keeps the fraction even when both sizes are whole numbers. Choosing the
			// base size itself gives a scale of 1.
			_gui->set_font_scale(static_cast<double>(pixels) / Settings::SMALLEST_FONT_BASE_SIZE);
		}
	}

private:
	engine::AudioServer* _audio; // not owned; all three live as long as the app
	engine::Window* _window;
	engine::Gui* _gui;
	bool _keep_windowed; // a window size was asked for on the command line
};

// Accepts the text only when all of it is a number: "12" passes, while "12x", " 12" and "" do not.
// A number too large for T fails and leaves `out` as it was, but "12x" has already written 12 to
// `out` when the answer is false.
template <class T>
bool read_number(std::string_view text, T& out) {
	const char* end = text.data() + text.size();
	auto [rest, error] = std::from_chars(text.data(), end, out);
	return !text.empty() && error == std::errc() && rest == end;
}

// "1280x720": both sides from 1 to 16384.
bool read_window_size(std::string_view text, int& width, int& height) {
	// Splits at the first x, so "1280x720x2" leaves "720x2" for the height, which read_number
	// refuses. One or both sides may already be written when the answer is false.
	const std::size_t cross = text.find_first_of("xX");
	return cross != std::string_view::npos && read_number(text.substr(0, cross), width) &&
			read_number(text.substr(cross + 1), height) && width > 0 && height > 0 && width <= 16384 &&
			height <= 16384;
}

// Gives refused values one wording, such as: --frames wants a whole number of 0 or more, not 'x'.
std::string wants(std::string_view name, std::string_view what, std::string_view value) {
	return std::string(name) + " wants " + std::string(what) + ", not '" + std::string(value) + "'";
}

// One option of the command line. `read` stores the value (empty for a
// switch) and answers "" or the fault, naming the option.
struct OptionSpec {
	// Compared whole with the part of the argument before "=", so it includes the dashes.
	std::string_view name;
	std::string_view value_name; // empty: a switch, which takes no value
	std::string_view help;
	// A plain function pointer, so the lambdas in the table cannot capture; all they work with
	// comes in through the arguments.
	std::string (*read)(std::string_view name, std::string_view value, App::CommandLine& line);
};

using Line = App::CommandLine;

// The players of a developer run, whichever way it starts (a scene or a wave).
std::string read_players(std::string_view name, std::string_view value, Line& line) {
	// The count goes to both kinds of developer run, because a --dev-scene may still follow
	// further along the command line. Which copy counts is settled in check_options, once
	// everything is read.
	int& players = line.options.dev.players;
	if (!read_number(value, players) || players < 1 || players > DevSceneOptions::MAX_PLAYERS) {
		return wants(name, "1 to 4 players", value);
	}
	line.options.start_wave.players = players;
	return std::string();
}

// This table drives both the parser and the help text, which lists the options in this order. An
// entry's `read` sees only what came before it on the command line, so rules between options
// belong in check_options. A repeated --seed keeps the last value, while each --setting is added
// to a list.
const OptionSpec OPTIONS[] = {
		{"--headless", "", "run without a window, sound or input (for tests and servers)",
				[](std::string_view, std::string_view, Line& line) {
					line.options.headless = true;
					return std::string();
				}},
		{"--frames", "N", "stop after N frames with exit code 0",
				[](std::string_view name, std::string_view value, Line& line) {
					long long& frames = line.options.frames;
					// A negative count means "no limit" to the main loop, so it cannot be asked
					// for here. 0 is allowed and runs no frame at all.
					if (!read_number(value, frames) || frames < 0) {
						return wants(name, "a whole number of 0 or more", value);
					}
					return std::string();
				}},
		{"--content", "DIR", "read the game's content from DIR",
				[](std::string_view, std::string_view value, Line& line) {
					line.options.content_dir = value;
					return std::string();
				}},
		{"--save-dir", "DIR", "keep the save files and log.txt in DIR",
				[](std::string_view, std::string_view value, Line& line) {
					line.options.save_dir = value;
					return std::string();
				}},
		{"--seed", "N",
				"seed the gameplay random numbers with N, so a run repeats\n"
				"exactly (a developer run without it: 1)",
				[](std::string_view name, std::string_view value, Line& line) {
					// Unsigned, so a minus sign is already refused by the parse. The local
					// variable leaves the option unset when the text is no number.
					std::uint64_t seed = 0;
					if (!read_number(value, seed)) {
						return wants(name, "a whole number of 0 or more", value);
					}
					line.options.seed = seed;
					return std::string();
				}},
		{"--window-size", "WxH", "open a window of that size (such as 1280x720), not full screen",
				[](std::string_view name, std::string_view value, Line& line) {
					return read_window_size(value, line.options.window_width, line.options.window_height)
							? std::string()
							: wants(name, "WIDTHxHEIGHT, such as 1280x720", value);
				}},
		{"--setting", "KEY=VALUE",
				"give a key of the saved settings (such as manual_aim=true)\n"
				"a value for this run only, never saved; repeatable",
				[](std::string_view name, std::string_view value, Line& line) {
					const std::size_t equals = value.find('=');
					// Position 0 would mean an empty key. Only the first equals sign splits, so
					// "a=b=c" is key "a" with value "b=c".
					if (equals == std::string_view::npos || equals == 0) {
						return wants(name, "KEY=VALUE, such as manual_aim=true", value);
					}
					App::SettingValue setting{std::string(value.substr(0, equals)), {}};
					// Read now rather than when the setting is applied, so a fault ends the
					// program before a window or a service exists.
					std::string error = Settings::read_value(setting.key, value.substr(equals + 1), setting.value);
					if (!error.empty()) {
						return std::string(name) + ": " + error;
					}
					line.options.settings.push_back(std::move(setting));
					return std::string();
				}},
		{"--screenshot", "FILE", "write a frame to FILE (PNG; needs a window): the last one\nof a --frames run, or",
				[](std::string_view, std::string_view value, Line& line) {
					line.options.screenshot = value;
					return std::string();
				}},
		{"--screenshot-at", "SECONDS", "the one at SECONDS of game time, then exit with code 0",
				[](std::string_view name, std::string_view value, Line& line) {
					double seconds = 0.0;
					// from_chars reads "inf" and "nan" as doubles too, and neither is a moment the
					// run could reach in a useful way.
					if (!read_number(value, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
						return wants(name, "seconds of 0 or more", value);
					}
					line.options.screenshot_at = seconds;
					return std::string();
				}},
		{"--dev-scene", "PATH", "open the scene file PATH (in the content folder) in a\ndeveloper run",
				[](std::string_view, std::string_view value, Line& line) {
					line.options.dev.scene_path = value;
					return std::string();
				}},
		{"--dev-players", "N", "players of a developer run (--dev-scene or --start-wave), 1 to 4\n"
				"(co-op for 2 or more: player 1 on the keyboard, the others on\nvirtual gamepads)",
				read_players},
		{"--start-wave", "N",
				"the wave that run is at, from 1 to its zone's last wave;\n"
				"without --dev-scene: build a run and play on from wave N, with\n"
				"every choice between waves made by itself, to the run's end\n"
				"(headless, the program then ends)",
				[](std::string_view name, std::string_view value, Line& line) {
					int wave = 0;
					if (!read_number(value, wave) || wave < 1) {
						return wants(name, "a wave number of 1 or more", value);
					}
					line.options.dev.start_wave = wave;
					line.options.start_wave.wave = wave; // a run of its own when no --dev-scene comes
					return std::string();
				}},
		{"--dev-press", "P:ACTION,...", "press player P's UI action, one per frame, after the\nscene opens",
				[](std::string_view name, std::string_view value, Line& line) {
					return DevSceneOptions::read_presses(value, line.options.dev.presses)
							? std::string()
							: wants(name, "PLAYER:ACTION[,PLAYER:ACTION...] with players 1 to 4", value);
				}},
		{"--simulate-run", "", "play a whole run without a window, the player moved by a\n"
				"simple bot, and print a line per wave and the outcome;\n"
				"with --seed, --character, --weapon, --difficulty and\n"
				"--start-wave (the first wave, default 1); implies --headless",
				[](std::string_view, std::string_view, Line& line) {
					line.options.simulate_run = true;
					// Set here so that later code has one flag to test for the window, the devices
					// and the sound.
					line.options.headless = true;
					return std::string();
				}},
		{"--character", "ID", "the character of a --start-wave run (default: the first)",
				[](std::string_view, std::string_view value, Line& line) {
					line.options.start_wave.character_id = value;
					// Remembers that a detail of a wave run was typed, whatever its value, so
					// check_options can refuse it beside a --dev-scene.
					line.options.start_wave.extras_given = true;
					return std::string();
				}},
		{"--weapon", "ID", "its starting weapon (default: the first)",
				[](std::string_view, std::string_view value, Line& line) {
					line.options.start_wave.weapon_id = value;
					line.options.start_wave.extras_given = true;
					return std::string();
				}},
		{"--difficulty", "D", "its difficulty, 0 to 5 (default 0)",
				[](std::string_view name, std::string_view value, Line& line) {
					int& difficulty = line.options.start_wave.difficulty;
					line.options.start_wave.extras_given = true;
					return read_number(value, difficulty) && difficulty >= 0 &&
									difficulty <= StartWaveOptions::MAX_DIFFICULTY
							? std::string()
							: wants(name, "0 to 5", value);
				}},
		{"--players", "P", "the same as --dev-players", read_players},
		{"--help", "", "show this text",
				[](std::string_view, std::string_view, Line& line) {
					line.show_help = true;
					return std::string();
				}},
};

// What the options need of each other, then the developer scene's own checks.
std::string check_options(const App::Options& options) {
	if (!options.screenshot.empty()) {
		if (options.screenshot_at && options.frames >= 0) {
			return "--screenshot takes --frames N or --screenshot-at SECONDS, not both";
		}
		// The picture is the last frame of a counted run, so there must be at least one: with
		// --frames 3 it is the third, with --frames 0 there would be none.
		if (!options.screenshot_at && options.frames <= 0) {
			return "--screenshot needs --frames N (the last frame is written) or --screenshot-at SECONDS";
		}
		if (options.headless) {
			return "--screenshot needs a window, not --headless";
		}
	} else if (options.screenshot_at) {
		return "--screenshot-at needs --screenshot FILE";
	}
	if (options.simulate_run) {
		if (options.dev.requested()) {
			return "--simulate-run plays a run of its own, not a --dev-scene";
		}
		if (!options.screenshot.empty()) {
			return "--simulate-run has no window for a --screenshot";
		}
		// Works on a copy, so the stored options stay as typed. _simulate_run raises the wave to
		// at least 1 by the same rule, and the two have to agree for this check to mean anything.
		StartWaveOptions run = options.start_wave;
		run.wave = std::max(1, run.wave);
		return run.check();
	}
	// The developer checks take the content folder, so an empty option is resolved here just as
	// `run` does it later.
	const std::string content_dir = options.content_dir.empty() ? App::default_content_dir() : options.content_dir;
	if (!options.dev.requested()) {
		// Without a scene, the wave and its players belong to `start_wave`, so they are cleared
		// from the copy. Whatever else was set for a developer scene is still checked. A
		// --dev-players given without --start-wave stays in the copy and is checked as well.
		DevSceneOptions without_wave = options.dev; // --start-wave alone starts a wave of its own
		if (without_wave.start_wave) {
			without_wave.start_wave.reset();
			without_wave.players = 1; // its players are the wave run's
		}
		const std::string error = without_wave.check(content_dir);
		return error.empty() ? options.start_wave.check() : error;
	}
	if (options.start_wave.extras_given) {
		return "--character, --weapon and --difficulty are for a --start-wave run without --dev-scene";
	}
	return options.dev.check(content_dir);
}
} // namespace

// Reads from left to right and stops at the first fault. The result then holds the options read so
// far along with the message, so a caller has to look at `error` before using them.
App::CommandLine App::parse_command_line(const std::vector<std::string_view>& args) {
	CommandLine result;
	for (std::size_t i = 0; i < args.size(); ++i) {
		std::string_view arg = args[i];
		if (arg == "-h") {
			arg = "--help";
		}
		const std::size_t equals = arg.find('=');
		// Without an equals sign the position is npos, and substr then takes the whole argument as
		// the name.
		const std::string_view name = arg.substr(0, equals);
		const auto* option = std::find_if(
				std::begin(OPTIONS), std::end(OPTIONS), [&](const OptionSpec& spec) { return spec.name == name; });
		if (option == std::end(OPTIONS)) {
			result.error = "unknown argument '" + std::string(arg) + "'";
			return result;
		}
		std::string_view value;
		if (option->value_name.empty()) {
			if (equals != std::string_view::npos) {
				result.error = std::string(name) + " takes no value";
				return result;
			}
		} else if (equals != std::string_view::npos) {
			// Nothing after the equals sign gives an empty value, which is refused below;
			// "--seed=" never takes the next argument instead.
			value = arg.substr(equals + 1);
		} else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
			// An argument that starts with two dashes is not taken as a value, so "--save-dir
			// --headless" reports that a value is needed rather than swallowing the switch. A
			// single dash is let through: "--frames -5" reaches the option's own reader, which
			// refuses it. Moving the index on keeps the value from being read as an option.
			value = args[++i];
		}
		if (!option->value_name.empty() && value.empty()) {
			result.error = std::string(name) + " needs a value (" + std::string(option->value_name) + ")";
			return result;
		}
		result.error = option->read(name, value, result);
		if (!result.error.empty()) {
			return result;
		}
	}
	// Help wins over options that do not fit together, so "--help --screenshot a.png" shows the
	// text. A fault within a single option has already returned above, help or not.
	if (!result.show_help) {
		result.error = check_options(result.options);
	}
	return result;
}

std::string App::usage() {
	constexpr std::size_t HELP_COLUMN = 30;
	std::string text = "Usage: arena [options]\n"
					   "An option with a value takes it as --name=VALUE or --name VALUE.\n";
	for (const OptionSpec& option : OPTIONS) {
		// With the two leading spaces, "--frames N" takes 12 characters, so 18 more bring its help
		// to column 30. The test below keeps at least two spaces between the two: a line of 28
		// characters still fits, one of 29 wraps.
		std::string line = "  " + std::string(option.name);
		if (!option.value_name.empty()) {
			line += " " + std::string(option.value_name);
		}
		// A long name and value push the help text to a line of its own.
		line += line.size() + 1 < HELP_COLUMN ? std::string(HELP_COLUMN - line.size(), ' ')
											  : "\n" + std::string(HELP_COLUMN, ' ');
		for (char c : option.help) {
			line += c == '\n' ? "\n" + std::string(HELP_COLUMN, ' ') : std::string(1, c);
		}
		text += line + "\n";
	}
	return text;
}

// Prefers a "content" folder beside the program, so a program folder that was moved or copied
// still finds its own data. The fallback is a path set when the program was built.
std::string App::default_content_dir() {
	std::string beside = engine::SdlContext::executable_dir();
	// With an empty folder the candidate would be plain "content", which depends on the working
	// directory.
	if (!beside.empty()) {
		std::filesystem::path candidate = std::filesystem::path(beside) / "content";
		if (engine::files::is_dir(candidate)) {
			return candidate.string();
		}
	}
	return ARENA_SOURCE_CONTENT_DIR;
}

int App::run_command_line(int argc, const char* const* argv) {
	std::vector<std::string_view> args;
	// Index 0 holds the program's name by convention, so the options start at 1.
	for (int i = 1; i < argc; ++i) {
		args.emplace_back(argv[i]);
	}
	engine::ProjectSettings::get().command_line_args.assign(args.begin(), args.end());
	CommandLine command_line = parse_command_line(args);
	if (!command_line.error.empty()) {
		// Faults go to stderr and requested help to stdout, so the output of --help can be piped
		// on its own.
		std::fprintf(stderr, "arena: %s\n%s", command_line.error.c_str(), usage().c_str());
		return 2;
	}
	if (command_line.show_help) {
		std::fputs(usage().c_str(), stdout);
		return 0;
	}
	return App(std::move(command_line.options)).run();
}

// Only the tree exists from the start; the rest is made in `run`. `_services_started` tells the
// destructor whether there is more than the tree to take down.
App::App(Options options)
		: _options(std::move(options)), _content_dir(_options.content_dir), _tree(std::make_unique<engine::SceneTree>()) {
}

// Undoes the links in order: first the pointers held by services that live on, then the tree, and
// last the current input, which nodes may use until they are gone.
App::~App() {
	if (_services_started) {
		// The services outlive the tree; nothing of the app's may stay attached.
		Services& services = *_services;
		// Cleared only while the store still points at this app's target; one set by other code
		// since then stays.
		if (ProgressData* store = ProgressData::find(); store && store->settings_target() == _settings_target.get()) {
			store->set_settings_target(nullptr);
		}
		// The function set in _start_services captures `this`, so it must not stay behind when the
		// app goes.
		services.utils().set_texture_size_source(nullptr);
		services.attach_audio_server(nullptr);
		services.attach_resource_loader(nullptr);
		services.attach_scene_tree(nullptr);
		InputService::get().attach_input(nullptr);
	}
	_tree.reset(); // its nodes may still read the input as they go
	// An input that other code has made current in the meantime is left in place.
	if (engine::Input::current() == _input.get()) {
		engine::Input::set_current(nullptr);
	}
}

int App::run() {
	if (_content_dir.empty()) {
		_content_dir = default_content_dir();
	}
	if (!engine::files::is_dir(_content_dir)) {
		// Only a warning: the run goes on with the folder as given.
		engine::log_warning("App: content folder " + _content_dir + " does not exist");
	}
	engine::ProjectSettings& settings = engine::ProjectSettings::get();
	settings.content_dir = _content_dir;
	settings.program_dir = engine::files::executable_dir();
	register_game_types();
	_resources = std::make_unique<engine::ResourceLoader>(_content_dir);
	// Gives the tree one way to open scenes by path. A path that cannot be loaded yields null,
	// which callers have to test, as _start_wave does. The function captures `this`, so it must
	// not be called once the app is gone.
	_tree->set_scene_loader([this](std::string_view path) -> std::unique_ptr<engine::Node> {
		auto scene = _resources->load_as<engine::PackedScene>(path);
		return scene ? scene->instantiate() : nullptr;
	});
	// Comes before _open_window, which asks it whether there is any video.
	_sdl = std::make_unique<engine::SdlContext>(engine::SdlContext::Options{.headless = _options.headless});
	if (!_options.headless) {
		if (!_open_window()) {
			return 1;
		}
	}
	// Comes after the window, because the renderer and the painter are built on the window's own
	// renderer. The branches below rely on `_services` and `_input` being set.
	_start_services();
	if (_options.simulate_run) {
		return _simulate_run();
	}
	if (_options.dev.requested()) {
		// A developer scene never goes through _boot, so the values are held before it opens. The
		// other branches hold them after _boot, which loads the saved settings first.
		_hold_settings_for_run();
		std::string error = DevScene::open(*_tree, *_input, *_resources, _content_dir, _options.dev,
				_options.seed.value_or(DevSceneOptions::DEFAULT_SEED));
		if (!error.empty()) {
			std::fprintf(stderr, "arena: %s\n", error.c_str());
			return 2;
		}
	} else if (_options.start_wave.requested()) {
		if (const int status = _start_wave(); status != 0) {
			return status;
		}
	} else {
		_boot(); // loads the player's settings
		_hold_settings_for_run();
	}

	// The devices are null in a headless run, where the pump is never polled.
	engine::EventPump pump(_devices.get());
	engine::FixedStepClock clock(TICK, MAX_TICKS_PER_FRAME);
	using Clock = std::chrono::steady_clock;
	Clock::time_point last = Clock::now();
	// A negative count loops until the tree asks to quit, the player leaves or a timed screenshot
	// is taken.
	while (_options.frames < 0 || _frames_run < _options.frames) {
		const double time_scale = _tree->get_time_scale();
		// Headless turns take no time from the wall clock: at normal speed each is exactly one
		// tick and one frame, so the outcome does not depend on how fast the machine is.
		if (_options.headless && time_scale == 1.0) {
			_advance(1, TICK, TICK);
		} else if (_options.headless) {
			// At another time scale the clock turns scaled time into whole steps. At 0.5 each turn
			// puts in half a tick, so about every second turn has a physics step.
			_advance(clock.advance(TICK * time_scale), clock.step(), TICK * time_scale);
		} else {
			if (!_handle_events(pump)) {
				// Leaves the loop instead of returning, so that a screenshot still owed is
				// reported below.
				break;
			}
			Clock::time_point now = Clock::now();
			double delta = std::chrono::duration<double>(now - last).count();
			last = now;
			_advance(clock.advance(delta * time_scale), clock.step(), delta * time_scale);
			_draw();
			// Counted from the start of the frame, so drawing time is part of the wait. A frame
			// that took longer than about 4.2 ms does not sleep at all.
			std::this_thread::sleep_until(now + MIN_FRAME_TIME);
		}
		++_frames_run;
		if (_tree->quit_requested()) {
			// The tree's own exit code goes out directly, ahead of the 0 or 1 decided after the
			// loop.
			return _tree->exit_code();
		}
		if (_screenshot_taken && _options.screenshot_at) {
			break;
		}
	}
	// A timed screenshot whose moment never came and a file that could not be written both end
	// here with code 1.
	if (!_options.screenshot.empty() && !_screenshot_written) {
		std::fprintf(stderr, "arena: no screenshot written to %s\n", _options.screenshot.c_str());
		return 1;
	}
	return 0;
}

// Answers 0 when the wave is ready for the main loop, and otherwise the exit code.
int App::_start_wave() {
	// With --seed the numbers were already seeded in _start_services. Otherwise the clock supplies
	// a seed, logged so that the run can be repeated.
	if (!_options.seed) {
		const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
		_services->utils().seed_gameplay(seed);
		engine::log_info("App: wave start seeded with " + std::to_string(seed) + " (repeat it with --seed=" +
				std::to_string(seed) + ")");
	}
	// A developer run plays from wave to wave by itself, to the run's end.
	DebugFlags& flags = _services->debug_flags();
	flags.auto_play_between_waves = true;
	flags.quit_at_run_end = _options.headless;
	// Comes before the scene is built, so a refused choice returns while the tree has no current
	// scene yet.
	const std::string error = _options.start_wave.build_run();
	if (!error.empty()) {
		std::fprintf(stderr, "arena: %s\n", error.c_str());
		return 2;
	}
	std::unique_ptr<engine::Node> scene = _tree->scene_loader()(MenuData::GAME_SCENE);
	if (!scene) {
		std::fprintf(stderr, "arena: the wave scene %s cannot be built\n", std::string(MenuData::GAME_SCENE).c_str());
		return 1;
	}
	engine::Node& opened = _tree->root().add_child(std::move(scene));
	_tree->set_current_scene(&opened);
	// Must follow set_current_scene: _boot adds its own scene only when there is none, so calling
	// it earlier would make the boot scene the current one.
	_boot(); // loads the player's settings
	_hold_settings_for_run();
	return 0;
}

// Plays a whole run in RunSimulation's own loop and prints its report. The exit code is 0 for a
// finished run, 1 for an unfinished one and 2 when it fails before the first wave.
int App::_simulate_run() {
	// A simulated run never touches the player's progress: without --save-dir
	// it saves to a folder of its own, removed when it ends.
	std::filesystem::path save_dir = _options.save_dir;
	bool scratch_save_dir = false;
	if (save_dir.empty()) {
		// The time stamp gives runs started at different moments folders of their own.
		const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
		save_dir = std::filesystem::temp_directory_path() / ("arena-simulated-run-" + std::to_string(stamp));
		scratch_save_dir = true;
	}
	// Starts the store directly rather than through _boot, so there is no boot scene and no crash
	// reporter. With a null window, the full-screen and frame-rate settings have no effect.
	if (ProgressData* store = ProgressData::find()) {
		_settings_target = std::make_unique<AppSettingsTarget>(
				_tree->get_server<engine::AudioServer>(), nullptr, engine::Gui::of(*_tree), true);
		store->set_settings_target(_settings_target.get());
		store->start_up(save_dir);
	}
	_hold_settings_for_run();
	RunSimulation::Options options;
	options.character_id = _options.start_wave.character_id;
	options.weapon_id = _options.start_wave.weapon_id;
	options.difficulty = _options.start_wave.difficulty;
	options.seed = _options.seed.value_or(DevSceneOptions::DEFAULT_SEED);
	// A run without --start-wave begins at wave 1.
	options.start_wave = std::max(1, _options.start_wave.wave);
	options.track_nodes = false;
	RunSimulation simulation(*_tree, *_input, options);
	const RunSimulation::Result& result = simulation.run();
	std::fputs(result.to_text(options.seed).c_str(), stdout);
	// Flushed so that the report is out before the folder is removed and before any message on
	// stderr.
	std::fflush(stdout);
	if (scratch_save_dir) {
		// With an error code, a folder that cannot be removed does not throw, and the run's own
		// result still decides the exit code.
		std::error_code ignored;
		std::filesystem::remove_all(save_dir, ignored);
	}
	// Once there is a wave in the result, the outcome alone decides: 1 for UNFINISHED, 0 for any
	// other ending.
	if (result.waves.empty() && !result.error.empty()) {
		std::fprintf(stderr, "arena: %s\n", result.error.c_str());
		return 2;
	}
	return result.outcome == RunSimulation::Ending::UNFINISHED ? 1 : 0;
}

// Logs the reason itself when it answers false; `run` turns that into exit code 1.
bool App::_open_window() {
	if (!_sdl->has_video()) {
		engine::log_error("App: no video, so no window; run with --headless to play without one");
		return false;
	}
	engine::Window::Settings settings;
	settings.title = "Arena";
	// Without --window-size the default of Window::Settings stands.
	if (_options.window_width > 0 && _options.window_height > 0) {
		settings.size = {_options.window_width, _options.window_height};
	}
	_window = engine::Window::open(settings);
	if (!_window) {
		engine::log_error("App: cannot open the window; run with --headless to play without one");
		return false;
	}
	return true;
}

// Builds everything that later steps take for granted, each part after those it uses: input,
// physics, GUI, drawing, sound, then the game's services and their catalogue. Unless the run is
// headless, the window must already be open.
void App::_start_services() {
	_input = std::make_unique<engine::Input>();
	engine::Input::set_current(_input.get());
	_input->attach(*_tree);
	engine::PhysicsServer2D::of(*_tree); // made now, not while the tree steps its servers
	engine::ProjectSettings& settings = engine::ProjectSettings::get();
	engine::Gui& gui = engine::Gui::install(*_tree, {.content_dir = _content_dir,
													.font_dir = {},
													.viewport_size = engine::Vector2(settings.base_width, settings.base_height)});
	gui.set_default_theme(GameTheme::make(_content_dir + "/fonts")); // the wave's HUD and every screen
	if (!_options.headless) {
		_devices = std::make_unique<engine::InputDevices>();
		_devices->load_mappings(_content_dir);
		_pointer = std::make_unique<engine::SdlPointer>(_content_dir);
		_input->set_backend(_pointer.get());
		_renderer = std::make_unique<engine::Renderer>(
				_window->renderer(), engine::Renderer::Options{.content_dir = _content_dir,
															   .logical_size = _window->base_size(),
															   .clear_colour = BACKGROUND});
		// The painter uses the renderer's texture cache, so the renderer has to be made first and
		// stay alive while the painter draws.
		_ui_painter = std::make_unique<engine::UiPainter>(_window->renderer(), &_renderer->textures());
		_renderer->add_item_drawer(_ui_painter->item_drawer());
	}
	// Headless runs hear nothing, by the same rules as when sound plays.
	std::unique_ptr<engine::AudioServer> audio_server;
	if (_options.headless) {
		audio_server = std::make_unique<engine::SilentAudioServer>(_content_dir);
	} else {
		audio_server = std::make_unique<engine::SdlAudioServer>(engine::SdlAudioServer::Options{.content_dir = _content_dir});
	}
	// The tree takes ownership here and `audio_server` is left empty, so the code below uses the
	// returned reference.
	engine::AudioServer& audio = _tree->add_server(std::move(audio_server));

	// The game's own services, then the catalogue they answer from.
	_services = std::make_unique<Services>();
	Services& services = *_services;
	// From here on the destructor has links to undo.
	_services_started = true;
	// Seeded before the catalogue is loaded and a scene opened, so random numbers drawn there
	// repeat too. Without a seed or a developer scene nothing is seeded here; _start_wave picks a
	// seed for itself.
	if (_options.seed || _options.dev.requested()) {
		services.utils().seed_gameplay(_options.seed.value_or(DevSceneOptions::DEFAULT_SEED));
	}
	// The project's actions, copied per player device by the input service,
	// which also watches every event from a node of its own.
	_input->map() = InputService::default_action_table();
	InputService::get().attach_input(_input.get());
	_tree->root().add_child(std::make_unique<InputServiceNode>());
	services.attach_scene_tree(_tree.get());
	services.attach_resource_loader(_resources.get());
	services.attach_audio_server(&audio);
	_tree->add_server(Services::make_audio_step());
	// A headless run has no renderer and so no texture cache to ask for sizes.
	if (_renderer) {
		services.utils().set_texture_size_source([this](const engine::TextureRef& texture) {
			engine::PixelSize size = _renderer->textures().get(texture).size;
			return engine::Vector2(size.width, size.height);
		});
	}
	// Faults are collected rather than ending the start: they are logged below, and the run goes
	// on with what was loaded.
	ContentErrors errors = load_base_catalogue(services, *_resources);
	base_effect_behaviors::install(services.effect_behavior_service(), *_resources);
	// Combat nodes for the rules, with the builder turret's item texts on top.
	services.weapon_service().set_node_hooks(std::make_unique<BuilderTurretTexts>(std::make_unique<CombatNodes>()));
	for (const std::string& error : errors.errors()) {
		engine::log_error("Catalogue: " + error);
	}
	for (const std::string& warning : errors.warnings()) {
		engine::log_warning("Catalogue: " + warning);
	}
}

// Connects the settings to the program, makes the boot scene unless a scene is already open, and
// starts the store on its save folder.
void App::_boot() {
	ProgressData* store = ProgressData::find();
	if (!store) {
		return; // the services hold another kind of store (tests): nothing to start
	}
	// In place before start_up, so settings applied there already reach the sound, the window and
	// the GUI. A width from the command line makes the target ignore the full-screen setting.
	_settings_target = std::make_unique<AppSettingsTarget>(_tree->get_server<engine::AudioServer>(), _window.get(),
			engine::Gui::of(*_tree), _options.window_width > 0);
	store->set_settings_target(_settings_target.get());
	if (!_tree->current_scene()) {
		// Made before the store starts, so it hears the start-up end.
		Boot& boot = _tree->root().add_child(std::make_unique<Boot>());
		_tree->set_current_scene(&boot);
	}
	// A folder from --save-dir wins; otherwise the mod loader derives one from the start-up
	// arguments.
	const std::filesystem::path save_dir = _options.save_dir.empty()
			? ModLoader::save_folder(_services->utils().get_startup_arguments())
			: std::filesystem::path(_options.save_dir);
	// The crash reporter first: it reads what the last run left in its log
	// before this run's lines replace it.
	_services->set_crash_reporter(std::make_unique<CrashReporter>(
			CrashReporter::Config{save_dir / "logs" / "engine.log", save_dir / "mod_profiles.json"}));
	store->start_up(save_dir);
}

// Answers false when the player wants to leave. Escape counts the same as closing the window, and
// the other events of that poll are then dropped.
bool App::_handle_events(engine::EventPump& pump) {
	engine::FrameEvents events = pump.poll();
	if (events.quit_requested || events.escape_pressed) {
		return false;
	}
	if (events.fullscreen_pressed) {
		_window->toggle_fullscreen();
	}
	if (_services_started) {
		InputService& input_service = InputService::get();
		if (events.focus_lost) {
			input_service.on_window_focus_lost();
		}
		if (events.focus_gained) {
			input_service.on_window_focus_gained();
		}
		if (events.back_requested) {
			input_service.on_back_requested();
		}
	}
	// Feeding and flushing happen before the ticks of the same frame, so those ticks already see
	// the new input.
	engine::EventPump::feed(events, *_input);
	_input->flush_buffered_events(_tree.get());
	return true;
}

// With 0 steps only the frame is processed, as happens when frames come faster than ticks. A quit
// request skips the ticks that are left, but the frame still runs once.
void App::_advance(int fixed_steps, double step, double frame_delta) {
	// Fixed-rate ticks first, then the frame, as the tree expects.
	for (int i = 0; i < fixed_steps && !_tree->quit_requested(); ++i) {
		_tree->physics_step(step);
	}
	_tree->process_frame(frame_delta);
}

void App::_draw() {
	_renderer->draw_tree(*_tree);
	if (engine::Gui* gui = engine::Gui::of(*_tree)) {
		_ui_painter->draw_overlays(*gui);
	}
	// Taken after the overlays, so they are in the picture, and before `present`, since SDL does
	// not promise what the back buffer holds afterwards.
	if (_screenshot_due()) {
		// Marked before the outcome is known, so a failed write is not tried again in the next
		// frame. `_screenshot_written` keeps the outcome for the exit code.
		_screenshot_taken = true;
		_screenshot_written = engine::Offscreen::save_renderer_png(_window->renderer(), _options.screenshot);
	}
	_window->present();
}

bool App::_screenshot_due() const {
	if (_options.screenshot.empty() || _screenshot_taken) {
		return false;
	}
	if (_options.screenshot_at) {
		// Game time is counted in ticks: were a tick 1/60 s, 2.5 seconds would be due at physics
		// frame 150. The test is "at least" because one frame can run several ticks and step past
		// the exact moment.
		return static_cast<double>(_tree->get_physics_frame()) * TICK >= *_options.screenshot_at;
	}
	// `_frames_run` goes up after drawing, so during the third frame of --frames 3 it is still 2,
	// and 2 + 1 matches.
	return _frames_run + 1 == _options.frames;
}

// Applies the --setting values in the order typed, so for a repeated key the last one is held
// last. Needs the services to be started.
void App::_hold_settings_for_run() {
	Settings& record = _services->settings();
	for (const SettingValue& setting : _options.settings) {
		record.hold_for_run(setting.key, setting.value);
		engine::log_info("App: setting " + setting.key + " is " + setting.value.to_string() + " for this run");
	}
}

} // namespace game
