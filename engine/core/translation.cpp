/*
 * Answers text keys from a list of per-locale tables and builds such tables from CSV text.
 * set_locale() turns the chosen locale into an ordered list of locales to try; translate() walks
 * that list and asks _find() for each entry, which searches the tables from newest to oldest.
 * Locale names are compared as plain strings, so both tables and server pass them through
 * normalize_locale() first. load_csv() and format() use no server state: the caller adds the
 * loaded tables and fills in placeholders itself.
 */
#include "engine/core/translation.h"

#include "engine/core/csv.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <unordered_set>

namespace engine {

Translation::Translation(std::string locale) : _locale(TranslationServer::normalize_locale(locale)) {}

void Translation::add_message(std::string key, std::string text) { _messages.insert_or_assign(std::move(key), std::move(text)); }

const std::string* Translation::get_message(std::string_view key) const {
	const auto found = _messages.find(key);
	return found == _messages.end() ? nullptr : &found->second;
}

TranslationServer::TranslationServer() { set_locale(std::string(FALLBACK_LOCALE)); }

void TranslationServer::add_translation(std::shared_ptr<Translation> translation) {
	// get_loaded_locales() and _find() dereference the entries unchecked, so null must stay out
	// even where NDEBUG removes the assert.
	if (!translation) {
		assert(false && "TranslationServer::add_translation given null");
		return;
	}
	// Compared by pointer: two tables for one locale can both be present, and adding one again
	// does not make it the newest.
	if (std::find(_translations.begin(), _translations.end(), translation) == _translations.end()) {
		_translations.push_back(std::move(translation));
	}
}

void TranslationServer::remove_translation(const std::shared_ptr<Translation>& translation) {
	std::erase(_translations, translation);
}

std::vector<std::string> TranslationServer::get_loaded_locales() const {
	std::vector<std::string> locales;
	for (const auto& translation : _translations) {
		locales.push_back(translation->locale());
	}
	std::sort(locales.begin(), locales.end());
	locales.erase(std::unique(locales.begin(), locales.end()), locales.end());
	return locales;
}

std::string TranslationServer::normalize_locale(std::string_view locale) {
	std::string result;
	std::size_t start = 0;
	bool first = true;
	// The <= lets an empty last part through, so "fr_" keeps its underscore; an empty name yields
	// an empty result.
	while (start <= locale.size()) {
		std::size_t end = locale.find_first_of("-_", start);
		if (end == std::string_view::npos) {
			end = locale.size();
		}
		std::string part(locale.substr(start, end - start));
		if (first) {
			part = strings::to_lower(part);
		} else {
			result += '_';
			// Longer parts keep their case: "ZH-Hans-cn" becomes "zh_Hans_CN".
			if (part.size() == 2) {
				part = strings::to_upper(part);
			}
		}
		result += part;
		first = false;
		start = end + 1;
	}
	return result;
}

void TranslationServer::set_locale(std::string locale) {
	const std::string before = _locale;
	_locale = normalize_locale(locale);
	if (_locale.empty()) {
		_locale = FALLBACK_LOCALE;
	}
	// "zh_Hans_CN" looks in "zh_Hans_CN", "zh_Hans", "zh", then the fallback.
	_lookup_locales.clear();
	std::string current = _locale;
	for (;;) {
		_lookup_locales.push_back(current);
		const std::size_t cut = current.rfind('_');
		if (cut == std::string::npos) {
			break;
		}
		current.resize(cut);
	}
	// "en_US" already has "en" as its parent, so the fallback is not listed twice.
	if (std::find(_lookup_locales.begin(), _lookup_locales.end(), FALLBACK_LOCALE) == _lookup_locales.end()) {
		_lookup_locales.emplace_back(FALLBACK_LOCALE);
	}
	// Emitted after the lookup list is rebuilt, so handlers that call translate() get the new
	// language.
	if (_locale != before) {
		locale_changed.emit();
	}
}

const std::string* TranslationServer::_find(std::string_view locale, std::string_view key) const {
	for (auto it = _translations.rbegin(); it != _translations.rend(); ++it) {
		if ((*it)->locale() == locale) {
			// A table without the key does not end the search; an older one of the same locale may
			// have it.
			if (const std::string* text = (*it)->get_message(key)) {
				return text;
			}
		}
	}
	return nullptr;
}

std::string TranslationServer::translate(std::string_view key) const {
	for (const std::string& locale : _lookup_locales) {
		if (const std::string* text = _find(locale, key)) {
			return *text;
		}
	}
	return std::string(key);
}

std::vector<std::shared_ptr<Translation>> TranslationServer::load_csv(
		std::string_view csv_text, std::string_view source_name, std::string* error) {
	if (error) {
		error->clear();
	}
	auto report = [&](int line, const std::string& message) {
		std::string text(source_name);
		if (line > 0) {
			text += ':' + std::to_string(line);
		}
		text += ": " + message;
		log_warning("TranslationServer: " + text);
		if (error) {
			*error += error->empty() ? text : '\n' + text;
		}
	};

	std::string parse_error;
	std::vector<int> lines;
	const auto rows = parse_csv(csv_text, &parse_error, &lines);
	if (!rows) {
		report(0, parse_error);
		return {};
	}
	if (rows->empty()) {
		report(0, "empty, expected a header row 'keys,<locale>...'");
		return {};
	}

	// Which table each column fills; -1 for the key column and ignored ones.
	const std::vector<std::string>& header = rows->front();
	std::vector<std::shared_ptr<Translation>> tables;
	std::vector<int> column_table(header.size(), -1);
	for (std::size_t column = 1; column < header.size(); ++column) {
		const std::string& cell = header[column];
		if (cell.starts_with('_')) {
			continue;
		}
		if (cell.empty()) {
			report(lines.front(), "column " + std::to_string(column + 1) + " has no locale; ignored");
			continue;
		}
		// Normalised before the duplicate check, so "fr-fr" and "fr_FR" count as the same locale.
		const std::string locale = normalize_locale(cell);
		const auto same = [&](const auto& table) { return table->locale() == locale; };
		if (std::any_of(tables.begin(), tables.end(), same)) {
			report(lines.front(), "locale '" + locale + "' has a second column; ignored");
			continue;
		}
		// For the header keys,en,_note,fr column_table ends as -1, 0, -1, 1.
		column_table[column] = static_cast<int>(tables.size());
		tables.push_back(std::make_shared<Translation>(locale));
	}
	if (tables.empty()) {
		report(lines.front(), "no locale columns in the header row");
		return {};
	}

	std::unordered_set<std::string> keys;
	for (std::size_t index = 1; index < rows->size(); ++index) {
		const std::vector<std::string>& row = (*rows)[index];
		const int line = lines[index];
		if (std::all_of(row.begin(), row.end(), [](const std::string& cell) { return cell.empty(); })) {
			continue; // blank line
		}
		// Equal lengths keep the column_table lookup below within range.
		if (row.size() != header.size()) {
			report(line, "row has " + std::to_string(row.size()) + " cells, expected " +
								 std::to_string(header.size()) + "; skipped");
			continue;
		}
		const std::string& key = row.front();
		if (key.empty()) {
			report(line, "row has texts but no key; skipped");
			continue;
		}
		// A repeated row is still applied cell by cell, so where it has an empty cell the earlier
		// text remains.
		if (!keys.insert(key).second) {
			report(line, "key '" + key + "' appears again; its texts replace the earlier ones");
		}
		for (std::size_t column = 1; column < row.size(); ++column) {
			// An empty text stored here would be found by _find() and hide the fallback's text.
			if (column_table[column] >= 0 && !row[column].empty()) {
				tables[static_cast<std::size_t>(column_table[column])]->add_message(key, row[column]);
			}
		}
	}
	return tables;
}

std::string TranslationServer::format(std::string_view text, const std::vector<std::string>& args) {
	constexpr std::size_t MAX_DIGITS = 9; // keeps the index within int range
	std::string result;
	result.reserve(text.size());
	std::size_t i = 0;
	while (i < text.size()) {
		if (text[i] == '{') {
			std::size_t end = i + 1;
			std::size_t index = 0;
			// isdigit needs a non-negative value, which bytes of UTF-8 text may not be as plain
			// char. A tenth digit ends the loop, so the '}' test fails and the text stays literal.
			while (end < text.size() && end - i - 1 < MAX_DIGITS && std::isdigit(static_cast<unsigned char>(text[end]))) {
				index = index * 10 + static_cast<std::size_t>(text[end] - '0');
				++end;
			}
			// The first test demands at least one digit, so "{}" is copied as it stands.
			if (end > i + 1 && end < text.size() && text[end] == '}') {
				if (index < args.size()) {
					result += args[index];
					i = end + 1;
					continue;
				}
			}
		}
		// Only one character is copied, so a placeholder right after a stray brace still works:
		// "{{0}" with "x" gives "{x".
		result += text[i];
		++i;
	}
	return result;
}

} // namespace engine
