#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioServer;
class ResourceLoader;
class SceneTree;
class TranslationServer;
class TreeServer;
} // namespace engine

namespace game {

class AppHooks;
class BugReporter;
class ChallengeService;
class CoopService;
class CrashReporter;
class CursorManager;
class DebugService;
class EffectBehaviorService;
class EffectRegistry;
class EntityService;
class FocusEmulatorSignal;
class InputService;
class LinkedStats;
class MenuData;
class MusicManager;
class Platform;
class ProgressStore;
class RichTextBuilder;
class RunCatalogue;
class RunData;
class SoundManager;
class SoundManager2D;
class TempStats;
class Utils;
class WeaponService;
class ZoneService;
struct DebugFlags;
struct Settings;

// The global services. Each service is one object that lives as long as the
// program and is reached by name from everywhere (`RunData::get()`,
// `run_data()`, `utils()`...). One `Services` object owns them all: its
// constructor builds them in a fixed order, each able to use the ones built
// before it, and installs itself so the accessors answer from it; its
// destructor tears them down in reverse. The app builds its own Services
// and owns them while it runs; a test calls `reset_for_tests()` (or builds
// its own Services, which stays installed until destroyed) and starts from
// fresh state. The test support throws the services away before every test.
//
// Adding a service: a member below, one line in the constructor at its
// place in the order, an accessor here and, if wanted, a `get()` on the
// class. Seams (`ProgressStore`, whose real one is ProgressData; `AppHooks`,
// whose challenge calls reach ChallengeService; and the plain bases
// `RunCatalogue`, `RichTextBuilder`) are built first, and a test or a fuller
// service swaps one with its `set_` function. `WeaponService` is built with
// them: it reads the other services only when called.
class Services {
public:
	Services();
	~Services();
	Services(const Services&) = delete;
	Services& operator=(const Services&) = delete;

	// The installed services; builds them on first use if `start()` was not called.
	static Services& get();
	// Builds and installs the program's services, unless they exist already.
	static Services& start();
	// Throws the installed services away and builds fresh ones.
	static Services& reset_for_tests();
	// Throws away the services `get()` built on first use; the next `get()`
	// builds fresh ones. Services built and owned elsewhere are left alone.
	static void discard_for_tests();

	engine::TranslationServer& translations() { return *_translations; }
	DebugService& debug_service() { return *_debug_service; }
	DebugFlags& debug_flags();
	Platform& platform() { return *_platform; }
	// The settings record in memory, defaults in the platform's language
	// until the progress store loads the saved one over it.
	Settings& settings() { return *_settings; }
	ProgressStore& progress_store() { return *_progress_store; }
	AppHooks& app_hooks() { return *_app_hooks; }
	ChallengeService& challenge_service() { return *_challenge_service; }
	RunCatalogue& catalogue() { return *_catalogue; }
	WeaponService& weapon_service() { return *_weapon_service; }
	RichTextBuilder& text_builder() { return *_text_builder; }
	EffectRegistry& effect_registry() { return *_effect_registry; }
	Utils& utils() { return *_utils; }
	RunData& run_data() { return *_run_data; }
	TempStats& temp_stats() { return *_temp_stats; }
	LinkedStats& linked_stats() { return *_linked_stats; }
	EntityService& entity_service() { return *_entity_service; }
	ZoneService& zone_service() { return *_zone_service; }
	EffectBehaviorService& effect_behavior_service() { return *_effect_behavior_service; }
	MusicManager& music_manager() { return *_music_manager; }
	SoundManager& sound_manager() { return *_sound_manager; }
	SoundManager2D& sound_manager_2d() { return *_sound_manager_2d; }
	InputService& input_service() { return *_input_service; }
	CoopService& coop_service() { return *_coop_service; }
	CursorManager& cursor_manager() { return *_cursor_manager; }
	FocusEmulatorSignal& focus_emulator_signal() { return *_focus_emulator_signal; }
	MenuData& menu_data() { return *_menu_data; }
	CrashReporter& crash_reporter() { return *_crash_reporter; }
	BugReporter& bug_reporter() { return *_bug_reporter; }

	void set_progress_store(std::unique_ptr<ProgressStore> store);
	// A test's platform (a store that answers late, another user id).
	void set_platform(std::unique_ptr<Platform> platform);
	void set_app_hooks(std::unique_ptr<AppHooks> hooks);
	void set_catalogue(std::unique_ptr<RunCatalogue> catalogue);
	void set_text_builder(std::unique_ptr<RichTextBuilder> builder);
	// The program's crash reporter, made with its log path as early as the
	// app can (the one built here is idle); a test's bug reporter.
	void set_crash_reporter(std::unique_ptr<CrashReporter> reporter);
	void set_bug_reporter(std::unique_ptr<BugReporter> reporter);

	// The running scene tree and the content loader, owned by the app. The
	// app attaches them once they exist and detaches them (null) before they
	// die; a test attaches its own. Null while nothing is attached: the
	// scene operations of Utils then refuse and log.
	engine::SceneTree* scene_tree() const { return _scene_tree; }
	void attach_scene_tree(engine::SceneTree* tree) { _scene_tree = tree; }
	engine::ResourceLoader* resource_loader() const { return _resource_loader; }
	void attach_resource_loader(engine::ResourceLoader* loader) { _resource_loader = loader; }
	// The audio server the music and sound services play through. The app
	// attaches it once it exists and detaches it (null) before it dies.
	void attach_audio_server(engine::AudioServer* server);
	// A tree server that steps the music and sound services every frame,
	// paused or not (fades, one pooled sound started per frame). The app adds
	// it to its tree before the audio server, so what it starts is heard that frame.
	static std::unique_ptr<engine::TreeServer> make_audio_step();

private:
	Services* _previous = nullptr; // installed before this one; back in place when this one dies
	engine::SceneTree* _scene_tree = nullptr;           // not owned
	engine::ResourceLoader* _resource_loader = nullptr; // not owned

	// In construction order.
	std::unique_ptr<engine::TranslationServer> _translations;
	std::unique_ptr<DebugService> _debug_service;
	std::unique_ptr<Platform> _platform;
	std::unique_ptr<Settings> _settings;
	std::unique_ptr<ProgressStore> _progress_store;
	std::unique_ptr<ChallengeService> _challenge_service;
	std::unique_ptr<AppHooks> _app_hooks;
	std::unique_ptr<RunCatalogue> _catalogue;
	std::unique_ptr<WeaponService> _weapon_service;
	std::unique_ptr<RichTextBuilder> _text_builder;
	std::unique_ptr<EffectRegistry> _effect_registry;
	std::unique_ptr<Utils> _utils;
	std::unique_ptr<RunData> _run_data;
	std::unique_ptr<TempStats> _temp_stats;
	std::unique_ptr<LinkedStats> _linked_stats;
	std::unique_ptr<EntityService> _entity_service;
	std::unique_ptr<ZoneService> _zone_service;
	std::unique_ptr<EffectBehaviorService> _effect_behavior_service;
	std::unique_ptr<MusicManager> _music_manager;
	std::unique_ptr<SoundManager> _sound_manager;
	std::unique_ptr<SoundManager2D> _sound_manager_2d;
	std::unique_ptr<InputService> _input_service;
	std::unique_ptr<CoopService> _coop_service;
	std::unique_ptr<CursorManager> _cursor_manager;
	std::unique_ptr<FocusEmulatorSignal> _focus_emulator_signal;
	std::unique_ptr<MenuData> _menu_data;
	std::unique_ptr<CrashReporter> _crash_reporter;
	std::unique_ptr<BugReporter> _bug_reporter;
};

Services& services();
RunData& run_data();
Utils& utils();
TempStats& temp_stats();
LinkedStats& linked_stats();
EffectRegistry& effect_registry();
EntityService& entity_service();
ZoneService& zone_service();
EffectBehaviorService& effect_behavior_service();

// The translation of a text key in the player's language; the key itself when untranslated.
std::string tr(std::string_view key);

} // namespace game
