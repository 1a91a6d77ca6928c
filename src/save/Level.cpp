#include "save/Level.h"

#include <algorithm>
#include <charconv>

namespace furrow {

Level::Key::Key(std::string_view prefix, int id) {
    Append(prefix);
    Append(id);
}

Level::Key::Key(std::string_view prefix, int a, int b, int c) {
    Append(prefix);
    Append(a);
    Append(b);
    Append(c);
}

void Level::Key::Append(std::string_view s) {
    std::size_t n = std::min(s.size(), kPrefixMax);
    std::copy_n(s.data(), n, buf_ + len_);
    len_ += n;
}

void Level::Key::Append(int v) {
    len_ = static_cast<std::size_t>(std::to_chars(buf_ + len_, buf_ + sizeof buf_, v).ptr - buf_);
}

int Level::GetPlantStatus(int farm, int row, int column) {
    const IntKey& k = keys::plantstatus;
    return SavedKeys::ReadInt(PlantStatusKey(farm, row, column), k.def, k.form);
}

void Level::SetPlantStatus(int farm, int row, int column, int v) {
    KeyStore::SetInt(PlantStatusKey(farm, row, column), v);
}

void Level::SetVector(const FloatKey& kx, const FloatKey& ky, const FloatKey& kz, int id, float x, float y,
                      float z) {
    KeyStore::SetFloat(Key(kx.key, id), x);
    KeyStore::SetFloat(Key(ky.key, id), y);
    KeyStore::SetFloat(Key(kz.key, id), z);
}

} // namespace furrow
