#include "game/singletons/bug_reporter.h"

#include "game/singletons/crash_reporter.h"

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::BugReporter;
using game::HttpClient;

// Answers every post with `answer` and keeps what it was asked.
class FakeHttpClient final : public HttpClient {
public:
	struct Shared {
		std::vector<Request> requests;
		Response answer{true, 200, R"({"prefix": "BUG-42"})", {}};
	};
	explicit FakeHttpClient(std::shared_ptr<Shared> shared) : _shared(std::move(shared)) {}
	Response post(const Request& request) override {
		_shared->requests.push_back(request);
		return _shared->answer;
	}

private:
	std::shared_ptr<Shared> _shared;
};

// One form field as its header line would read, with its type and content.
struct ReadPart {
	std::string disposition;
	std::string content_type;
	std::string content;
};

std::vector<ReadPart> parts_of(const HttpClient::Request& request) {
	EXPECT_TRUE(request.body.empty()); // the client writes the form
	std::vector<ReadPart> parts;
	for (const HttpClient::FormField& field : request.form) {
		ReadPart part;
		part.disposition = "Content-Disposition: form-data; name=\"" + field.name + "\"";
		if (!field.file_name.empty()) {
			part.disposition += "; filename=\"" + field.file_name + "\"";
			part.content_type = field.content_type;
		}
		part.content = field.content;
		parts.push_back(part);
	}
	return parts;
}

class BugReporterTest : public ::testing::Test {
protected:
	void SetUp() override {
		dir.write("logs/engine.log", "started for user in " + dir.path().generic_string() + "/logs\n");
		dir.write("logs/notes.txt", "not a log");
		dir.write("save_v2.json", R"({"user": "user", "wave": 3})");
		dir.write("save_v2_01.json.bak", R"({"old": true})");
		dir.write("log.txt", "not sent");
		user_id = "user";
		reporter = make_reporter("https://bugs.example.test");
	}

	std::unique_ptr<BugReporter> make_reporter(std::string endpoint) {
		BugReporter::Sources sources;
		sources.user_id = [this] { return user_id; };
		sources.log_folder = [this] { return dir.path() / "logs"; };
		sources.save_folder = [this] { return dir.path(); };
		sources.user_data_folder = [this] { return dir.path(); };
		sources.current_save_object = [] { return engine::VariantMap{{"player", "user"}}; };
		sources.capture_screen_png = [] { return std::string("\x89PNG\r\n", 6); };
		sources.crash_reporter = [this] { return &crash; };
		BugReporter::Config config;
		config.endpoint = std::move(endpoint);
		return std::make_unique<BugReporter>(config, std::move(sources), std::make_unique<FakeHttpClient>(http));
	}


	test::TempDir dir;
	engine::LogCapture capture;
	std::string user_id;
	game::CrashReporter crash;
	std::shared_ptr<FakeHttpClient::Shared> http = std::make_shared<FakeHttpClient::Shared>();
	std::unique_ptr<BugReporter> reporter;
};

TEST_F(BugReporterTest, PostsTheFormFieldsInOrder) {
	reporter->open_form();
	std::vector<std::string> ids;
	reporter->submitted.connect([&](std::string id) { ids.push_back(id); });

	const BugReporter::Result result = reporter->submit("It broke");

	ASSERT_EQ(http->requests.size(), 1u);
	const HttpClient::Request& request = http->requests[0];
	EXPECT_EQ(request.url, "https://bugs.example.test/api/submit");
	EXPECT_GT(request.timeout_seconds, 0);
	EXPECT_TRUE(request.headers.empty()); // the client sets the form's Content-Type with its boundary

	const std::vector<ReadPart> parts = parts_of(request);
	ASSERT_EQ(parts.size(), 9u);
	EXPECT_EQ(parts[0].disposition, R"(Content-Disposition: form-data; name="text")");
	EXPECT_EQ(parts[0].content, "It broke");
	EXPECT_EQ(parts[0].content_type, "");
	EXPECT_EQ(parts[1].disposition, R"(Content-Disposition: form-data; name="user_agent")");
	EXPECT_EQ(parts[1].content.rfind("Zanquil/1.1.5.1 HF2 (", 0), 0u);
	EXPECT_EQ(parts[1].content.back(), ')');
	EXPECT_EQ(parts[2].content, "zanquil");
	EXPECT_EQ(parts[3].disposition, R"(Content-Disposition: form-data; name="version")");
	EXPECT_EQ(parts[3].content, "1.1.5.1 HF2");
	EXPECT_EQ(parts[4].disposition, R"(Content-Disposition: form-data; name="log"; filename="user__logs__engine.log")");
	EXPECT_EQ(parts[4].content_type, "text/plain");
	EXPECT_EQ(parts[5].disposition, R"(Content-Disposition: form-data; name="file"; filename="user__save_v2.json")");
	EXPECT_EQ(parts[5].content_type, "application/json");
	EXPECT_EQ(parts[6].disposition,
			R"(Content-Disposition: form-data; name="file"; filename="user__save_v2_01_bak.json")");
	EXPECT_EQ(parts[6].content, R"({"old": true})");
	EXPECT_EQ(parts[7].disposition,
			R"(Content-Disposition: form-data; name="file"; filename="current_progress_data.json")");
	EXPECT_EQ(parts[8].disposition, R"(Content-Disposition: form-data; name="file"; filename="screenshot.png")");
	EXPECT_EQ(parts[8].content_type, "image/png");
	EXPECT_EQ(parts[8].content, std::string("\x89PNG\r\n", 6));

	EXPECT_TRUE(result.ok);
	EXPECT_EQ(result.issue_id, "BUG-42");
	EXPECT_EQ(ids, std::vector<std::string>{"BUG-42"});
	EXPECT_TRUE(capture.lines().empty());
}

TEST_F(BugReporterTest, UserIdIsMaskedInEveryFileAndTheFolderByAMarker) {
	reporter->submit("text");
	ASSERT_EQ(http->requests.size(), 1u);
	const std::vector<ReadPart> parts = parts_of(http->requests[0]);
	ASSERT_EQ(parts.size(), 9u);
	const std::string log = parts[4].content;
	const std::size_t digest_at = log.find("started for ") + 12;
	const std::string digest = log.substr(digest_at, 40);
	EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
	EXPECT_EQ(log, "started for " + digest + " in " + std::string(BugReporter::USER_DATA_PLACEHOLDER) + "/logs\n");
	EXPECT_EQ(parts[5].content, R"({")" + digest + R"(": ")" + digest + R"(", "wave": 3})");
	EXPECT_NE(parts[7].content.find(digest), std::string::npos); // the current progress too
	for (const ReadPart& part : parts) {
		if (part.content_type == "text/plain" || part.content_type == "application/json") {
			EXPECT_EQ(part.content.find("\"user\""), std::string::npos) << part.content;
			EXPECT_EQ(part.content.find(dir.path().generic_string()), std::string::npos) << part.content;
		}
	}
}

TEST_F(BugReporterTest, MaskingOfTextsAndFileNames) {
	const std::string root = dir.path().generic_string();
	struct Case {
		std::string id;
		std::string text;
		bool for_filename;
		std::string expected; // "#" stands for the digest of the id
	};
	const Case cases[] = {
			{"user", "user and user", false, "# and #"},
			{"steam-1", root + "/logs/game.log", true, "user__logs__game.log"},
			{"steam-1", root + "/save_v2_01.json.bak", true, "user__save_v2_01_bak.json"},
			{"user", root + "/user/x.log", true, "user__#__x.log"},
			{"a.b", "a.b axb", false, "# axb"},
			{"(", "a ( b", false, "a # b"},
			{"", "nothing to mask", false, "nothing to mask"},
			{"steam-1", "at " + root + "/x and " + root, false, "at <user data folder>/x and <user data folder>"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		user_id = c.id;
		std::string expected = c.expected;
		const std::string digest = BugReporter::sha1_hex("salt" + c.id);
		for (std::size_t at = expected.find('#'); at != std::string::npos; at = expected.find('#')) {
			expected.replace(at, 1, digest);
		}
		EXPECT_EQ(reporter->anonymize_text(c.text, "salt", c.for_filename), expected);
	}
}

TEST_F(BugReporterTest, EachReportHasItsOwnSalt) {
	EXPECT_EQ(BugReporter::sha1_hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
	const std::string salt_a = BugReporter::make_salt();
	const std::string salt_b = BugReporter::make_salt();
	EXPECT_NE(salt_a, salt_b);
	EXPECT_NE(reporter->anonymize_text("user", salt_a, false), reporter->anonymize_text("user", salt_b, false));
}

TEST_F(BugReporterTest, AnswersAreReadOrReportedAsFailures) {
	struct Case {
		HttpClient::Response answer;
		bool ok;
		std::string shown; // the issue id, or the start of the error
	};
	const Case cases[] = {
			{{true, 200, R"({"prefix": "ABC-7", "other": 1})", {}}, true, "ABC-7"},
			{{true, 500, R"({"prefix": "ABC-7"})", {}}, false, "Error submitting report (500)"},
			{{true, 404, "", {}}, false, "Error submitting report (404)"},
			{{true, 200, "<html>", {}}, false, "Error parsing json ("},
			{{true, 200, R"({"id": "ABC-7"})", {}}, false, "Error parsing json ("},
			{{true, 200, R"(["prefix"])", {}}, false, "Error parsing json ("},
			{{true, 200, R"({"prefix": 12})", {}}, false, "Error parsing json ("},
			{{true, 200, R"({"prefix": "a\nb"})", {}}, false, "Error parsing json ("},
			{{false, 0, {}, "Timeout was reached"}, false, "Failed to send HTTP request"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.answer.body + " " + std::to_string(c.answer.status));
		http->answer = c.answer;
		capture.clear();
		int emitted = 0;
		auto fresh = make_reporter("https://bugs.example.test");
		fresh->submitted.connect([&](std::string) { ++emitted; });
		const BugReporter::Result result = fresh->submit("feedback");
		EXPECT_EQ(result.ok, c.ok);
		EXPECT_EQ(emitted, c.ok ? 1 : 0);
		if (c.ok) {
			EXPECT_EQ(result.issue_id, c.shown);
		} else {
			EXPECT_EQ(result.error.rfind(c.shown, 0), 0u) << result.error;
			EXPECT_TRUE(capture.contains("BugReporter: " + c.shown));
		}
	}
}

TEST_F(BugReporterTest, NothingIsCollectedOrSentWithoutAnAcceptedEndpoint) {
	for (const char* endpoint : {"", "http://bugs.example.test", "ftp://bugs.example.test"}) {
		SCOPED_TRACE(endpoint);
		capture.clear();
		const BugReporter::Result result = make_reporter(endpoint)->submit("text");
		EXPECT_FALSE(result.ok);
		EXPECT_FALSE(result.error.empty());
		EXPECT_TRUE(capture.contains("BugReporter: " + result.error));
	}
	EXPECT_TRUE(http->requests.empty());
}

TEST(BugReporterEndpoint, OnlySchemeAndHostAreAccepted) {
	struct Case {
		const char* endpoint;
		const char* url; // empty: refused
	};
	const Case cases[] = {
			{"https://bugs.example.test", "https://bugs.example.test/api/submit"},
			{"https://Bugs.Example.test:8443/", "https://bugs.example.test:8443/api/submit"},
			{"HTTPS://bugs.example.test", "https://bugs.example.test/api/submit"},
			{"http://localhost:8080", "http://localhost:8080/api/submit"},
			{"http://127.0.0.1:5000", "http://127.0.0.1:5000/api/submit"},
			{"https://[::1]:8443", "https://[::1]:8443/api/submit"},
			{"http://[::1]", "http://[::1]/api/submit"},
			{"", ""},
			{"http://bugs.example.test", ""},
			{"http://localhost.evil.test", ""},
			{"http://127.255.0.9", "http://127.255.0.9/api/submit"},
			{"http://127.example.com", ""},
			{"http://127.0.0.1.evil.test", ""},
			{"http://127.0.0", ""},
			{"http://127.0.0.256", ""},
			{"http://127..0.1", ""},
			{"http://128.0.0.1", ""},
			{"http://0127.0.0.1", ""},
			{"https://127.example.com", "https://127.example.com/api/submit"},
			{"bugs.example.test", ""},
			{"https://", ""},
			{"https://user:secret@bugs.example.test", ""},
			{"https://bugs.example.test/other/path", ""},
			{"https://bugs.example.test?key=1", ""},
			{"https://bugs.example.test#x", ""},
			{"https://bugs example.test", ""},
			{"https://bugs.example.test:", ""},
			{"https://bugs.example.test:1234567", ""},
			{"https://bugs.example.test:80a", ""},
			{"https://bu[gs.example.test", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.endpoint);
		std::string why;
		const std::optional<std::string> url = BugReporter::submit_url(c.endpoint, &why);
		EXPECT_EQ(url.value_or(""), c.url);
		EXPECT_EQ(why.empty(), url.has_value());
	}
}

TEST(BugReporterConfig, EndpointComesFromTheSettingsKeyWhenItIsText) {
	EXPECT_EQ(BugReporter::Config::from_settings({{"bug_report_endpoint", "https://h.test"}}).endpoint, "https://h.test");
	EXPECT_EQ(BugReporter::Config::from_settings({{"bug_report_endpoint", 3}}).endpoint, "");
	EXPECT_EQ(BugReporter::Config::from_settings({}).endpoint, "");
}

TEST_F(BugReporterTest, MissingFilesAreReportedAndTheReportStillGoes) {
	test::TempDir empty;
	BugReporter::Sources& sources = reporter->sources();
	sources.log_folder = [&] { return empty.path() / "no_logs"; };
	sources.save_folder = [&] { return empty.path(); };
	sources.user_data_folder = [&] { return empty.path(); };
	const BugReporter::Result result = reporter->submit("text");
	EXPECT_TRUE(result.ok);
	EXPECT_TRUE(capture.contains("BugReporter: Failed to collect logs in " + (empty.path() / "no_logs").string()));
	EXPECT_TRUE(capture.contains("BugReporter: Failed to collect save files in " + empty.path().string()));
	ASSERT_EQ(http->requests.size(), 1u);
	EXPECT_EQ(parts_of(http->requests[0]).size(), 6u);
}

TEST_F(BugReporterTest, FileNamesAreSafeInsideTheQuotedHeaderValue) {
	dir.write("save_a\"b.json", "{}");
	dir.write("100%.json", "{}");
	reporter->submit("text");
	ASSERT_EQ(http->requests.size(), 1u);
	std::vector<std::string> names;
	for (const HttpClient::FormField& field : http->requests[0].form) {
		EXPECT_EQ(field.file_name.find_first_of("\"\r\n"), std::string::npos) << field.file_name;
		names.push_back(field.file_name);
	}
	EXPECT_NE(std::find(names.begin(), names.end(), "user__save_a%22b.json"), names.end());
	EXPECT_NE(std::find(names.begin(), names.end(), "user__100%25.json"), names.end());
}

TEST_F(BugReporterTest, CrashMessageIsOfferedOnceAndOnlyWithoutACrashedMod) {
	crash.previous_crash_message = "Segmentation fault";
	crash.previous_crashed_mod = "bad_mod";
	EXPECT_EQ(reporter->open_form(), "");
	EXPECT_EQ(crash.previous_crash_message, "Segmentation fault");

	crash.previous_crashed_mod.clear();
	EXPECT_EQ(reporter->open_form(), "My game crashed with this error:\n\nSegmentation fault");
	EXPECT_TRUE(crash.previous_crash_message.empty());
	EXPECT_EQ(reporter->open_form(), "");
}

} // namespace
