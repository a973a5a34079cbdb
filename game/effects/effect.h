#pragma once

#include "game/content/record_fields.h"
#include "game/effects/custom_arg.h"
#include "game/effects/effect_enums.h"

#include "engine/core/object.h"
#include "engine/core/variant.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

// Declares a class's effect identifier: the "effect_id" of its records, by
// which the effect registry rebuilds it. Put it in the public part.
#define GAME_EFFECT_ID(id_text)                                              \
	static constexpr std::string_view ID = id_text;                          \
	std::string_view get_id() const override { return ID; }                  \
	std::shared_ptr<Effect> duplicate() const override {                     \
		auto copy = std::make_shared<std::remove_cvref_t<decltype(*this)>>(); \
		copy->_copy_fields(*this);                                           \
		return copy;                                                         \
	}

// Opens the body of an effect class with fields of its own: its object
// macro, its identifier and its field table `fields()`, defined in its .cpp
// (see game/content/record_fields.h). A class without fields of its own
// writes ENGINE_OBJECT and GAME_EFFECT_ID instead.
#define GAME_EFFECT(Class, Base, id_text) \
	ENGINE_OBJECT(Class, Base)            \
public:                                   \
	GAME_EFFECT_ID(id_text)               \
	GAME_RECORD_FIELDS(Class, ::game::Effect)

// One effect of a catalogue entry: a small data object that changes one
// player's effects dictionary when its holder is given (`apply`) and undoes
// exactly that when the holder is taken away (`unapply`), builds its tooltip
// line (`get_text`) and turns into a saved record and back.
//
// The object belongs to one holder (an entry copy held by a player, a set
// bonus, a parent effect); the same object is applied and later unapplied,
// and filed effects are removed by identity. Readers test kinds with
// `is_class`, which includes subclasses, so the class tree is a contract.
//
// Subclasses add fields through a field table (GAME_EFFECT), which saves,
// loads, copies and reads them from content after their parent's, and
// override `apply`, `unapply`, `get_args` and `_add_custom_args` as needed.
class Effect : public engine::Object {
	ENGINE_OBJECT(Effect, engine::Object)
public:
	using StorageMethod = game::StorageMethod;
	using Sign = game::Sign;

	static constexpr std::string_view ID = "effect";
	// The identifier of the object's own class.
	virtual std::string_view get_id() const { return ID; }
	// A new object of the same class with the content fields copied (lists
	// are new, nested objects shared) and the run-time fields at defaults.
	virtual std::shared_ptr<Effect> duplicate() const;

	// Content, set by the catalogue's data.
	std::string key;      // empty: the base apply/unapply change nothing
	std::string text_key; // empty: `key` is the text key
	std::int64_t value = 0;
	std::string custom_key; // the list that the list methods write into
	StorageMethod storage_method = StorageMethod::SUM;
	Sign effect_sign = Sign::FROM_VALUE;
	std::vector<CustomArg> custom_args;
	// Run-time state.
	double curse_factor = 0.0;
	engine::Variant base_value = 0; // what `key` held before this object's last REPLACE

	virtual ~Effect() override = default;

	virtual void apply(int player_index);
	virtual void unapply(int player_index);

	// The tooltip line for this player; without `colored` it has no colour tags.
	virtual std::string get_text(int player_index, bool colored = true);
	// The arguments before the custom rules: `value` and the translated key.
	virtual std::vector<std::string> get_args(int player_index) const;

	std::string get_arg_value(const CustomArg& custom_arg, const std::string& base_text, int player_index) const;
	// FROM_VALUE by `value`, FROM_ARG by `from_value`; other signs unchanged.
	Sign get_sign(Sign from_sign, std::int64_t from_value) const;
	std::string get_formatted(Format from_format, const std::string& text, ArgValue arg_value) const;

	// The record holds only the configured argument rules, never the
	// built-in ones a class adds before its first text, so a record does not
	// grow each time it is saved and read back.
	engine::VariantMap serialize() const;
	void deserialize_and_merge(const engine::VariantMap& record);
	// Reads the content fields of the class chain; faults go through `in`.
	void read_content(ContentReader& in);

	static std::span<const Field<Effect>> fields();
	// Every field of the class chain, the base's first.
	virtual void describe_fields(std::vector<const FieldInfo*>& out) const;

protected:
	// The field hooks of the class chain (GAME_EFFECT writes a subclass's).
	virtual void _save_fields(engine::VariantMap& record) const;
	virtual void _load_fields(const engine::VariantMap& record);
	virtual void _copy_fields(const Effect& from);
	virtual void _read_fields(ContentReader& in);

	// Appends the class's built-in argument rules to `custom_args`; runs
	// once per object, before its first text. The base adds none.
	virtual void _add_custom_args() {}

	// The displayed key of the default arguments.
	std::string _displayed_key() const;

private:
	static void _save_rules(const Effect& effect, const FieldInfo& f, engine::VariantMap& record);
	static void _load_rules(Effect& effect, const FieldInfo& f, const engine::VariantMap& record);
	static void _copy_rules(Effect& into, const Effect& from);
	static void _read_rules(Effect& effect, const FieldInfo& f, ContentReader& in);
	std::size_t _configured_count() const;

	bool _custom_args_added = false;
	std::size_t _configured_custom_args = 0; // how many of `custom_args` came from content
};

} // namespace game
