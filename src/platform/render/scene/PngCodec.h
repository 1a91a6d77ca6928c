#pragma once
// PNG files of 8-bit RGBA pictures, with short text notes beside the pixels.
// Pure functions of their arguments: safe on any thread (the ground pictures
// are encoded off the main thread).
//
//     std::vector<uint8_t> png = PngCodec::Encode(rgba, 256, 256, {{"ground", "status 1"}});
//     auto note = PngCodec::ReadText(png, "ground");   // "status 1"
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class PngCodec {
public:
    struct Text {
        std::string key;    // 1 to 79 Latin-1 letters, as PNG wants
        std::string value;
    };

    // `rgba` holds w * h pixels of four bytes, the top row first. Fast
    // compression with the "sub" filter: ground pictures are big flat areas
    // of a few colours. Empty on failure (with an error in `problem`).
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int w, int h,
                                            std::span<const Text> texts = {}, std::string* problem = nullptr);

    // The text stored under `key` in a PNG's uncompressed text chunks, or
    // nothing: no such note, or data that is not a well-formed PNG up to it.
    // Reads the chunk headers only, every length checked against the data.
    static std::optional<std::string> ReadText(std::span<const std::uint8_t> png, std::string_view key);
};

} // namespace furrow
