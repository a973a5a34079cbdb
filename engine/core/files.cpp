#include "engine/core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

std::string FileError::to_string() const {
	if (ok()) {
		return "ok";
	}
	return "error " + std::to_string(code) + ": " + message;
}

FileError FileError::from_errno(int code) {
	if (code == 0) {
		return {};
	}
	return {code, std::strerror(code)};
}

namespace files {

namespace {

FileError from_error_code(const std::error_code& error) {
	if (!error) {
		return {};
	}
	// std::filesystem reports OS failures in the generic or system category, both errno values on POSIX.
	return {error.value(), error.message()};
}

void set_error(FileError* out, FileError error) {
	if (out) {
		*out = std::move(error);
	}
}

// Writes everything, riding out short writes and signals.
int write_all(int fd, std::string_view text) {
	const char* data = text.data();
	std::size_t left = text.size();
	while (left > 0) {
		ssize_t written = ::write(fd, data, left);
		if (written < 0) {
			if (errno == EINTR) {
				continue;
			}
			return errno;
		}
		data += written;
		left -= static_cast<std::size_t>(written);
	}
	return 0;
}

// Opens, writes and closes; fsyncs first when `durable`. Answers an errno value.
int write_file(const fs::path& path, std::string_view text, bool durable) {
	int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	if (fd < 0) {
		return errno;
	}
	int code = write_all(fd, text);
	if (code == 0 && durable && ::fsync(fd) != 0) {
		code = errno;
	}
	// A failed close can be the first report of a failed write (NFS, full disk); never retried on Linux.
	if (::close(fd) != 0 && code == 0) {
		code = errno;
	}
	return code;
}

// Makes a rename inside `folder` survive a power cut. Some file systems refuse to sync a folder: not an error.
void sync_folder(const fs::path& folder) {
	int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd >= 0) {
		::fsync(fd);
		::close(fd);
	}
}

fs::path home_dir() {
	if (const char* home = std::getenv("HOME"); home && *home) {
		return home;
	}
	if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
		return entry->pw_dir;
	}
	return {};
}

} // namespace

std::optional<std::string> read_text(const fs::path& path, FileError* error) {
	int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0) {
		set_error(error, FileError::from_errno(errno));
		return std::nullopt;
	}
	std::string text;
	struct stat info {};
	if (::fstat(fd, &info) == 0 && info.st_size > 0) {
		text.reserve(static_cast<std::size_t>(info.st_size));
	}
	char buffer[16384];
	int code = 0;
	for (;;) {
		ssize_t count = ::read(fd, buffer, sizeof(buffer));
		if (count < 0) {
			if (errno == EINTR) {
				continue;
			}
			code = errno; // EISDIR for a folder
			break;
		}
		if (count == 0) {
			break;
		}
		text.append(buffer, static_cast<std::size_t>(count));
	}
	::close(fd);
	if (code != 0) {
		set_error(error, FileError::from_errno(code));
		return std::nullopt;
	}
	set_error(error, {});
	return text;
}

FileError write_text(const fs::path& path, std::string_view text) {
	return FileError::from_errno(write_file(path, text, false));
}

FileError write_atomic(const fs::path& path, std::string_view text) {
	if (path.empty() || !path.has_filename()) {
		return FileError::from_errno(EINVAL);
	}
	fs::path temporary = path;
	temporary += ".tmp";
	if (int code = write_file(temporary, text, true); code != 0) {
		::unlink(temporary.c_str()); // may not exist (missing folder): nothing to report then
		return FileError::from_errno(code);
	}
	if (::rename(temporary.c_str(), path.c_str()) != 0) {
		int code = errno;
		::unlink(temporary.c_str());
		return FileError::from_errno(code);
	}
	sync_folder(path.parent_path());
	return {};
}

bool exists(const fs::path& path) {
	std::error_code error;
	return fs::exists(path, error);
}

bool is_dir(const fs::path& path) {
	std::error_code error;
	return fs::is_directory(path, error);
}

FileError make_dirs(const fs::path& path) {
	std::error_code error;
	fs::create_directories(path, error);
	if (!error && !fs::is_directory(path, error) && !error) {
		return FileError::from_errno(ENOTDIR); // a file stands where the folder should be
	}
	return from_error_code(error);
}

FileError remove(const fs::path& path) {
	std::error_code error;
	if (!fs::remove(path, error) && !error) {
		return FileError::from_errno(ENOENT);
	}
	return from_error_code(error);
}

FileError remove_tree(const fs::path& path) {
	std::error_code error;
	fs::remove_all(path, error);
	return from_error_code(error);
}

FileError rename(const fs::path& from, const fs::path& to) {
	std::error_code error;
	fs::rename(from, to, error);
	return from_error_code(error);
}

FileError copy(const fs::path& from, const fs::path& to) {
	std::error_code error;
	if (fs::is_directory(from, error)) {
		return FileError::from_errno(EISDIR);
	}
	fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
	return from_error_code(error);
}

std::vector<std::string> list_dir(const fs::path& path, FileError* error) {
	std::vector<std::string> names;
	std::error_code code;
	fs::directory_iterator it(path, code);
	for (; !code && it != fs::directory_iterator(); it.increment(code)) {
		names.push_back(it->path().filename().string());
	}
	if (code) {
		set_error(error, from_error_code(code));
		return {};
	}
	std::sort(names.begin(), names.end());
	set_error(error, {});
	return names;
}

fs::path user_data_dir(std::string_view app_name) {
	// Relative values are invalid by the XDG rules and must be ignored.
	if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && *data_home == '/') {
		return fs::path(data_home) / app_name;
	}
	return home_dir() / ".local" / "share" / app_name;
}

fs::path executable_dir() {
	std::error_code error;
	fs::path executable = fs::read_symlink("/proc/self/exe", error);
	if (error) {
		return {};
	}
	return executable.parent_path();
}

} // namespace files

} // namespace engine
