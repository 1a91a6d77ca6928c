/*
 * Opens an SDL window with a current OpenGL context, and reads its pixels back through a
 * Texture2D, which encodes them.
 */
#include "app/desktop/GlWindow.h"
#include "platform/render/scene/Texture2D.h"
#include <epoxy/gl.h>

namespace furrow {

// When the context fails, the window stays in *window and is the caller's to destroy, as
// DesktopApp does in its destructor.
bool OpenGlWindow(const char* title, int w, int h, Uint32 flags, SDL_Window** window, SDL_GLContext* gl,
                  std::string* why) {
    // SDL takes these into account when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    *window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_OPENGL | flags);
    if (!*window) {
        *why = SDL_GetError();
        return false;
    }
    *gl = SDL_GL_CreateContext(*window);
    if (!*gl) {
        *why = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(*window, *gl);
    return true;
}

std::vector<uint8_t> ReadBackBufferPng(int w, int h) {
    std::vector<Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Rows are packed without padding, as px holds them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (auto& c : px) c.a = 255;
    Texture2D shot(w, h);
    shot.SetPixels32(px);
    return shot.EncodeToPNG();
}

} // namespace furrow
