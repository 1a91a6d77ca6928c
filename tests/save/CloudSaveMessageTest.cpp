// The cloud copy's message: its bytes laid out by hand, a round trip, and
// bytes that must not read as a message.
#include "save/CloudSaveMessage.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace furrow;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

// Each number takes four bytes, lowest byte first, so 258 = 1 * 256 + 2 starts with 02 01. Each
// text is its length in bytes, then the bytes themselves with no terminator.
TEST(CloudSaveMessage, BytesAreTheLayoutWrittenOutByHand) {
    CloudSaveMessage m;
    m.xp = 258;
    m.money = -1;
    m.farm_level = 2;
    m.farms_info = "0.4.1,";
    m.puchased_vehs = std::string(200, '1');  // a length of two bytes
    m.puchased_farms = "";
    Bytes want = {0x02, 0x01, 0x00, 0x00,   // xp 258
                  0xFF, 0xFF, 0xFF, 0xFF,   // money -1
                  0x02, 0x00, 0x00, 0x00,   // farm level 2
                  0x06};                    // 6 bytes
    Append(want, "0.4.1,");
    // A length is written seven bits at a time, lowest first, with the top bit set while another
    // byte follows: 200 = 128 + 72, so 72 | 0x80 and then 1.
    want.push_back(0xC8);  // 200 = 0b1'1001000: 0xC8, then 0x01
    want.push_back(0x01);
    Append(want, std::string(200, '1'));
    want.push_back(0x00);  // the empty text
    EXPECT_EQ(m.Serialize(), want);
}

TEST(CloudSaveMessage, ReadsBackWhatItWrote) {
    CloudSaveMessage m;
    m.xp = 2147483647;
    m.money = 0;
    m.farm_level = -5;  // the message carries any number; the load checks it
    m.farms_info = "0.0.-1,1.4.0,";
    m.puchased_vehs = "1,0,";
    m.puchased_farms = "caf\xC3\xA9";
    CloudSaveMessageRead r = CloudSaveMessage::Deserialize(m.Serialize());
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(*r.message, m);
}

TEST(CloudSaveMessage, BytesThatAreNoMessageAreRefused) {
    CloudSaveMessage m;
    m.farms_info = "0.0.-1,";
    m.puchased_vehs = "1,";
    m.puchased_farms = "0,";
    const Bytes good = m.Serialize();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing", {}});
    // The three numbers fill bytes 0 to 11, so ten bytes end in the middle of the farm level.
    cases.push_back({"numbers cut short", Bytes(good.begin(), good.begin() + 10)});
    cases.push_back({"no texts", Bytes(good.begin(), good.begin() + 12)});
    cases.push_back({"the last text cut short", Bytes(good.begin(), good.end() - 1)});
    Bytes past = good;
    // Byte 12 held 7, the length of the first text. 0x7F has no top bit, so it is a complete
    // length, but only 13 bytes follow it.
    past[12] = 0x7F;  // the first text claims 127 bytes
    cases.push_back({"a length past the end", past});
    Bytes huge(good.begin(), good.begin() + 12);
    for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0x07}) huge.push_back(b);  // 2^31 - 1 bytes claimed
    cases.push_back({"a length of 2 GiB", huge});
    Bytes six(good.begin(), good.begin() + 12);
    // Each 0x80 adds zero bits and asks for another byte, so the value stays 0 while the length
    // itself runs to six bytes.
    for (std::uint8_t b : {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}) six.push_back(b);
    cases.push_back({"a length of six bytes", six});
    Bytes utf = good;
    // Byte 13 is the text's first character. 0xFF occurs nowhere in valid UTF-8, and the lengths
    // still fit.
    utf[13] = 0xFF;  // inside "0.0.-1,"
    cases.push_back({"a text that is not UTF-8", utf});
    Bytes tail = good;
    tail.push_back(0);
    cases.push_back({"a byte after the end", tail});
    CloudSaveMessage big;
    big.farms_info = std::string(CloudSaveMessage::kMaxText + 1, '0');
    cases.push_back({"a text longer than a copy holds", big.Serialize()});
    for (const Case& c : cases) {
        CloudSaveMessageRead r = CloudSaveMessage::Deserialize(c.bytes);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    // The unchanged bytes still read, so the refusals of the altered copies come from their
    // changes.
    EXPECT_TRUE(CloudSaveMessage::Deserialize(good));
}

} // namespace
