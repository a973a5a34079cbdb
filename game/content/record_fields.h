#pragma once

#include "game/content/content_reader.h"
#include "game/effects/record_values.h"
#include "game/global/enum_names.h"

#include "engine/core/math.h"
#include "engine/core/texture_ref.h"
#include "engine/core/variant.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

// A record class (an effect, a catalogue entry, weapon or unit stats)
// describes each of its fields once, in a table; the table saves, loads,
// copies and reads content. The default of a field is its member
// initializer: content that leaves a field out keeps it.
//
//   class SpikeEffect : public Effect {
//   	GAME_EFFECT(SpikeEffect, Effect, "spike") // or GAME_RECORD_FIELDS(Class, Root) outside effects
//   public:
//   	int damage = 3;
//   	std::string sound;
//   	WeaponType against = WeaponType::MELEE;
//   	int hits = 0; // counted during a wave
//   };
//
//   std::span<const Field<SpikeEffect>> SpikeEffect::fields() {
//   	static constexpr Field<SpikeEffect> FIELDS[] = {
//   			field::whole<&SpikeEffect::damage>("damage").in_range(0, 1000).saved_as_text(),
//   			field::text<&SpikeEffect::sound>("sound").omitted_when_empty(),
//   			field::choice<&SpikeEffect::against, WEAPON_TYPE_NAMES>("against"),
//   			field::whole<&SpikeEffect::hits>("hits").run_state(),
//   	};
//   	return FIELDS;
//   }
//
// Content then reads {"damage": 5, "against": "ranged"} and refuses
// {"damage": "five"} or {"damage": 4294967297}, naming the file and JSON
// pointer; saving writes "damage" as "5"; loading takes a saved key back
// (an absent one leaves the field as it is, unless it `resets_when_absent`);
// a copy takes every copied field. A kind the builders below lack gets a
// codec of its own (`field::custom`) or a row over the whole object
// (`field::row`).

enum class FieldKind { FLAG, WHOLE, REAL, TEXT, TEXTS, CHOICE, MAP, VALUE, EFFECTS, OBJECT, OBJECTS };

// What a field takes part in.
enum FieldUse : unsigned {
	FIELD_SAVED = 1,   // written to and read from saved records
	FIELD_CONTENT = 2, // read from content files
	FIELD_COPIED = 4,  // taken by a copy
};

// What a table tells of one field without its class: enough to walk every
// field of every record class in a test or a tool.
struct FieldInfo {
	std::string_view name;
	FieldKind kind = FieldKind::VALUE;
	unsigned uses = FIELD_SAVED | FIELD_CONTENT | FIELD_COPIED;
	bool as_text = false;    // whole numbers (and choices) saved as decimal text
	bool omit_empty = false; // texts and objects: an empty one is not saved
	bool is_required = false; // content must hold it
	// Whole numbers: what content may hold (clamped to the member's type).
	std::int64_t min = std::numeric_limits<std::int64_t>::min();
	std::int64_t max = std::numeric_limits<std::int64_t>::max();
	// Loading: an absent or unreadable key sets this instead of keeping the field.
	bool resets = false;
	double reset_to = 0.0;
	// Choices: the numbers and names of the enum's table.
	std::size_t choice_count = 0;
	std::pair<std::int64_t, std::string_view> (*choice_at)(std::size_t) = nullptr;

	bool saved() const { return (uses & FIELD_SAVED) != 0; }
	bool in_content() const { return (uses & FIELD_CONTENT) != 0; }
	bool copied() const { return (uses & FIELD_COPIED) != 0; }
};

// One field of the record class `R`. Build it with the `field::` functions.
template <class R>
struct Field : FieldInfo {
	void (*save)(const R&, const FieldInfo&, engine::VariantMap&) = nullptr;
	void (*load)(R&, const FieldInfo&, const engine::VariantMap&) = nullptr;
	void (*copy)(R&, const R&) = nullptr;
	void (*read)(R&, const FieldInfo&, ContentReader&) = nullptr;

	// Run state of one holder: saved, never read from content, and a copy
	// starts from the member's default.
	constexpr Field run_state() const { return _with_uses(FIELD_SAVED); }
	// Saved and copied, never read from content (counters a copy carries on).
	constexpr Field not_in_content() const { return _with_uses(FIELD_SAVED | FIELD_COPIED); }
	// Read from content and copied, never saved.
	constexpr Field content_only() const { return _with_uses(FIELD_CONTENT | FIELD_COPIED); }
	// Only copied: set by code (links between entries).
	constexpr Field copy_only() const { return _with_uses(FIELD_COPIED); }
	constexpr Field saved_as_text() const {
		Field f = *this;
		f.as_text = true;
		return f;
	}
	constexpr Field required() const {
		Field f = *this;
		f.is_required = true;
		return f;
	}
	constexpr Field omitted_when_empty() const {
		Field f = *this;
		f.omit_empty = true;
		return f;
	}
	constexpr Field in_range(std::int64_t low, std::int64_t high) const {
		Field f = *this;
		f.min = std::max(f.min, low);
		f.max = std::min(f.max, high);
		return f;
	}
	// Loading a record without the key sets `value` (numbers and flags) or
	// empties the field (texts and lists) instead of keeping it.
	constexpr Field resets_when_absent(double value = 0.0) const {
		Field f = *this;
		f.resets = true;
		f.reset_to = value;
		return f;
	}

private:
	constexpr Field _with_uses(unsigned uses_) const {
		Field f = *this;
		f.uses = uses_;
		return f;
	}
};

// Runs a table over one object. `save_fields` and `load_fields` take the
// saved fields, `read_fields` the content ones, `copy_fields` the copied ones.
template <class R>
void save_fields(std::span<const Field<R>> table, const R& from, engine::VariantMap& record) {
	for (const Field<R>& f : table) {
		if (f.saved() && f.save) {
			f.save(from, f, record);
		}
	}
}

template <class R>
void load_fields(std::span<const Field<R>> table, R& into, const engine::VariantMap& record) {
	for (const Field<R>& f : table) {
		if (f.saved() && f.load) {
			f.load(into, f, record);
		}
	}
}

template <class R>
void copy_fields(std::span<const Field<R>> table, R& into, const R& from) {
	for (const Field<R>& f : table) {
		if (f.copied() && f.copy) {
			f.copy(into, from);
		}
	}
}

template <class R>
void read_fields(std::span<const Field<R>> table, R& into, ContentReader& in) {
	for (const Field<R>& f : table) {
		if (!f.in_content()) {
			continue;
		}
		if (f.is_required && !in.has(f.name)) {
			in.error(f.name, "missing required field");
		}
		if (f.read) {
			f.read(into, f, in);
		}
	}
}

template <class R>
void describe_fields(std::span<const Field<R>> table, std::vector<const FieldInfo*>& out) {
	for (const Field<R>& f : table) {
		out.push_back(&f);
	}
}

// Codecs: how one kind of member is saved, loaded, copied and read. Each
// has the four static functions `save`, `load`, `copy` and `read` over the
// member itself; the builders below wrap them for a table.
namespace field_codec {


struct Assign {
	template <class T>
	static void copy(T& into, const T& from) {
		into = from;
	}
};

struct Flag : Assign {
	static constexpr FieldKind KIND = FieldKind::FLAG;
	static void save(const bool& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(bool& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(bool& value, const FieldInfo& f, ContentReader& in);
};

struct Real : Assign {
	static constexpr FieldKind KIND = FieldKind::REAL;
	static void save(const double& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(double& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(double& value, const FieldInfo& f, ContentReader& in);
};

struct Text : Assign {
	static constexpr FieldKind KIND = FieldKind::TEXT;
	static void save(const std::string& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(std::string& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(std::string& value, const FieldInfo& f, ContentReader& in);
};

struct Texts : Assign {
	static constexpr FieldKind KIND = FieldKind::TEXTS;
	static void save(const std::vector<std::string>& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(std::vector<std::string>& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(std::vector<std::string>& value, const FieldInfo& f, ContentReader& in);
};

// An object of any keys, kept as written (a stats record).
struct Map : Assign {
	static constexpr FieldKind KIND = FieldKind::MAP;
	static void save(const engine::VariantMap& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(engine::VariantMap& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(engine::VariantMap& value, const FieldInfo& f, ContentReader& in);
};

// Any value, kept as written.
struct Value : Assign {
	static constexpr FieldKind KIND = FieldKind::VALUE;
	static void save(const engine::Variant& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(engine::Variant& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(engine::Variant& value, const FieldInfo& f, ContentReader& in);
};

// An image as its content path.
struct Texture : Assign {
	static constexpr FieldKind KIND = FieldKind::TEXT;
	static void save(const engine::TextureRef& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(engine::TextureRef& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(engine::TextureRef& value, const FieldInfo& f, ContentReader& in);
};

// A colour: content writes "#rrggbb[aa]" or [r, g, b(, a)]; saved as "#rrggbbaa".
struct Colour : Assign {
	static constexpr FieldKind KIND = FieldKind::TEXT;
	static void save(const engine::Color& value, const FieldInfo& f, engine::VariantMap& record);
	static void load(engine::Color& value, const FieldInfo& f, const engine::VariantMap& record);
	static void read(engine::Color& value, const FieldInfo& f, ContentReader& in);
};

// Checks a content whole number against the field's range and the member's
// type; false (with the error reported) when it does not fit.
bool whole_fits(std::int64_t number, std::int64_t type_min, std::int64_t type_max, const FieldInfo& f,
		ContentReader& in);

struct Whole : Assign {
	static constexpr FieldKind KIND = FieldKind::WHOLE;
	template <class T>
	static void save(const T& value, const FieldInfo& f, engine::VariantMap& record) {
		const auto number = static_cast<std::int64_t>(value);
		record.set(f.name, f.as_text ? engine::Variant(std::to_string(number)) : engine::Variant(number));
	}
	template <class T>
	static void load(T& value, const FieldInfo& f, const engine::VariantMap& record) {
		const engine::Variant* saved = record.find(f.name);
		const std::optional<std::int64_t> number = saved ? try_read_whole(*saved) : std::nullopt;
		if (number && *number >= std::numeric_limits<T>::min() && *number <= std::numeric_limits<T>::max()) {
			value = static_cast<T>(*number);
		} else if (f.resets) {
			value = static_cast<T>(f.reset_to);
		}
	}
	template <class T>
	static void read(T& value, const FieldInfo& f, ContentReader& in) {
		if (!in.has(f.name)) {
			return;
		}
		const std::int64_t number = in.get_int(f.name, static_cast<std::int64_t>(value));
		if (whole_fits(number, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), f, in)) {
			value = static_cast<T>(number);
		}
	}
};

// An enum through its name table: saved as its number, written in content
// as a name of the table or a number the table holds.
template <const auto& TABLE>
struct Choice : Assign {
	static constexpr FieldKind KIND = FieldKind::CHOICE;
	using Enum = std::remove_cvref_t<decltype(TABLE[0].value)>;

	static std::pair<std::int64_t, std::string_view> at(std::size_t i) {
		return {static_cast<std::int64_t>(TABLE[i].value), TABLE[i].name};
	}
	static void save(const Enum& value, const FieldInfo& f, engine::VariantMap& record) {
		Whole::save(static_cast<int>(value), f, record);
	}
	// A number the table lacks (a newer or damaged save) reads as the first entry.
	static void load(Enum& value, const FieldInfo& f, const engine::VariantMap& record) {
		const engine::Variant* saved = record.find(f.name);
		if (const std::optional<std::int64_t> number = saved ? try_read_whole(*saved) : std::nullopt) {
			value = enum_from_number(TABLE, *number).value_or(TABLE[0].value);
		}
	}
	static void read(Enum& value, const FieldInfo& f, ContentReader& in) {
		const engine::Variant* written = in.get_raw(f.name);
		if (!written) {
			return;
		}
		if (written->is_string()) {
			if (const auto named = enum_from_name(TABLE, written->as_string())) {
				value = *named;
				return;
			}
		} else if (written->is_number() && written->as_real() == static_cast<double>(written->as_int())) {
			if (const auto numbered = enum_from_number(TABLE, written->as_int())) {
				value = *numbered;
				return;
			}
		}
		std::string allowed;
		for (const auto& entry : TABLE) {
			allowed += (allowed.empty() ? "" : ", ") + std::string(entry.name);
		}
		in.error(f.name, "unknown value " + written->to_string() + " (expected one of " + allowed + ")");
	}
};

} // namespace field_codec

// One enum read from content outside a table, by a name of `TABLE` or a
// number it holds; `fallback` when absent or refused (an error through `in`).
template <const auto& TABLE>
auto read_choice(ContentReader& in, std::string_view key, typename field_codec::Choice<TABLE>::Enum fallback) {
	FieldInfo f;
	f.name = key;
	auto value = fallback;
	field_codec::Choice<TABLE>::read(value, f, in);
	return value;
}

// Builders of table rows: `field::text<&Class::member>("name")`. The class
// of the row is the member's; name it when the member is inherited:
// `field::text<&Base::member, Class>("name")`.
namespace field {

namespace detail {
template <class>
struct Member;
template <class C, class T>
struct Member<T C::*> {
	using Owner = C;
	using Type = T;
};
} // namespace detail

template <auto M>
using OwnerOf = typename detail::Member<decltype(M)>::Owner;

// A row whose member goes through `Codec` (see field_codec).
template <class Codec, auto M, class R = OwnerOf<M>>
constexpr Field<R> custom(std::string_view name, FieldKind kind = Codec::KIND) {
	Field<R> f;
	f.name = name;
	f.kind = kind;
	f.save = [](const R& r, const FieldInfo& info, engine::VariantMap& record) { Codec::save(r.*M, info, record); };
	f.load = [](R& r, const FieldInfo& info, const engine::VariantMap& record) { Codec::load(r.*M, info, record); };
	f.copy = [](R& into, const R& from) { Codec::copy(into.*M, from.*M); };
	f.read = [](R& r, const FieldInfo& info, ContentReader& in) { Codec::read(r.*M, info, in); };
	return f;
}

// A row over the whole object, for a field whose handling needs more than
// its member (a cache rebuilt on load, a list partly built by code). A null
// function leaves that part out.
template <class R>
constexpr Field<R> row(std::string_view name, FieldKind kind, decltype(Field<R>::save) save,
		decltype(Field<R>::load) load, decltype(Field<R>::copy) copy, decltype(Field<R>::read) read) {
	Field<R> f;
	f.name = name;
	f.kind = kind;
	f.save = save;
	f.load = load;
	f.copy = copy;
	f.read = read;
	return f;
}

template <auto M, class R = OwnerOf<M>>
constexpr Field<R> flag(std::string_view name) {
	return custom<field_codec::Flag, M, R>(name);
}
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> whole(std::string_view name) {
	return custom<field_codec::Whole, M, R>(name);
}
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> real(std::string_view name) {
	return custom<field_codec::Real, M, R>(name);
}
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> text(std::string_view name) {
	return custom<field_codec::Text, M, R>(name);
}
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> texts(std::string_view name) {
	return custom<field_codec::Texts, M, R>(name);
}
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> texture(std::string_view name) {
	return custom<field_codec::Texture, M, R>(name);
}
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> colour(std::string_view name) {
	return custom<field_codec::Colour, M, R>(name);
}
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> map(std::string_view name) {
	return custom<field_codec::Map, M, R>(name);
}
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> value(std::string_view name) {
	return custom<field_codec::Value, M, R>(name);
}
// A link to another entry, set by whoever links the catalogue: only copied.
template <auto M, class R = OwnerOf<M>>
constexpr Field<R> link(std::string_view name) {
	Field<R> f;
	f.name = name;
	f.kind = FieldKind::OBJECT;
	f.uses = FIELD_COPIED;
	f.copy = [](R& into, const R& from) { into.*M = from.*M; };
	return f;
}

template <auto M, const auto& TABLE, class R = OwnerOf<M>>
constexpr Field<R> choice(std::string_view name) {
	Field<R> f = custom<field_codec::Choice<TABLE>, M, R>(name);
	f.choice_count = std::size(TABLE);
	f.choice_at = &field_codec::Choice<TABLE>::at;
	return f;
}

} // namespace field

// Inside a record class of a hierarchy rooted at `Root`, after its
// ENGINE_OBJECT line (it calls the parent as `Super`): declares the
// class's table `fields()` (defined in its .cpp) and runs it after the
// parent's in saving, loading, copying, the content read and the field list.
// The root declares the hooks as virtual and runs its own table in them.
#define GAME_RECORD_FIELDS(Class, Root)                                             \
public:                                                                             \
	static std::span<const ::game::Field<Class>> fields();                          \
	void describe_fields(std::vector<const ::game::FieldInfo*>& out) const override { \
		Super::describe_fields(out);                                                \
		::game::describe_fields(fields(), out);                                     \
	}                                                                               \
                                                                                    \
protected:                                                                          \
	void _save_fields(::engine::VariantMap& record) const override {                \
		Super::_save_fields(record);                                                \
		::game::save_fields(fields(), *this, record);                               \
	}                                                                               \
	void _load_fields(const ::engine::VariantMap& record) override {                \
		Super::_load_fields(record);                                                \
		::game::load_fields(fields(), *this, record);                               \
	}                                                                               \
	void _copy_fields(const Root& from) override {                                  \
		Super::_copy_fields(from);                                                  \
		if (const auto* same = dynamic_cast<const Class*>(&from)) {                 \
			::game::copy_fields(fields(), *this, *same);                            \
		}                                                                           \
	}                                                                               \
	void _read_fields(::game::ContentReader& in) override {                         \
		Super::_read_fields(in);                                                    \
		::game::read_fields(fields(), *this, in);                                   \
	}                                                                               \
                                                                                    \
private:

} // namespace game
