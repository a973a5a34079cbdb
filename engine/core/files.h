#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Outcome of a file operation: code 0 is success, anything else is the OS
// error number (errno) with its text. Callers print it after what they tried:
//   log_error("SaveSlots: cannot read " + path + " (" + error.to_string() + ")");
struct [[nodiscard]] FileError {
	int code = 0;
	std::string message;

	bool ok() const { return code == 0; }
	// "error 2: No such file or directory"; "ok" on success.
	std::string to_string() const;

	static FileError from_errno(int code);
};

// Stateless helpers over the file system. Nothing here throws and nothing
// logs: every failure comes back as a FileError for the caller to report
// with its own class prefix. Relative paths are taken from the working folder.
namespace files {

// The whole file as bytes, or nothing (and `error`, when given, says why).
std::optional<std::string> read_text(const std::filesystem::path& path, FileError* error = nullptr);

// Creates or truncates the file. A failure part way may leave a partial file;
// use write_atomic for anything a crash must not destroy.
FileError write_text(const std::filesystem::path& path, std::string_view text);

// Writes "<path>.tmp" beside the target, flushes it to disk, then renames it
// over the target, so readers see the old file or the new one, never a mix.
// On failure the old file is untouched and the temporary file is gone.
// Two writers to the same path at once share the temporary name: don't.
FileError write_atomic(const std::filesystem::path& path, std::string_view text);

// Both answer false on any error (a missing path, no permission).
bool exists(const std::filesystem::path& path);
bool is_dir(const std::filesystem::path& path);

// Creates the folder and any missing parents; an existing folder is success.
FileError make_dirs(const std::filesystem::path& path);
// Removes a file or an empty folder; a missing path is an error (ENOENT).
FileError remove(const std::filesystem::path& path);
// Removes a file or a folder with everything in it; a missing path is success.
FileError remove_tree(const std::filesystem::path& path);
// Replaces `to` when it is a file; both must be on one file system.
FileError rename(const std::filesystem::path& from, const std::filesystem::path& to);
// Copies one file, replacing `to` when it exists. Folders are refused.
FileError copy(const std::filesystem::path& from, const std::filesystem::path& to);

// Names (not paths) of the entries in a folder, sorted bytewise; empty with
// `error` set when the folder can't be read.
std::vector<std::string> list_dir(const std::filesystem::path& path, FileError* error = nullptr);

// Where the app keeps saves and settings: $XDG_DATA_HOME/<app_name> when that
// is an absolute path, otherwise ~/.local/share/<app_name>. Not created here.
std::filesystem::path user_data_dir(std::string_view app_name);
// Folder holding the running executable; empty when it can't be found.
std::filesystem::path executable_dir();

} // namespace files

} // namespace engine
