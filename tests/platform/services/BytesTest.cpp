// The little-endian reader and writer of the services' files and messages:
// the edges of the 7-bit lengths, texts that are not UTF-8, and reads that
// run past the end.
#include "platform/services/Bytes.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace furrow;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct VarCase {
    std::uint32_t value;
    Bytes bytes;
};

// Each value against its bytes, written out by hand.
const VarCase kVarEdges[] = {
    {0, {0x00}},
    {1, {0x01}},
    {127, {0x7F}},
    {128, {0x80, 0x01}},
    {129, {0x81, 0x01}},
    {300, {0xAC, 0x02}},
    {16383, {0xFF, 0x7F}},
    {16384, {0x80, 0x80, 0x01}},
    {2097151, {0xFF, 0xFF, 0x7F}},
    {2097152, {0x80, 0x80, 0x80, 0x01}},
    {268435455, {0xFF, 0xFF, 0xFF, 0x7F}},
    {268435456, {0x80, 0x80, 0x80, 0x80, 0x01}},
    {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
};

TEST(Bytes, LengthsWriteAndReadAtEveryEdge) {
    for (const VarCase& c : kVarEdges) {
        ByteWriter w;
        w.VarU32(c.value);
        EXPECT_EQ(w.bytes(), c.bytes) << c.value;
        ByteReader r(c.bytes);
        std::uint32_t v = 12345;
        ASSERT_TRUE(r.VarU32(v)) << c.value << ": " << r.error();
        EXPECT_EQ(v, c.value);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(Bytes, LengthsThatAreNotOneAreRefused) {
    struct Bad {
        Bytes bytes;
        const char* why;
    } cases[] = {
        {{}, "ends before its last byte"},
        {{0x80}, "ends before its last byte"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "ends before its last byte"},
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "longer than 5 bytes"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "longer than 5 bytes"},
        {{0x80, 0x80, 0x80, 0x80, 0x08}, "beyond 2^31 - 1"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "beyond 2^31 - 1"},
    };
    for (const Bad& c : cases) {
        ByteReader r(c.bytes);
        std::uint32_t v = 7;
        EXPECT_FALSE(r.VarU32(v));
        EXPECT_EQ(v, 7u);
        EXPECT_NE(r.error().find(c.why), std::string::npos) << r.error();
    }
    // A longer form of a small number is still that number.
    const Bytes padded{0x85, 0x80, 0x00};
    ByteReader r(padded);
    std::uint32_t v = 0;
    EXPECT_TRUE(r.VarU32(v));
    EXPECT_EQ(v, 5u);
}

TEST(Bytes, NumbersAreLittleEndian) {
    ByteWriter w;
    w.I32(-2);
    w.U32(0x01020304u);
    w.I64(-0x0102030405060708LL);
    EXPECT_EQ(w.bytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xF8, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC,
                                0xFD, 0xFE}));
    ByteReader r(w.bytes());
    std::int32_t a = 0;
    std::uint32_t b = 0;
    std::int64_t c = 0;
    EXPECT_TRUE(r.I32(a) && r.U32(b) && r.I64(c));
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0x01020304u);
    EXPECT_EQ(c, -0x0102030405060708LL);
    // Nothing left: every further read fails, and stays failed.
    EXPECT_FALSE(r.I32(a));
    EXPECT_FALSE(r.ok());
    const Bytes four{1, 2, 3, 4};
    ByteReader again(four);
    EXPECT_FALSE(again.I64(c));
    EXPECT_FALSE(again.I32(a));  // the bytes are there, but the reader has failed
}

TEST(Bytes, TextsMustFitWhatIsLeftAndBeUtf8) {
    struct Case {
        Bytes bytes;
        bool ok;
        std::string text;
    } cases[] = {
        {{0x00}, true, ""},
        {{0x02, 'h', 'i'}, true, "hi"},
        {{0x03, 0xC3, 0xA9, 'x'}, true, "\xC3\xA9x"},
        {{0x04, 0xF0, 0x9F, 0x8C, 0xBE}, true, "\xF0\x9F\x8C\xBE"},
        {{0x03, 'h', 'i'}, false, ""},                         // a byte short
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'h'}, false, ""},      // claims 2 GiB
        {{0x02, 0xC3, 0x28}, false, ""},                       // a broken pair
        {{0x02, 0xC0, 0x80}, false, ""},                       // an overlong NUL
        {{0x03, 0xED, 0xA0, 0x80}, false, ""},                 // a surrogate half
        {{0x04, 0xF4, 0x90, 0x80, 0x80}, false, ""},           // beyond U+10FFFF
        {{0x01, 0xE2}, false, ""},                             // cut short
        {{0x01, 0xFF}, false, ""},
    };
    for (const Case& c : cases) {
        ByteReader r(c.bytes);
        std::string out = "unchanged";
        EXPECT_EQ(r.Text(out, 1000), c.ok) << r.error();
        EXPECT_EQ(out, c.ok ? c.text : "unchanged");
    }
    const Bytes five{0x05, 'a', 'b', 'c', 'd', 'e'};
    ByteReader longer(five);
    std::string out;
    EXPECT_FALSE(longer.Text(out, 4));
}

TEST(Bytes, ChecksumIsTheOneOfZipAndPng) {
    const std::string s = "123456789";
    EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

} // namespace
