#include "engine/sdl/sdl_context.h"

#include "engine/core/font_source.h"
#include "engine/core/image_size_source.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl_font_source.h"
#include "engine/sdl/sdl_image_size_source.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace engine {

namespace {
bool init_subsystem(Uint32 flag, const char* what) {
	if (SDL_InitSubSystem(flag) != 0) {
		log_error(std::string("SdlContext: cannot start ") + what + ": " + SDL_GetError());
		return false;
	}
	return true;
}
} // namespace

SdlContext::SdlContext(const Options& options) : _headless(options.headless) {
	// Nothing above needs SDL_Init itself; each subsystem is counted on its own.
	if (!_headless) {
		_video = init_subsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS, "video");
		if (options.audio) {
			_audio = init_subsystem(SDL_INIT_AUDIO, "audio");
		}
		if (options.gamepads) {
			_gamepads = init_subsystem(SDL_INIT_GAMECONTROLLER, "game controllers");
		}
	}

	if (TTF_Init() != 0) {
		log_error(std::string("SdlContext: cannot start SDL_ttf: ") + TTF_GetError());
	} else {
		_ttf = true;
		_font_source = std::make_unique<SdlFontSource>();
		if (!FontSource::current()) {
			FontSource::set_current(_font_source.get());
		}
	}

	_image_size_source = std::make_unique<SdlImageSizeSource>();
	if (!ImageSizeSource::current()) {
		ImageSizeSource::set_current(_image_size_source.get());
	}
	int wanted = IMG_INIT_PNG;
	int started = IMG_Init(wanted);
	_image = true;
	_png = (started & IMG_INIT_PNG) != 0;
	if (!_png) {
		log_error(std::string("SdlContext: SDL_image has no PNG support: ") + IMG_GetError());
	}
	// SVG is built into SDL_image from 2.6 on and needs no IMG_Init flag.
	_svg = SDL_IMAGE_VERSION_ATLEAST(2, 6, 0);
	if (!_svg) {
		log_warning("SdlContext: this SDL_image cannot read SVG");
	}
}

SdlContext::~SdlContext() {
	if (ImageSizeSource::current() == _image_size_source.get()) {
		ImageSizeSource::set_current(nullptr);
	}
	if (_font_source && FontSource::current() == _font_source.get()) {
		FontSource::set_current(nullptr);
	}
	if (_image) {
		IMG_Quit();
	}
	if (_ttf) {
		TTF_Quit();
	}
	if (_gamepads) {
		SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
	}
	if (_audio) {
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
	if (_video) {
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
	}
	SDL_Quit();
}

std::string SdlContext::executable_dir() {
	char* path = SDL_GetBasePath();
	if (!path) {
		log_warning(std::string("SdlContext: cannot find the executable's folder: ") + SDL_GetError());
		return {};
	}
	std::string result(path);
	SDL_free(path);
	return result;
}

} // namespace engine
