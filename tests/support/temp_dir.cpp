/*
 * Combines process id, a counter and the test name into a folder name, so parallel binaries and
 * several folders in one test stay apart.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <unistd.h>

namespace test {

TempDir::TempDir() {
	static std::atomic<int> counter{0};
	const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
	std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
	_path = std::filesystem::temp_directory_path() /
			("arena-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
	// A reused process id can match a folder left by a killed run.
	std::filesystem::remove_all(_path);
	std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
	// The error_code overload keeps a failed removal from throwing out of the destructor.
	std::error_code ignored;
	std::filesystem::remove_all(_path, ignored);
}

void TempDir::write(std::string_view relative, std::string_view text) const {
	std::filesystem::path file = _path / relative;
	std::filesystem::create_directories(file.parent_path());
	std::ofstream out(file, std::ios::binary);
	out << text;
	// A failed ASSERT returns only from write; the calling test carries on.
	ASSERT_TRUE(out.good()) << "cannot write " << file;
}

} // namespace test
