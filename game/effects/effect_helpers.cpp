/*
 * Files effect objects in a player's lists, reads optional record values, and stores ranged weapon
 * stats for the effect classes. Filing and removal look up the same list, and removal goes by
 * object identity. The record readers leave their target unchanged when the key is absent or of
 * the wrong kind, so callers set defaults beforehand.
 */
#include "game/effects/effect_helpers.h"

#include "game/effects/applied_entries.h"
#include "game/effects/effect.h"
#include "game/singletons/run_data.h"
#include "game/singletons/services.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"

#include <algorithm>

namespace game::effect_helpers {

std::string tr_upper(std::string_view key) {
	return tr(engine::strings::to_upper(key));
}

void file_effect(const Effect& effect, std::shared_ptr<Effect> owned, std::string_view list_key, int player_index) {
	engine::VariantList* list = entry_lists::find(effect, list_key, player_index);
	if (!list) {
		return;
	}
	// The shared pointer is stored only if it points to this very effect; otherwise the entry is a
	// plain handle.
	if (owned && owned.get() == &effect) {
		list->emplace_back(std::move(owned));
	} else {
		list->emplace_back(static_cast<const engine::Object*>(&effect));
	}
}

bool unfile_effect(const Effect& effect, std::string_view list_key, int player_index) {
	engine::VariantList* list = entry_lists::find(effect, list_key, player_index);
	if (!list) {
		return false;
	}
	const engine::ObjectId id = effect.get_instance_id();
	// Comparing instance ids means that another effect with equal fields is not removed in its
	// place.
	auto it = std::find_if(list->begin(), list->end(),
			[&](const engine::Variant& entry) { return entry.is_object() && entry.as_object_ref().id() == id; });
	if (it == list->end()) {
		return false;
	}
	list->erase(it);
	return true;
}

void read_flag(const engine::VariantMap& record, std::string_view key, bool& into) {
	if (const engine::Variant* value = record.find(key); value && (value->is_bool() || value->is_number())) {
		into = value->as_bool();
	}
}

void read_real(const engine::VariantMap& record, std::string_view key, double& into) {
	if (const engine::Variant* value = record.find(key); value && value->is_number()) {
		into = value->as_real();
	}
}

void read_text(const engine::VariantMap& record, std::string_view key, std::string& into) {
	if (const engine::Variant* value = record.find(key); value && value->is_string()) {
		into = value->as_string();
	}
}

namespace {
void mark_ranged(engine::VariantMap& stats) {
	// An empty map must stay empty: adding the type would make save write stats that were never
	// given.
	if (!stats.empty()) {
		stats.set("type", "ranged");
	}
}
} // namespace

void RangedStats::save(const engine::VariantMap& value, const FieldInfo& f, engine::VariantMap& record) {
	if (!value.empty()) {
		record.set(f.name, value);
	}
}

void RangedStats::load(engine::VariantMap& value, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* saved = record.find(f.name); saved && saved->is_map()) {
		// Saved stats replace the present map as a whole; keys missing from the record do not
		// survive from before.
		value = saved->as_map();
		mark_ranged(value);
	}
}

void RangedStats::read(engine::VariantMap& value, const FieldInfo& f, ContentReader& in) {
	field_codec::Map::read(value, f, in);
	mark_ranged(value);
}

} // namespace game::effect_helpers
