/*
 * Tests translated text from lookup in one table, through the server's choice between tables, to
 * loading tables from a CSV sheet and filling in numbered arguments. The server tries the current
 * locale, then its language, then English, and finally returns the key itself. Locale names are
 * normalised on the way in, so different spellings meet the same tables. Malformed sheet rows are
 * expected to be reported both in the log and in the error text, while the good rows still load.
 */
#include "engine/core/translation.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Translation;
using engine::TranslationServer;

// Builds a table for one locale from key and text pairs, so a test can state its data in one line.
std::shared_ptr<Translation> table(const std::string& locale, const std::vector<std::pair<std::string, std::string>>& texts) {
	auto translation = std::make_shared<Translation>(locale);
	for (const auto& [key, text] : texts) {
		translation->add_message(key, text);
	}
	return translation;
}

class TranslationServerTest : public testing::Test {
protected:
	TranslationServer server;
};

} // namespace

TEST(Translation, AnswersOnlyItsOwnKeys) {
	Translation fr("fr");
	fr.add_message("YES", "Oui");
	// A missing key gives a null pointer, so this has to stop the test before the pointer is
	// dereferenced.
	ASSERT_NE(fr.get_message("YES"), nullptr);
	EXPECT_EQ(*fr.get_message("YES"), "Oui");
	EXPECT_EQ(fr.get_message("yes"), nullptr) << "keys are case sensitive";
	// Adding a key again replaces its text, and the message count stays at 1.
	fr.add_message("YES", "Ouais");
	EXPECT_EQ(*fr.get_message("YES"), "Ouais");
	EXPECT_EQ(fr.message_count(), 1U);
}

TEST_F(TranslationServerTest, MissingKeyShowsAsItself) {
	// No table has been added yet; the key comes back just as it does when a table lacks it.
	EXPECT_EQ(server.translate("MENU_PLAY"), "MENU_PLAY");
	server.add_translation(table("en", {{"MENU_QUIT", "Quit"}}));
	EXPECT_EQ(server.translate("MENU_PLAY"), "MENU_PLAY");
	EXPECT_EQ(server.translate(""), "");
}

TEST_F(TranslationServerTest, LocaleChangesAtRunTime) {
	server.add_translation(table("en", {{"MENU_PLAY", "Play"}}));
	server.add_translation(table("de", {{"MENU_PLAY", "Spielen"}}));
	EXPECT_EQ(server.get_locale(), "en");
	EXPECT_EQ(server.translate("MENU_PLAY"), "Play");
	server.set_locale("de");
	EXPECT_EQ(server.translate("MENU_PLAY"), "Spielen");
	server.set_locale("en");
	EXPECT_EQ(server.translate("MENU_PLAY"), "Play");
}

TEST_F(TranslationServerTest, NewestTableAnswersFirstAndRemovedTableStopsAnswering) {
	auto base = table("fr", {{"GOLD", "Or"}, {"WAVE", "Vague"}});
	auto pack = table("fr", {{"GOLD", "Pièces"}});
	server.set_locale("fr");
	server.add_translation(base);
	// For the same locale the table added last is asked first. The pack overrides GOLD, and WAVE,
	// which it lacks, still comes from the base.
	server.add_translation(pack);
	server.add_translation(base); // already there: must not jump ahead of the pack
	EXPECT_EQ(server.translate("GOLD"), "Pièces");
	EXPECT_EQ(server.translate("WAVE"), "Vague");

	server.remove_translation(pack);
	EXPECT_EQ(server.translate("GOLD"), "Or");
	server.remove_translation(base);
	EXPECT_EQ(server.translate("WAVE"), "WAVE");
	EXPECT_TRUE(server.get_translations().empty());
	server.remove_translation(pack); // unknown by now: ignored
}

TEST_F(TranslationServerTest, FallsBackFromRegionToLanguageToEnglish) {
	server.add_translation(table("en", {{"A", "en A"}, {"B", "en B"}, {"C", "en C"}}));
	server.add_translation(table("fr", {{"A", "fr A"}, {"B", "fr B"}}));
	server.add_translation(table("fr_CA", {{"A", "fr_CA A"}}));
	server.add_translation(table("fr_FR", {{"A", "fr_FR A"}}));
	struct Case {
		const char* locale;
		const char* key;
		const char* text;
	};
	// For fr_FR, A is found in the region's table, B in fr, C in en, and D nowhere, so the key is
	// shown. fr_BE has no table and goes straight to fr, not to another region's table. An empty
	// locale means English.
	const Case cases[] = {
			{"fr_FR", "A", "fr_FR A"},
			{"fr_FR", "B", "fr B"},
			{"fr_FR", "C", "en C"},
			{"fr_FR", "D", "D"},
			{"fr-ca", "A", "fr_CA A"},
			{"fr_BE", "A", "fr A"},
			{"fr", "A", "fr A"},
			{"de_DE", "B", "en B"},
			{"", "A", "en A"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.locale << " " << c.key);
		server.set_locale(c.locale);
		EXPECT_EQ(server.translate(c.key), c.text);
	}
	EXPECT_EQ(server.get_loaded_locales(), (std::vector<std::string>{"en", "fr", "fr_CA", "fr_FR"}));
}

TEST(TranslationServer, NormalizesLocaleNames) {
	const std::pair<const char*, const char*> cases[] = {
			{"fr_FR", "fr_FR"}, {"fr-fr", "fr_FR"}, {"FR_fr", "fr_FR"}, {"zh-Hans-cn", "zh_Hans_CN"}, {"PT", "pt"}};
	for (const auto& [given, expected] : cases) {
		SCOPED_TRACE(given);
		EXPECT_EQ(TranslationServer::normalize_locale(given), expected);
	}
}

TEST(TranslationServer, LoadsSheetWithQuotedCells) {
	// The sheet starts with a UTF-8 byte order mark, which must not become part of the "keys"
	// heading. The _notes column yields no table, and the blank row is skipped without an error.
	// Inside quotes, commas and line breaks belong to the text, and a doubled quote stands for
	// one.
	const std::string sheet = "\xEF\xBB\xBFkeys,en,fr,_notes\r\n"
							  "MENU_PLAY,Play,Jouer,main menu\r\n"
							  "GREETING,\"Hello, {0}!\",\"Bonjour, {0} !\",\r\n"
							  "QUOTE,\"He said \"\"run\"\"\",,\r\n"
							  "TWO_LINES,\"Wave {0}\nbegins\",\"Vague {0}\ncommence\",\r\n"
							  "\r\n"
							  "lower_case_key,as is,tel quel,\r\n";
	std::string error;
	const auto tables = TranslationServer::load_csv(sheet, "strings.csv", &error);
	EXPECT_EQ(error, "");
	ASSERT_EQ(tables.size(), 2U);
	EXPECT_EQ(tables[0]->locale(), "en");
	EXPECT_EQ(tables[1]->locale(), "fr");

	TranslationServer server;
	for (const auto& translation : tables) {
		server.add_translation(translation);
	}
	struct Case {
		const char* locale;
		const char* key;
		const char* text;
	};
	const Case cases[] = {
			{"en", "MENU_PLAY", "Play"},
			{"fr", "MENU_PLAY", "Jouer"},
			{"fr", "GREETING", "Bonjour, {0} !"},
			{"en", "QUOTE", "He said \"run\""},
			{"fr", "QUOTE", "He said \"run\""}, // empty cell: no French text, English shows
			{"fr", "TWO_LINES", "Vague {0}\ncommence"},
			{"en", "lower_case_key", "as is"},
			{"en", "LOWER_CASE_KEY", "LOWER_CASE_KEY"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.locale << " " << c.key);
		server.set_locale(c.locale);
		EXPECT_EQ(server.translate(c.key), c.text);
	}
	// The empty French cell is left out instead of being stored as empty text; otherwise the
	// lookup would find it and never reach English.
	EXPECT_EQ(tables[1]->get_message("QUOTE"), nullptr);
	EXPECT_EQ(tables[0]->message_count(), 5U);
}

TEST(TranslationServer, LoadCsvReportsAndSkipsMalformedRows) {
	const std::string sheet = "keys,en,de\n"
							  "OK_1,One,Eins\n"
							  "SHORT,Short\n"
							  "LONG,a,b,c\n"
							  "\"MULTI\nLINE\",x,y\n"
							  ",orphan,Waise\n"
							  "OK_2,Two,Zwei\n"
							  "OK_1,Uno,\n";
	engine::LogCapture log;
	std::string error;
	const auto tables = TranslationServer::load_csv(sheet, "pack/strings.csv", &error);
	ASSERT_EQ(tables.size(), 2U);
	// The repeated row is reported but still applied: its English text replaces "One", while its
	// empty German cell leaves "Eins" in place.
	EXPECT_EQ(*tables[0]->get_message("OK_1"), "Uno");
	EXPECT_EQ(*tables[1]->get_message("OK_1"), "Eins");
	EXPECT_EQ(*tables[0]->get_message("OK_2"), "Two");
	EXPECT_NE(tables[0]->get_message("MULTI\nLINE"), nullptr);
	EXPECT_EQ(tables[0]->get_message("SHORT"), nullptr);
	EXPECT_EQ(tables[0]->get_message("LONG"), nullptr);
	// OK_1, the two-line key and OK_2 are kept; the short, long and keyless rows are not.
	EXPECT_EQ(tables[0]->message_count(), 3U);

	for (const char* expected : {"pack/strings.csv:3: row has 2 cells, expected 3", "pack/strings.csv:4: row has 4 cells",
				 "pack/strings.csv:7: row has texts but no key", "pack/strings.csv:9: key 'OK_1' appears again"}) {
		SCOPED_TRACE(expected);
		EXPECT_TRUE(log.contains(expected));
		EXPECT_NE(error.find(expected), std::string::npos) << error;
	}
	// One log line per faulty row, which also shows that the valid rows raise nothing.
	EXPECT_EQ(log.lines().size(), 4U);
	EXPECT_TRUE(log.contains("TranslationServer: "));
}

TEST(TranslationServer, LoadCsvReturnsNothingForUnreadableSheets) {
	struct Case {
		const char* name;
		const char* text;
		const char* message;
	};
	const Case cases[] = {
			{"unterminated quote", "keys,en\nA,\"open\nB,b\n", "bad.csv: unterminated quoted field starting on line 2"},
			{"empty", "", "bad.csv: empty"},
			{"no locale column", "keys\nA\n", "bad.csv:1: no locale columns"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		engine::LogCapture log;
		std::string error;
		EXPECT_TRUE(TranslationServer::load_csv(c.text, "bad.csv", &error).empty());
		EXPECT_NE(error.find(c.message), std::string::npos) << error;
		EXPECT_TRUE(log.contains(c.message));
	}
	engine::LogCapture log;
	// The error pointer is optional: with null the load still fails quietly by returning no
	// tables.
	EXPECT_TRUE(TranslationServer::load_csv("\"", "bad.csv", nullptr).empty());
}

TEST(TranslationServer, FormatReplacesNumberedArguments) {
	struct Case {
		const char* text;
		std::vector<std::string> args;
		const char* expected;
	};
	// Braces around anything but a plain number within the argument count stay as written,
	// including spaces, signs and a number too large to hold. Doubled braces are not an escape:
	// "{{0}}" replaces the inner part and keeps the outer pair. An inserted argument is not
	// searched again, so "{1}" coming from an argument remains. Indexes may have several digits,
	// which the eleven arguments of the last case check.
	const Case cases[] = {
			{"Wave {0}", {"3"}, "Wave 3"},
			{"{1} hits {0}, {1} wins", {"Bob", "Ann"}, "Ann hits Bob, Ann wins"},
			{"{0}{0}", {"ab"}, "abab"},
			{"Missing {2} stays", {"a", "b"}, "Missing {2} stays"},
			{"Not {x} {} {-1} {0 } { 0}", {"a"}, "Not {x} {} {-1} {0 } { 0}"},
			{"Open {0", {"a"}, "Open {0"},
			{"Trailing {", {"a"}, "Trailing {"},
			{"{{0}}", {"a"}, "{a}"},
			{"Huge {99999999999999999999}", {"a"}, "Huge {99999999999999999999}"},
			{"No rescan {0}", {"{1}", "x"}, "No rescan {1}"},
			{"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(TranslationServer::format(c.text, c.args), c.expected);
	}
}

TEST_F(TranslationServerTest, TellsWhenTheLocaleReallyChanges) {
	int changes = 0;
	server.locale_changed.connect([&changes] { ++changes; });
	// Leaves the default "en" for fr_FR, the first change. The next call normalises to the same
	// name and must send no signal.
	server.set_locale("fr-FR");
	server.set_locale("fr_FR"); // the same locale written otherwise
	EXPECT_EQ(changes, 1);
	// An empty name falls back to "en", which differs from fr_FR and so counts as the second
	// change.
	server.set_locale("");
	EXPECT_EQ(server.get_locale(), "en");
	EXPECT_EQ(changes, 2);
}
