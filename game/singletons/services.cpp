/*
 * Builds the global services one after another, closes them in reverse and answers the accessor
 * functions from whichever set is installed. Sets form a chain: a new one goes on top and
 * remembers the one below, which answers again when the top one is destroyed. One set can be owned
 * here, made on demand by get() or start(); others belong to whoever built them. The build order
 * is a dependency order, so a constructor may reach the services above its own line and not those
 * below. Replacing a service through a set_ function destroys the old one, so references to it
 * must not be kept.
 */
#include "game/singletons/services.h"

#include "game/effects/effect_registry.h"
#include "game/singletons/app_hooks.h"
#include "game/singletons/bug_reporter.h"
#include "game/singletons/challenge_service.h"
#include "game/singletons/coop_service.h"
#include "game/singletons/crash_reporter.h"
#include "game/singletons/cursor_manager.h"
#include "game/singletons/debug_service.h"
#include "game/singletons/effect_behavior_service.h"
#include "game/singletons/entity_service.h"
#include "game/singletons/focus_emulator_signal.h"
#include "game/singletons/input_service.h"
#include "game/singletons/item_service.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/menu_data.h"
#include "game/singletons/music_manager.h"
#include "game/singletons/platforms/platform.h"
#include "game/singletons/progress_data.h"
#include "game/singletons/rich_text_builder.h"
#include "game/singletons/run_catalogue.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/settings.h"
#include "game/singletons/sound_manager.h"
#include "game/singletons/sound_manager_2d.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"
#include "game/singletons/zone_service.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/translation.h"

namespace game {

namespace {
// The top of the chain of installed sets, not owned; null while there is none.
Services* g_installed = nullptr;

// Returns the holder and not the services, since it may be empty: start() fills it and the test
// functions empty it again.
std::unique_ptr<Services>& program_services() {
	// Made first so that it is destroyed last: services still write to the log as they close.
	[[maybe_unused]] static engine::Log& log = engine::Log::get();
	static std::unique_ptr<Services> owned;
	return owned;
}

// The calls of the run state that the services built here can answer already.
class ServiceHooks final : public AppHooks {
public:
	// Each hook looks its target up at the moment of the call and stores no pointer, so it follows
	// whichever services are installed then.
	void complete_all_challenges() override { ChallengeService::get().complete_all_challenges(); }
	void complete_challenge(std::string_view chal_id) override { ChallengeService::get().complete_challenge(chal_id); }
	void check_stat_challenges(int player_index) override {
		ChallengeService::get().check_stat_challenges(player_index);
	}
	void reinitialize_store_data() override { Platform::get().reinitialize_store_data(); }
	void hide_mouse() override { InputService::get().set_hide_mouse(true); }
};

// Holds no services of its own: every frame it asks for the installed set, so a step made earlier
// keeps working after the services are replaced.
class AudioStep final : public engine::TreeServer {
public:
	void frame_step(double delta) override {
		Services& all = Services::get();
		all.music_manager().update(delta);
		all.sound_manager().update();
		all.sound_manager_2d().update();
	}
};
} // namespace

// _previous takes the old top of the chain in the initializer, before the body overwrites
// g_installed. Swapping the two would make the set its own predecessor.
Services::Services() : _previous(g_installed) {
	// Installed first: a service being built may reach the ones built before it.
	g_installed = this;
	_translations = std::make_unique<engine::TranslationServer>();
	_debug_service = std::make_unique<DebugService>();
	_platform = std::make_unique<Platform>();
	// The platform has to exist by now, as its language becomes the default one.
	_settings = std::make_unique<Settings>(Settings::defaults(_platform->get_language()));
	_progress_store = std::make_unique<ProgressData>();
	_challenge_service = std::make_unique<ChallengeService>();
	_app_hooks = std::make_unique<ServiceHooks>();
	_catalogue = std::make_unique<ItemService>(); // empty until the catalogue loader fills it
	_weapon_service = std::make_unique<WeaponService>();
	_text_builder = std::make_unique<RichTextBuilder>();
	_effect_registry = std::make_unique<EffectRegistry>();
	_effect_registry->add_base_classes();
	_utils = std::make_unique<Utils>();
	_run_data = std::make_unique<RunData>();
	// Recycling pays the shop's price of the entry, as a weapon, while the
	// catalogue is the shop's; looked up per call, as a test may swap it.
	_run_data->set_recycling_price_source([](const RunEntry& entry, int wave, int player_index) {
		const ItemService* shop = ItemService::find();
		// Without a shop catalogue the entry's own value is paid as it stands: a value of 20 pays
		// 20, whatever the wave and the player.
		return shop ? shop->get_value(wave, entry.value, player_index, true, true, entry.my_id) : entry.value;
	});
	_temp_stats = std::make_unique<TempStats>();
	_linked_stats = std::make_unique<LinkedStats>();
	_entity_service = std::make_unique<EntityService>();
	_zone_service = std::make_unique<ZoneService>();
	_effect_behavior_service = std::make_unique<EffectBehaviorService>();
	// Stands after the run data, stats, entity and zone services, so all of them can be reached
	// during the reset.
	_effect_behavior_service->reset();
	_music_manager = std::make_unique<MusicManager>();
	_sound_manager = std::make_unique<SoundManager>();
	_sound_manager_2d = std::make_unique<SoundManager2D>();
	_input_service = std::make_unique<InputService>();
	_coop_service = std::make_unique<CoopService>();
	_cursor_manager = std::make_unique<CursorManager>();
	_focus_emulator_signal = std::make_unique<FocusEmulatorSignal>();
	_menu_data = std::make_unique<MenuData>();
	_crash_reporter = std::make_unique<CrashReporter>();
	_bug_reporter = std::make_unique<BugReporter>();
}

// The resets mirror the constructor line by line, so a new service needs its line here at the
// mirrored place. The set stays installed meanwhile: a closing service can still reach those built
// before it, while the ones built after it are already null.
Services::~Services() {
	_bug_reporter.reset();
	_crash_reporter.reset();
	_menu_data.reset();
	_focus_emulator_signal.reset();
	_cursor_manager.reset();
	_coop_service.reset();
	_input_service.reset();
	_sound_manager_2d.reset();
	_sound_manager.reset();
	_music_manager.reset();
	_effect_behavior_service.reset();
	_zone_service.reset();
	_entity_service.reset();
	_linked_stats.reset();
	_temp_stats.reset();
	_run_data.reset();
	_utils.reset();
	_effect_registry.reset();
	_text_builder.reset();
	_weapon_service.reset();
	_catalogue.reset();
	_app_hooks.reset();
	_challenge_service.reset();
	_progress_store.reset();
	_settings.reset();
	_platform.reset();
	_debug_service.reset();
	_translations.reset();
	// Taken out of the chain of installed services wherever it is in it, so
	// none of those installed later is left pointing at it.
	if (g_installed == this) {
		g_installed = _previous;
	} else {
		// Sets A, B and C were installed in that order and B dies first: the walk starts at C,
		// finds that its predecessor is B and links C to A. When C dies later, A is installed
		// again.
		for (Services* later = g_installed; later; later = later->_previous) {
			if (later->_previous == this) {
				later->_previous = _previous;
				break;
			}
		}
	}
}

// May return a set built by the app or a test; the program's own is built here when nothing at all
// is installed.
Services& Services::get() {
	if (!g_installed) {
		return start();
	}
	return *g_installed;
}

// Returns the set owned here even if another one is installed above it. While the set is being
// built, get() already finds it installed and does not come back here.
Services& Services::start() {
	if (!program_services()) {
		program_services() = std::make_unique<Services>();
	}
	return *program_services();
}

Services& Services::reset_for_tests() {
	// Emptied before building. A plain assignment would build the new set first, and the old
	// services would then close while the accessors answer from the new one.
	program_services().reset();
	program_services() = std::make_unique<Services>();
	return *program_services();
}

void Services::discard_for_tests() { program_services().reset(); }

// Defined here because the header knows DebugFlags and DebugService by name only.
DebugFlags& Services::debug_flags() { return _debug_service->flags; }

// The pointer goes straight to the four services and is not kept, so detaching means making the
// same call with null.
void Services::attach_audio_server(engine::AudioServer* server) {
	_music_manager->attach_audio(server);
	_sound_manager->attach_audio(server);
	_sound_manager_2d->attach_audio(server);
	_input_service->attach_audio(server);
}

std::unique_ptr<engine::TreeServer> Services::make_audio_step() { return std::make_unique<AudioStep>(); }

// The store must not be null, as the accessor dereferences it unchecked; the same holds for the
// setters below. The new object is in place before the old one is destroyed.
void Services::set_progress_store(std::unique_ptr<ProgressStore> store) { _progress_store = std::move(store); }
void Services::set_platform(std::unique_ptr<Platform> platform) { _platform = std::move(platform); }
void Services::set_app_hooks(std::unique_ptr<AppHooks> hooks) { _app_hooks = std::move(hooks); }
void Services::set_catalogue(std::unique_ptr<RunCatalogue> catalogue) { _catalogue = std::move(catalogue); }
void Services::set_text_builder(std::unique_ptr<RichTextBuilder> builder) { _text_builder = std::move(builder); }
void Services::set_crash_reporter(std::unique_ptr<CrashReporter> reporter) {
	// The old one closes its log file first, so the new one finds it complete.
	_crash_reporter.reset();
	_crash_reporter = std::move(reporter);
}
void Services::set_bug_reporter(std::unique_ptr<BugReporter> reporter) { _bug_reporter = std::move(reporter); }

// These look the installed set up on every call. A reference kept from one of them dies with its
// set, so ask again after a reset.
Services& services() { return Services::get(); }
RunData& run_data() { return Services::get().run_data(); }
Utils& utils() { return Services::get().utils(); }
TempStats& temp_stats() { return Services::get().temp_stats(); }
LinkedStats& linked_stats() { return Services::get().linked_stats(); }
EffectRegistry& effect_registry() { return Services::get().effect_registry(); }
EntityService& entity_service() { return Services::get().entity_service(); }
ZoneService& zone_service() { return Services::get().zone_service(); }
EffectBehaviorService& effect_behavior_service() { return Services::get().effect_behavior_service(); }

std::string tr(std::string_view key) { return Services::get().translations().translate(key); }

} // namespace game
