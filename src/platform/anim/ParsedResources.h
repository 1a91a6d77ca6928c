#pragma once
// Clips and controllers made once from their JSON resource: a cache by
// resource path that makes a document again when the resource cache has
// read its file afresh. Holders keep what they were given alive.
#include "platform/core/Resources.h"
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace furrow {

template <typename T> class ParsedResources {
public:
    // `what` names the kind in messages ("clip"); T::Parse(doc, out, error)
    // makes one from its document.
    std::shared_ptr<const T> Load(std::string_view path, const char* what, std::string& error) {
        const Prefab* p = Resources::Load(path);
        if (!p) {
            error = std::string(what) + " '" + std::string(path) + "' not found";
            return nullptr;
        }
        if (auto it = items_.find(path); it != items_.end() && it->second.source == p->root) return it->second.item;
        auto item = std::make_shared<T>();
        std::string why;
        if (!T::Parse(*p->root, *item, why)) {
            error = p->file + ": " + why;
            return nullptr;
        }
        item->resourcePath = std::string(path);
        items_.insert_or_assign(std::string(path), Entry{p->root, item});
        return item;
    }
    void Clear() { items_.clear(); }

private:
    struct Entry {
        std::shared_ptr<const nlohmann::json> source;  // the document it was made from
        std::shared_ptr<const T> item;
    };
    std::map<std::string, Entry, std::less<>> items_;
};

} // namespace furrow
