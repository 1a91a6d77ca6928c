/*
 * Turns integers, texts and byte runs into a growing byte vector and reads them back from a
 * borrowed span. No type tags are stored, so values must be read in the order, and with the
 * matching calls, in which they were written. Fixed-size and run reads first ask Take whether the
 * bytes are there, then copy them and move at_ themselves, while VarU32 moves byte by byte. IsUtf8
 * and Crc32 stand alone; the reader's Text uses the former.
 */
#include "platform/services/Bytes.h"
#include <array>

namespace furrow {

void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void ByteWriter::I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
void ByteWriter::I64(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
// Example: 300 is 0x12C. Its low byte with the high bit set gives 0xAC, the shift by 7 leaves 2,
// and the bytes written are AC 02.
void ByteWriter::VarU32(std::uint32_t v) {
    while (v >= 0x80) {
        out_.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(v));
}
void ByteWriter::Text(std::string_view s) {
    VarU32(static_cast<std::uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
}
void ByteWriter::Bytes(std::span<const std::uint8_t> b) {
    VarU32(static_cast<std::uint32_t>(b.size()));
    Raw(b);
}
// Writes no length in front, so the reader must know the size beforehand, as Expect does with its
// mark.
void ByteWriter::Raw(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }

bool ByteReader::Fail(std::string why) {
    // Keeping only the first reason preserves the root cause. The appended position also makes the
    // string non-empty for an empty `why`, which ok() relies on.
    if (error_.empty()) error_ = std::move(why) + " (at byte " + std::to_string(at_) + ")";
    return false;
}

// Checks only and never moves at_; a caller that forgot to advance would read the same bytes
// again.
bool ByteReader::Take(std::size_t n, const char* what) {
    if (!ok()) return false;
    // Comparing with what remains, not at_ + n with the size, cannot overflow for a huge n.
    if (remaining() < n)
        return Fail(std::string(what) + ": " + std::to_string(n) + " bytes needed, " + std::to_string(remaining()) +
                    " left");
    return true;
}

bool ByteReader::U32(std::uint32_t& v) {
    if (!Take(4, "a 32-bit number")) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(in_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
    at_ += 4;
    return true;
}

bool ByteReader::I32(std::int32_t& v) {
    std::uint32_t u = 0;
    if (!U32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
}

bool ByteReader::I64(std::int64_t& v) {
    if (!Take(8, "a 64-bit number")) return false;
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= std::uint64_t(in_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
    at_ += 8;
    v = static_cast<std::int64_t>(u);
    return true;
}

// `v` is written only on success, but at_ has already passed the bytes read when a later one
// fails.
bool ByteReader::VarU32(std::uint32_t& v) {
    if (!ok()) return false;
    std::uint64_t value = 0;
    for (int i = 0; i < kMaxVarBytes; ++i) {
        if (atEnd()) return Fail("a length ends before its last byte");
        const std::uint8_t b = in_[at_++];
        // Five groups of 7 bits make 35, so the sum is kept in 64 bits; in 32 the top bits would
        // vanish before the range check.
        value |= std::uint64_t(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            if (value > kMaxVarValue) return Fail("a length beyond 2^31 - 1");
            v = static_cast<std::uint32_t>(value);
            return true;
        }
    }
    return Fail("a length longer than 5 bytes");
}

bool ByteReader::Text(std::string& out, std::size_t maxBytes) {
    std::uint32_t n = 0;
    if (!VarU32(n)) return false;
    if (n > maxBytes) return Fail("a text of " + std::to_string(n) + " bytes, more than " + std::to_string(maxBytes));
    if (!Take(n, "a text")) return false;
    std::string_view s(reinterpret_cast<const char*>(in_.data() + at_), n);
    // Checked before `out` and at_ change, so a malformed text leaves the caller's string as it
    // was.
    if (!IsUtf8(s)) return Fail("a text that is not UTF-8");
    out.assign(s);
    at_ += n;
    return true;
}

bool ByteReader::Bytes(std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    std::uint32_t n = 0;
    if (!VarU32(n)) return false;
    if (n > maxBytes) return Fail("a run of " + std::to_string(n) + " bytes, more than " + std::to_string(maxBytes));
    if (!Take(n, "a run of bytes")) return false;
    out.assign(in_.begin() + static_cast<std::ptrdiff_t>(at_), in_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return true;
}

// A mismatch fails without moving at_, so the error names the position where the mark begins.
bool ByteReader::Expect(std::span<const std::uint8_t> mark, std::string_view what) {
    if (!Take(mark.size(), "a mark")) return false;
    for (std::size_t i = 0; i < mark.size(); ++i)
        if (in_[at_ + i] != mark[i]) return Fail("not " + std::string(what));
    at_ += mark.size();
    return true;
}

bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0, min = 0;
        // The lead byte gives the sequence length, its own payload bits and the smallest code
        // point that needs that length.
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
        else return false;
        if (n - i < static_cast<std::size_t>(len)) return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // `min` catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
        // reach.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

// The table holds the effect of each byte value after eight shift steps, so the loop below needs
// one lookup per byte. It is built once, on the first call.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count. With the final inversion, empty input
    // gives 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

} // namespace furrow
