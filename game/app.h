#pragma once

#include "engine/core/variant.h"
#include "game/dev_scene_options.h"
#include "game/main/start_wave_options.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioServer;
class EventPump;
class Input;
class InputDevices;
class Renderer;
class ResourceLoader;
class SceneTree;
class SdlContext;
class SdlPointer;
class UiPainter;
class Window;
} // namespace engine

namespace game {

class Services;
class SettingsTarget;

// The arena program: starts SDL, opens the window (unless headless), owns the
// scene tree and runs the main loop until the window closes, Escape is
// pressed, the tree quits or the frame budget runs out. main() only hands it
// the command line.
//
// Each frame: window and input events (delivered to the tree), then as many
// fixed-rate ticks as real time asks for (60 a second, at most 8 in a frame),
// then one per-frame update with the measured frame time, then drawing the
// tree. Audio is a server of the tree, stepped with each frame. Headless runs exactly one tick and one
// frame of 1/60 s each per loop, as fast as the machine goes, so a headless
// run of N frames is N ticks of game time whatever the hardware.
class App {
public:
	// A key of the settings record given a value for this run only (--setting).
	struct SettingValue {
		std::string key;
		engine::Variant value; // read by Settings::read_value
	};
	struct Options {
		bool headless = false;
		long long frames = -1;   // stop after this many frames; negative: run until asked to quit
		std::string content_dir; // empty: default_content_dir()
		std::string save_dir;    // empty: the "user" folder of the install (ModLoader::save_folder)
		// Seeds both gameplay generators (Utils::seed_gameplay); none: seeded from the OS and the clock,
		// or DevSceneOptions::DEFAULT_SEED in a developer run.
		std::optional<std::uint64_t> seed;
		int window_width = 0;    // both above 0: a window of that size, kept out of full screen
		int window_height = 0;
		std::vector<SettingValue> settings; // laid over the player's settings, never saved
		// A PNG of the frame at `screenshot_at` seconds of game time, then the run ends;
		// without it, of the last frame of a --frames run. Needs a window.
		std::string screenshot;
		std::optional<double> screenshot_at;
		DevSceneOptions dev;     // a developer run of one screen, in place of the boot scene
		StartWaveOptions start_wave; // a developer run that starts in a wave
		// A whole run played by the scripted bot without a window (RunSimulation),
		// its waves printed; the run of --start-wave's options, from its wave or 1.
		bool simulate_run = false;
	};
	struct CommandLine {
		Options options;
		bool show_help = false;
		std::string error; // not empty when the arguments were not understood
	};

	// `args` without the program name. Every option with a value takes it as
	// "--name=VALUE" or "--name VALUE"; the options are then checked against
	// each other and the developer scene against the content folder.
	static CommandLine parse_command_line(const std::vector<std::string_view>& args);
	static std::string usage();
	// The "content" folder next to the executable when there is one, else the source tree's.
	static std::string default_content_dir();
	// What main() does: parse, print help or the error (exit 2), else run.
	static int run_command_line(int argc, const char* const* argv);

	explicit App(Options options);
	~App();
	App(const App&) = delete;
	App& operator=(const App&) = delete;

	// Runs the loop once and answers the exit code: 0 on a normal quit, the
	// tree's code when the game quit it, 1 when the window cannot open.
	int run();

	// The tree the loop drives. Without a scene set up here before run(), the
	// first scene is the boot scene, which leads to the title screen.
	engine::SceneTree& tree() { return *_tree; }
	engine::Input& input() { return *_input; }
	long long frames_run() const { return _frames_run; }
	const std::string& content_dir() const { return _content_dir; }
	// Reads scenes and other resources from the content folder; made by run().
	engine::ResourceLoader* resources() { return _resources.get(); }

private:
	// Builds the run of --start-wave and opens the wave scene; the exit status on failure, else 0.
	int _start_wave();
	// Plays the --simulate-run run to its end and prints its summary; the exit status.
	int _simulate_run();
	bool _open_window();
	void _start_services();
	// The progress store's start-up, with the boot scene first when no scene was set.
	void _boot();
	bool _handle_events(engine::EventPump& pump); // false when the loop should end
	void _advance(int fixed_steps, double step, double frame_delta);
	void _draw();
	// The --setting values over the record the run reads.
	void _hold_settings_for_run();
	bool _screenshot_due() const;

	Options _options;
	std::string _content_dir;
	long long _frames_run = 0;
	bool _screenshot_taken = false;
	bool _screenshot_written = false;
	bool _services_started = false;
	// Declared in teardown order, last first: the tree's nodes may hold
	// textures, textures die before their window, the window before SDL.
	// The game's services, made and installed by run() and owned here, so an
	// app never starts on services someone else left installed; they go last,
	// after everything of the app that may still reach them.
	std::unique_ptr<Services> _services;
	std::unique_ptr<engine::SdlContext> _sdl;
	std::unique_ptr<engine::Window> _window;
	std::unique_ptr<engine::InputDevices> _devices;
	std::unique_ptr<engine::SdlPointer> _pointer;
	std::unique_ptr<engine::Renderer> _renderer;
	std::unique_ptr<engine::UiPainter> _ui_painter;
	std::unique_ptr<engine::ResourceLoader> _resources;
	std::unique_ptr<engine::Input> _input;
	std::unique_ptr<engine::SceneTree> _tree; // owns the audio server
	std::unique_ptr<SettingsTarget> _settings_target; // the store's way to the audio, window and interface
};

} // namespace game
