/*
 * Gives the game a clipboard and opens web pages and folders through SDL. Both open calls go
 * through a static check first: is_web_url accepts or rejects the address as given, while
 * folder_url builds a new address from the path and returns an empty one to refuse. The clipboard
 * uses SDL only while its video subsystem is up and a string member otherwise; text is not carried
 * from one to the other.
 */
#include "engine/sdl/desktop.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
constexpr std::size_t MAX_URL_LENGTH = 2048;

// Only `text` is lowered, so `prefix` has to be given in lower case.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
	if (text.size() < prefix.size()) {
		return false;
	}
	for (std::size_t i = 0; i < prefix.size(); ++i) {
		if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
			return false;
		}
	}
	return true;
}

// The characters a URL may hold as it stands (RFC 3986 unreserved, reserved and "%").
bool url_char(char c) {
	// The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
	if (std::isalnum(static_cast<unsigned char>(c))) {
		return true;
	}
	static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
	return c != '\'' && allowed.find(c) != std::string_view::npos;
}

bool host_char(char c) {
	return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '[' || c == ']' || c == ':';
}

bool video_up() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
} // namespace

bool Desktop::set_clipboard_text(std::string_view text) {
	if (!video_up()) {
		_clipboard = std::string(text);
		return true;
	}
	if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
		log_warning(std::string("Desktop: cannot set the clipboard: ") + SDL_GetError());
		return false;
	}
	return true;
}

std::string Desktop::get_clipboard_text() const {
	if (!video_up()) {
		return _clipboard;
	}
	char* text = SDL_GetClipboardText();
	std::string result = text ? text : "";
	// SDL allocates the returned text and the caller has to free it with SDL_free, which accepts
	// null.
	SDL_free(text);
	return result;
}

bool Desktop::is_web_url(std::string_view url) {
	std::size_t scheme = 0;
	if (starts_with_nocase(url, "https://")) {
		scheme = 8;
	} else if (starts_with_nocase(url, "http://")) {
		scheme = 7;
	} else {
		return false;
	}
	if (url.size() > MAX_URL_LENGTH) {
		return false;
	}
	for (char c : url) {
		if (!url_char(c)) {
			return false;
		}
	}
	std::string_view rest = url.substr(scheme);
	std::size_t host_end = rest.find_first_of("/?#");
	std::string_view authority = rest.substr(0, host_end);
	// No user names: "http://good.example@evil.example" is a known trick.
	if (authority.empty() || authority.find('@') != std::string_view::npos || authority.front() == '.' ||
			authority.front() == '-' || authority.front() == ':') {
		return false;
	}
	for (char c : authority) {
		if (!host_char(c)) {
			return false;
		}
	}
	return true;
}

bool Desktop::open_url(std::string_view url) {
	if (!is_web_url(url)) {
		log_warning("Desktop: refusing to open '" + std::string(url.substr(0, 200)) + "': not a web address");
		return false;
	}
	if (SDL_OpenURL(std::string(url).c_str()) != 0) {
		log_warning(std::string("Desktop: cannot open the browser: ") + SDL_GetError());
		return false;
	}
	return true;
}

std::string Desktop::folder_url(std::string_view path) {
	if (path.empty()) {
		return {};
	}
	std::error_code error;
	std::filesystem::path folder(path);
	// The error_code overloads turn a missing or unreadable path into a refusal instead of an
	// exception.
	if (!std::filesystem::is_directory(folder, error)) {
		return {};
	}
	std::filesystem::path absolute = std::filesystem::canonical(folder, error);
	if (error) {
		return {};
	}
	std::string url = "file://";
	static constexpr char HEX[] = "0123456789ABCDEF";
	// Works byte by byte, so a multi-byte character becomes several escapes. A space (0x20) gives
	// "%20", from its high four bits and then its low four.
	for (unsigned char c : absolute.generic_string()) {
		if (std::isalnum(c) || c == '/' || c == ':' || c == '-' || c == '_' || c == '.' || c == '~') {
			url += static_cast<char>(c);
		} else {
			url += '%';
			url += HEX[c >> 4];
			url += HEX[c & 15];
		}
	}
	if (url.size() > 7 && url[7] != '/') {
		url.insert(7, "/"); // Windows drive paths: file:///C%3A/...
	}
	return url;
}

bool Desktop::open_folder(std::string_view path) {
	std::string url = folder_url(path);
	if (url.empty()) {
		log_warning("Desktop: refusing to open '" + std::string(path.substr(0, 200)) + "': not an existing folder");
		return false;
	}
	if (SDL_OpenURL(url.c_str()) != 0) {
		log_warning(std::string("Desktop: cannot open the file browser: ") + SDL_GetError());
		return false;
	}
	return true;
}

} // namespace engine
