/*
 * Builds the store's keys and holds the Level methods that do more than read or write one value.
 * Money changes run from SpendMoney through AddMoney to the clamps, and plant and vehicle methods
 * put together their keys with Key.
 */
#include "save/Level.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/core/Log.h"

namespace furrow {

Level::Key::Key(std::string_view prefix, int id) {
    Append(prefix);
    Append(id);
}

Level::Key::Key(std::string_view prefix, int a, int b, int c, char sep) {
    Append(prefix);
    Append(a);
    if (sep) buf_[len_++] = sep;
    Append(b);
    if (sep) buf_[len_++] = sep;
    Append(c);
}

void Level::Key::Append(std::string_view s) {
    // Cutting the prefix at 30 characters keeps room in buf_ for the ids, so a longer prefix would
    // lose its end.
    std::size_t n = std::min(s.size(), kPrefixMax);
    std::copy_n(s.data(), n, buf_ + len_);
    len_ += n;
}

void Level::Key::Append(int v) {
    // to_chars adds no terminating zero; the length comes from where it stopped.
    len_ = static_cast<std::size_t>(std::to_chars(buf_ + len_, buf_ + sizeof buf_, v).ptr - buf_);
}

int Level::ClampToInt(std::int64_t v, std::string_view what) {
    return ClampToRange(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), what);
}

int Level::ClampToRange(std::int64_t v, int lo, int hi, std::string_view what) {
    if (v >= lo && v <= hi) return static_cast<int>(v);
    const int held = v < lo ? lo : hi;
    Log::Warn("{}: {} is beyond what the game keeps; held at {}", what, v, held);
    return held;
}

int Level::AddMoney(std::int64_t delta) {
    // A delta beyond +-2^62 cannot overflow the sum, and any such delta
    // saturates anyway.
    constexpr std::int64_t kMax = std::int64_t(1) << 62;
    delta = std::clamp(delta, -kMax, kMax);
    // A balance of 2147483000 plus 1000 is held at 2147483647.
    const int money = ClampToInt(std::int64_t(GetMoney()) + delta, keys::money.key);
    SetMoney(money);
    return money;
}

bool Level::SpendMoney(std::int64_t price) {
    // A negative price has to stop here, because AddMoney(-price) would pay it out.
    if (price < 0 || GetMoney() < price) return false;
    AddMoney(-price);
    return true;
}

int Level::GetPlantStatus(int farm, int row, int column) {
    const IntKey& k = keys::plantstatus;
    Key key = PlantStatusKey(farm, row, column);
    // The new key wins even when an old one is still stored.
    if (KeyStore::HasKey(key)) return SavedKeys::ReadInt(key, k.def, k.form);
    return SavedKeys::ReadInt(OldPlantStatusKey(farm, row, column), k.def, k.form);
}

void Level::SetPlantStatus(int farm, int row, int column, int v) {
    KeyStore::SetInt(PlantStatusKey(farm, row, column), v);
}

bool Level::HasVehiclePlace(int id) {
    // Height is not asked for: x and z alone decide.
    return KeyStore::HasKey(Key(keys::vehicle_pos_x.key, id)) && KeyStore::HasKey(Key(keys::vehicle_pos_z.key, id));
}

void Level::ForgetVehicleInWorld(int id) {
    for (std::string_view prefix :
         {keys::vehicle_pos_x.key, keys::vehicle_pos_y.key, keys::vehicle_pos_z.key, keys::vehicle_rot_x.key,
          keys::vehicle_rot_y.key, keys::vehicle_rot_z.key, keys::vehiclefuel.key, keys::combineprogress.key,
          keys::trailerprogress.key, keys::trailercargo.key})
        KeyStore::DeleteKey(Key(prefix, id));
}

void Level::SetVector(const FloatKey& kx, const FloatKey& ky, const FloatKey& kz, int id, float x, float y,
                      float z) {
    KeyStore::SetFloat(Key(kx.key, id), x);
    KeyStore::SetFloat(Key(ky.key, id), y);
    KeyStore::SetFloat(Key(kz.key, id), z);
}

} // namespace furrow
