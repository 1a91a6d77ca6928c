/*
 * Writes RGBA pixels and text notes into a PNG in memory through libpng, and finds a note again by
 * walking the chunks by hand, without decoding the picture. Encode checks its input before it
 * creates any libpng state, and its exits after that point release the state. ReadText needs no
 * libpng state at all.
 */
#include "platform/render/scene/PngCodec.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace furrow {

namespace {

// PNG stores its lengths high byte first, so the bytes 00 00 01 00 give 256 whatever the machine's
// own order.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

struct Writer {
    std::vector<std::uint8_t>* out;
    // libpng calls this with each piece of output; the I/O pointer is the vector given to
    // png_set_write_fn.
    static void Append(png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
    }
};

} // namespace

std::vector<std::uint8_t> PngCodec::Encode(std::span<const std::uint8_t> rgba, int w, int h,
                                           std::span<const Text> texts, std::string* problem) {
    auto fail = [problem](const char* why) {
        if (problem) *problem = why;
        return std::vector<std::uint8_t>{};
    };
    // A few notes at most; the array outlives the writing of the info.
    constexpr std::size_t kMaxTexts = 8;
    // The sides are tested first, so the casts never see a negative number, and the product is
    // taken in size_t rather than int. A 2 x 3 picture needs exactly 24 bytes.
    if (w < 1 || h < 1 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        return fail("PNG encoding: the pixels do not match the size");
    if (texts.size() > kMaxTexts) return fail("PNG encoding: too many notes");
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Serves both failures, as libpng accepts a null struct or info here.
        png_destroy_write_struct(&png, &info);
        return fail("PNG encoding failed: out of memory");
    }
    png_text notes[kMaxTexts];
    // Zeroed so that the png_text fields not filled in below are null rather than stray values.
    std::memset(notes, 0, sizeof notes);
    // libpng reports errors by jumping back to this point, so any failure in the calls below ends
    // here and the partial output is discarded.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("PNG encoding failed");
    }
    png_set_write_fn(png, &out, &Writer::Append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Stored uncompressed, as tEXt chunks, the only kind ReadText looks at.
        notes[i].compression = PNG_TEXT_COMPRESSION_NONE;
        notes[i].key = const_cast<char*>(texts[i].key.c_str());
        notes[i].text = const_cast<char*>(texts[i].value.c_str());
        notes[i].text_length = texts[i].value.size();
    }
    if (!texts.empty()) png_set_text(png, info, notes, static_cast<int>(texts.size()));
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::optional<std::string> PngCodec::ReadText(std::span<const std::uint8_t> png, std::string_view key) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return std::nullopt;
    std::size_t at = 8;
    // Each chunk: length (4), type (4), data (length), CRC (4).
    while (png.size() - at >= 12) {
        const std::uint32_t length = BigEndian32(png.data() + at);
        const std::uint8_t* type = png.data() + at + 4;
        // The 12 bytes of framing are subtracted on the right, where the loop has made sure they
        // fit; added to a length near 2^32 they could wrap in 32 bits. This also keeps `at` within
        // the data.
        if (length > png.size() - at - 12) return std::nullopt;
        const std::uint8_t* data = type + 4;
        if (std::memcmp(type, "tEXt", 4) == 0) {
            std::string_view chunk(reinterpret_cast<const char*>(data), length);
            auto nul = chunk.find('\0');
            // A tEXt chunk is the key, a zero byte, then the text: "ground", zero, "status 1"
            // yields "status 1". The first chunk with the key wins.
            if (nul != std::string_view::npos && chunk.substr(0, nul) == key) return std::string(chunk.substr(nul + 1));
        }
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

} // namespace furrow
