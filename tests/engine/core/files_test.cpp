/*
 * Exercises the file helpers against a real temporary folder and checks the operating system's
 * error codes as well as the results. Each fixture test gets its own folder, made in SetUp and
 * removed in TearDown, and builds its paths through path(). The tests outside the fixture look at
 * process-wide state instead: environment variables, which EnvGuard restores, and the location of
 * the running binary.
 */
#include "engine/core/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards. The name carries the process id because ctest runs tests in
// parallel processes.
class FilesTest : public ::testing::Test {
protected:
	void SetUp() override {
		const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
		_dir = fs::temp_directory_path() /
			   ("engine_files_test_" + std::to_string(::getpid()) + "_" + info->name());
		std::error_code error;
		// A leftover folder of the same name must go first: create_directories returns false for
		// one that exists, and the assertion below would fail.
		fs::remove_all(_dir, error);
		ASSERT_TRUE(fs::create_directories(_dir, error)) << error.message();
	}

	void TearDown() override {
		// With an error code passed in, a failed cleanup does not throw out of the teardown.
		std::error_code error;
		fs::remove_all(_dir, error);
	}

	fs::path path(const std::string& name) const { return _dir / name; }

	fs::path _dir;
};

// Sets or clears an environment variable for one test and puts it back.
class EnvGuard {
public:
	// Only the name's pointer is kept, so the string must outlive the guard; the callers pass
	// literals. A null value clears the variable.
	EnvGuard(const char* name, const char* value) : _name(name) {
		if (const char* old = std::getenv(name)) {
			// The old value is copied because the pointer from getenv may no longer hold once the
			// variable changes.
			_old = old;
		}
		if (value) {
			::setenv(name, value, 1);
		} else {
			::unsetenv(name);
		}
	}
	~EnvGuard() {
		// An empty optional means the variable was not set at all, which differs from being set to
		// an empty string, so it is unset again.
		if (_old) {
			::setenv(_name, _old->c_str(), 1);
		} else {
			::unsetenv(_name);
		}
	}
	// A copy would restore the variable a second time, at the end of its own scope.
	EnvGuard(const EnvGuard&) = delete;
	EnvGuard& operator=(const EnvGuard&) = delete;

private:
	const char* _name;
	std::optional<std::string> _old;
};

TEST_F(FilesTest, WriteThenReadKeepsEveryByte) {
	// The length is given because the text contains a NUL byte; without it the string would end
	// after "zero". The 18 counts each escape as one byte.
	const std::string text("line\r\nzero\0byte \xc3\xa9", 18);
	ASSERT_TRUE(files::write_text(path("a.bin"), text).ok());
	EXPECT_EQ(files::read_text(path("a.bin")), text);

	ASSERT_TRUE(files::write_text(path("a.bin"), "").ok()); // truncates
	FileError error{99, "stale"};
	EXPECT_EQ(files::read_text(path("a.bin"), &error), "");
	EXPECT_TRUE(error.ok()) << "a success clears the caller's error";
}

TEST_F(FilesTest, ReadFailureReportsTheOsError) {
	FileError error;
	EXPECT_FALSE(files::read_text(path("missing.json"), &error).has_value());
	EXPECT_EQ(error.code, ENOENT);
	EXPECT_EQ(error.to_string(), "error 2: No such file or directory");

	// Reading a folder must fail with its own code and not pass as an empty file.
	EXPECT_FALSE(files::read_text(_dir, &error).has_value());
	EXPECT_EQ(error.code, EISDIR);

	EXPECT_EQ(files::write_text(path("no_folder/a.txt"), "x").code, ENOENT);
}

TEST_F(FilesTest, WriteAtomicReplacesTheFileAndLeavesNoTemporary) {
	ASSERT_TRUE(files::write_text(path("save.json"), "old contents, longer than the new").ok());
	// A stale temporary file must neither block the write nor survive it, as the folder listing at
	// the end shows.
	ASSERT_TRUE(files::write_text(path("save.json.tmp"), "left by a crash").ok());

	ASSERT_TRUE(files::write_atomic(path("save.json"), "new").ok());

	EXPECT_EQ(files::read_text(path("save.json")), "new");
	EXPECT_EQ(files::list_dir(_dir), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, WriteAtomicIntoMissingFolderFailsCleanly) {
	// The parent folder is not created on demand, unlike with make_dirs, and nothing is left
	// behind.
	FileError error = files::write_atomic(path("missing/save.json"), "data");
	EXPECT_EQ(error.code, ENOENT);
	EXPECT_FALSE(files::exists(path("missing")));
	EXPECT_TRUE(files::list_dir(_dir).empty());
}

TEST_F(FilesTest, WriteAtomicThatCannotReplaceKeepsTargetAndRemovesTemporary) {
	// A folder in the way: the temporary file is written, the rename over it fails.
	ASSERT_TRUE(files::make_dirs(path("save.json")).ok());
	// The file inside shows afterwards that the folder in the way kept its contents.
	ASSERT_TRUE(files::write_text(path("save.json/inside"), "kept").ok());

	FileError error = files::write_atomic(path("save.json"), "data");

	EXPECT_FALSE(error.ok());
	EXPECT_EQ(files::read_text(path("save.json/inside")), "kept");
	EXPECT_EQ(files::list_dir(_dir), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, ListDirGivesSortedNames) {
	ASSERT_TRUE(files::write_text(path("b"), "").ok());
	ASSERT_TRUE(files::write_text(path("a.txt"), "").ok());
	ASSERT_TRUE(files::make_dirs(path("C/deep")).ok());
	FileError error{1, "stale"};
	// Names sort by byte value, so the capital C comes before the small letters. Only direct
	// entries are listed: "C" appears, "C/deep" does not.
	EXPECT_EQ(files::list_dir(_dir, &error), (std::vector<std::string>{"C", "a.txt", "b"}));
	EXPECT_TRUE(error.ok());

	EXPECT_TRUE(files::list_dir(path("nowhere"), &error).empty());
	EXPECT_EQ(error.code, ENOENT);
	// A path that exists but is a file gives a different code from one that is missing, so callers
	// can tell them apart.
	files::list_dir(path("b"), &error);
	EXPECT_EQ(error.code, ENOTDIR);
}

TEST_F(FilesTest, FolderOperations) {
	EXPECT_TRUE(files::make_dirs(path("x/y/z")).ok());
	EXPECT_TRUE(files::make_dirs(path("x/y/z")).ok()) << "an existing folder is fine";
	EXPECT_TRUE(files::is_dir(path("x/y/z")));

	ASSERT_TRUE(files::write_text(path("file"), "f").ok());
	EXPECT_FALSE(files::make_dirs(path("file")).ok()) << "a file stands in the way";
	EXPECT_FALSE(files::make_dirs(path("file/sub")).ok());
	EXPECT_TRUE(files::exists(path("file")));
	EXPECT_FALSE(files::is_dir(path("file")));

	// remove takes one file or one empty folder, and x still holds y. Clearing a whole tree is
	// left to remove_tree.
	EXPECT_EQ(files::remove(path("x")).code, ENOTEMPTY);
	EXPECT_EQ(files::remove(path("gone")).code, ENOENT);
	EXPECT_TRUE(files::remove(path("x/y/z")).ok());
	EXPECT_TRUE(files::remove_tree(path("x")).ok());
	EXPECT_TRUE(files::remove_tree(path("x")).ok()) << "already gone is fine";
	EXPECT_FALSE(files::exists(path("x")));
	EXPECT_TRUE(files::remove(path("file")).ok());
	EXPECT_FALSE(files::exists(path("file")));
}

TEST_F(FilesTest, CopyAndRenameReplaceTheTarget) {
	ASSERT_TRUE(files::write_text(path("a"), "first").ok());
	// The target is longer than its replacement, so a copy that failed to truncate would leave a
	// visible tail.
	ASSERT_TRUE(files::write_text(path("b"), "second, longer").ok());

	EXPECT_TRUE(files::copy(path("a"), path("b")).ok());
	EXPECT_EQ(files::read_text(path("b")), "first");
	EXPECT_EQ(files::read_text(path("a")), "first");

	ASSERT_TRUE(files::write_text(path("a"), "third").ok());
	EXPECT_TRUE(files::rename(path("a"), path("b")).ok());
	EXPECT_EQ(files::read_text(path("b")), "third");
	EXPECT_FALSE(files::exists(path("a")));

	EXPECT_EQ(files::copy(path("missing"), path("c")).code, ENOENT);
	EXPECT_EQ(files::rename(path("missing"), path("c")).code, ENOENT);
	// A folder is refused as a source, and the check below shows that no failed call created the
	// target.
	EXPECT_EQ(files::copy(_dir, path("c")).code, EISDIR);
	EXPECT_FALSE(files::exists(path("c")));
}

TEST(Files, UserDataDirFollowsXdgThenHome) {
	EnvGuard home("HOME", "/home/player");
	struct Case {
		const char* xdg;
		const char* expected;
	};
	// Only an absolute XDG path is used. Unset, empty and relative values all fall back to
	// .local/share under HOME.
	const Case cases[] = {
			{"/data/xdg", "/data/xdg/arena"},
			{nullptr, "/home/player/.local/share/arena"},
			{"", "/home/player/.local/share/arena"},
			{"relative/path", "/home/player/.local/share/arena"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
		// The guard lives for one pass of the loop, so each case starts from the variable's
		// original state.
		EnvGuard xdg("XDG_DATA_HOME", c.xdg);
		EXPECT_EQ(files::user_data_dir("arena"), fs::path(c.expected));
	}
}

TEST(Files, ExecutableDirHoldsTheRunningBinary) {
	fs::path dir = files::executable_dir();
	ASSERT_FALSE(dir.empty());
	EXPECT_TRUE(dir.is_absolute());
	// This ties the test to its binary's name; renaming the test program means changing it here
	// too.
	EXPECT_TRUE(files::exists(dir / "engine_core_tests"));
}

} // namespace
} // namespace engine
