/*
 * Keeps track of the open gamepads and of the pointer's images, owning the SDL handles of both.
 * InputDevices::open takes the index of a device being added, looks up its lasting instance id,
 * and files the pad under that id with a number from DeviceNumbers; close takes the instance id
 * and undoes both, so _pads and _numbers hold the same ids between calls. SdlPointer shows, hides,
 * moves or changes the pointer just while video is up, and loads an image once per path and
 * hotspot.
 */
#include "engine/sdl/input_devices.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/resource_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

namespace engine {

int DeviceNumbers::assign(int instance_id) {
	auto it = _numbers.find(instance_id);
	if (it != _numbers.end()) {
		return it->second;
	}
	int number = 0;
	// Tries 0, 1, 2 and so on until no pad holds the number: with 0 and 2 in use the answer is 1.
	auto taken = [this](int wanted) {
		return std::any_of(_numbers.begin(), _numbers.end(), [wanted](const auto& entry) { return entry.second == wanted; });
	};
	while (taken(number)) {
		++number;
	}
	_numbers.emplace(instance_id, number);
	return number;
}

int DeviceNumbers::release(int instance_id) {
	auto it = _numbers.find(instance_id);
	if (it == _numbers.end()) {
		return -1;
	}
	int number = it->second;
	_numbers.erase(it);
	return number;
}

int DeviceNumbers::find(int instance_id) const {
	auto it = _numbers.find(instance_id);
	return it == _numbers.end() ? -1 : it->second;
}

InputDevices::InputDevices() = default;

InputDevices::~InputDevices() {
	for (auto& [instance, pad] : _pads) {
		SDL_GameControllerClose(pad.controller);
	}
}

int InputDevices::load_mappings(const std::string& content_dir) {
	std::filesystem::path file = std::filesystem::path(content_dir) / MAPPINGS_FILE;
	// A missing file is normal and gives 0 in silence; one that is there but cannot be read is
	// logged.
	if (content_dir.empty() || !files::exists(file)) {
		return 0;
	}
	int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
	if (added < 0) {
		log_warning("InputDevices: cannot read " + file.string() + ": " + SDL_GetError());
		return 0;
	}
	log_info("InputDevices: " + std::to_string(added) + " gamepad mappings from " + file.string());
	return added;
}

int InputDevices::open(int joystick_index) {
	if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
		return -1;
	}
	// Indices shift as pads come and go, so the instance id is the key; it is negative for an
	// index that is not valid. A second report of an open pad also ends here, as SDL counts opens
	// and would then want a second close.
	SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(joystick_index);
	if (instance < 0 || _pads.contains(instance)) {
		return -1;
	}
	if (!SDL_IsGameController(joystick_index)) {
		log_info("InputDevices: joystick " + std::to_string(joystick_index) + " has no gamepad mapping, ignored");
		return -1;
	}
	SDL_GameController* controller = SDL_GameControllerOpen(joystick_index);
	if (!controller) {
		log_warning(std::string("InputDevices: cannot open gamepad: ") + SDL_GetError());
		return -1;
	}
	const char* name = SDL_GameControllerName(controller);
	// The number is taken after the open has succeeded, so the failures above leave none in use.
	Pad pad{controller, _numbers.assign(instance), name ? name : ""};
	int device = pad.device;
	log_info("InputDevices: gamepad " + std::to_string(device) + " connected: " + pad.name);
	_pads.emplace(instance, std::move(pad));
	return device;
}

int InputDevices::close(int instance_id) {
	auto it = _pads.find(instance_id);
	if (it == _pads.end()) {
		return -1;
	}
	SDL_GameControllerClose(it->second.controller);
	int device = _numbers.release(instance_id);
	log_info("InputDevices: gamepad " + std::to_string(device) + " disconnected");
	_pads.erase(it);
	return device;
}

std::string InputDevices::name_of(int device) const {
	for (const auto& [instance, pad] : _pads) {
		if (pad.device == device) {
			return pad.name;
		}
	}
	return {};
}

SdlPointer::SdlPointer(std::string content_dir) : _content_dir(std::move(content_dir)) {}

SdlPointer::~SdlPointer() {
	// The default pointer goes back first, so none of the cursors freed below is still the one
	// shown.
	if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
		SDL_SetCursor(SDL_GetDefaultCursor());
	}
	for (auto& [key, cursor] : _cursors) {
		SDL_FreeCursor(cursor);
	}
}

void SdlPointer::set_mouse_visible(bool visible) {
	if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
		SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
	}
}

void SdlPointer::warp_mouse(Vector2 position) {
	if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
		SDL_WarpMouseInWindow(SDL_GetMouseFocus(), static_cast<int>(position.x), static_cast<int>(position.y));
	}
}

bool SdlPointer::set_custom_mouse_cursor(std::string_view path, Vector2 hotspot) {
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
		return true;
	}
	if (path.empty()) {
		SDL_SetCursor(SDL_GetDefaultCursor());
		return true;
	}
	int hot_x = static_cast<int>(hotspot.x);
	int hot_y = static_cast<int>(hotspot.y);
	// The hotspot is cut to whole pixels first: "a.png" at (4.7, 2.0) gives "a.png@4,2", and (4.2,
	// 2.9) finds the same cursor. The path goes in as given, so two spellings of one file load
	// twice.
	std::string key = std::string(path) + "@" + std::to_string(hot_x) + "," + std::to_string(hot_y);
	auto it = _cursors.find(key);
	if (it == _cursors.end()) {
		std::filesystem::path file(path);
		if (!_content_dir.empty()) {
			std::string error;
			std::optional<std::string> inside = ResourceLoader::normalize(path, &error);
			// On this and the later failures the current pointer stays and nothing is stored, so
			// the next call tries again.
			if (!inside) {
				log_warning("SdlPointer: " + error);
				return false;
			}
			file = std::filesystem::path(_content_dir) / *inside;
		}
		SDL_Surface* image = IMG_Load(file.string().c_str());
		if (!image) {
			log_warning("SdlPointer: cannot read " + file.string() + ": " + IMG_GetError());
			return false;
		}
		SDL_Cursor* cursor = SDL_CreateColorCursor(image, hot_x, hot_y);
		SDL_FreeSurface(image);
		if (!cursor) {
			log_warning("SdlPointer: cannot make a pointer of " + file.string() + ": " + SDL_GetError());
			return false;
		}
		it = _cursors.emplace(key, cursor).first;
	}
	SDL_SetCursor(it->second);
	return true;
}

} // namespace engine
