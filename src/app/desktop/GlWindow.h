#pragma once
// The window's OpenGL side, shared by the game's window and the window
// benchmark: a window with an OpenGL 3.3 core context, and its picture read
// back as a PNG.
#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace furrow {

// Opens a window of w x h with a double-buffered OpenGL 3.3 core context
// (24-bit depth) and makes it current; false with the reason otherwise.
bool OpenGlWindow(const char* title, int w, int h, Uint32 flags, SDL_Window** window, SDL_GLContext* gl,
                  std::string* why);

// The back buffer's w x h pixels as a PNG (rows bottom first, as a Texture2D
// keeps them; the window has no alpha to keep).
std::vector<uint8_t> ReadBackBufferPng(int w, int h);

} // namespace furrow
