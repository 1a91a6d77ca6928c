#pragma once
// The core of a saved game as the cloud copy carries it: experience points,
// the farm-yard level, each field's status and seed, and which vehicles and
// fields are owned, as three texts (see CloudSave). Money is carried as 0
// and never read back.
//
// Bytes, little-endian, in this order: xp, money, farm_level (32-bit signed
// numbers, 4 bytes each), then farms_info, puchased_vehs, puchased_farms,
// each its byte length in 7 bits a byte (low groups first, the high bit set
// on every byte but the last) followed by its UTF-8 bytes.
//
// A message read back is untrusted: Deserialize refuses bytes that end
// early, a length longer than five bytes or beyond what remains, a text that
// is not UTF-8 or longer than kMaxText, and bytes after the last text,
// without allocating what a length claims; the answer holds the reason
// instead of a message (nothing throws).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace furrow {

struct CloudSaveMessageRead;

class CloudSaveMessage {
public:
    // The longest text a message may carry (a real one is under 200 bytes).
    static constexpr std::size_t kMaxText = 4096;

    int xp = 0;
    int money = 0;
    int farm_level = 0;
    std::string farms_info;
    std::string puchased_vehs;
    std::string puchased_farms;

    std::vector<std::uint8_t> Serialize() const;

    static CloudSaveMessageRead Deserialize(std::span<const std::uint8_t> bytes);

    bool operator==(const CloudSaveMessage&) const = default;
};

// A message read back, or why there is none.
struct CloudSaveMessageRead {
    std::optional<CloudSaveMessage> message;
    std::string error;
    explicit operator bool() const { return message.has_value(); }
};

} // namespace furrow
