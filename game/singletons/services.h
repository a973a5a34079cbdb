#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class TranslationServer;
}

namespace game {

class AppHooks;
class EffectRegistry;
class LinkedStats;
class ProgressStore;
class RichTextBuilder;
class RunCatalogue;
class RunData;
class TempStats;
class Utils;
class WeaponRules;
struct DebugFlags;

// The global services. Each service is one object that lives as long as the
// program and is reached by name from everywhere (`RunData::get()`,
// `run_data()`, `utils()`...). One `Services` object owns them all: its
// constructor builds them in a fixed order, each able to use the ones built
// before it, and installs itself so the accessors answer from it; its
// destructor tears them down in reverse. The program calls `start()` once at
// start-up; a test calls `reset_for_tests()` (or builds its own Services,
// which stays installed until destroyed) and starts from fresh state.
//
// Adding a service: a member below, one line in the constructor at its
// place in the order, an accessor here and, if wanted, a `get()` on the
// class. Stand-ins for services not built yet (`ProgressStore`, `AppHooks`,
// `RunCatalogue`, `WeaponRules`, `RichTextBuilder`) are built first, and a
// test or a later service swaps one with its `set_` function.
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

	engine::TranslationServer& translations() { return *_translations; }
	DebugFlags& debug_flags() { return *_debug_flags; }
	ProgressStore& progress_store() { return *_progress_store; }
	AppHooks& app_hooks() { return *_app_hooks; }
	RunCatalogue& catalogue() { return *_catalogue; }
	WeaponRules& weapon_rules() { return *_weapon_rules; }
	RichTextBuilder& text_builder() { return *_text_builder; }
	EffectRegistry& effect_registry() { return *_effect_registry; }
	Utils& utils() { return *_utils; }
	RunData& run_data() { return *_run_data; }
	TempStats& temp_stats() { return *_temp_stats; }
	LinkedStats& linked_stats() { return *_linked_stats; }

	void set_progress_store(std::unique_ptr<ProgressStore> store);
	void set_app_hooks(std::unique_ptr<AppHooks> hooks);
	void set_catalogue(std::unique_ptr<RunCatalogue> catalogue);
	void set_weapon_rules(std::unique_ptr<WeaponRules> rules);
	void set_text_builder(std::unique_ptr<RichTextBuilder> builder);

private:
	Services* _previous = nullptr; // installed before this one; back in place when this one dies

	// In construction order.
	std::unique_ptr<engine::TranslationServer> _translations;
	std::unique_ptr<DebugFlags> _debug_flags;
	std::unique_ptr<ProgressStore> _progress_store;
	std::unique_ptr<AppHooks> _app_hooks;
	std::unique_ptr<RunCatalogue> _catalogue;
	std::unique_ptr<WeaponRules> _weapon_rules;
	std::unique_ptr<RichTextBuilder> _text_builder;
	std::unique_ptr<EffectRegistry> _effect_registry;
	std::unique_ptr<Utils> _utils;
	std::unique_ptr<RunData> _run_data;
	std::unique_ptr<TempStats> _temp_stats;
	std::unique_ptr<LinkedStats> _linked_stats;
};

Services& services();
RunData& run_data();
Utils& utils();
TempStats& temp_stats();
LinkedStats& linked_stats();
EffectRegistry& effect_registry();

// The translation of a text key in the player's language; the key itself when untranslated.
std::string tr(std::string_view key);

} // namespace game
