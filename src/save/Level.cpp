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
    int v = KeyStore::GetInt(PlantStatusKey(farm, row, column), 3);
    return v == 0 ? 3 : v;
}

void Level::SetPlantStatus(int farm, int row, int column, int v) {
    KeyStore::SetInt(PlantStatusKey(farm, row, column), v);
}

Vector3 Level::GetVector(std::string_view x, std::string_view y, std::string_view z, int id) {
    return {KeyStore::GetFloat(Key(x, id)), KeyStore::GetFloat(Key(y, id)), KeyStore::GetFloat(Key(z, id))};
}

void Level::SetVector(std::string_view kx, std::string_view ky, std::string_view kz, int id, float x, float y,
                      float z) {
    KeyStore::SetFloat(Key(kx, id), x);
    KeyStore::SetFloat(Key(ky, id), y);
    KeyStore::SetFloat(Key(kz, id), z);
}

} // namespace furrow
