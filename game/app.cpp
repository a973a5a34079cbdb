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
#include "engine/ui/register_ui_types.h"
#include "game/boot.h"
#include "game/dev_scene.h"
#include "game/content/catalogue_loader.h"
#include "game/content/content_errors.h"
#include "game/entities/register_entity_types.h"
#include "game/main/register_main_types.h"
#include "game/singletons/crash_reporter.h"
#include "game/singletons/input_service.h"
#include "game/singletons/menu_data.h"
#include "game/singletons/mod_loader.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/services.h"
#include "game/singletons/settings.h"
#include "game/singletons/settings_target.h"
#include "game/singletons/utils.h"
#include "game/ui/menus/global/register_global_menu_types.h"

#include <charconv>
#include <chrono>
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

constexpr std::string_view SAVE_DIR_PREFIX = "--save-dir=";
constexpr std::string_view SEED_PREFIX = "--seed=";

// Applying the settings reaches the program through this: bus volumes on the
// audio server, full screen and the frame-rate cap on the window (none when
// headless), the smallest font on the GUI's font scale.
class AppSettingsTarget final : public SettingsTarget {
public:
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
			_gui->set_font_scale(static_cast<double>(pixels) / Settings::SMALLEST_FONT_BASE_SIZE);
		}
	}

private:
	engine::AudioServer* _audio; // not owned; all three live as long as the app
	engine::Window* _window;
	engine::Gui* _gui;
	bool _keep_windowed; // a window size was asked for on the command line
};

// "1280x720": both sides from 1 to 16384.
bool parse_window_size(std::string_view text, int& width, int& height) {
	const char* end = text.data() + text.size();
	auto [cross, error] = std::from_chars(text.data(), end, width);
	if (error != std::errc() || cross == end || (*cross != 'x' && *cross != 'X')) {
		return false;
	}
	auto [rest, error2] = std::from_chars(cross + 1, end, height);
	return error2 == std::errc() && rest == end && width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

bool parse_frames(std::string_view text, long long& frames) {
	const char* end = text.data() + text.size();
	auto [rest, error] = std::from_chars(text.data(), end, frames);
	return error == std::errc() && rest == end && frames >= 0;
}

bool parse_seed(std::string_view text, std::optional<std::uint64_t>& seed) {
	std::uint64_t value = 0;
	const char* end = text.data() + text.size();
	auto [rest, error] = std::from_chars(text.data(), end, value);
	if (text.empty() || error != std::errc() || rest != end) {
		return false;
	}
	seed = value;
	return true;
}
} // namespace

App::CommandLine App::parse_command_line(const std::vector<std::string_view>& args) {
	CommandLine result;
	for (std::size_t i = 0; i < args.size(); ++i) {
		std::string_view arg = args[i];
		if (arg == "--help" || arg == "-h") {
			result.show_help = true;
		} else if (arg == "--headless") {
			result.options.headless = true;
		} else if (arg.starts_with(SAVE_DIR_PREFIX)) {
			result.options.save_dir = arg.substr(SAVE_DIR_PREFIX.size());
			if (result.options.save_dir.empty()) {
				result.error = "--save-dir needs a folder";
				return result;
			}
		} else if (StartWaveOptions::parse(arg, result.options.start_wave, result.error)) {
			if (!result.error.empty()) {
				return result;
			}
		} else if (DevSceneOptions::parse(args, i, result.options.dev, result.error)) {
			if (!result.error.empty()) {
				break;
			}
		} else if (arg.starts_with(SEED_PREFIX)) {
			std::string_view value = arg.substr(SEED_PREFIX.size());
			if (!parse_seed(value, result.options.seed)) {
				result.error = "--seed wants a whole number of 0 or more, not '" + std::string(value) + "'";
				return result;
			}
		} else if (arg == "--frames" || arg == "--content" || arg == "--save-dir" || arg == "--seed" ||
		           arg == "--window-size") {
			if (i + 1 >= args.size()) {
				result.error = std::string(arg) + " needs a value";
				return result;
			}
			std::string_view value = args[++i];
			if (arg == "--content") {
				result.options.content_dir = value;
			} else if (arg == "--save-dir") {
				result.options.save_dir = value;
			} else if (arg == "--seed") {
				if (!parse_seed(value, result.options.seed)) {
					result.error = "--seed wants a whole number of 0 or more, not '" + std::string(value) + "'";
					return result;
				}
			} else if (arg == "--window-size") {
				if (!parse_window_size(value, result.options.window_width, result.options.window_height)) {
					result.error = "--window-size wants WIDTHxHEIGHT, such as 1280x720, not '" + std::string(value) + "'";
					return result;
				}
			} else if (!parse_frames(value, result.options.frames)) {
				result.error = "--frames wants a whole number of 0 or more, not '" + std::string(value) + "'";
				return result;
			}
		} else {
			result.error = "unknown argument '" + std::string(arg) + "'";
			return result;
		}
	}
	return result;
}

std::string App::usage() {
	return "Usage: arena [options]\n"
		   "  --headless       run without a window, sound or input (for tests and servers)\n"
		   "  --frames N       stop after N frames with exit code 0\n"
		   "  --content DIR    read the game's content from DIR\n"
		   "  --save-dir=DIR   keep the save files and log.txt in DIR\n"
		   "  --seed=N         seed the gameplay random numbers with N, so a run repeats exactly\n"
		   "  --window-size WxH  open a window of that size (such as 1280x720), not full screen\n" +
			DevSceneOptions::usage() + StartWaveOptions::usage() + "  --help           show this text\n";
}

std::string App::default_content_dir() {
	std::string beside = engine::SdlContext::executable_dir();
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
	for (int i = 1; i < argc; ++i) {
		args.emplace_back(argv[i]);
	}
	engine::ProjectSettings::get().command_line_args.assign(args.begin(), args.end());
	CommandLine command_line = parse_command_line(args);
	if (!command_line.error.empty()) {
		std::fprintf(stderr, "arena: %s\n%s", command_line.error.c_str(), usage().c_str());
		return 2;
	}
	if (command_line.error.empty()) {
		const std::string content =
				command_line.options.content_dir.empty() ? default_content_dir() : command_line.options.content_dir;
		command_line.error = command_line.options.dev.check(content, command_line.options.frames);
		if (command_line.error.empty()) {
			command_line.error = command_line.options.start_wave.check();
		}
		if (command_line.error.empty() && command_line.options.start_wave.requested() &&
				command_line.options.dev.requested()) {
			command_line.error = "--start-wave and --dev-scene cannot go together";
		}
	}
	if (!command_line.error.empty() && !command_line.show_help) {
		std::fprintf(stderr, "arena: %s\n%s", command_line.error.c_str(), usage().c_str());
		return 2;
	}
	if (command_line.show_help) {
		std::fputs(usage().c_str(), stdout);
		return 0;
	}
	return App(std::move(command_line.options)).run();
}

App::App(Options options)
		: _options(std::move(options)), _content_dir(_options.content_dir), _tree(std::make_unique<engine::SceneTree>()) {
}

App::~App() {
	if (_services_started) {
		// The services outlive the tree; nothing of the app's may stay attached.
		Services& services = *_services;
		if (ProgressData* store = ProgressData::find(); store && store->settings_target() == _settings_target.get()) {
			store->set_settings_target(nullptr);
		}
		services.utils().set_texture_size_source(nullptr);
		services.attach_audio_server(nullptr);
		services.attach_resource_loader(nullptr);
		services.attach_scene_tree(nullptr);
		InputService::get().attach_input(nullptr);
	}
	_tree.reset(); // its nodes may still read the input as they go
	if (engine::Input::current() == _input.get()) {
		engine::Input::set_current(nullptr);
	}
}

int App::run() {
	if (_content_dir.empty()) {
		_content_dir = default_content_dir();
	}
	if (!engine::files::is_dir(_content_dir)) {
		engine::log_warning("App: content folder " + _content_dir + " does not exist");
	}
	engine::ProjectSettings& settings = engine::ProjectSettings::get();
	settings.content_dir = _content_dir;
	settings.program_dir = engine::files::executable_dir();
	engine::register_core_types();
	engine::register_physics_types();
	register_entity_types();
	engine::register_ui_types();
	register_global_menu_types();
	register_main_types();
	_resources = std::make_unique<engine::ResourceLoader>(_content_dir);
	_tree->set_scene_loader([this](std::string_view path) -> std::unique_ptr<engine::Node> {
		auto scene = _resources->load_as<engine::PackedScene>(path);
		return scene ? scene->instantiate() : nullptr;
	});
	_sdl = std::make_unique<engine::SdlContext>(engine::SdlContext::Options{.headless = _options.headless});
	if (!_options.headless) {
		if (!_open_window()) {
			return 1;
		}
	}
	_start_services();
	if (_options.dev.requested()) {
		std::string error = DevScene::open(*_tree, *_input, *_resources, _content_dir, _options.dev);
		if (!error.empty()) {
			std::fprintf(stderr, "arena: %s\n", error.c_str());
			return 2;
		}
	} else if (_options.start_wave.requested()) {
		if (const int status = _start_wave(); status != 0) {
			return status;
		}
	} else {
		_boot();
	}

	engine::EventPump pump(_devices.get());
	engine::FixedStepClock clock(TICK, MAX_TICKS_PER_FRAME);
	using Clock = std::chrono::steady_clock;
	Clock::time_point last = Clock::now();
	while (_options.frames < 0 || _frames_run < _options.frames) {
		const double time_scale = _tree->get_time_scale();
		if (_options.headless && time_scale == 1.0) {
			_advance(1, TICK, TICK);
		} else if (_options.headless) {
			_advance(clock.advance(TICK * time_scale), clock.step(), TICK * time_scale);
		} else {
			if (!_handle_events(pump)) {
				break;
			}
			Clock::time_point now = Clock::now();
			double delta = std::chrono::duration<double>(now - last).count();
			last = now;
			_advance(clock.advance(delta * time_scale), clock.step(), delta * time_scale);
			_draw();
			std::this_thread::sleep_until(now + MIN_FRAME_TIME);
		}
		++_frames_run;
		if (_tree->quit_requested()) {
			return _tree->exit_code();
		}
	}
	return 0;
}

int App::_start_wave() {
	if (!_options.seed) {
		const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
		_services->utils().seed_gameplay(seed);
		engine::log_info("App: wave start seeded with " + std::to_string(seed) + " (repeat it with --seed=" +
				std::to_string(seed) + ")");
	}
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
	_boot();
	return 0;
}

bool App::_open_window() {
	if (!_sdl->has_video()) {
		engine::log_error("App: no video, so no window; run with --headless to play without one");
		return false;
	}
	engine::Window::Settings settings;
	settings.title = "Arena";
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

void App::_start_services() {
	_input = std::make_unique<engine::Input>();
	engine::Input::set_current(_input.get());
	_input->attach(*_tree);
	engine::PhysicsServer2D::of(*_tree); // made now, not while the tree steps its servers
	engine::ProjectSettings& settings = engine::ProjectSettings::get();
	engine::Gui::install(*_tree, {.content_dir = _content_dir,
								  .font_dir = {},
								  .viewport_size = engine::Vector2(settings.base_width, settings.base_height)});
	if (!_options.headless) {
		_devices = std::make_unique<engine::InputDevices>();
		_devices->load_mappings(_content_dir);
		_pointer = std::make_unique<engine::SdlPointer>(_content_dir);
		_input->set_backend(_pointer.get());
		_renderer = std::make_unique<engine::Renderer>(
				_window->renderer(), engine::Renderer::Options{.content_dir = _content_dir,
															   .logical_size = _window->base_size(),
															   .clear_colour = BACKGROUND});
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
	engine::AudioServer& audio = _tree->add_server(std::move(audio_server));

	// The game's own services, then the catalogue they answer from.
	_services = std::make_unique<Services>();
	Services& services = *_services;
	_services_started = true;
	if (_options.seed) {
		services.utils().seed_gameplay(*_options.seed);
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
	if (_renderer) {
		services.utils().set_texture_size_source([this](const engine::TextureRef& texture) {
			engine::PixelSize size = _renderer->textures().get(texture).size;
			return engine::Vector2(size.width, size.height);
		});
	}
	ContentErrors errors = load_base_catalogue(services, *_resources);
	for (const std::string& error : errors.errors()) {
		engine::log_error("Catalogue: " + error);
	}
	for (const std::string& warning : errors.warnings()) {
		engine::log_warning("Catalogue: " + warning);
	}
}

void App::_boot() {
	ProgressData* store = ProgressData::find();
	if (!store) {
		return; // the services hold another kind of store (tests): nothing to start
	}
	_settings_target = std::make_unique<AppSettingsTarget>(_tree->get_server<engine::AudioServer>(), _window.get(),
			engine::Gui::of(*_tree), _options.window_width > 0);
	store->set_settings_target(_settings_target.get());
	if (!_tree->current_scene()) {
		// Made before the store starts, so it hears the start-up end.
		Boot& boot = _tree->root().add_child(std::make_unique<Boot>());
		_tree->set_current_scene(&boot);
	}
	const std::filesystem::path save_dir = _options.save_dir.empty()
			? ModLoader::save_folder(_services->utils().get_startup_arguments())
			: std::filesystem::path(_options.save_dir);
	// The crash reporter first: it reads what the last run left in its log
	// before this run's lines replace it.
	_services->set_crash_reporter(std::make_unique<CrashReporter>(
			CrashReporter::Config{save_dir / "logs" / "engine.log", save_dir / "mod_profiles.json"}));
	store->start_up(save_dir);
}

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
	engine::EventPump::feed(events, *_input);
	_input->flush_buffered_events(_tree.get());
	return true;
}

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
	if (!_options.dev.screenshot.empty() && _frames_run + 1 == _options.frames) {
		engine::Offscreen::save_renderer_png(_window->renderer(), _options.dev.screenshot);
	}
	_window->present();
}

} // namespace game
