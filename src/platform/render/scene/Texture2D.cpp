/*
 * Edits float pixels in memory and tracks what changed in two inclusive rectangles. Edits grow the
 * pending one, Apply merges it into the applied one, and TakeAppliedRect hands that out and
 * empties it. A rectangle whose right edge lies below its left edge is empty. Rows are stored
 * bottom up, so encoding and decoding PNG both flip them.
 */
#include "platform/render/scene/Texture2D.h"
#include "platform/core/Log.h"
#include "platform/render/scene/PngCodec.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <csetjmp>
#include <png.h>

namespace furrow {
namespace {
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// C++ remainders keep the sign of the dividend: for n = 8, -1 % 8 is -1, and adding n gives 7.
int Wrap(int v, int n) { int r = v % n; return r < 0 ? r + n : r; }
int SafeSize(int v) { return Clamp(v, 1, Texture2D::kMaxSize); }
} // namespace

Texture2D::Texture2D(int width, int height) : Texture(SafeSize(width), SafeSize(height)) {
    pixels_.assign(static_cast<size_t>(this->width()) * static_cast<size_t>(this->height()), Color::clear());
}

// Brings the coordinates into the picture before computing the offset, so for int input the result
// is a valid index into pixels_.
size_t Texture2D::Index(int x, int y) const {
    if (wrapMode == TextureWrapMode::Repeat) {
        x = Wrap(x, width());
        y = Wrap(y, height());
    } else {
        x = Clamp(x, 0, width() - 1);
        y = Clamp(y, 0, height() - 1);
    }
    return static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x);
}

Color Texture2D::GetPixel(int x, int y) const { return pixels_[Index(x, y)]; }

void Texture2D::Grow(int x, int y) {
    // The first edit after an Apply replaces the empty rectangle; merging with its 0 and -1
    // placeholders would stretch the area to the corner.
    if (dx1_ < dx0_) { dx0_ = dx1_ = x; dy0_ = dy1_ = y; return; }
    dx0_ = std::min(dx0_, x); dx1_ = std::max(dx1_, x);
    dy0_ = std::min(dy0_, y); dy1_ = std::max(dy1_, y);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    size_t i = Index(x, y);
    pixels_[i] = c;
    ++changes_;
    // The coordinates are recovered from the index because Index may have moved them: with Repeat
    // and width 8, x = -1 writes column 7, and that is the column to mark.
    Grow(static_cast<int>(i % static_cast<size_t>(width())), static_cast<int>(i / static_cast<size_t>(width())));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at half positions, hence the 0.5: with width 4, u = 0.5 gives fx = 1.5, an
    // even blend of columns 1 and 2. At the edges, neighbours outside the picture follow wrapMode
    // through GetPixel.
    float fx = u * static_cast<float>(width()) - 0.5f, fy = v * static_cast<float>(height()) - 0.5f;
    // floor, not a plain cast, because fx can be negative: -0.5 must give column -1 and a weight
    // of 0.5.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

void Texture2D::Fill(const Color& c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
    ++changes_;
    // The whole picture becomes pending, whatever smaller area was marked before.
    dx0_ = dy0_ = 0; dx1_ = width() - 1; dy1_ = height() - 1;
}

bool Texture2D::SetPixels(std::span<const Color> pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Warn("texture '{}': {} pixels given for a {}x{} picture", name(), pixels.size(), width(), height());
        return false;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    ++changes_;
    dx0_ = dy0_ = 0; dx1_ = width() - 1; dy1_ = height() - 1;
    return true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) out[i] = pixels_[i].ToColor32();
    return out;
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Warn("texture '{}': {} pixels given for a {}x{} picture", name(), pixels.size(), width(), height());
        return false;
    }
    // Each channel comes from 8 bits, so values set this way have only that precision although
    // they are stored as floats.
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = Color::FromColor32(pixels[i]);
    ++changes_;
    dx0_ = dy0_ = 0; dx1_ = width() - 1; dy1_ = height() - 1;
    return true;
}

void Texture2D::Apply() {
    if (dx1_ >= dx0_) {
        // An empty applied area is replaced; otherwise the two are united, so several Apply calls
        // before the renderer takes the area lose nothing. Columns 2..3 and then 6..7 give 2..7.
        if (ax1_ < ax0_) { ax0_ = dx0_; ay0_ = dy0_; ax1_ = dx1_; ay1_ = dy1_; }
        else {
            ax0_ = std::min(ax0_, dx0_); ay0_ = std::min(ay0_, dy0_);
            ax1_ = std::max(ax1_, dx1_); ay1_ = std::max(ay1_, dy1_);
        }
        dx0_ = dy0_ = 0; dx1_ = dy1_ = -1;
    }
    // The revision rises even when no edit was pending.
    Touch();
}

void Texture2D::Reinitialize(int width, int height) {
    width = SafeSize(width);
    height = SafeSize(height);
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color::clear());
    ++changes_;
    // Updates the stored size to match the new buffer; Index depends on the two agreeing.
    Resized(width, height);
    // Pending edits belonged to the old picture and are dropped, while the whole new one is marked
    // applied, so a resize reaches the renderer without a call to Apply.
    dx0_ = dy0_ = 0; dx1_ = dy1_ = -1;
    ax0_ = ay0_ = 0; ax1_ = width - 1; ay1_ = height - 1;
}

bool Texture2D::TakeAppliedRect(int& x, int& y, int& w, int& h) {
    if (ax1_ < ax0_) return false;
    // Both edges are inclusive, hence the + 1: columns 2..7 are 6 wide.
    x = ax0_; y = ay0_; w = ax1_ - ax0_ + 1; h = ay1_ - ay0_ + 1;
    // Taking the area empties it, so a second call before the next Apply or resize returns false.
    ax0_ = ay0_ = 0; ax1_ = ay1_ = -1;
    return true;
}

std::vector<uint8_t> Texture2D::RowsRGBA8(std::span<const Color> pixels, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // A count that does not match the size yields an empty result.
    if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return {};
    // Our row 0 is the bottom; a PNG starts with the top row.
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &rgba[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4];
        for (int x = 0; x < w; ++x) {
            Color32 c = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)].ToColor32();
            row[x * 4 + 0] = c.r; row[x * 4 + 1] = c.g; row[x * 4 + 2] = c.b; row[x * 4 + 3] = c.a;
        }
    }
    return rgba;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::string problem;
    std::vector<uint8_t> out = PngCodec::Encode(RowsRGBA8(pixels_, width(), height()), width(), height(), {}, &problem);
    // An empty result is the sign of failure, and it is still returned to the caller.
    if (out.empty()) Log::Error("texture '{}': {}", name(), problem);
    return out;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool keepSize, int maxSide) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first so that memcmp does not read past short data.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        Log::Warn("texture '{}': data is not a PNG ({} bytes)", name(), bytes.size());
        return false;
    }
    png_image image;
    // libpng requires the structure to be zeroed, with the version set, before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Log::Warn("texture '{}': PNG header unreadable: {}", name(), image.message);
        return false;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    if (w < 1 || h < 1 || w > std::min(maxSide, kMaxSize) || h > std::min(maxSide, kMaxSize)) {
        Log::Warn("texture '{}': PNG of {}x{} is out of range", name(), image.width, image.height);
        // The header read has allocated decoder state, which has to be released when leaving
        // before the pixels are read.
        png_image_free(&image);
        return false;
    }
    if (keepSize && (w != width() || h != height())) {
        Log::Warn("texture '{}': PNG is {}x{}, expected {}x{}", name(), w, h, width(), height());
        png_image_free(&image);
        return false;
    }
    // Has libpng convert whatever the file holds to four 8-bit channels. It must be set before
    // PNG_IMAGE_SIZE, which computes the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        // Truncated or corrupt data: the texture keeps its old picture.
        Log::Warn("texture '{}': PNG data damaged: {}", name(), image.message);
        png_image_free(&image);
        return false;
    }
    // Resizing waits until decoding has succeeded, because Reinitialize wipes the old pixels.
    if (w != width() || h != height()) Reinitialize(w, h);
    for (int y = 0; y < h; ++y) {
        // The file's top row goes to the highest y: with h = 4, y = 0 reads file row 3.
        const uint8_t* row = &rgba[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4];
        for (int x = 0; x < w; ++x)
            pixels_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                Color::FromColor32({row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
    }
    ++changes_;
    dx0_ = dy0_ = 0; dx1_ = w - 1; dy1_ = h - 1;
    // Moves the full-picture area just marked into the applied one, so the caller need not call
    // Apply after loading.
    Apply();
    return true;
}

} // namespace furrow
