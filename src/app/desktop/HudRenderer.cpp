#include "app/desktop/HudRenderer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderer.h"
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cfloat>
#include <cmath>

namespace furrow {
namespace {
ImU32 ToImGui(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Corners of a rectangle turned about its centre (screen y grows downwards,
// the UI's angles count counter-clockwise).
void Corners(ImVec2 p0, ImVec2 p1, float degrees, ImVec2 out[4]) {
    ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
    float hx = (p1.x - p0.x) * 0.5f, hy = (p1.y - p0.y) * 0.5f;
    float a = -degrees * 0.0174532925f, cs = std::cos(a), sn = std::sin(a);
    const float xs[4] = {-hx, hx, hx, -hx}, ys[4] = {-hy, -hy, hy, hy};
    for (int i = 0; i < 4; ++i) out[i] = ImVec2(c.x + xs[i] * cs - ys[i] * sn, c.y + xs[i] * sn + ys[i] * cs);
}
} // namespace

HudRenderer::~HudRenderer() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool HudRenderer::Init(SDL_Window* window, SDL_GLContext gl, std::string* why) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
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
    ImGuiIO& io = ImGui::GetIO();
    // The UI lays out in drawable pixels; draw in the same units.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImFont* font = ImGui::GetFont();
    const float h = static_cast<float>(height);
    for (const UIDrawItem& it : list_.items()) {
        const UIScreenRect& r = it.rect;
        ImVec2 p0(r.x, h - r.yMax()), p1(r.xMax(), h - r.y);
        if (it.clipped) dl->PushClipRect(ImVec2(it.clip.x, h - it.clip.yMax()), ImVec2(it.clip.xMax(), h - it.clip.y), true);
        switch (it.kind) {
        case UIDrawItem::Kind::Rect:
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
                dl->AddImageQuad(id, c[0], c[1], c[2], c[3], uvTop, ImVec2(uvBottom.x, uvTop.y), uvBottom,
                                 ImVec2(uvTop.x, uvBottom.y), ToImGui(it.color));
            }
            break;
        }
        case UIDrawItem::Kind::Text: {
            if (!it.text || it.text->empty() || it.fontSize <= 0) break;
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
    drawCalls_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

} // namespace furrow
