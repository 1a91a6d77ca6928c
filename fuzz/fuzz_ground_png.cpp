// The ground picture of a field as the game reads it back from its file:
// any bytes decode to a 256 x 256 picture or are refused, and a refused
// file leaves the picture as it was.
//
// An input that starts with the PNG signature is read as it is (a damaged
// file as it lies on disk). Any other input, which the game would refuse at
// its first byte, is taken as a signature's room and then PNG chunks whose
// lengths and checksums are put right and whose header says 256 x 256: so
// that mutations also reach the decoding of the picture itself instead of
// stopping at a checksum. Ground files as the game writes them are the seeds.
#include "FuzzTarget.h"
#include "platform/core/Log.h"
#include "platform/render/scene/Texture2D.h"
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>
#include <zlib.h>

using namespace furrow;

namespace {

constexpr int kGround = 256;  // the size of a field's ground (Farm::kTextureSize)

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The chunks after the first 8 bytes of `in`, with lengths that fit and right
// checksums, behind a true signature; IHDR, where there is one, gets the
// ground's size.
std::vector<uint8_t> Repaired(const uint8_t* in, size_t n) {
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    size_t at = 8;
    while (at + 8 <= n) {
        uint32_t len = (uint32_t(in[at]) << 24) | (uint32_t(in[at + 1]) << 16) | (uint32_t(in[at + 2]) << 8) | in[at + 3];
        const uint8_t* type = in + at + 4;
        size_t room = n - at - 8;
        if (len > room) len = static_cast<uint32_t>(room);
        std::vector<uint8_t> body(in + at + 8, in + at + 8 + len);
        if (std::memcmp(type, "IHDR", 4) == 0 && body.size() >= 8) {
            body[0] = body[1] = body[4] = body[5] = 0;
            body[2] = body[6] = kGround >> 8;
            body[3] = body[7] = kGround & 0xff;
        }
        Put32(out, static_cast<uint32_t>(body.size()));
        size_t typeAt = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        Put32(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(4 + body.size()))));
        at += 8 + len + 4;  // the old checksum is skipped, whatever it was
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Off);  // every refused file says so; not here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto ground = Texture2D::Create(kGround, kGround);
    static const Color kBefore{0.25f, 0.5f, 0.75f, 1.0f};
    std::vector<uint8_t> bytes;
    if (size >= 8 && std::memcmp(data, kSignature, 8) != 0) bytes = Repaired(data, size);
    else bytes.assign(data, data + size);
    ground->Fill(kBefore);
    const bool read = ground->LoadImage(std::span<const uint8_t>(bytes.data(), bytes.size()), true);
    if (ground->width() != kGround || ground->height() != kGround) std::abort();
    // A refused file changes nothing; a read one gives every pixel a colour.
    const Color c = ground->GetPixel(kGround - 1, kGround - 1);
    if (!read && !(c == kBefore)) std::abort();
    if (read && !(c.r >= 0 && c.r <= 1 && c.a >= 0 && c.a <= 1)) std::abort();
    return 0;
}
