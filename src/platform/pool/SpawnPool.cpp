/*
 * Turns prefab paths into templates, makes copies of them ahead of use, and hands the copies out
 * and back by switching their active state. Awake registers the pool and fills it through Reserve
 * and MakeCopy; Spawn and Despawn then move a copy's index off and onto its template's free stack.
 * copies_ grows but never shrinks, so the index kept in a copy's PoolMark stays good. An index on
 * a free stack belongs to a copy whose out flag is false, and the two must change together.
 */
#include "platform/pool/SpawnPool.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace furrow {

FURROW_COMPONENT(SpawnPool)

namespace {

// Marks a copy with its pool and its place there, so that a return finds
// it at once and a stranger is told apart.
class PoolMark final : public Component {
public:
    const SpawnPool* pool = nullptr;
    int index = -1;
};

std::vector<Ref<SpawnPool>>& Registry() {
    static std::vector<Ref<SpawnPool>> pools;
    return pools;
}

FURROW_STATIC_RESET([] { Registry().clear(); })

std::string_view NameOfPath(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

SpawnPool* SpawnPool::Find(std::string_view name) {
    auto& pools = Registry();
    // Pools destroyed since the last lookup are dropped first, so the loop can dereference what is
    // left; walking backwards lets the newest pool win a shared name.
    std::erase_if(pools, [](const Ref<SpawnPool>& p) { return !p; });
    for (auto it = pools.rbegin(); it != pools.rend(); ++it)
        if ((*it)->poolName == name) return it->get();
    return nullptr;
}

void SpawnPool::Configure(Config& c) {
    c.Read("poolName", poolName);
    c.Read("prefabs", prefabs);
    c.Read("preload", preload);
    if (preload < 0) {
        c.Error("preload must not be negative");
        preload = 0;
    }
}

void SpawnPool::Awake() {
    Registry().emplace_back(this);
    templates_.clear();
    for (const std::string& path : prefabs) {
        std::string_view name = NameOfPath(path);
        // Names are compared without their folders, so "Traffic/van" and "Props/van" clash as
        // "van" and the second path is left out.
        if (IndexOf(name) >= 0) {
            Log::Warn("pool '{}': template '{}' listed twice; the first one counts", poolName, name);
            continue;
        }
        Template t;
        t.name = std::string(name);
        t.path = path;
        t.prefab = Resources::Load(path);
        // A template whose prefab failed to load is still kept: its name stays known, but it never
        // gets a copy, so spawns of it count as misses.
        if (!t.prefab) Log::Error("pool '{}': no prefab '{}'", poolName, path);
        templates_.push_back(std::move(t));
    }
    ready_ = true;
    for (size_t i = 0; i < templates_.size(); ++i) Reserve(templates_[i].name, preload);
}

int SpawnPool::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < templates_.size(); ++i)
        if (templates_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SpawnPool::CopyIndex(const GameObject* object) const {
    if (!object) return -1;
    const PoolMark* mark = object->GetComponent<PoolMark>();
    // The mark alone is not proof: the slot it names must also hold this very object, or the
    // object is treated as a stranger.
    if (!mark || mark->pool != this || mark->index < 0 || static_cast<size_t>(mark->index) >= copies_.size())
        return -1;
    return copies_[static_cast<size_t>(mark->index)].object.get() == object ? mark->index : -1;
}

Transform* SpawnPool::Stock() {
    if (!stock_) {
        GameObject* s = GameObject::Create("Stock", transform());
        s->SetActive(false);
        stock_ = s;
    }
    return stock_->transform();
}

bool SpawnPool::MakeCopy(int templ) {
    Template& t = templates_[static_cast<size_t>(templ)];
    if (!t.prefab) return false;
    // Made under an inactive holder, so that nothing of the copy wakes or
    // enters the physics world before its first spawn.
    GameObject* go = Instantiate(t.prefab, Vector3{}, Quaternion{}, Stock());
    if (!go) return false;
    go->SetName(t.name);
    // Switched off by itself before it leaves the inactive holder; in the other order it could
    // become active on moving under the pool's object.
    go->SetActive(false);
    go->transform()->SetParent(transform(), false);
    PoolMark* mark = go->AddComponent<PoolMark>();
    mark->pool = this;
    mark->index = static_cast<int>(copies_.size());
    copies_.push_back(Copy{Ref<GameObject>(go), templ, false});
    t.free.push_back(mark->index);
    ++t.size;
    return true;
}

int SpawnPool::Reserve(std::string_view name, int count) {
    int i = IndexOf(name);
    if (i < 0) return -1;
    Template& t = templates_[static_cast<size_t>(i)];
    // Size counts living copies, so Reserve also replaces destroyed ones: with 4 made and 1
    // destroyed, Reserve(name, 4) makes one more, while t.size, which counts all ever made, goes
    // to 5.
    int have = Size(name);
    while (have < count) {
        if (!MakeCopy(i)) break;
        ++have;
    }
    // Room for every copy ever made: returns never allocate.
    t.free.reserve(static_cast<size_t>(t.size));
    return have == 0 && count > 0 ? -1 : have;
}

GameObject* SpawnPool::Spawn(std::string_view name, const Vector3& position, const Quaternion& rotation) {
    int i = IndexOf(name);
    if (i < 0) {
        ++misses_;
        Log::Debug("pool '{}': no template '{}'", poolName, name);
        return nullptr;
    }
    Template& t = templates_[static_cast<size_t>(i)];
    while (!t.free.empty()) {
        // The index is popped before its object is checked, so destroyed copies fall off the stack
        // and the loop moves on to the next.
        int index = t.free.back();
        t.free.pop_back();
        Copy& c = copies_[static_cast<size_t>(index)];
        GameObject* go = c.object.get();
        if (!go) continue;  // destroyed by someone else: it is gone for good
        c.out = true;
        // Placed while still inactive, so that what wakes in SetActive already finds the spawn
        // position.
        go->transform()->SetPositionAndRotation(position, rotation);
        go->SetActive(true);
        return go;
    }
    ++misses_;
    Log::Debug("pool '{}': every '{}' is out", poolName, name);
    return nullptr;
}

bool SpawnPool::Despawn(GameObject* object) {
    int index = CopyIndex(object);
    if (index < 0) return false;
    Copy& c = copies_[static_cast<size_t>(index)];
    // This test guards the free stack: without it a second return would push the index twice, and
    // one object could be spawned for two users.
    if (!c.out) return false;
    c.out = false;
    templates_[static_cast<size_t>(c.templ)].free.push_back(index);
    object->SetActive(false);
    return true;
}

bool SpawnPool::IsSpawned(const GameObject* object) const {
    int index = CopyIndex(object);
    return index >= 0 && copies_[static_cast<size_t>(index)].out;
}

std::string_view SpawnPool::TemplateOf(const GameObject* object) const {
    int index = CopyIndex(object);
    if (index < 0) return {};
    return templates_[static_cast<size_t>(copies_[static_cast<size_t>(index)].templ)].name;
}

int SpawnPool::Out() const {
    int n = 0;
    for (const Copy& c : copies_) n += (c.out && c.object) ? 1 : 0;
    return n;
}

int SpawnPool::Free() const {
    int n = 0;
    for (const Copy& c : copies_) n += (!c.out && c.object) ? 1 : 0;
    return n;
}

int SpawnPool::Out(std::string_view name) const {
    // An unknown name gives i = -1, which matches no copy, so the count is 0.
    int i = IndexOf(name), n = 0;
    for (const Copy& c : copies_) n += (c.templ == i && c.out && c.object) ? 1 : 0;
    return n;
}

int SpawnPool::Free(std::string_view name) const {
    int i = IndexOf(name), n = 0;
    for (const Copy& c : copies_) n += (c.templ == i && !c.out && c.object) ? 1 : 0;
    return n;
}

} // namespace furrow
