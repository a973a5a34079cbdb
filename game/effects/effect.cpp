/*
 * Applies an effect to one player's dictionary, takes it back, and builds its tooltip line. apply
 * and unapply branch on the same storage_method: sums and pairs are undone by arithmetic or by
 * matching an entry, while shared keys and replacements also need the player's ledger. Saving,
 * loading, copying and content reading run through one field table. get_text starts from get_args,
 * then passes each argument rule through value, sign and format in that order. Built-in rules join
 * custom_args at the first text, so records and copies take only the configured ones in front of
 * them.
 */
#include "game/effects/effect.h"

#include "game/effects/effect_ledger.h"
#include "game/effects/record_values.h"
#include "game/singletons/rich_text_builder.h"
#include "game/singletons/run_data.h"
#include "game/items/run_entry.h"
#include "game/singletons/services.h"
#include "game/singletons/utils.h"
#include "game/singletons/weapon_service.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace game {

namespace {

// Keeps a real number real and otherwise works in whole numbers: a real 1.5 plus 2 becomes 3.5, a
// whole 1 plus 2 becomes 3.
void add_to_number(engine::Variant& number, std::int64_t amount) {
	if (number.is_real()) {
		number = number.as_real() + static_cast<double>(amount);
	} else {
		number = number.as_int() + amount;
	}
}

// The list stored under `list_key`, or null (with a warning) when the
// dictionary has no such key: content naming unknown keys is malformed.
engine::VariantList* find_list(engine::VariantMap& effects, const std::string& list_key, const Effect& effect) {
	engine::Variant* list = effects.find(list_key);
	if (!list) {
		engine::log_warning("Effect: '" + std::string(effect.get_id()) + "' names the unknown list '" + list_key + "'");
		return nullptr;
	}
	return &list->as_list();
}

// Callers read element 1 of a matching entry without checking it again; the size test here is what
// allows that.
bool is_pair_named(const engine::Variant& entry, std::string_view name) {
	if (!entry.is_list()) {
		return false;
	}
	const engine::VariantList& pair = entry.as_list();
	return pair.size() >= 2 && pair[0].is_string() && pair[0].as_string() == name;
}

} // namespace

// A subclass that inherited this unchanged would be copied as a plain Effect, so each one needs
// GAME_EFFECT_ID to create its own type.
std::shared_ptr<Effect> Effect::duplicate() const {
	auto copy = std::make_shared<Effect>();
	copy->_copy_fields(*this);
	return copy;
}

std::span<const Field<Effect>> Effect::fields() {
	// The last row has its own four callbacks because configured and built-in rules share one
	// vector, and only the configured ones may reach records and copies.
	static constexpr Field<Effect> FIELDS[] = {
			field::text<&Effect::key>("key"),
			field::text<&Effect::custom_key>("custom_key"),
			field::text<&Effect::text_key>("text_key"),
			field::choice<&Effect::storage_method, STORAGE_METHOD_NAMES>("storage_method"),
			field::whole<&Effect::value>("value").saved_as_text(),
			field::choice<&Effect::effect_sign, SIGN_NAMES>("effect_sign"),
			field::value<&Effect::base_value>("base_value").run_state(),
			field::real<&Effect::curse_factor>("curse_factor").run_state().resets_when_absent(0.0),
			field::row<Effect>("custom_args", FieldKind::OBJECTS, &Effect::_save_rules, &Effect::_load_rules,
					&Effect::_copy_rules, &Effect::_read_rules),
	};
	return FIELDS;
}

// Built-in rules are appended behind the configured ones, so a prefix length is enough to tell
// them apart. With two configured rules and one built-in, the vector holds 3 after the first text
// and this still returns 2. Before that text every rule counts as configured.
std::size_t Effect::_configured_count() const {
	return _custom_args_added ? _configured_custom_args : custom_args.size();
}

void Effect::_save_rules(const Effect& effect, const FieldInfo& f, engine::VariantMap& record) {
	engine::VariantList rules;
	const std::size_t configured = effect._configured_count();
	for (std::size_t i = 0; i < configured; ++i) {
		rules.emplace_back(effect.custom_args[i].serialize());
	}
	record.set(f.name, std::move(rules));
}

void Effect::_load_rules(Effect& effect, const FieldInfo& f, const engine::VariantMap& record) {
	const engine::Variant* rules = record.find(f.name);
	// A record without a rule list leaves the present rules, and the flag that describes them,
	// untouched.
	if (!rules || !rules->is_list()) {
		return;
	}
	effect.custom_args.clear();
	for (const engine::Variant& rule_record : rules->as_list()) {
		CustomArg rule;
		// An entry that is not a map still yields a default rule, so the list keeps its length.
		if (rule_record.is_map()) {
			rule.deserialize_and_merge(rule_record.as_map());
		}
		effect.custom_args.push_back(std::move(rule));
	}
	// Clearing the list removed the built-in rules too; resetting the flag lets the next get_text
	// count the new rules and append the built-ins again.
	effect._custom_args_added = false;
}

// The target receives no built-in rules even when the source has already shown its text; it
// appends its own at its first get_text.
void Effect::_copy_rules(Effect& into, const Effect& from) {
	const auto configured = static_cast<std::ptrdiff_t>(from._configured_count());
	into.custom_args.assign(from.custom_args.begin(), from.custom_args.begin() + configured);
	into._custom_args_added = false;
}

void Effect::_read_rules(Effect& effect, const FieldInfo& f, ContentReader& in) {
	if (!in.has(f.name)) {
		return;
	}
	effect.custom_args.clear();
	for (ContentReader& rule_in : in.get_object_list(f.name)) {
		CustomArg rule;
		rule.read_content(rule_in);
		rule_in.warn_unknown_keys();
		effect.custom_args.push_back(std::move(rule));
	}
	// As after loading, the built-in rules went with the cleared list and must be added again.
	effect._custom_args_added = false;
}

// The qualified name is needed: inside the class an unqualified call would find this method and
// not the free function.
void Effect::describe_fields(std::vector<const FieldInfo*>& out) const { game::describe_fields(fields(), out); }

void Effect::_save_fields(engine::VariantMap& record) const { save_fields(fields(), *this, record); }

void Effect::_load_fields(const engine::VariantMap& record) { load_fields(fields(), *this, record); }

void Effect::_copy_fields(const Effect& from) { copy_fields(fields(), *this, from); }

void Effect::_read_fields(ContentReader& in) { read_fields(fields(), *this, in); }

engine::VariantMap Effect::serialize() const {
	// get_id is virtual, so the record names the object's own class even though serialize itself
	// is not overridden.
	engine::VariantMap record{{"effect_id", get_id()}};
	_save_fields(record);
	return record;
}

void Effect::deserialize_and_merge(const engine::VariantMap& record) { _load_fields(record); }

void Effect::read_content(ContentReader& in) { _read_fields(in); }

void Effect::apply(int player_index) {
	if (key.empty() || player_index == RunData::DUMMY_PLAYER_INDEX) {
		return;
	}
	RunData& run = RunData::get();
	engine::VariantMap& effects = run.get_player_effects(player_index);
	EffectLedger& ledger = run.get_player_effect_ledger(player_index);

	switch (storage_method) {
	case StorageMethod::KEY_VALUE: {
		engine::VariantList* list = find_list(effects, custom_key, *this);
		if (!list) {
			return;
		}
		// One pair per key gathers all holders: applying 3 and then 2 leaves a single pair with 5.
		auto entry = std::find_if(list->begin(), list->end(), [&](const auto& e) { return is_pair_named(e, key); });
		if (entry != list->end()) {
			add_to_number(entry->as_list()[1], value);
		} else {
			list->push_back(engine::VariantList{key, value});
		}
		return;
	}
	case StorageMethod::APPEND_KEY: {
		engine::VariantList* list = find_list(effects, custom_key, *this);
		if (!list) {
			return;
		}
		const bool listed = std::find(list->begin(), list->end(), engine::Variant(key)) != list->end();
		// The ledger is called even when the key is already listed, because it must count this
		// holder; the key itself goes into the list once, for the first holder.
		if (ledger.add_key_holder(custom_key, key, listed)) {
			list->push_back(key);
		}
		return;
	}
	case StorageMethod::APPEND_KEY_VALUE: {
		engine::VariantList* list = find_list(effects, custom_key, *this);
		if (list) {
			// Pairs are not merged here, unlike KEY_VALUE: 3 and 2 under one key stay two entries.
			list->push_back(engine::VariantList{key, value});
		}
		return;
	}
	case StorageMethod::REPLACE: {
		engine::Variant* slot = effects.find(key);
		if (!slot) {
			engine::log_warning("Effect: '" + std::string(get_id()) + "' replaces the unknown key '" + key + "'");
			return;
		}
		// The covered value must be taken before the slot is overwritten. It goes both into the
		// ledger, which can undo replacements in any order, and into this object, which unapply
		// falls back on when the ledger has no entry for it.
		base_value = *slot;
		ledger.push_replacement(key, *this, *slot);
		*slot = value;
		return;
	}
	case StorageMethod::SUM:
	default: {
		engine::Variant* slot = effects.find(key);
		if (!slot) {
			engine::log_warning("Effect: '" + std::string(get_id()) + "' adds to the unknown key '" + key + "'");
			return;
		}
		add_to_number(*slot, value);
		return;
	}
	}
}

// Undoes the change with the key, custom_key, value and storage_method the object has now, so
// these must not change while it is applied: a SUM applied at 5 and undone at 3 would leave 2
// behind.
void Effect::unapply(int player_index) {
	if (key.empty() || player_index == RunData::DUMMY_PLAYER_INDEX) {
		return;
	}
	RunData& run = RunData::get();
	engine::VariantMap& effects = run.get_player_effects(player_index);
	EffectLedger& ledger = run.get_player_effect_ledger(player_index);

	switch (storage_method) {
	case StorageMethod::KEY_VALUE: {
		engine::VariantList* list = find_list(effects, custom_key, *this);
		if (!list) {
			return;
		}
		auto entry = std::find_if(list->begin(), list->end(), [&](const auto& e) { return is_pair_named(e, key); });
		if (entry == list->end()) {
			return;
		}
		engine::Variant& amount = entry->as_list()[1];
		add_to_number(amount, -value);
		// A pair is dropped once its amount is back at zero. After holders of 3 and 2, undoing the
		// first leaves 2 and undoing the second removes the entry.
		if (amount.as_real() == 0.0) {
			list->erase(entry);
		}
		return;
	}
	case StorageMethod::APPEND_KEY: {
		engine::VariantList* list = find_list(effects, custom_key, *this);
		if (!list) {
			return;
		}
		auto entry = std::find(list->begin(), list->end(), engine::Variant(key));
		// The ledger returns true only if the key was passed as listed, so the erase never
		// receives the end iterator.
		if (ledger.remove_key_holder(custom_key, key, entry != list->end())) {
			list->erase(entry);
		}
		return;
	}
	case StorageMethod::APPEND_KEY_VALUE: {
		engine::VariantList* list = find_list(effects, custom_key, *this);
		if (!list) {
			return;
		}
		// Entries carry no owner, so key and value together pick the one to remove; equal pairs
		// are interchangeable and the first will do.
		auto entry = std::find_if(list->begin(), list->end(), [&](const engine::Variant& e) {
			return is_pair_named(e, key) && read_whole(e.as_list()[1]) == value;
		});
		if (entry != list->end()) {
			list->erase(entry);
		}
		return;
	}
	case StorageMethod::REPLACE: {
		engine::Variant* slot = effects.find(key);
		if (!slot) {
			return;
		}
		engine::Variant restored;
		bool known = false;
		// There are three outcomes. True: this was the latest replacement and the slot gets its
		// covered value back. False but known: a later replacement still holds the slot, which
		// must stay as it is. Not known: the ledger has no entry, and base_value is used.
		if (ledger.pop_replacement(key, *this, restored, known)) {
			*slot = restored;
		} else if (!known) {
			*slot = base_value; // applied before a resume: only the object itself remembers
		}
		return;
	}
	case StorageMethod::SUM:
	default: {
		if (engine::Variant* slot = effects.find(key)) {
			add_to_number(*slot, -value);
		}
		return;
	}
	}
}

std::string Effect::_displayed_key() const {
	// Keys in this list lose their last two characters for display, so "abc_1" is shown as "abc".
	if (custom_key == "starting_weapon" && key.size() >= 2) {
		return key.substr(0, key.size() - 2);
	}
	return key;
}

std::vector<std::string> Effect::get_args(int) const {
	// Argument rules address these by position: index 0 is the value, index 1 the translated key.
	return {Utils::whole_to_text(value), tr(engine::strings::to_upper(_displayed_key()))};
}

Effect::Sign Effect::get_sign(Sign from_sign, std::int64_t from_value) const {
	auto by = [](std::int64_t number) {
		return number > 0 ? Sign::POSITIVE : (number < 0 ? Sign::NEGATIVE : Sign::NEUTRAL);
	};
	switch (from_sign) {
	case Sign::FROM_VALUE:
		return by(value);
	case Sign::FROM_ARG:
		return by(from_value);
	default:
		return from_sign;
	}
}

std::string Effect::get_arg_value(const CustomArg& custom_arg, const std::string& base_text, int player_index) const {
	const auto weapons = RunData::get().get_player_weapons(player_index);
	switch (custom_arg.arg_value) {
	case ArgValue::USUAL:
		return base_text;
	case ArgValue::VALUE:
		return Utils::whole_to_text(value);
	case ArgValue::ABS_VALUE:
		return Utils::whole_to_text(std::llabs(value));
	case ArgValue::KEY:
		return tr(engine::strings::to_upper(custom_arg.arg_key.empty() ? key : custom_arg.arg_key));
	case ArgValue::UNIQUE_WEAPONS: {
		std::set<std::string> ids;
		for (const auto& weapon : weapons) {
			// The set counts weapons sharing an id once. With value 3 and weapon ids a, a, b this
			// gives 6, while ADDITIONAL_WEAPONS gives 9.
			ids.insert(weapon->weapon_id);
		}
		return Utils::whole_to_text(value * static_cast<std::int64_t>(ids.size()));
	}
	case ArgValue::ADDITIONAL_WEAPONS:
		return Utils::whole_to_text(value * static_cast<std::int64_t>(weapons.size()));
	case ArgValue::TIER:
		switch (value) {
		case 1:
			return tr("TIER_II");
		case 2:
			return tr("TIER_III");
		case 3:
			return tr("TIER_IV");
		default:
			return tr("TIER_I");
		}
	case ArgValue::SCALING_STAT:
		// The value is in hundredths: 150 is passed on as 1.5.
		return Utils::get().get_scaling_stat_icon_text(key, static_cast<double>(value) / 100.0, false);
	case ArgValue::SCALING_STAT_VALUE: {
		const WeaponService::ScalingStats pair = {{key, static_cast<double>(value) / 100.0}};
		return Utils::real_to_text(WeaponService::get().sum_scaling_stat_values(pair, player_index));
	}
	case ArgValue::MAX_NB_OF_WAVES:
		return Utils::whole_to_text(RunData::get().nb_of_waves);
	case ArgValue::TIER_IV_WEAPONS:
	case ArgValue::TIER_I_WEAPONS: {
		const bool legendary = custom_arg.arg_value == ArgValue::TIER_IV_WEAPONS;
		const auto count = std::count_if(weapons.begin(), weapons.end(), [&](const auto& weapon) {
			return legendary ? weapon->tier >= RunEntry::TIER_LEGENDARY : weapon->tier <= RunEntry::TIER_COMMON;
		});
		return Utils::whole_to_text(value * static_cast<std::int64_t>(count));
	}
	}
	// Each named value returns inside the switch, so only a number outside the enum gets here; it
	// is shown as USUAL would be.
	engine::log_warning("Effect: wrong value " + std::to_string(static_cast<int>(custom_arg.arg_value)));
	return base_text;
}

std::string Effect::get_formatted(Format from_format, const std::string& text, ArgValue arg_value) const {
	switch (from_format) {
	case Format::USUAL:
		return text;
	case Format::PERCENT:
		// Turns hundredths into a plain number: the text 25 becomes 0.25.
		return Utils::real_to_text(Utils::text_to_real(text) / 100.0);
	case Format::ARG_VALUE_AS_NUMBER:
		return Utils::whole_to_text(static_cast<int>(arg_value));
	case Format::REMOVE_OPERATOR: {
		std::string result = text;
		// Removes every minus sign in the text, not just a leading one.
		result.erase(std::remove(result.begin(), result.end(), '-'), result.end());
		return result;
	}
	}
	engine::log_warning("Effect: wrong format " + std::to_string(static_cast<int>(from_format)));
	return text;
}

std::string Effect::get_text(int player_index, bool colored) {
	const std::string text_key_used = engine::strings::to_upper(text_key.empty() ? key : text_key);
	std::vector<std::string> args = get_args(player_index);
	std::vector<Sign> signs(args.size(), get_sign(effect_sign, value));

	if (!_custom_args_added) {
		// The count must be taken before the built-in rules are appended, or they would be saved
		// and copied as configured ones.
		_configured_custom_args = custom_args.size();
		_add_custom_args();
		_custom_args_added = true;
	}

	// Rules run in order on the same arguments, so a second rule for an index starts from the text
	// the first one left.
	for (const CustomArg& rule : custom_args) {
		// Cast to an unsigned size, -1 would become the largest possible index and the padding
		// loop below would try to grow the list up to it.
		if (rule.arg_index < 0) {
			engine::log_warning("Effect: argument rule with negative index " + std::to_string(rule.arg_index));
			continue;
		}
		const auto i = static_cast<std::size_t>(rule.arg_index);
		// Both vectors grow together so that each argument keeps its sign. With two arguments, a
		// rule for index 3 adds indices 2 and 3.
		while (args.size() <= i) {
			args.emplace_back();
			signs.push_back(Sign::NEUTRAL);
		}
		args[i] = get_arg_value(rule, args[i], player_index);
		// The sign is read before formatting, since REMOVE_OPERATOR would hide it: "-5" is marked
		// NEGATIVE first and then written as "5".
		signs[i] = get_sign(rule.arg_sign, Utils::text_to_whole(args[i]));
		args[i] = get_formatted(rule.arg_format, args[i], rule.arg_value);
	}

	return services().text_builder().text(text_key_used, args, colored ? signs : std::vector<Sign>());
}

} // namespace game
