/*
 * Draws the rain and the game's UI over the scene, with Dear ImGui as the batcher of shapes and
 * text. Each Draw builds a fresh list of UI items, walks it once into ImGui's background draw list
 * and submits that to OpenGL, so later items cover earlier ones. Item rectangles count y upwards
 * from the bottom and ImGui counts it downwards from the top, so every rectangle is flipped on the
 * way. Init must have succeeded before Draw.
 */
#include "app/desktop/HudRenderer.h"
#include "platform/core/Time.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/DayNightLighting.h"
#include "platform/render/scene/RenderSettings.h"
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace furrow {
namespace {
ImU32 ToImGui(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Corners of a rectangle turned about its centre (screen y grows downwards,
// the UI's angles count counter-clockwise).
void Corners(ImVec2 p0, ImVec2 p1, float degrees, ImVec2 out[4]) {
    // The corners come out as top left, top right, bottom right, bottom left of the unturned
    // rectangle; the texture corners in Draw rely on this order.
    ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
    float hx = (p1.x - p0.x) * 0.5f, hy = (p1.y - p0.y) * 0.5f;
    // The minus sign makes up for y growing downwards: at 90 degrees cs is 0 and sn is -1, so the
    // top right corner (hx, -hy) goes to (-hy, -hx), the top left, which is counter-clockwise on
    // screen.
    float a = -degrees * 0.0174532925f, cs = std::cos(a), sn = std::sin(a);
    const float xs[4] = {-hx, hx, hx, -hx}, ys[4] = {-hy, -hy, hy, hy};
    for (int i = 0; i < 4; ++i) out[i] = ImVec2(c.x + xs[i] * cs - ys[i] * sn, c.y + xs[i] * sn + ys[i] * cs);
}
constexpr int kRainStreaks = 420;  // at 1280 x 720, in full rain

// Rain falling past the view: thin slanted streaks, as many as the rain is
// heavy, each at its own place, speed and length (the same on every frame),
// pale by day and faint at night.
void DrawRain(ImDrawList* dl, float width, float height) {
    const float rain = std::clamp(RenderSettings::rain, 0.0f, 1.0f);
    if (rain <= 0.01f) return;
    // A negative hour counts as full daylight.
    const float day = RenderSettings::hour >= 0
                          ? DayNightLighting::AtHour(RenderSettings::hour, RenderSettings::overcast).daylight
                          : 1.0f;
    const float light = 0.35f + 0.65f * day;
    // The count grows with the view's area to keep the rain equally dense: full rain at 1920 x
    // 1080 gives 420 * 2.25 = 945 streaks.
    const int count = static_cast<int>(std::lround(kRainStreaks * rain * width * height / (1280.0f * 720.0f)));
    const float t = Time::time;
    auto draw01 = [](uint32_t x) { return Mathf::Hash01(x); };
    for (int i = 0; i < count; ++i) {
        // The hashes depend only on the streak's index, so nothing has to be stored between
        // frames; the time alone moves the streaks.
        const uint32_t k = static_cast<uint32_t>(i) * 4u;
        const float len = height * (0.035f + 0.035f * draw01(k + 1));
        const float speed = height * (1.4f + 0.9f * draw01(k + 2));
        const float span = height + len * 2;
        // y wraps from height + len back to -len, both just outside the view, so a streak never
        // appears or vanishes in sight.
        const float y = std::fmod(draw01(k + 3) * span + t * speed, span) - len;
        // The sideways drift of 0.18 per unit of fall equals the slant of the line below, so a
        // streak slides along its own length.
        const float x = draw01(k) * (width + 0.2f * height) - 0.1f * height + 0.18f * y;
        const float a = (0.16f + 0.18f * draw01(k + 4)) * light;
        dl->AddLine(ImVec2(x, y), ImVec2(x + 0.18f * len, y + len), ToImGui(Color{0.80f, 0.84f, 0.90f, a}), 1.3f);
    }
}

// A wrapping label: its text broken into lines at its blanks (and its own
// line breaks) as wide as its rect, drawn smaller (down to half) where the
// lines would not fit its height or a word its width; each line aligned as
// the label asks.
void DrawWrapped(ImDrawList* dl, ImFont* font, const UIDrawItem& it, ImVec2 p0, ImVec2 p1) {
    // Lines point into the label's text and hold no copy, so they are good only during this call.
    struct Line { const char* b; const char* e; float w; };
    // Static to keep its memory from label to label, which means that two threads must not draw at
    // once.
    static std::vector<Line> lines;
    const char* s = it.text->c_str();
    const char* e = s + it.text->size();
    const float width = std::max(1.0f, p1.x - p0.x), height = p1.y - p0.y;
    float size = it.fontSize;
    // Takes size by reference, so each attempt measures with the size it has shrunk to.
    auto measure = [&](const char* b, const char* x) { return font->CalcTextSizeA(size, FLT_MAX, 0, b, x).x; };
    // Each attempt breaks the whole text anew, as a smaller size may fit more words on a line.
    // From size 20 nine shrinks lead to about 9.4, just under half, where it stops; the lines of
    // that last attempt are drawn even if they still do not fit.
    for (int attempt = 0;; ++attempt) {
        lines.clear();
        float widest = 0;
        for (const char* para = s;;) {
            const char* nl = static_cast<const char*>(std::memchr(para, '\n', static_cast<size_t>(e - para)));
            const char* end = nl ? nl : e;
            // Greedy: each line takes words while they fit.
            const char* t = para;
            while (t < end && *t == ' ') ++t;
            // An empty or blank paragraph keeps a line of its own, so double line breaks and one
            // at the very end take up height.
            if (t == end) lines.push_back({t, t, 0});
            while (t < end) {
                const char* lineEnd = t;
                const char* w = t;
                while (w < end) {
                    const char* we = w;
                    while (we < end && *we != ' ') ++we;
                    // The first word is taken however wide it is, or the loop would never advance;
                    // its width then makes the fit fail and the text shrink.
                    if (lineEnd != t && measure(t, we) > width) break;
                    lineEnd = we;
                    // w moves past the blanks while lineEnd stays before them, so blanks at a
                    // break are neither measured nor drawn.
                    w = we;
                    while (w < end && *w == ' ') ++w;
                }
                const float lw = measure(t, lineEnd);
                widest = std::max(widest, lw);
                lines.push_back({t, lineEnd, lw});
                t = w;
            }
            if (!nl) break;
            para = nl + 1;
        }
        const bool fits = static_cast<float>(lines.size()) * size <= height && widest <= width + 0.5f;
        if (fits || size <= it.fontSize * 0.5f || attempt > 12) break;
        size *= 0.92f;
    }
    // The alignment is a 3 x 3 grid counted row by row: 5 gives row 1, the middle, and column 2,
    // the right.
    const int a = static_cast<int>(it.alignment);
    const float total = static_cast<float>(lines.size()) * size;
    float y = a / 3 == 0 ? p0.y : a / 3 == 1 ? (p0.y + p1.y - total) * 0.5f : p1.y - total;
    for (const Line& l : lines) {
        float x = a % 3 == 0 ? p0.x : a % 3 == 1 ? (p0.x + p1.x - l.w) * 0.5f : p1.x - l.w;
        // Whole pixels keep the glyphs sharp. An empty line draws nothing but still moves y on.
        if (l.e > l.b) dl->AddText(font, size, ImVec2(std::floor(x), std::floor(y)), ToImGui(it.color), l.b, l.e);
        y += size;
    }
}
} // namespace

// A failed Init has already undone its own steps, so there is nothing to take down unless ready_
// is set. The backends go before the context they live in.
HudRenderer::~HudRenderer() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Each failure shuts down what was started before it, in reverse order, and leaves ready_ false.
bool HudRenderer::Init(SDL_Window* window, SDL_GLContext gl, std::string* why) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The default font, rasterised at a size that scales down cleanly for
    // small labels and up for the big speed figure.
    ImFontConfig font;
    font.SizePixels = 26.0f;
    font.OversampleH = 2;
    font.OversampleV = 2;
    io.Fonts->AddFontDefault(&font);
    if (!ImGui_ImplSDL2_InitForOpenGL(window, gl)) {
        *why = "the HUD cannot start";
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init(GlProgram::IsEs() ? "#version 300 es" : "#version 330 core")) {
        *why = "the HUD's shaders do not compile";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

void HudRenderer::Draw(GlRenderer& renderer, int width, int height) {
    list_.Build(width, height);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The SDL backend's NewFrame sets the display size in window units, so ours must come after it
    // and before ImGui::NewFrame, which reads it.
    ImGuiIO& io = ImGui::GetIO();
    // The UI lays out in drawable pixels; draw in the same units.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImFont* font = ImGui::GetFont();
    const float h = static_cast<float>(height);
    DrawRain(dl, static_cast<float>(width), h);  // over the world, under the HUD
    for (const UIDrawItem& it : list_.items()) {
        const UIScreenRect& r = it.rect;
        // With a height of 720, an item from y 20 to 60 gets p0.y = 660 and p1.y = 700.
        ImVec2 p0(r.x, h - r.yMax()), p1(r.xMax(), h - r.y);
        // The true cuts the new clip with the one in force. The cases below leave by break, not
        // continue, so that the matching pop is reached.
        if (it.clipped) dl->PushClipRect(ImVec2(it.clip.x, h - it.clip.yMax()), ImVec2(it.clip.xMax(), h - it.clip.y), true);
        switch (it.kind) {
        case UIDrawItem::Kind::Rect:
            // Only an upright rectangle keeps its rounded corners; a turned one is drawn as a
            // plain quad.
            if (it.angle == 0) {
                if (it.color.a > 0) dl->AddRectFilled(p0, p1, ToImGui(it.color), it.cornerRadius);
                if (it.borderWidth > 0 && it.borderColor.a > 0)
                    dl->AddRect(p0, p1, ToImGui(it.borderColor), it.cornerRadius, 0, it.borderWidth);
            } else {
                ImVec2 c[4];
                Corners(p0, p1, it.angle, c);
                if (it.color.a > 0) dl->AddQuadFilled(c[0], c[1], c[2], c[3], ToImGui(it.color));
                if (it.borderWidth > 0 && it.borderColor.a > 0)
                    dl->AddQuad(c[0], c[1], c[2], c[3], ToImGui(it.borderColor), it.borderWidth);
            }
            break;
        case UIDrawItem::Kind::Texture: {
            ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(renderer.TextureHandle(it.texture)));
            // Our textures start at the bottom row: the top of the widget shows v + h.
            ImVec2 uvTop(it.uv[0], it.uv[1] + it.uv[3]), uvBottom(it.uv[0] + it.uv[2], it.uv[1]);
            if (it.angle == 0) {
                dl->AddImage(id, p0, p1, uvTop, uvBottom, ToImGui(it.color));
            } else {
                ImVec2 c[4];
                Corners(p0, p1, it.angle, c);
                // The texture corners go in the order Corners gives: top left, top right, bottom
                // right, bottom left.
                dl->AddImageQuad(id, c[0], c[1], c[2], c[3], uvTop, ImVec2(uvBottom.x, uvTop.y), uvBottom,
                                 ImVec2(uvTop.x, uvBottom.y), ToImGui(it.color));
            }
            break;
        }
        case UIDrawItem::Kind::Text: {
            if (!it.text || it.text->empty() || it.fontSize <= 0) break;
            if (it.wrap) {
                DrawWrapped(dl, font, it, p0, p1);
                break;
            }
            const char* s = it.text->c_str();
            const char* e = s + it.text->size();
            ImVec2 size = font->CalcTextSizeA(it.fontSize, FLT_MAX, 0, s, e);
            int a = static_cast<int>(it.alignment);
            float x = a % 3 == 0 ? p0.x : a % 3 == 1 ? (p0.x + p1.x - size.x) * 0.5f : p1.x - size.x;
            float y = a / 3 == 0 ? p0.y : a / 3 == 1 ? (p0.y + p1.y - size.y) * 0.5f : p1.y - size.y;
            dl->AddText(font, it.fontSize, ImVec2(std::floor(x), std::floor(y)), ToImGui(it.color), s, e);
            break;
        }
        }
        if (it.clipped) dl->PopClipRect();
    }
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // One command is one draw call; DesktopApp adds the sum to the renderer's own for its
    // statistics.
    drawCalls_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

} // namespace furrow
