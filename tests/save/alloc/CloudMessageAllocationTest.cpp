// A copy whose texts claim more bytes than it has is refused without the
// memory it claims ever being asked for: this program watches the largest
// single allocation while such copies are read.
#include "save/CloudSaveMessage.h"
#include "support/AllocationCounter.h"
#include <gtest/gtest.h>
#include <vector>

using namespace furrow;

TEST(CloudMessageAllocation, ClaimedLengthsAreNeverAllocated) {
    // Three numbers, then texts claiming 2^31 - 1, 2^28 and 2^21 bytes.
    const std::vector<std::vector<std::uint8_t>> copies = {
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b'},
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x01},
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80, 0x80, 0x80, 0x01, 'x'},
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x80, 0x80, 0x01},
    };
    for (const auto& bytes : copies) {
        g_largest_allocation = 0;
        CloudSaveMessageRead r = CloudSaveMessage::Deserialize(bytes);
        EXPECT_FALSE(r);
        // What the reason and the empty texts take, never the claim.
        EXPECT_LT(g_largest_allocation.load(), 4096u);
    }
}
