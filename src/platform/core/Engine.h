#pragma once
// The engine: owns every scene object, runs the frame and the fixed steps,
// resumes routines, loads scenes and destroys objects at the end of a frame.
//
// One frame of Tick(dt):
//   input -> pending Starts -> fixed steps (FixedUpdate, physics step,
//   trigger/collision callbacks) -> pending Starts -> Update -> routines ->
//   LateUpdate -> scene loads -> deferred destroys -> frame-end hooks (store
//   commit) -> input end of frame.
#include "platform/core/FrameCallbacks.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace furrow {

class Behaviour;
class Component;
class GameObject;
class Object;
class Transform;
struct Prefab;

// The physics world plugs in here; the engine steps it after FixedUpdate.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void Step(float dt) = 0;            // one fixed step
    virtual void DeliverCallbacks() = 0;        // trigger and collision callbacks of that step
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current();

    void Tick(float dt);
    bool inTick() const { return inTick_; }

    // Scenes. LoadScene from outside a frame takes effect at once; from inside
    // one, at the end of that frame. Returns false when the scene does not
    // exist or its file is malformed (logged).
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool UnloadScene(std::string_view name);
    const Scene* activeScene() const;
    const Scene* FindScene(std::string_view name) const;
    const Scene* FindSceneByHandle(int handle) const;
    std::vector<const Scene*> loadedScenes() const;
    int activeSceneHandle() const { return activeScene_; }
    // Objects made during a scene load go into this scene.
    int NewScene(std::string name);
    void SetActiveScene(int handle) { activeScene_ = handle; }

    // Broken content the game cannot go on without (a scene that does not
    // build, a machine of the roster whose prefab does not load): the first
    // message is kept and logged, and the host ends the run with it (exit
    // code 2) after the frame.
    void FailContent(const std::string& message);
    const std::string& contentFailure() const { return contentFailure_; }

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool activate = true);
    void Activate(GameObject* go);  // first activation of a freshly built tree
    void Destroy(Object* o);
    void DestroyImmediate(GameObject* go);
    void DontDestroyOnLoad(GameObject* go);
    GameObject* Find(std::string_view name) const;
    const std::vector<GameObject*>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects(int sceneHandle) const;
    template <typename T> T* FindObjectOfType() const;
    template <typename T> void FindObjectsOfType(std::vector<T*>& out) const;

    // Routines.
    RoutineHandle StartRoutine(Behaviour* owner, Routine r);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(Behaviour* owner);
    size_t routineCount() const { return routines_.size(); }

    // Hooks.
    void SetPhysics(PhysicsStepper* p) { physics_ = p; }
    PhysicsStepper* physics() const { return physics_; }
    void AddFrameEndHook(std::function<void()> f) { frameEnd_.push_back(std::move(f)); }
    void AddFrameStartHook(std::function<void()> f) { frameStart_.push_back(std::move(f)); }
    // Process-wide statics of the game register a reset here; every new
    // engine runs them (a test engine starts from a clean slate).
    static bool AddStaticReset(std::function<void()> f);
    // Engine-wide services (the physics world, say) register a factory; every
    // new engine creates them after the statics are reset and destroys them
    // after its last object.
    using ServiceFactory = std::function<std::shared_ptr<void>(Engine&)>;
    static bool AddServiceFactory(ServiceFactory f);

    // Internal: called by components.
    void OnComponentAwake(Component* c);
    void OnBehaviourLive(Behaviour* b);
    void OnBehaviourNotLive(Behaviour* b);
    void OnGameObjectDeactivated(GameObject* go);
    void Renamed(GameObject* go, std::string name);

    // Number of behaviours known to the engine (for stats and tests).
    size_t behaviourCount() const { return behaviours_.size(); }
    // Live behaviours the frame visits for one callback (a FrameCallback bit).
    size_t frameVisits(FrameCallback callback) const;

private:
    struct RoutineEntry {
        uint64_t id;
        Behaviour* owner;
        std::weak_ptr<const void> ownerLife;
        Routine::Handle handle;
        bool running = false;
        bool cancelled = false;
    };
    // The live behaviours that define one per-frame callback, in the order
    // they woke (the order of every frame's calls). A pass visits them in
    // that order; when items come or go in the middle of it, the pass goes
    // on with the first one that woke after the one it visited last.
    struct CallbackList {
        std::vector<Behaviour*> items;
        size_t next = 0;
        uint64_t lastVisited = 0;
        bool running = false;
        bool changed = false;
        void Insert(Behaviour* b);
        void Erase(Behaviour* b);
        void Run(void (Behaviour::*callback)());
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        AsyncOperationPtr op;
    };

    void RunStarts();
    void RunFixedSteps();
    void RunRoutines();
    void ProcessLoads();
    void ProcessDestroys();
    void CompactBehaviours();
    void DestroyTree(GameObject* go);
    bool DoLoadScene(const std::string& name, LoadSceneMode mode);
    bool ResumeRoutine(size_t index);
    friend class Routine;
    void StartRoutineHandle(Behaviour* owner, Routine::Handle h);
    Behaviour* currentRoutineOwner_ = nullptr;
    uint64_t runningRoutine_ = 0;
    bool cancelRunning_ = false;
    void UnregisterObject(GameObject* go);

    std::vector<GameObject*> objects_;
    // The objects of each name, so that a search by name never walks the scene.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
    void AddName(GameObject* go);
    void RemoveName(GameObject* go);
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> pendingStart_;
    CallbackList fixedUpdates_, updates_, lateUpdates_;
    uint64_t nextAwakeOrder_ = 1;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<RoutineEntry> routines_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<Scene> scenes_;
    std::vector<std::function<void()>> frameEnd_, frameStart_;
    PhysicsStepper* physics_ = nullptr;
    std::vector<std::shared_ptr<void>> services_;
    float fixedAccumulator_ = 0;
    uint64_t nextRoutineId_ = 1;
    int nextSceneHandle_ = 1;
    int activeScene_ = 0;
    int persistentScene_ = 0;
    bool inTick_ = false;
    bool behavioursDirty_ = false;
    std::string contentFailure_;
};

// Destroys an object (and its children) or a component at the end of the frame.
void Destroy(Object* object);

} // namespace furrow

#include "platform/core/GameObject.h"

namespace furrow {

template <typename T> T* Engine::FindObjectOfType() const {
    for (GameObject* go : objects_)
        if (go->activeInHierarchy())
            if (T* p = go->template GetComponent<T>()) return p;
    return nullptr;
}
template <typename T> void Engine::FindObjectsOfType(std::vector<T*>& out) const {
    for (GameObject* go : objects_)
        if (go->activeInHierarchy()) go->template GetComponents<T>(out);
}

} // namespace furrow

#define FURROW_STATIC_RESET_CAT2(a, b) a##b
#define FURROW_STATIC_RESET_CAT(a, b) FURROW_STATIC_RESET_CAT2(a, b)
// Registers a reset of process-wide statics that every new engine runs.
#define FURROW_STATIC_RESET(...) \
    static bool FURROW_STATIC_RESET_CAT(furrow_static_reset_, __LINE__) = ::furrow::Engine::AddStaticReset(__VA_ARGS__);
