#pragma once

#include <string>
#include <string_view>

namespace engine {

// The desktop around the game: the clipboard, the web browser and the file
// browser. Addresses are checked before they leave the game and handed to
// SDL_OpenURL, which starts the system's opener directly (never a shell).
// Without video the clipboard is kept inside the program.
class Desktop {
public:
	bool set_clipboard_text(std::string_view text);
	std::string get_clipboard_text() const;

	// True for an http or https address with a host and nothing a browser
	// opener could take for something else (spaces, control characters,
	// quotes, a leading dash).
	static bool is_web_url(std::string_view url);
	// Opens `url` in the browser; false, logged, for anything but a web address.
	bool open_url(std::string_view url);

	// "file://" and the absolute path, percent-encoded; empty when `path` is
	// not an existing folder.
	static std::string folder_url(std::string_view path);
	// Shows an existing folder in the file browser; false, logged, otherwise.
	bool open_folder(std::string_view path);

private:
	std::string _clipboard; // used without video
};

} // namespace engine
