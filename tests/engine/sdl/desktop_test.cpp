/*
 * Checks which addresses may be handed to the desktop, how a folder path becomes a file URL, and
 * that clipboard text can be read back. The static checks is_web_url and folder_url are called
 * directly. By contrast, open_url and open_folder are given only input they must refuse, so a
 * passing run launches no browser or file manager. A LogCapture made before the refused call picks
 * up the reason.
 */
#include "engine/sdl/desktop.h"

#include "engine/core/log.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Desktop, WebAddressesOnly) {
	struct Case {
		const char* url;
		bool ok;
	};
	const Case cases[] = {
			{"https://example.com", true},
			{"http://example.com/path?q=1#top", true},
			{"HTTPS://Example.com:8080/a", true},
			{"https://", false},
			{"file:///etc/passwd", false},
			{"javascript:alert(1)", false},
			{"ftp://example.com", false},
			{"mailto:someone@example.com", false},
			{"-https://example.com", false},
			{"https://example.com/a b", false},
			{"https://example.com/\"quoted\"", false},
			{"https://example.com/\n", false},
			{"https://good.example@evil.example/", false},
			{"https://-option", false},
			{"example.com", false},
			{"", false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.url);
		EXPECT_EQ(engine::Desktop::is_web_url(c.url), c.ok);
	}
	// The prefix is 20 characters long, so this address has 3020. Each character is allowed by
	// itself, which leaves the length as the reason to refuse it.
	EXPECT_FALSE(engine::Desktop::is_web_url("https://example.com/" + std::string(3000, 'a')));
}

TEST(Desktop, RefusesToOpenWhatIsNoWebAddress) {
	engine::LogCapture log;
	engine::Desktop desktop;
	EXPECT_FALSE(desktop.open_url("file:///etc/passwd"));
	EXPECT_FALSE(desktop.open_url("steam://run/1"));
	EXPECT_TRUE(log.contains("Desktop: refusing to open 'file:///etc/passwd'"));
}

TEST(Desktop, FolderAddressesNeedAnExistingFolder) {
	std::filesystem::path folder = std::filesystem::path(test::output_dir()) / "desktop test" / "saves%";
	std::filesystem::create_directories(folder);
	std::string url = engine::Desktop::folder_url(folder.string());
	EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
	// The space must turn into %20 and the percent sign into %25. A bare % would be read as the
	// start of an escape.
	EXPECT_NE(url.find("/desktop%20test/saves%25"), std::string::npos) << url;

	EXPECT_EQ(engine::Desktop::folder_url((folder / "missing").string()), "");
	EXPECT_EQ(engine::Desktop::folder_url(""), "");
	std::filesystem::path file = folder / "file.txt";
	{ std::FILE* f = std::fopen(file.string().c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
	EXPECT_EQ(engine::Desktop::folder_url(file.string()), ""); // a file is no folder

	engine::LogCapture log;
	engine::Desktop desktop;
	EXPECT_FALSE(desktop.open_folder((folder / "missing").string()));
	EXPECT_TRUE(log.contains("not an existing folder"));
}

TEST(Desktop, ClipboardWorksWithoutVideo) {
	engine::Desktop desktop;
	// No SdlContext exists in this test, so both calls have to work without the caller having
	// started SDL's video part.
	EXPECT_TRUE(desktop.set_clipboard_text("seed 1234"));
	EXPECT_EQ(desktop.get_clipboard_text(), "seed 1234");
}

} // namespace
