#pragma once

#include "engine/core/signal.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The texts of one locale from one source (a CSV file, a content pack).
// Shared between whoever loaded it and the TranslationServer that answers
// from it; removing it from the server does not destroy it.
class Translation {
public:
	explicit Translation(std::string locale);

	// As given to the constructor, normalised like TranslationServer::set_locale.
	const std::string& locale() const { return _locale; }

	// A later text for the same key replaces the earlier one.
	void add_message(std::string key, std::string text);
	// Null when this table has no text for `key`. The pointer lives until the
	// key is added again or the table is destroyed.
	const std::string* get_message(std::string_view key) const;
	std::size_t message_count() const { return _messages.size(); }

private:
	struct Hash {
		using is_transparent = void;
		std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
	};

	std::string _locale;
	std::unordered_map<std::string, std::string, Hash, std::equal_to<>> _messages;
};

// Turns text keys into the player's language. The app owns one and hands it
// to whatever shows text; content packs add and remove whole tables while
// the game runs. Lookup for locale "fr_FR": tables of "fr_FR", then "fr",
// then the fallback "en", newest table first within a locale; a key nobody
// translates comes back as itself, so a missing text is visible, not blank.
class TranslationServer {
public:
	static constexpr std::string_view FALLBACK_LOCALE = "en";

	// The locale changed (texts shown from keys are looked up again).
	Signal<> locale_changed;

	TranslationServer();
	TranslationServer(const TranslationServer&) = delete;
	TranslationServer& operator=(const TranslationServer&) = delete;

	// Adding a table already present does nothing; null is refused.
	void add_translation(std::shared_ptr<Translation> translation);
	// Unknown tables are ignored.
	void remove_translation(const std::shared_ptr<Translation>& translation);
	const std::vector<std::shared_ptr<Translation>>& get_translations() const { return _translations; }
	// The distinct locales of the tables added, sorted; for a language menu.
	std::vector<std::string> get_loaded_locales() const;

	// "fr-fr", "fr_FR" and "FR_fr" all mean "fr_FR". The locale need not have a
	// table: lookups then fall through to its language and the fallback.
	void set_locale(std::string locale);
	const std::string& get_locale() const { return _locale; }

	std::string translate(std::string_view key) const;

	// Reads a translation sheet: a header row `keys,<locale>,<locale>...`, then
	// one row per key with its texts. Returns one table per locale column (not
	// added to any server). Empty cells add nothing; columns whose header is
	// empty or starts with '_' (translator notes) are ignored. Keys are taken
	// as written. Rows with the wrong number of cells, empty keys and repeated
	// keys are reported with `source_name` and line, and skipped or
	// overridden; they never stop the load. An unreadable file returns no
	// tables. Every problem is logged and, when `error` is given, written
	// there one per line (empty when all was well).
	static std::vector<std::shared_ptr<Translation>> load_csv(
			std::string_view csv_text, std::string_view source_name, std::string* error);

	// Replaces "{0}".."{n}" with args[0]..args[n]. A placeholder without an
	// argument stays as written; inserted arguments are not searched again.
	static std::string format(std::string_view text, const std::vector<std::string>& args);

	// The normal form of a locale name: language lower case, a two-letter
	// region upper case, '-' read as '_'.
	static std::string normalize_locale(std::string_view locale);

private:
	const std::string* _find(std::string_view locale, std::string_view key) const;

	std::vector<std::shared_ptr<Translation>> _translations; // oldest first
	std::string _locale;
	std::vector<std::string> _lookup_locales; // _locale, its parents, then the fallback
};

} // namespace engine
