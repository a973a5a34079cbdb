/*
 * Saves, loads and reads from content the members that record tables describe, with one codec for
 * each kind of member. Loading takes a saved value of a fitting type; otherwise the member stays
 * as it is or, in the codecs that look at f.resets, is reset. Reading content starts from the
 * member's current value, so a field the content leaves out keeps its default.
 */
#include "game/content/record_fields.h"

#include "game/effects/record_values.h"

#include "engine/core/class_db.h"

namespace game::field_codec {

// The tighter of the field's range and the member's own range wins on each side: in_range(0, 1000)
// on a signed 8-bit member gives 0 to 127, so 200 is refused. The check is made in 64 bits, before
// Whole::read narrows the number, so a large value cannot wrap into range.
bool whole_fits(std::int64_t number, std::int64_t type_min, std::int64_t type_max, const FieldInfo& f,
		ContentReader& in) {
	const std::int64_t low = std::max(f.min, type_min);
	const std::int64_t high = std::min(f.max, type_max);
	if (number >= low && number <= high) {
		return true;
	}
	in.error(f.name, "a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", got " +
							 std::to_string(number));
	return false;
}

void Texture::save(const engine::TextureRef& value, const FieldInfo& f, engine::VariantMap& record) {
	if (f.omit_empty && value.is_empty()) {
		return;
	}
	record.set(f.name, value.path());
}

void Texture::load(engine::TextureRef& value, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* path = record.find(f.name); path && path->is_string()) {
		value = engine::TextureRef(path->as_string());
	}
}

void Texture::read(engine::TextureRef& value, const FieldInfo& f, ContentReader& in) {
	// Without this test an absent key would still rebuild the reference from its own path.
	if (in.has(f.name)) {
		value = engine::TextureRef(in.get_string(f.name, value.path()));
	}
}

void Colour::save(const engine::Color& value, const FieldInfo& f, engine::VariantMap& record) {
	record.set(f.name, "#" + value.to_html(true));
}

void Colour::load(engine::Color& value, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* saved = record.find(f.name)) {
		engine::VariantCast<engine::Color>::from(*saved, value);
	}
}

void Colour::read(engine::Color& value, const FieldInfo& f, ContentReader& in) {
	value = in.get_color(f.name, value);
}

void Flag::save(const bool& value, const FieldInfo& f, engine::VariantMap& record) { record.set(f.name, value); }

void Flag::load(bool& value, const FieldInfo& f, const engine::VariantMap& record) {
	// Numbers count as flags too. Any other type falls through to the reset, where a reset_to of
	// 1.0 gives true and the default 0.0 gives false.
	if (const engine::Variant* saved = record.find(f.name); saved && (saved->is_bool() || saved->is_number())) {
		value = saved->as_bool();
	} else if (f.resets) {
		value = f.reset_to != 0.0;
	}
}

void Flag::read(bool& value, const FieldInfo& f, ContentReader& in) { value = in.get_bool(f.name, value); }

void Real::save(const double& value, const FieldInfo& f, engine::VariantMap& record) { record.set(f.name, value); }

void Real::load(double& value, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* saved = record.find(f.name); saved && saved->is_number()) {
		value = saved->as_real();
	} else if (f.resets) {
		value = f.reset_to;
	}
}

void Real::read(double& value, const FieldInfo& f, ContentReader& in) { value = in.get_real(f.name, value); }

void Text::save(const std::string& value, const FieldInfo& f, engine::VariantMap& record) {
	// An omitted empty text leaves no trace in the record. If the member's default is "hit" and
	// the text was emptied, loading into a fresh object gives "hit" again, unless the field resets
	// when absent.
	if (f.omit_empty && value.empty()) {
		return;
	}
	record.set(f.name, value);
}

void Text::load(std::string& value, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* saved = record.find(f.name); saved && saved->is_string()) {
		value = saved->as_string();
	} else if (f.resets) {
		value.clear();
	}
}

void Text::read(std::string& value, const FieldInfo& f, ContentReader& in) { value = in.get_string(f.name, value); }

void Texts::save(const std::vector<std::string>& value, const FieldInfo& f, engine::VariantMap& record) {
	engine::VariantList list;
	list.reserve(value.size());
	for (const std::string& text : value) {
		list.emplace_back(text);
	}
	// An empty list is written as well, so loading can tell it from an absent key.
	record.set(f.name, std::move(list));
}

void Texts::load(std::vector<std::string>& value, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* saved = record.find(f.name); saved && saved->is_list()) {
		value = read_texts(saved->as_list());
	} else if (f.resets) {
		value.clear();
	}
}

void Texts::read(std::vector<std::string>& value, const FieldInfo& f, ContentReader& in) {
	// get_string_list gives an empty list for an absent key, which would wipe the default.
	if (in.has(f.name)) {
		value = in.get_string_list(f.name);
	}
}

void Map::save(const engine::VariantMap& value, const FieldInfo& f, engine::VariantMap& record) {
	if (f.omit_empty && value.empty()) {
		return;
	}
	record.set(f.name, value);
}

void Map::load(engine::VariantMap& value, const FieldInfo& f, const engine::VariantMap& record) {
	if (const engine::Variant* saved = record.find(f.name); saved && saved->is_map()) {
		value = saved->as_map();
	} else if (f.resets) {
		value = engine::VariantMap();
	}
}

void Map::read(engine::VariantMap& value, const FieldInfo& f, ContentReader& in) {
	if (std::optional<ContentReader> object = in.get_object(f.name)) {
		// Takes the object's fields as they stand; keys inside it are neither checked nor warned
		// about here.
		value = object->fields();
	}
}

void Value::save(const engine::Variant& value, const FieldInfo& f, engine::VariantMap& record) {
	record.set(f.name, value);
}

void Value::load(engine::Variant& value, const FieldInfo& f, const engine::VariantMap& record) {
	// Any value that is present is taken, whatever its type. Only an absent key reaches the reset,
	// which does not use reset_to.
	if (const engine::Variant* saved = record.find(f.name)) {
		value = *saved;
	} else if (f.resets) {
		value = engine::Variant();
	}
}

void Value::read(engine::Variant& value, const FieldInfo& f, ContentReader& in) {
	if (const engine::Variant* written = in.get_raw(f.name)) {
		value = *written;
	}
}

} // namespace game::field_codec
