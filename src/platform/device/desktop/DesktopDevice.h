#pragma once
// The window build's reading of the device: system memory, processors and
// preferred locales from SDL, the screen from the window and its display,
// the graphics device from the current OpenGL context (version, renderer,
// and graphics memory through whichever vendor query the driver offers).
#include "platform/device/DeviceInfo.h"
#include <SDL.h>

namespace furrow {

// Call with the window's OpenGL context current.
DeviceCaps ReadDesktopDevice(SDL_Window* window);

} // namespace furrow
