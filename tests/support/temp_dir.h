#pragma once

#include <filesystem>
#include <string_view>

namespace test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
	TempDir();
	~TempDir();
	TempDir(const TempDir&) = delete;
	TempDir& operator=(const TempDir&) = delete;

	const std::filesystem::path& path() const { return _path; }
	// Writes `text` to `relative` under the folder, creating its parents.
	void write(std::string_view relative, std::string_view text) const;

private:
	std::filesystem::path _path;
};

} // namespace test
