#include "game/singletons/services.h"

#include "game/effects/effect_registry.h"
#include "game/singletons/app_hooks.h"
#include "game/singletons/debug_flags.h"
#include "game/singletons/linked_stats.h"
#include "game/singletons/progress_store.h"
#include "game/singletons/rich_text_builder.h"
#include "game/singletons/run_catalogue.h"
#include "game/singletons/run_data.h"
#include "game/singletons/temp_stats.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_rules.h"

#include "engine/core/translation.h"

namespace game {

namespace {
Services* g_installed = nullptr;

std::unique_ptr<Services>& program_services() {
	static std::unique_ptr<Services> owned;
	return owned;
}
} // namespace

Services::Services() : _previous(g_installed) {
	// Installed first: a service being built may reach the ones built before it.
	g_installed = this;
	_translations = std::make_unique<engine::TranslationServer>();
	_debug_flags = std::make_unique<DebugFlags>();
	_progress_store = std::make_unique<ProgressStore>();
	_app_hooks = std::make_unique<AppHooks>();
	_catalogue = std::make_unique<RunCatalogue>();
	_weapon_rules = std::make_unique<WeaponRules>();
	_text_builder = std::make_unique<RichTextBuilder>();
	_effect_registry = std::make_unique<EffectRegistry>();
	_effect_registry->add_base_classes();
	_utils = std::make_unique<Utils>();
	_run_data = std::make_unique<RunData>();
	_temp_stats = std::make_unique<TempStats>();
	_linked_stats = std::make_unique<LinkedStats>();
}

Services::~Services() {
	_linked_stats.reset();
	_temp_stats.reset();
	_run_data.reset();
	_utils.reset();
	_effect_registry.reset();
	_text_builder.reset();
	_weapon_rules.reset();
	_catalogue.reset();
	_app_hooks.reset();
	_progress_store.reset();
	_debug_flags.reset();
	_translations.reset();
	if (g_installed == this) {
		g_installed = _previous;
	}
}

Services& Services::get() {
	if (!g_installed) {
		return start();
	}
	return *g_installed;
}

Services& Services::start() {
	if (!program_services()) {
		program_services() = std::make_unique<Services>();
	}
	return *program_services();
}

Services& Services::reset_for_tests() {
	program_services().reset();
	program_services() = std::make_unique<Services>();
	return *program_services();
}

void Services::set_progress_store(std::unique_ptr<ProgressStore> store) { _progress_store = std::move(store); }
void Services::set_app_hooks(std::unique_ptr<AppHooks> hooks) { _app_hooks = std::move(hooks); }
void Services::set_catalogue(std::unique_ptr<RunCatalogue> catalogue) { _catalogue = std::move(catalogue); }
void Services::set_weapon_rules(std::unique_ptr<WeaponRules> rules) { _weapon_rules = std::move(rules); }
void Services::set_text_builder(std::unique_ptr<RichTextBuilder> builder) { _text_builder = std::move(builder); }

Services& services() { return Services::get(); }
RunData& run_data() { return Services::get().run_data(); }
Utils& utils() { return Services::get().utils(); }
TempStats& temp_stats() { return Services::get().temp_stats(); }
LinkedStats& linked_stats() { return Services::get().linked_stats(); }
EffectRegistry& effect_registry() { return Services::get().effect_registry(); }

std::string tr(std::string_view key) { return Services::get().translations().translate(key); }

} // namespace game
