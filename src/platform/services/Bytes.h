#pragma once
// Little-endian bytes in and out, for the small binary files and messages the
// services keep: fixed-size integers, unsigned lengths in 7 bits per byte
// (low groups first, the high bit set on every byte but the last) and texts
// or byte runs behind such a length.
//
// ByteReader reads untrusted bytes. Every read checks that the bytes are
// there before it takes them, a claimed length is compared with what is left
// before anything is allocated for it, and texts must be well-formed UTF-8.
// A failed read leaves the reader failed (every later read fails too) with
// the first reason in error(); nothing throws.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class ByteWriter {
public:
    void I32(std::int32_t v);
    void U32(std::uint32_t v);
    void I64(std::int64_t v);
    // 7 bits per byte, low groups first: 0..127 take one byte, 2^31 - 1 five.
    void VarU32(std::uint32_t v);
    // The byte length as VarU32, then the bytes (a text is written as given).
    void Text(std::string_view s);
    void Bytes(std::span<const std::uint8_t> b);
    void Raw(std::span<const std::uint8_t> b);

    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
};

class ByteReader {
public:
    // The longest length form: five bytes of 7 bits, holding at most
    // 2^31 - 1 (a length is never negative).
    static constexpr int kMaxVarBytes = 5;
    static constexpr std::uint32_t kMaxVarValue = 0x7FFFFFFFu;

    explicit ByteReader(std::span<const std::uint8_t> in) : in_(in) {}

    bool I32(std::int32_t& v);
    bool U32(std::uint32_t& v);
    bool I64(std::int64_t& v);
    // Fails on a sixth byte, a value beyond kMaxVarValue or bytes that end
    // inside the length.
    bool VarU32(std::uint32_t& v);
    // A length, then that many bytes of UTF-8 (at most maxBytes of them).
    bool Text(std::string& out, std::size_t maxBytes);
    // A length, then that many bytes (at most maxBytes).
    bool Bytes(std::vector<std::uint8_t>& out, std::size_t maxBytes);
    // Exactly these bytes next (a file's mark).
    bool Expect(std::span<const std::uint8_t> mark, std::string_view what);

    std::size_t offset() const { return at_; }
    std::size_t remaining() const { return in_.size() - at_; }
    bool atEnd() const { return at_ == in_.size(); }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Records a failure found by the caller (a value out of its range).
    bool Fail(std::string why);

private:
    bool Take(std::size_t n, const char* what);
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
    std::string error_;
};

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogate
// halves, nothing beyond U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view s);

// CRC-32 (the polynomial of zip and PNG) of the bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

} // namespace furrow
