#pragma once
// A texture with its pixels on the CPU. Pixels hold four float channels, so
// a colour read back with GetPixel is exactly the colour written with
// SetPixel (the painter compares them); PNG files and the GPU copy are 8 bits
// a channel. Pixel (0, 0) is the bottom-left corner; a PNG's first row is the
// top row.
//
//     auto tex = Texture2D::Create(256, 256);
//     tex->SetPixel(10, 20, Color(0, 1, 0, 0));
//     tex->Apply();                        // the GPU copy follows next frame
//     std::vector<uint8_t> png = tex->EncodeToPNG();
//     bool ok = tex->LoadImage(png);       // false on bad, truncated or wrong-size data
#include "platform/math/Color.h"
#include "platform/render/scene/Texture.h"
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace furrow {

class Texture2D final : public Texture {
public:
    Texture2D(int width, int height);
    static std::shared_ptr<Texture2D> Create(int width, int height) { return std::make_shared<Texture2D>(width, height); }

    bool isRenderTexture() const override { return false; }

    // Coordinates outside the picture are clamped or wrapped by wrapMode.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Sampled at texture coordinates in [0, 1] with bilinear filtering.
    Color GetPixelBilinear(float u, float v) const;
    void Fill(const Color& c);

    // Whole picture, row by row from the bottom. Setting fails (false, picture
    // unchanged) when the count is not width * height.
    std::vector<Color> GetPixels() const { return pixels_; }
    bool SetPixels(std::span<const Color> pixels);
    std::vector<Color32> GetPixels32() const;
    bool SetPixels32(std::span<const Color32> pixels);
    const std::vector<Color>& pixels() const { return pixels_; }

    // Hands the changes made since the last Apply to the renderer.
    void Apply();
    // Changes the size; all pixels become clear.
    void Reinitialize(int width, int height);

    // PNG, 8-bit RGBA.
    std::vector<uint8_t> EncodeToPNG() const;
    // Pixels as a PNG's rows hold them: four bytes each, the top row first.
    // A function of its arguments only, so it can run on any thread.
    static std::vector<uint8_t> RowsRGBA8(std::span<const Color> pixels, int width, int height);
    // Grows with every change of the pixels (set, fill, load, resize): two
    // equal readings mean the picture did not change in between.
    uint64_t changeCount() const { return changes_; }
    // Decodes a PNG into this texture and applies it. With keepSize, a picture
    // of another size is refused; without, the texture takes the picture's
    // size. Returns false (texture unchanged, one log line) on data that is
    // not a PNG, is truncated or corrupt, or is too large: wider or taller
    // than maxSide (checked in the header, before anything is decoded).
    bool LoadImage(std::span<const uint8_t> bytes, bool keepSize = true, int maxSide = kMaxSize);

    // For the renderer: the area applied since it last took one. False when
    // nothing changed. A resize reports the whole picture.
    bool TakeAppliedRect(int& x, int& y, int& w, int& h);

    static constexpr int kMaxSize = 8192;

private:
    size_t Index(int x, int y) const;
    void Grow(int x, int y);
    std::vector<Color> pixels_;
    uint64_t changes_ = 0;
    // Pending area (since the last Apply) and applied area (not yet uploaded).
    int dx0_ = 0, dy0_ = 0, dx1_ = -1, dy1_ = -1;
    int ax0_ = 0, ay0_ = 0, ax1_ = -1, ay1_ = -1;
};

} // namespace furrow
