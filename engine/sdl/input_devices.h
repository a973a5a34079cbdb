#pragma once

#include "engine/core/input.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

struct _SDL_GameController;
struct SDL_Cursor;

namespace engine {

// Hands out gamepad device numbers: the lowest free number to each new
// gamepad, kept while it stays connected, given out again once it is gone.
// SDL names gamepads by instance ids that never repeat; the game wants small
// numbers it can print and bind actions to.
class DeviceNumbers {
public:
	// The number for `instance_id`, assigning one when it has none yet.
	int assign(int instance_id);
	// The number it had, or -1 when it had none.
	int release(int instance_id);
	// -1 for an unknown instance.
	int find(int instance_id) const;
	std::size_t size() const { return _numbers.size(); }

private:
	std::map<int, int> _numbers; // instance id -> device number
};

// The connected gamepads, through SDL's game controller API (every pad is
// read in the Xbox layout of the mapping database). Needs an SdlContext with
// gamepads; without one nothing ever connects. EventPump opens and closes
// pads as SDL reports them.
class InputDevices {
public:
	InputDevices();
	~InputDevices();
	InputDevices(const InputDevices&) = delete;
	InputDevices& operator=(const InputDevices&) = delete;

	static constexpr std::string_view MAPPINGS_FILE = "gamecontrollerdb.txt";
	// Adds the mappings of MAPPINGS_FILE in `content_dir` when it is there
	// (SDL's built-in ones otherwise); answers how many were added. Call it
	// before the first poll so pads plugged in at start use them.
	int load_mappings(const std::string& content_dir);

	// `joystick_index` as given by SDL_CONTROLLERDEVICEADDED. The new device
	// number, or -1 when it is no gamepad, cannot be opened or is open already.
	int open(int joystick_index);
	// The device number the pad had, or -1 when it was not open.
	int close(int instance_id);
	int device_of(int instance_id) const { return _numbers.find(instance_id); }
	// "" for a device number that is not connected.
	std::string name_of(int device) const;
	std::size_t count() const { return _pads.size(); }

private:
	struct Pad {
		_SDL_GameController* controller = nullptr;
		int device = -1;
		std::string name;
	};
	DeviceNumbers _numbers;
	std::map<int, Pad> _pads; // by instance id
};

// The mouse pointer through SDL: shown or hidden, and custom images read
// from PNG files (relative paths are taken from `content_dir`), kept once
// loaded. Without video it only remembers what was asked.
class SdlPointer final : public InputBackend {
public:
	explicit SdlPointer(std::string content_dir = {});
	~SdlPointer() override;
	SdlPointer(const SdlPointer&) = delete;
	SdlPointer& operator=(const SdlPointer&) = delete;

	void set_mouse_visible(bool visible) override;
	bool set_custom_mouse_cursor(std::string_view path, Vector2 hotspot) override;
	void warp_mouse(Vector2 position) override;

private:
	std::string _content_dir;
	std::map<std::string, SDL_Cursor*> _cursors; // by path and hotspot
};

} // namespace engine
