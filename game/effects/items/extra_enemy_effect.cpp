/*
 * Keeps a wave group together with the path it was loaded from. Only the path goes into saved
 * records and filed entries; the group is read again from its resource whenever a record or
 * content file supplies the path. The static row functions handle both members as one field, so
 * they change together. After a failed load the path stays set and the group is null.
 */
#include "game/effects/items/extra_enemy_effect.h"

#include "game/content/content_errors.h"
#include "game/content/content_reader.h"
#include "game/singletons/services.h"
#include "game/zones/wave_group_data.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/resource_loader.h"

namespace game {

namespace {
std::shared_ptr<WaveGroupData> load_group(const std::string& path) {
	engine::ResourceLoader* loader = services().resource_loader();
	// A missing loader or an empty path gives null without a warning; the failures further down
	// are logged.
	if (!loader || path.empty()) {
		return nullptr;
	}
	std::string error;
	const std::optional<std::string> text = loader->read_text(path, &error);
	if (!text) {
		engine::log_warning("ExtraEnemyEffect: group '" + path + "' unreadable: " + error);
		return nullptr;
	}
	const engine::JsonParseResult parsed = engine::parse_json(*text);
	// Text that parses but has another root, such as [1, 2], is refused too, because the reader is
	// built from a map.
	if (!parsed.ok || !parsed.value.is_map()) {
		engine::log_warning("ExtraEnemyEffect: group '" + path + "' is not a JSON object");
		return nullptr;
	}
	ContentErrors errors;
	ContentReader in(parsed.value.as_map(), path, "", errors);
	auto group = std::make_shared<WaveGroupData>();
	group->load_content(in);
	// Problems are gathered in `errors` while the group is being filled, so this test has to
	// follow load_content. A group with errors is dropped whole instead of being used half read.
	if (errors.has_errors()) {
		engine::log_warning("ExtraEnemyEffect: group '" + path + "': " + errors.to_text());
		return nullptr;
	}
	return group;
}
} // namespace

// Uses the path, not the group, so the entry is the same whether or not the group could be loaded.
engine::VariantList ExtraEnemyEffect::_entry() const { return {extra_group_path, value}; }

void ExtraEnemyEffect::_save_group(const ExtraEnemyEffect& effect, const FieldInfo& f, engine::VariantMap& record) {
	record.set(f.name, effect.extra_group_path);
}

void ExtraEnemyEffect::_load_group(ExtraEnemyEffect& effect, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* path = record.find(f.name); path && path->is_string()) {
		// The path is stored before loading, so it survives a failed load and is written out again
		// by _save_group. A field that is absent or not text leaves both members as they were.
		effect.extra_group_path = path->as_string();
		effect.extra_group_data = load_group(effect.extra_group_path);
	}
}

void ExtraEnemyEffect::_copy_group(ExtraEnemyEffect& into, const ExtraEnemyEffect& from) {
	into.extra_group_path = from.extra_group_path;
	// The copy takes over the group already loaded instead of reading the resource a second time.
	into.extra_group_data = from.extra_group_data;
}

void ExtraEnemyEffect::_read_group(ExtraEnemyEffect& effect, const FieldInfo& f, ContentReader& in) {
	if (in.has(f.name)) {
		effect.extra_group_path = in.get_string(f.name);
		effect.extra_group_data = load_group(effect.extra_group_path);
	}
}

std::span<const Field<ExtraEnemyEffect>> ExtraEnemyEffect::fields() {
	// The row is named "extra_group_data" but its saved text is a path, which is why it needs its
	// own save, load, copy and read functions.
	static constexpr Field<ExtraEnemyEffect> FIELDS[] = {
			field::row<ExtraEnemyEffect>("extra_group_data", FieldKind::TEXT, &ExtraEnemyEffect::_save_group,
					&ExtraEnemyEffect::_load_group, &ExtraEnemyEffect::_copy_group, &ExtraEnemyEffect::_read_group),
	};
	return FIELDS;
}

} // namespace game
