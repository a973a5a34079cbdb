/*
 * Walks the described fields of every registered effect and of seven catalogue entry types, one
 * field at a time. For a saved field, `probe` makes a value unlike the default, and `Walker::walk`
 * takes it through load, save, a second load and a copy. For a content field, `wrong_kind` makes a
 * value the reader must refuse with an error that names the field. The two tests differ only in
 * the callbacks they put into a `Walker`, so a field added to a class's description is checked
 * without a new test.
 */
#include "game/content/record_fields.h"

#include "game/content/content_errors.h"
#include "game/content/content_reader.h"
#include "game/content/effect_content.h"
#include "game/effects/effect.h"
#include "game/effects/effect_registry.h"
#include "game/items/challenge_data.h"
#include "game/items/character_data.h"
#include "game/items/consumable_data.h"
#include "game/items/difficulty_data.h"
#include "game/items/item_data.h"
#include "game/items/set_data.h"
#include "game/items/upgrade_data.h"
#include "game/items/weapon_data.h"
#include "game/singletons/services.h"

#include "engine/core/json.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::FieldInfo;
using game::FieldKind;

// The value as the save file writes it after one trip through the file, so
// that 2 and 2.0 read alike.
std::string json(const engine::Variant& value) {
	return engine::to_json(engine::parse_json(engine::to_json(value)).value, -1, false);
}

// What the save file hands back: numbers as reals, and so on.
engine::VariantMap through_file(const engine::VariantMap& record) {
	return engine::parse_json(engine::to_json(record)).value.as_map();
}

// Hands out a fresh entry for any id, so records naming entries can be merged.
class AnyEntryCatalogue : public game::EntryCatalogue {
public:
	std::shared_ptr<game::ItemData> find_item(std::string_view id) const override {
		auto item = std::make_shared<game::ItemData>();
		item->my_id = std::string(id);
		return item;
	}
	std::shared_ptr<game::SetData> find_set(std::string_view id) const override {
		auto set = std::make_shared<game::SetData>();
		set->my_id = std::string(id);
		return set;
	}
	// No tracked value is ever found, so records are merged without one.
	const engine::Variant* find_tracked_value(std::string_view, int) const override { return nullptr; }
};

// A saved value for the field that differs from `current`, the value a fresh object saves.
engine::Variant probe(const FieldInfo& f, const engine::Variant* current) {
	// Looked up before the kind, for fields whose saved value needs a particular shape that the
	// kind alone does not give. The transparent std::less<> lets the name be looked up without
	// building a std::string.
	static const std::map<std::string, engine::Variant, std::less<>> by_name = {
			{"custom_args", engine::VariantList{engine::VariantMap{{"arg_index", 2}, {"arg_value", 1}}}},
			{"item_appearances", engine::VariantList{engine::VariantMap{{"position", 4}, {"depth", 2.5}}}},
			{"set_bonuses", engine::VariantList{engine::VariantList{},
									engine::VariantList{engine::VariantMap{{"effect_id", "effect"}, {"key", "stat_armor"}}}}},
			{"sets", engine::VariantList{engine::VariantMap{{"my_id", "set_probe"}, {"name", "SET_PROBE"}}}},
			{"replaced_by", engine::VariantMap{{"my_id", "item_probe"}, {"name", "ITEM_PROBE"}}},
			{"outline_color", "ff112233"},
			{"burning_data", engine::VariantMap{{"chance", 0.5}, {"damage", 3}, {"duration", 4}, {"spread", 1}}},
	};
	if (auto named = by_name.find(f.name); named != by_name.end()) {
		return named->second;
	}
	switch (f.kind) {
	case FieldKind::FLAG:
		// A missing or non-boolean current value counts as false, so the probe is then true.
		return !(current && current->is_bool() && current->as_bool());
	case FieldKind::WHOLE: {
		const std::int64_t now = current ? game::read_whole(*current, 0) : 0;
		// Steps up by one, or down when that would pass the field's maximum: with a maximum of 5,
		// a current 3 gives 4 and a current 5 gives 4.
		return now + 1 <= f.max ? now + 1 : now - 1;
	}
	case FieldKind::REAL:
		// A missing or non-numeric current value counts as 0, so the probe is 1.5; a current 2
		// gives 3.5.
		return (current && current->is_number() ? current->as_real() : 0.0) + 1.5;
	case FieldKind::TEXT:
		return "probe_text";
	case FieldKind::TEXTS:
		return engine::VariantList{"probe_a", "probe_b"};
	case FieldKind::CHOICE: {
		const std::int64_t now = current ? game::read_whole(*current, 0) : 0;
		// Takes the first choice whose number is not the current one. If there is none, the
		// current number is returned and the "was not taken" check in `walk` fails.
		for (std::size_t i = 0; i < f.choice_count; ++i) {
			if (f.choice_at(i).first != now) {
				return f.choice_at(i).first;
			}
		}
		return now;
	}
	case FieldKind::MAP:
		return engine::VariantMap{{"type", "ranged"}, {"damage", 5}};
	case FieldKind::EFFECTS:
		return engine::VariantList{engine::VariantMap{{"effect_id", "effect"}, {"key", "stat_armor"}, {"value", "2"}}};
	default:
		// OBJECT and OBJECTS have no case here, so such a field gets 42 unless it is named in the
		// table above.
		return 42;
	}
}

// A content value of the wrong kind for the field; null for fields that take any value.
engine::Variant wrong_kind(const FieldInfo& f) {
	switch (f.kind) {
	case FieldKind::FLAG:
		return "yes";
	case FieldKind::WHOLE:
		return "seven";
	case FieldKind::REAL:
		return "far";
	case FieldKind::TEXT:
		return 5;
	case FieldKind::TEXTS:
		return "not a list";
	case FieldKind::CHOICE:
		return "no_such_name";
	case FieldKind::MAP:
	case FieldKind::OBJECT:
	case FieldKind::OBJECTS:
	case FieldKind::EFFECTS:
		return 5;
	default:
		// Nil tells `walk` to skip the content check for this field.
		return engine::Variant();
	}
}

// Runs one class's walk: `make` gives a fresh object, `save`, `load` and
// `copy` work on it, `read` reads content into a fresh one.
struct Walker {
	// Objects travel as shared_ptr<void> so that one walk serves unrelated class families; each
	// callback must cast back to the very type `make` converted from.
	std::function<std::shared_ptr<void>()> make;
	std::function<engine::VariantMap(const std::shared_ptr<void>&)> save;
	std::function<void(const std::shared_ptr<void>&, const engine::VariantMap&)> load;
	std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> copy;
	std::function<std::vector<const FieldInfo*>(const std::shared_ptr<void>&)> fields;
	std::function<void(const std::shared_ptr<void>&, game::ContentReader&)> read;
	// Laid under the wrong value when content is read; it stays empty for classes that need no
	// other keys.
	engine::VariantMap required_content;

	// Uses a fresh object for each load and each read, so no field's probe leaks into the next. A
	// failed ASSERT leaves only this walk: the calling test goes on with its next effect or entry
	// type.
	void walk() const {
		const std::shared_ptr<void> blank = make();
		const engine::VariantMap blank_record = save(blank);
		const std::vector<const FieldInfo*> all = fields(blank);
		// An empty field list would make the loop below pass without checking anything.
		ASSERT_FALSE(all.empty());
		for (const FieldInfo* f : all) {
			SCOPED_TRACE(std::string(f->name));
			if (f->saved()) {
				// Starts from the blank record, so this field is the only one changed and a
				// difference in it comes from the probe.
				engine::VariantMap record = blank_record;
				record.set(f->name, probe(*f, blank_record.find(f->name)));
				const std::shared_ptr<void> loaded = make();
				load(loaded, through_file(record));
				const engine::VariantMap saved = save(loaded);
				ASSERT_TRUE(saved.has(f->name));
				EXPECT_NE(json(saved.get(f->name)), json(blank_record.get(f->name))) << "the saved value was not taken";
				const std::shared_ptr<void> again = make();
				// A field could take the probe and yet save it in a form that its own load reads
				// differently; the second trip shows that.
				load(again, through_file(saved));
				EXPECT_EQ(json(save(again).get(f->name)), json(saved.get(f->name))) << "a second round trip differs";
				const engine::VariantMap copied = save(copy(loaded));
				// A field marked as copied must keep the loaded value in the duplicate. One not
				// marked must be back at the blank value, so a wrong mark fails in either
				// direction.
				EXPECT_EQ(json(copied.get(f->name)), json((f->copied() ? saved : blank_record).get(f->name)));
			}
			const engine::Variant wrong = wrong_kind(*f);
			if (f->in_content() && !wrong.is_nil()) {
				engine::VariantMap content = required_content;
				content.set(f->name, wrong);
				game::ContentErrors errors;
				game::ContentReader in(content, "probe.json", "", errors);
				engine::LogCapture quiet;
				read(make(), in);
				EXPECT_FALSE(in.ok());
				// For a field `name` this is "probe.json: /name:". The closing colon keeps an
				// error about a longer name, or about something nested below the field, from
				// counting.
				const std::string where = "probe.json: /" + std::string(f->name) + ":";
				bool named = false;
				// Other errors may be reported as well; one message that starts with this field's
				// path is enough.
				for (const std::string& message : errors.errors()) {
					named = named || message.starts_with(where);
				}
				EXPECT_TRUE(named) << errors.to_text();
			}
		}
	}
};

class RecordFieldsTest : public ::testing::Test {
protected:
	// Both tests begin with freshly reset services, whatever ran before them in the same process.
	void SetUp() override { game::Services::reset_for_tests(); }
};

TEST_F(RecordFieldsTest, EveryEffectFieldSurvivesSaveLoadAndCopyAndRefusesAWrongKind) {
	const game::EffectRegistry& registry = game::effect_registry();
	// Guards against an empty or barely filled registry, with which the loop would pass while
	// checking little.
	ASSERT_GT(registry.size(), 30u);
	for (const std::string& id : registry.ids()) {
		SCOPED_TRACE(id);
		Walker walker;
		// Captures `id` and the registry by reference, which holds because the walker is used up
		// within this turn of the loop.
		walker.make = [&] { return std::static_pointer_cast<void>(registry.instantiate({{"effect_id", id}})); };
		walker.save = [](const std::shared_ptr<void>& e) { return static_cast<game::Effect*>(e.get())->serialize(); };
		walker.load = [](const std::shared_ptr<void>& e, const engine::VariantMap& record) {
			static_cast<game::Effect*>(e.get())->deserialize_and_merge(record);
		};
		walker.copy = [](const std::shared_ptr<void>& e) {
			return std::static_pointer_cast<void>(static_cast<game::Effect*>(e.get())->duplicate());
		};
		walker.fields = [](const std::shared_ptr<void>& e) {
			std::vector<const FieldInfo*> out;
			static_cast<game::Effect*>(e.get())->describe_fields(out);
			return out;
		};
		walker.read = [](const std::shared_ptr<void>& e, game::ContentReader& in) {
			static_cast<game::Effect*>(e.get())->read_content(in);
		};
		walker.walk();
	}
}

TEST_F(RecordFieldsTest, EveryCatalogueEntryFieldSurvivesSaveLoadAndCopyAndRefusesAWrongKind) {
	const AnyEntryCatalogue catalogue;
	// A weapon is read with `weapon_id` and a `stats` map on top of the id and name that the other
	// entries have.
	const engine::VariantMap weapon_content{{"my_id", "weapon_x_1"}, {"name", "X"}, {"weapon_id", "weapon_x"},
			{"stats", engine::VariantMap{{"damage", 1}, {"cooldown", 2}}}};
	const engine::VariantMap entry_content{{"my_id", "x"}, {"name", "X"}};
	engine::VariantMap upgrade_content = entry_content;
	upgrade_content.set("upgrade_id", "upgrade_x");
	struct Case {
		const char* type;
		// Returns the common base pointer, so each concrete type is converted before its pointer
		// becomes void.
		std::function<std::shared_ptr<game::ItemParentData>()> make;
		engine::VariantMap content;
	};
	const std::vector<Case> cases = {
			{"ItemData", [] { return std::make_shared<game::ItemData>(); }, entry_content},
			{"WeaponData", [] { return std::make_shared<game::WeaponData>(); }, weapon_content},
			{"CharacterData", [] { return std::make_shared<game::CharacterData>(); }, entry_content},
			{"UpgradeData", [] { return std::make_shared<game::UpgradeData>(); }, upgrade_content},
			{"ConsumableData", [] { return std::make_shared<game::ConsumableData>(); }, entry_content},
			{"DifficultyData", [] { return std::make_shared<game::DifficultyData>(); }, entry_content},
			{"ChallengeData", [] { return std::make_shared<game::ChallengeData>(); }, entry_content},
	};
	using game::ItemParentData;
	// The cast back is valid because `make` turned an ItemParentData pointer into void. Erasing a
	// derived pointer directly would not promise the same address.
	auto entry = [](const std::shared_ptr<void>& e) { return static_cast<ItemParentData*>(e.get()); };
	for (const Case& c : cases) {
		SCOPED_TRACE(c.type);
		Walker walker;
		walker.make = [&] { return std::static_pointer_cast<void>(c.make()); };
		walker.save = [&](const std::shared_ptr<void>& e) { return entry(e)->serialize(); };
		walker.load = [&](const std::shared_ptr<void>& e, const engine::VariantMap& record) {
			// The catalogue answers for whatever ids the probes name, such as "set_probe" and
			// "item_probe", so no real content has to be loaded.
			entry(e)->deserialize_and_merge(record, &catalogue);
		};
		walker.copy = [&](const std::shared_ptr<void>& e) {
			return std::static_pointer_cast<void>(entry(e)->duplicate_entry());
		};
		walker.fields = [&](const std::shared_ptr<void>& e) {
			std::vector<const FieldInfo*> out;
			entry(e)->describe_fields(out);
			return out;
		};
		walker.read = [&](const std::shared_ptr<void>& e, game::ContentReader& in) { entry(e)->load_content(in); };
		walker.required_content = c.content;
		walker.walk();
	}
}

} // namespace
