/*
 * Writes a CloudSaveMessage as bytes and reads it back; both methods go through the same six
 * values in the same order, so they have to change together.
 */
#include "save/CloudSaveMessage.h"
#include "platform/services/Bytes.h"

namespace furrow {

std::vector<std::uint8_t> CloudSaveMessage::Serialize() const {
    ByteWriter w;
    w.I32(xp);
    w.I32(money);
    w.I32(farm_level);
    w.Text(farms_info);
    w.Text(puchased_vehs);
    w.Text(puchased_farms);
    return w.Take();
}

CloudSaveMessageRead CloudSaveMessage::Deserialize(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    CloudSaveMessage m;
    std::int32_t xp = 0, money = 0, level = 0;
    r.I32(xp);
    r.I32(money);
    r.I32(level);
    r.Text(m.farms_info, kMaxText);
    r.Text(m.puchased_vehs, kMaxText);
    r.Text(m.puchased_farms, kMaxText);
    // Errors are looked at once, after all reads; leftover bytes count only if those succeeded.
    if (r.ok() && !r.atEnd()) r.Fail(std::to_string(r.remaining()) + " bytes after the last text");
    if (!r.ok()) return {std::nullopt, r.error()};
    m.xp = xp;
    m.money = money;
    m.farm_level = level;
    return {std::move(m), {}};
}

} // namespace furrow
