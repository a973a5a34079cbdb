#pragma once

#include <memory>
#include <string>

namespace engine {

class SdlFontSource;
class SdlImageSizeSource;

// Starts SDL, SDL_ttf and SDL_image for as long as it lives and shuts them
// down again. The program owns exactly one, made before any window, font or
// texture and destroyed after them all.
//
// Headless it starts nothing that needs a display or an audio device: fonts
// and images still load (to memory and off-screen renderers), but there are
// no windows, events, gamepads or sound. A part that fails to start is logged
// and the rest carries on; ask the accessors what is up. While fonts are
// started it is the interface toolkit's FontSource, and while it lives its
// ImageSizeSource (each unless another was installed first).
class SdlContext {
public:
	struct Options {
		bool headless = false;
		bool audio = true;       // open the audio subsystem (windowed only)
		bool gamepads = true;    // open the game controller subsystem (windowed only)
	};

	explicit SdlContext(const Options& options);
	~SdlContext();
	SdlContext(const SdlContext&) = delete;
	SdlContext& operator=(const SdlContext&) = delete;

	bool headless() const { return _headless; }
	bool has_video() const { return _video; }    // windows and window events
	bool has_audio() const { return _audio; }
	bool has_gamepads() const { return _gamepads; }
	bool has_fonts() const { return _ttf; }
	bool has_png() const { return _png; }
	bool has_svg() const { return _svg; }

	// Folder of the running executable with a trailing separator, or "" when
	// the system cannot tell. Needs no SdlContext.
	static std::string executable_dir();

private:
	bool _headless;
	bool _video = false;
	bool _audio = false;
	bool _gamepads = false;
	bool _ttf = false;
	bool _png = false;
	bool _svg = false;
	bool _image = false; // IMG_Init was called and wants IMG_Quit
	std::unique_ptr<SdlFontSource> _font_source;
	std::unique_ptr<SdlImageSizeSource> _image_size_source;
};

} // namespace engine
