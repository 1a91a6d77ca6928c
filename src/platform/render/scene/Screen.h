#pragma once
// The window (or phone screen) and the resolution the game asks to render
// at. Screen size comes from the app (Input::SetScreenSize); SetResolution
// asks for a render size, which the window build realises as a render scale
// of the 3D view (the HUD stays sharp at the window's size).
namespace furrow {

class Screen {
public:
    static int width();
    static int height();
    static float dpi() { return dpi_; }
    static void SetDpi(float d) { dpi_ = d > 0 ? d : 96.0f; }
    static bool fullScreen() { return fullScreen_; }
    static void SetFullScreen(bool on) { fullScreen_ = on; }

    // The size of the device's screen as the app first saw it (the game
    // records it as "deviceresolutionx/y").
    static int nativeWidth() { return nativeWidth_ > 0 ? nativeWidth_ : width(); }
    static int nativeHeight() { return nativeHeight_ > 0 ? nativeHeight_ : height(); }
    static void SetNativeSize(int w, int h) { nativeWidth_ = w; nativeHeight_ = h; }

    // Render at w x h of the native size. Sizes of 0 or less are ignored.
    static void SetResolution(int w, int h, bool fullScreen);
    // The requested render size as a fraction of the native size, in
    // [0.25, 1] (1 when nothing was asked).
    static float renderScale();

    static void Reset();

private:
    static inline float dpi_ = 96.0f;
    static inline bool fullScreen_ = false;
    static inline int nativeWidth_ = 0, nativeHeight_ = 0;
    static inline int requestedWidth_ = 0, requestedHeight_ = 0;
};

} // namespace furrow
