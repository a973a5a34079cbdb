/*
 * Builds the texts of a challenge and declares the fields its content record fills. Names and
 * descriptions are translation keys, so the text methods gather arguments and let the given text
 * service fill the numbered places.
 */
#include "game/items/challenge_data.h"

#include "game/content/content_reader.h"

#include "engine/core/strings.h"

namespace game {

std::string ChallengeData::get_name_text(const EntryText& texts) const {
	return texts.text(name, {std::to_string(number)});
}

std::string ChallengeData::get_description_text(const EntryText& texts) const {
	std::vector<std::string> args;
	// The key's prefix chooses the argument layout. Character challenges pass one argument, the
	// translated name; the others pass the threshold as {0}, the stat as {1} and the additional
	// arguments from {2} on. A description's places must match its layout.
	if (name.starts_with("CHARACTER_")) {
		args.push_back(texts.tr(name));
	} else {
		args.push_back(std::to_string(value));
		args.push_back(texts.tr(engine::strings::to_upper(stat)));
		for (const engine::Variant& arg : additional_args) {
			// Numbers and other non-string values are turned into text first, then looked up as
			// keys like the strings.
			args.push_back(texts.tr(arg.is_string() ? arg.as_string() : arg.to_string()));
		}
	}
	return texts.text(description, args);
}

std::string ChallengeData::get_reward_type_string() const { return engine::strings::to_upper(enum_name(REWARD_TYPE_NAMES, reward_type)); }

namespace {
// Extra text arguments: a list kept as written.
struct ArgumentList : field_codec::Assign {
	static constexpr FieldKind KIND = FieldKind::VALUE;
	static void save(const engine::VariantList& value, const FieldInfo& f, engine::VariantMap& record) {
		record.set(f.name, value);
	}
	static void load(engine::VariantList& value, const FieldInfo& f, const engine::VariantMap& record) {
		// A missing entry or one that is not a list leaves the current value untouched.
		if (const engine::Variant* saved = record.find(f.name); saved && saved->is_list()) {
			value = saved->as_list();
		}
	}
	static void read(engine::VariantList& value, const FieldInfo& f, ContentReader& in) {
		// An absent field is accepted and keeps the default; a value of another type is reported
		// and also leaves the list as it was.
		if (const engine::Variant* args = in.get_raw(f.name)) {
			if (args->is_list()) {
				value = args->as_list();
			} else {
				in.error(f.name, "expected a list");
			}
		}
	}
};
} // namespace

// The table is static, so the returned span stays valid after the call. Two entries share the name
// "reward": one takes the id as text, the other stands for the linked object.
std::span<const Field<ChallengeData>> ChallengeData::fields() {
	static constexpr Field<ChallengeData> FIELDS[] = {
			field::text<&ChallengeData::description>("description").content_only(),
			field::choice<&ChallengeData::reward_type, REWARD_TYPE_NAMES>("reward_type").content_only(),
			field::text<&ChallengeData::reward_id>("reward").content_only(),
			field::link<&ChallengeData::reward>("reward"),
			field::whole<&ChallengeData::number>("number").content_only(),
			field::text<&ChallengeData::stat>("stat").content_only(),
			field::custom<ArgumentList, &ChallengeData::additional_args>("additional_args").content_only(),
	};
	return FIELDS;
}

} // namespace game
