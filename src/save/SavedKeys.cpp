#include "save/SavedKeys.h"

#include <charconv>

namespace furrow {

namespace {

#define FURROW_SAVED_KEY_ROW(name, key, def, form) SavedKeyInfo(keys::name),
constexpr SavedKeyInfo kRows[] = {FURROW_SAVED_KEYS(FURROW_SAVED_KEY_ROW)};
#undef FURROW_SAVED_KEY_ROW

// One id as the game writes it: decimal, no leading zeros, a minus sign
// only before a non-zero id, within the range of an int.
bool IsId(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    char buf[12];
    auto [e, ec2] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec2;
    return std::string_view(buf, static_cast<std::size_t>(e - buf)) == s;
}

// n ids run together, as the plant cells write them.
bool AreIds(std::string_view s, int n) {
    if (n == 0) return s.empty();
    for (std::size_t len = 1; len <= s.size() && len <= 11; ++len)
        if (IsId(s.substr(0, len)) && AreIds(s.substr(len), n - 1)) return true;
    return false;
}

// n ids with one "_" between each two, as the plant cells write them now.
bool AreSeparatedIds(std::string_view s, int n) {
    for (int k = 0; k < n - 1; ++k) {
        std::size_t at = s.find('_');
        if (at == std::string_view::npos || !IsId(s.substr(0, at))) return false;
        s.remove_prefix(at + 1);
    }
    return IsId(s);
}

bool Matches(const SavedKeyInfo& row, std::string_view key) {
    if (row.form == KeyForm::Plain) return key == row.key;
    if (!key.starts_with(row.key)) return false;
    std::string_view ids = key.substr(row.key.size());
    if (row.form == KeyForm::PerId) return IsId(ids);
    return AreSeparatedIds(ids, 3) || AreIds(ids, 3);
}

} // namespace

std::span<const SavedKeyInfo> SavedKeys::All() { return kRows; }

const SavedKeyInfo* SavedKeys::Find(std::string_view key) {
    for (const SavedKeyInfo& row : kRows)
        if (Matches(row, key)) return &row;
    return nullptr;
}

std::optional<SavedKeys::Value> SavedKeys::Read(std::string_view key) {
    const SavedKeyInfo* row = Find(key);
    if (!row) return std::nullopt;
    switch (row->type) {
    case KeyStore::Type::Int: return Value{static_cast<double>(ReadInt(key, static_cast<int>(row->number), row->form))};
    case KeyStore::Type::Float:
        return Value{static_cast<double>(KeyStore::GetFloat(key, static_cast<float>(row->number)))};
    default: return Value{KeyStore::GetString(key, row->text)};
    }
}

} // namespace furrow
