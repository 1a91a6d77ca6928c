/*
 * Owns the objects, scenes, services and routines, and drives them one frame at a time from Tick.
 * Components report waking and going live, which puts behaviours into the start queue and into
 * callback lists sorted by wake order. Loads and destroys asked for during a frame are queued and
 * carried out after LateUpdate. Routines are coroutines that run at once to their first wait and
 * are then polled each frame. One engine exists at a time and is reached through g_current.
 */
#include "platform/core/Engine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace furrow {
namespace {
Engine* g_current = nullptr;

// A function-local static, so that registrations made during static initialisation find the list
// already built, whichever source file comes first.
std::vector<std::function<void()>>& StaticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Lists a parent before its children; DestroyTree relies on this order to delete from the leaves
// up.
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (size_t i = 0; i < go->childCount(); ++i) CollectTree(go->child(i), out);
}
} // namespace

std::vector<Engine::ServiceFactory>& ServiceFactories() {
    static std::vector<Engine::ServiceFactory> f;
    return f;
}

bool Engine::AddServiceFactory(ServiceFactory f) {
    ServiceFactories().push_back(std::move(f));
    return true;
}

bool Engine::AddStaticReset(std::function<void()> f) {
    StaticResets().push_back(std::move(f));
    return true;
}

Engine::Engine() {
    if (g_current) {
        std::fprintf(stderr, "furrow: a second engine was created while one exists\n");
        std::abort();
    }
    // Set before the resets and service factories run, since these may already call Engine::Get.
    g_current = this;
    Time::Reset();
    Input::Reset();
    for (auto& r : StaticResets()) r();
    persistentScene_ = NewScene("DontDestroyOnLoad");
    // NewScene has just appended the scene, so back() is the one it made.
    scenes_.back().isLoaded = true;
    activeScene_ = NewScene("Untitled");
    scenes_.back().isLoaded = true;
    // A factory may return null to provide no service.
    for (auto& f : ServiceFactories())
        if (auto s = f(*this)) services_.push_back(std::move(s));
}

Engine::~Engine() {
    // The roots are gathered first, because destroying an object reorders and shrinks objects_.
    std::vector<GameObject*> roots;
    for (GameObject* go : objects_)
        if (!go->transform()->parent()) roots.push_back(go);
    // Objects go while the services still exist, so that their OnDisable and OnDestroy can use
    // them.
    for (GameObject* r : roots) DestroyImmediate(r);
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    physics_ = nullptr;
    while (!services_.empty()) services_.pop_back();  // last made, first gone
    // Cleared last, as component teardown above still looks up the current engine.
    g_current = nullptr;
}

Engine& Engine::Get() {
    if (!g_current) {
        std::fprintf(stderr, "furrow: no engine exists\n");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::Current() { return g_current; }

// ---------------------------------------------------------------- frame

void Engine::Tick(float dt) {
    // Written this way round so that NaN becomes 0 as well as negative values.
    if (!(dt >= 0)) dt = 0;
    inTick_ = true;
    Time::frameCount++;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;

    Input::BeginFrame();
    for (auto& f : frameStart_) f();

    RunStarts();
    RunFixedSteps();
    // Behaviours that came live during the fixed steps get their Start here, before the first
    // Update that visits them.
    RunStarts();
    updates_.Run(&Behaviour::Update);
    RunRoutines();
    lateUpdates_.Run(&Behaviour::LateUpdate);
    // Scenes change only after the frame's callbacks are over. Destroys come second, so those
    // asked for while a scene loads are done in the same frame.
    ProcessLoads();
    ProcessDestroys();
    for (auto& f : frameEnd_) f();
    Input::EndFrame();
    inTick_ = false;
}

void Engine::RunStarts() {
    // Start may create objects whose behaviours want Start too: loop until done.
    while (!pendingStart_.empty()) {
        std::vector<Behaviour*> batch;
        // Taking the queue away lets Start add to pendingStart_ without disturbing the loop over
        // the batch.
        batch.swap(pendingStart_);
        for (Behaviour* b : batch) {
            // A behaviour that is not live is dropped here; OnBehaviourLive queues it again when
            // it comes back.
            if (b->destroyed_ || b->started_ || !b->live_) continue;
            // Set before the call, so that a behaviour queued twice still gets one Start.
            b->started_ = true;
            b->Start();
        }
    }
}

void Engine::RunFixedSteps() {
    float fdt = Time::fixedDeltaTime;
    // A step of zero or less would never use up the accumulator.
    if (fdt <= 0) return;
    // The cap limits how many steps one slow frame can ask for.
    fixedAccumulator_ += std::min(Time::deltaTime, Time::maximumDeltaTime);
    // Time left over carries to the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01. The small tolerance lets a sum that rounding left just short of a
    // step count as a full one.
    while (fixedAccumulator_ + 1e-5f * fdt >= fdt) {
        fixedAccumulator_ -= fdt;
        Time::fixedTime += fdt;
        Time::inFixedStep = true;
        fixedUpdates_.Run(&Behaviour::FixedUpdate);
        if (physics_) {
            physics_->Step(fdt);
            physics_->DeliverCallbacks();
        }
        Time::inFixedStep = false;
    }
    // The tolerance can take the accumulator slightly below zero; this drops the tiny debt.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour* owner, Routine r) {
    // From here the engine, not the Routine object, must destroy the coroutine.
    Routine::Handle h = r.Release();
    if (!h) return {};
    // Read before the start, because the routine runs at once and may start others, which moves
    // nextRoutineId_ on.
    uint64_t id = nextRoutineId_;
    StartRoutineHandle(owner, h);
    return {id};
}

void Engine::StartRoutineHandle(Behaviour* owner, Routine::Handle h) {
    // The life token lets RunRoutines notice that the owner is gone without touching its memory.
    RoutineEntry e{nextRoutineId_++, owner, owner ? owner->LifeToken() : std::weak_ptr<const void>{}, h};
    routines_.push_back(e);
    ResumeRoutine(routines_.size() - 1);
}

bool Engine::ResumeRoutine(size_t index) {
    // The handle is copied, and the entry looked up again after the resume, since routines started
    // inside can make the vector move its entries.
    Routine::Handle h = routines_[index].handle;
    Behaviour* prevOwner = currentRoutineOwner_;
    // Saved and restored around the resume because resumes nest: a routine may start another, and
    // child routines take their owner from here.
    currentRoutineOwner_ = routines_[index].owner;
    routines_[index].running = true;
    // Cleared so that the next wait starts fresh. If the routine suspends without setting one, it
    // counts as ready on the next pass.
    h.promise().wait = WaitKind::None;
    h.resume();
    currentRoutineOwner_ = prevOwner;
    // Entries are only appended while routines run, so the index still holds.
    RoutineEntry& e = routines_[index];
    e.running = false;
    // A coroutine must not be destroyed while it runs, so a stop from inside only sets cancelled
    // and the frame is freed here.
    if (h.done() || e.cancelled) {
        h.destroy();
        // The entry stays with an empty handle until RunRoutines sweeps it, which keeps the
        // indices of the others valid.
        e.handle = {};
        return false;
    }
    return true;
}

void Engine::RunRoutines() {
    // Fixed up front: a routine started during this pass has already run to its first wait and is
    // polled from the next frame on.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.handle) continue;
        Behaviour* owner = e.owner;
        // The life token is tested first, as the owner may be read only while it has not expired.
        // A routine without an owner passes.
        bool ownerOk = !owner || (!e.ownerLife.expired() && !owner->destroyed_ && owner->gameObject()->activeInHierarchy());
        if (!ownerOk) {
            e.handle.destroy();
            e.handle = {};
            continue;
        }
        auto& p = e.handle.promise();
        bool ready = false;
        switch (p.wait) {
        case WaitKind::None: ready = true; break;
        case WaitKind::NextFrame: ready = Time::frameCount >= p.resumeFrame; break;
        // Timed waits need both the frame and the clock. Seconds follows the scaled clock and so
        // stands still while timeScale is 0; RealSeconds keeps going.
        case WaitKind::Seconds: ready = Time::frameCount >= p.resumeFrame && Time::time >= p.resumeAt; break;
        case WaitKind::RealSeconds: ready = Time::frameCount >= p.resumeFrame && Time::unscaledTime >= p.resumeAt; break;
        // An empty condition counts as met.
        case WaitKind::Until: ready = Time::frameCount >= p.resumeFrame && (!p.until || p.until()); break;
        case WaitKind::Child: ready = Time::frameCount >= p.resumeFrame && p.childDone && *p.childDone; break;
        }
        if (ready) ResumeRoutine(i);
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void Engine::StopRoutine(RoutineHandle h) {
    for (auto& e : routines_) {
        if (e.id != h.id || !e.handle) continue;
        // Reached when a routine stops itself, directly or through something it called;
        // ResumeRoutine frees it once control is back there.
        if (e.running) e.cancelled = true;
        else { e.handle.destroy(); e.handle = {}; }
    }
}

void Engine::StopRoutines(Behaviour* owner) {
    for (auto& e : routines_) {
        if (e.owner != owner || !e.handle) continue;
        if (e.running) e.cancelled = true;
        else { e.handle.destroy(); e.handle = {}; }
    }
}

// Makes the parent wait for a child routine, which becomes an entry of its own with the same
// owner.
void Routine::SuspendParent(promise_type& parent) {
    Engine& en = Engine::Get();
    Handle child = Release();
    parent.wait = WaitKind::Child;
    // Even a child that finishes at once holds the parent until the next frame.
    parent.resumeFrame = Time::frameCount + 1;
    // The shared flag is taken before the child starts, because the child may finish and be
    // destroyed inside StartRoutineHandle. An empty routine counts as already done.
    parent.childDone = child ? child.promise().done : std::make_shared<bool>(true);
    if (child) en.StartRoutineHandle(en.currentRoutineOwner_, child);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Transform* parent, bool activate) {
    GameObject* go = new GameObject(std::move(name));
    // The object's own position in objects_, which lets UnregisterObject remove it without a
    // search.
    go->engineIndex_ = objects_.size();
    go->sceneHandle_ = activeScene_;
    objects_.push_back(go);
    AddName(go);
    if (parent) go->transform()->SetParent(parent, false);
    // When not activated here, the object waits for a later Activate, as the roots of a loaded
    // scene do.
    if (activate) Activate(go);
    return go;
}

void Engine::Activate(GameObject* go) {
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    // The whole tree is marked before anything in it goes active, so callbacks that run as it
    // comes up do not meet a half-marked tree.
    for (GameObject* g : tree) g->built_ = true;
    Transform* p = go->transform()->parent();
    go->UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void Engine::OnComponentAwake(Component* c) {
    if (!c->isBehaviour()) return;
    auto* b = static_cast<Behaviour*>(c);
    // The number is given once and kept through disabling and enabling, so a behaviour returns to
    // its old place in the frame's order.
    if (!b->listed_) {
        b->listed_ = true;
        b->awakeOrder_ = nextAwakeOrder_++;
        behaviours_.push_back(b);
    }
}

void Engine::OnBehaviourLive(Behaviour* b) {
    // Going live again before Start has run queues it again; RunStarts copes with repeats through
    // started_.
    if (!b->started_) pendingStart_.push_back(b);
    if (b->frameCallbacks_ & kFixedUpdateCallback) fixedUpdates_.Insert(b);
    if (b->frameCallbacks_ & kUpdateCallback) updates_.Insert(b);
    if (b->frameCallbacks_ & kLateUpdateCallback) lateUpdates_.Insert(b);
}

// The start queue is left alone, since RunStarts passes over behaviours that are not live.
void Engine::OnBehaviourNotLive(Behaviour* b) {
    if (b->frameCallbacks_ & kFixedUpdateCallback) fixedUpdates_.Erase(b);
    if (b->frameCallbacks_ & kUpdateCallback) updates_.Erase(b);
    if (b->frameCallbacks_ & kLateUpdateCallback) lateUpdates_.Erase(b);
}

size_t Engine::frameVisits(FrameCallback callback) const {
    switch (callback) {
    case kFixedUpdateCallback: return fixedUpdates_.items.size();
    case kUpdateCallback: return updates_.items.size();
    case kLateUpdateCallback: return lateUpdates_.items.size();
    default: return 0;
    }
}

// Keeps items sorted by awakeOrder_, which Erase and Run search by. With orders 1, 4 and 9 in the
// list, order 6 goes in at index 2.
void Engine::CallbackList::Insert(Behaviour* b) {
    // Most behaviours come live in the order they woke: the end is the place.
    size_t at = items.size();
    if (!items.empty() && items.back()->awakeOrder_ > b->awakeOrder_)
        at = static_cast<size_t>(std::lower_bound(items.begin(), items.end(), b->awakeOrder_,
                                                  [](const Behaviour* x, uint64_t o) { return x->awakeOrder_ < o; }) -
                                 items.begin());
    if (at < items.size() && items[at] == b) return;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), b);
    // During a pass this tells Run that its index may be out of step with the list.
    changed = running;
}

void Engine::CallbackList::Erase(Behaviour* b) {
    auto it = std::lower_bound(items.begin(), items.end(), b->awakeOrder_,
                               [](const Behaviour* x, uint64_t o) { return x->awakeOrder_ < o; });
    // Not being in the list is fine, as when OnEnable disables its own component before it was
    // listed.
    if (it == items.end() || *it != b) return;
    items.erase(it);
    changed = running;
}

// Calls through a pointer to a virtual method, so the override of the behaviour's class runs. The
// list may change during a callback; the pass then finds its place again by wake order.
void Engine::CallbackList::Run(void (Behaviour::*callback)()) {
    running = true;
    changed = false;
    for (next = 0; next < items.size();) {
        Behaviour* b = items[next++];
        // Noted before the call, because the callback may destroy the behaviour.
        lastVisited = b->awakeOrder_;
        // One that came live in mid-pass has not had its Start yet and is passed over.
        if (b->started_) (b->*callback)();
        if (changed) {
            // One that came live behind the pass waits for the next frame, as
            // it would have had it been live all along.
            changed = false;
            // With orders 1, 4, 7 and 9, let the callback of 4 remove 1. The old index 2 now holds
            // 9, but the search for the first order above 4 gives index 1, so 7 is not skipped.
            next = static_cast<size_t>(std::upper_bound(items.begin(), items.end(), lastVisited,
                                                        [](uint64_t o, const Behaviour* x) { return o < x->awakeOrder_; }) -
                                       items.begin());
        }
    }
    running = false;
}

void Engine::OnGameObjectDeactivated(GameObject* go) {
    if (routines_.empty()) return;
    for (auto& c : go->components())
        if (c->isBehaviour()) StopRoutines(static_cast<Behaviour*>(c.get()));
}

// Only queues the request: the object stays live until ProcessDestroys runs at the end of the
// frame.
void Engine::Destroy(Object* o) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        // Objects carry a flag against being queued twice; for components the queue itself is
        // searched.
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Warn("a Transform cannot be destroyed on its own ('{}')", c->name());
            return;
        }
        for (auto& r : pendingDestroy_)
            if (r.get() == o) return;
    }
    pendingDestroy_.push_back(Ref<Object>(o));
}

void Engine::ProcessDestroys() {
    // OnDisable and OnDestroy may ask for more destroys, so this repeats until the queue stays
    // empty.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(pendingDestroy_);
        std::vector<GameObject*> roots;
        std::vector<Component*> comps;
        for (auto& r : batch) {
            Object* o = r.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) roots.push_back(go);
            else comps.push_back(static_cast<Component*>(o));
        }
        // Components first, on their own.
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            // Set before Refresh, which then finds the component unwanted and calls OnDisable if
            // it was live. OnDestroy follows only for those that had Awake.
            c->destroyed_ = true;
            c->Refresh();
            if (c->awakened_) c->OnDestroy();
            if (c->isBehaviour()) StopRoutines(static_cast<Behaviour*>(c));
        }
        if (!comps.empty()) {
            // Must come before the erase below, which frees the components while the behaviour
            // lists would still point at them.
            CompactBehaviours();
            for (Component* c : comps) {
                auto& list = c->gameObject()->components_;
                std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
        for (GameObject* go : roots) DestroyTree(go);
    }
}

void Engine::DestroyImmediate(GameObject* go) {
    if (!go) return;
    DestroyTree(go);
}

void Engine::DestroyTree(GameObject* root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // The whole tree is marked before the first callback runs.
    for (GameObject* g : tree) g->dying_ = true;
    // Disable first (trigger exits, routines), then OnDestroy.
    root->UpdateActiveInHierarchy(false);
    // Goes by index and reads the size afresh, so a component added by a callback does not break
    // the loop.
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            c->Refresh();
            if (c->awakened_) c->OnDestroy();
            if (c->isBehaviour()) StopRoutines(static_cast<Behaviour*>(c));
        }
    CompactBehaviours();
    if (Transform* p = root->transform()->parent()) {
        auto& s = p->children_;
        s.erase(std::remove(s.begin(), s.end(), root->transform()), s.end());
        // The ancestors keep a count of the listeners beneath them, so this tree's share is taken
        // off before the link is cut.
        if (int n = root->transform()->listenersBelow_) p->CountListeners(-n);
        root->transform()->parent_ = nullptr;
    }
    // The whole tree leaves the engine's tables before the first delete.
    for (GameObject* g : tree) UnregisterObject(g);
    // Backwards through the list, so children are deleted before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) delete *it;
}

void Engine::AddName(GameObject* go) {
    auto it = byName_.find(std::string_view(go->name_));
    if (it == byName_.end()) it = byName_.emplace(go->name_, std::vector<GameObject*>{}).first;
    // Remembers the place in the name's list, so that RemoveName needs no search there.
    go->nameIndex_ = it->second.size();
    it->second.push_back(go);
}

void Engine::RemoveName(GameObject* go) {
    auto it = byName_.find(std::string_view(go->name_));
    if (it == byName_.end()) return;
    auto& list = it->second;
    size_t i = go->nameIndex_;
    if (i >= list.size() || list[i] != go) return;
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C now at index
    // 0. Objects sharing a name therefore do not keep their creation order.
    list[i] = list.back();
    list[i]->nameIndex_ = i;
    list.pop_back();
    if (list.empty()) byName_.erase(it);
}

void Engine::Renamed(GameObject* go, std::string name) {
    // Has to happen while name_ still holds the old name, which is the key being looked up.
    RemoveName(go);
    go->name_ = std::move(name);
    AddName(go);
}

void Engine::UnregisterObject(GameObject* go) {
    size_t i = go->engineIndex_;
    // An object that is not registered at its index is left alone, so unregistering twice does no
    // harm.
    if (i >= objects_.size() || objects_[i] != go) return;
    RemoveName(go);
    objects_[i] = objects_.back();
    objects_[i]->engineIndex_ = i;
    objects_.pop_back();
}

// Goes by destroyed_, so it must run after the flag is set and before the behaviours are freed.
void Engine::CompactBehaviours() {
    std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed_; });
    std::erase_if(pendingStart_, [](Behaviour* b) { return b->destroyed_; });
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Marks the root only, which is enough: scene loading and unloading pick roots by their handle
    // and take whole trees.
    go->transform()->root()->gameObject()->sceneHandle_ = persistentScene_;
}

// Finds active objects only. "Farm/Barn/Door" looks for roots named "Farm" and then for
// "Barn/Door" below them, trying the next root of that name if one has no match.
GameObject* Engine::Find(std::string_view name) const {
    size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        auto roots = byName_.find(name.substr(0, slash));
        if (roots == byName_.end()) return nullptr;
        for (GameObject* go : roots->second)
            if (!go->transform()->parent() && go->activeInHierarchy())
                if (Transform* t = go->transform()->Find(name.substr(slash + 1)))
                    if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        return nullptr;
    }
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* go : it->second)
        if (go->activeInHierarchy()) return go;
    return nullptr;
}

// Returns a copy, so the caller can destroy the objects while going through it.
std::vector<GameObject*> Engine::RootObjects(int sceneHandle) const {
    std::vector<GameObject*> out;
    for (GameObject* go : objects_)
        if (!go->transform()->parent() && go->sceneHandle_ == sceneHandle) out.push_back(go);
    return out;
}

// ---------------------------------------------------------------- scenes

int Engine::NewScene(std::string name) {
    Scene s;
    // Handles only count up, so that of an unloaded scene is not given out again.
    s.handle = nextSceneHandle_++;
    s.name = std::move(name);
    scenes_.push_back(s);
    return s.handle;
}

const Scene* Engine::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s.isLoaded && s.name == name) return &s;
    return nullptr;
}

const Scene* Engine::FindSceneByHandle(int handle) const {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

const Scene* Engine::activeScene() const { return FindSceneByHandle(activeScene_); }

std::vector<const Scene*> Engine::loadedScenes() const {
    std::vector<const Scene*> out;
    for (auto& s : scenes_)
        if (s.isLoaded && s.handle != persistentScene_) out.push_back(&s);
    return out;
}

void Engine::FailContent(const std::string& message) {
    Log::Error("{}", message);
    // Later failures are logged too, but the first one is kept, as the others may follow from it.
    if (contentFailure_.empty()) contentFailure_ = message;
}

bool Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
    // During a frame the load is put off to ProcessLoads, and true means queued, not loaded. The
    // missing file is checked now so that the caller learns of it at once.
    if (inTick_) {
        if (!Resources::SceneFile(name)) {
            FailContent("scene '" + std::string(name) + "' not found");
            return false;
        }
        pendingLoads_.push_back({std::string(name), mode, std::make_shared<AsyncOperation>()});
        return true;
    }
    return DoLoadScene(std::string(name), mode);
}

// Queued even outside a frame, so nothing loads until the next Tick. A missing scene shows up as
// `failed` on the operation.
AsyncOperationPtr Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.push_back({std::string(name), mode, op});
    return op;
}

void Engine::ProcessLoads() {
    // Objects waking in a loaded scene may ask for another, which is then loaded in the same
    // frame.
    while (!pendingLoads_.empty()) {
        std::vector<PendingLoad> batch;
        batch.swap(pendingLoads_);
        for (auto& l : batch) {
            // A scene the game asks for while it runs must be there.
            bool ok = false;
            if (!Resources::SceneFile(l.name)) FailContent("scene '" + l.name + "' not found");
            else ok = DoLoadScene(l.name, l.mode);
            l.op->failed = !ok;
            l.op->progress = 1;
            // Set on failure too, so a routine waiting for the load does not hang; `failed` tells
            // the two apart.
            l.op->isDone = true;
        }
    }
}

bool Engine::DoLoadScene(const std::string& name, LoadSceneMode mode) {
    auto file = Resources::SceneFile(name);
    if (!file) {
        Log::Error("scene '{}' not found under {}", name, Resources::Root().string());
        return false;
    }
    std::string error;
    auto doc = Resources::ParseFile(*file, &error);
    if (!doc) {
        FailContent("scene '" + name + "' not loaded: " + error);
        return false;
    }
    int prevActive = activeScene_;
    int handle = NewScene(name);
    // CreateObject stamps new objects with the active scene, so this must change before the scene
    // is built.
    activeScene_ = handle;
    std::vector<GameObject*> roots;
    if (!SceneLoader::BuildScene(*doc, file->string(), roots, error)) {
        // A failed build is undone completely: its objects, its scene record and the active scene.
        // The scenes already loaded have not been touched yet.
        for (GameObject* r : roots) DestroyTree(r);
        std::erase_if(scenes_, [handle](const Scene& s) { return s.handle == handle; });
        activeScene_ = prevActive;
        FailContent("scene '" + name + "' not loaded: " + error);
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        std::vector<GameObject*> old;
        // The old scenes go before the new roots are activated, so their OnDestroy runs ahead of
        // the new scene's Awake.
        for (GameObject* go : objects_)
            if (!go->transform()->parent() && go->sceneHandle_ != handle && go->sceneHandle_ != persistentScene_)
                old.push_back(go);
        // Held as Refs, because a callback during one destroy may destroy another root on the
        // list.
        std::vector<Ref<GameObject>> oldRefs(old.begin(), old.end());
        for (auto& r : oldRefs)
            if (GameObject* g = r.get()) DestroyTree(g);
        std::erase_if(scenes_, [&](const Scene& s) { return s.handle != handle && s.handle != persistentScene_; });
    } else {
        // An added scene does not become the active one; its objects already carry its handle.
        activeScene_ = prevActive;
    }
    // Done before activation, so that code in Awake can already find the scene by name.
    for (auto& s : scenes_)
        if (s.handle == handle) s.isLoaded = true;
    for (GameObject* r : roots) Activate(r);
    Log::Info("scene '{}' loaded ({} objects)", name, roots.size());
    return true;
}

bool Engine::UnloadScene(std::string_view name) {
    const Scene* s = FindScene(name);
    if (!s) return false;
    // Copied out, since `s` points into scenes_ and callbacks during the destroys may change that
    // list.
    int handle = s->handle;
    for (GameObject* r : RootObjects(handle)) DestroyTree(r);
    std::erase_if(scenes_, [handle](const Scene& sc) { return sc.handle == handle; });
    if (activeScene_ == handle) {
        auto loaded = loadedScenes();
        // The first scene still loaded takes over; with none left, the persistent scene does, so
        // new objects still get a valid handle.
        activeScene_ = loaded.empty() ? persistentScene_ : loaded.front()->handle;
    }
    return true;
}

} // namespace furrow
