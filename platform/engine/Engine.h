#pragma once
// The engine: owns the object tree, steps time, runs callbacks, sequences and frame phases.
//
// One Engine::Tick(dt) is one frame, in this order:
//  1. dt clamped to 1/3 s; unscaled time advances; scaled dt = dt x time scale
//  2. Start for components not started yet; fixed steps of 0.02 s of scaled time (none while the
//     time scale is 0): FixedUpdate, then sequences waiting for a fixed step
//  3. input phase (pointer state, then pointer events)
//  4. Start for components created since step 2, then Update
//  5. tween phase
//  6. sequences waiting for a frame, seconds (scaled or real), a condition or another routine
//  7. LateUpdate, then the layout phase
//  8. render phase, then sequences waiting for the end of the frame (in the order they began)
//  9. deferred destroys; then a requested scene load (every non-persistent object is destroyed,
//     all OnDestroys run, before the new scene's objects wake)
//
// Edge cases (each walk counts its list when it begins; what joins later waits for the next walk):
//  | what, when                              | what follows                                          |
//  |-----------------------------------------|-------------------------------------------------------|
//  | made in steps 1-3 (fixed step, input)   | Awake, OnEnable at once; Start at step 4; Update in    |
//  |                                         | the same frame                                        |
//  | made in steps 4-9 (Update and later)    | Awake, OnEnable at once; Start at step 2 of the next   |
//  |                                         | frame, before its first FixedUpdate and Update         |
//  | made while a tree is built (Instantiate,| Awake and OnEnable wait for the outermost EndBuild, so |
//  | a scene load)                           | the whole tree exists when the first Awake runs        |
//  | given to Destroy in any step            | skipped by every later walk of the frame; its sequences|
//  |                                         | stop at once (one running the Destroy call stops at its|
//  |                                         | next wait); its linked tweens read inactive at once and|
//  |                                         | are killed, never completed, at the next step 5;       |
//  |                                         | OnDisable, then OnDestroy at step 9, the tree live     |
//  |                                         | until the last OnDestroy; handles read empty after     |
//  | a tween whose end falls on a frame      | ends in that frame (times are summed with a 1e-6       |
//  | boundary (0.1 s at 0.02 s a frame)      | tolerance: the 5th frame), completing at its step 5;   |
//  |                                         | a wait of the same length resumes at step 6 of that    |
//  |                                         | frame, after the tween's completion                    |
//  | a tween made in a tween callback        | first advances at the next frame's step 5              |
//  | a sequence whose owner was destroyed or | never runs again; a sequence waiting for it resumes at |
//  | deactivated                             | the next step 6 (its wait counts a stopped sequence as |
//  |                                         | ended); a nested child sequence stops with its parent  |
//  | a scene load requested twice in a frame | the later request wins                                |
// Misuse stops Debug builds and tests (platform/system/Misuse.h): Current() with no engine, an
// EndBuild without its BeginBuild, an OnDisable or OnDestroy that adds to its own dying tree,
// destroys that still chain after 64 rounds in one frame, or objects still made after 8 rounds
// while the engine closes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace runemarch::platform::engine {

enum class Phase { Input, Tweens, Layout, Render };

// Something Instantiate can build: a layout template, or anything that makes a tree.
class Template {
public:
    virtual ~Template() = default;
    virtual const std::string& TemplateName() const = 0;
    // Builds the tree under parent (or as a root when null) and returns its root. Called while
    // the engine holds Awake back; the engine wakes the tree afterwards.
    virtual GameObject* Build(GameObject* parent) const = 0;
    // Readies the template for many builds to come (a screen about to make dozens of copies at
    // once): a template that keeps a built original to copy makes it now, while the screen
    // loads, instead of at its second build. Builds give the same trees either way.
    virtual void Prepare() const {}
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    // Builds the scene's objects (called while Awake is held back).
    std::function<void()> build;
    // Optional: starts decoding, off the main thread, the pictures the scene shows, so that
    // loading it later does not stall a frame. Changes nothing a build would see.
    std::function<void()> prefetch;
};

class Engine {
public:
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;
    // Times are summed frame by frame; a wait of 0.1 s at 0.02 s a frame ends on the fifth frame.
    static constexpr double kTimeEpsilon = 1e-6;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine (one at a time).
    static Engine& Current();
    static Engine* CurrentOrNull();

    void Tick(double dt);

    // Time.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Objects.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; idempotent. From the call on, the tree is skipped by
    // every walk and its sequences are stopped (none runs again, none can start); it still
    // reads as live, through its own OnDestroy.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // After `seconds` of scaled time.
    void Destroy(GameObject* object, float seconds);
    // Copies a tree (components through CloneComponent), names the copy after the original plus
    // "(Clone)", and wakes it before returning.
    GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
    // The same copy under its original's name, woken with the outermost build (a template that
    // builds from a kept original).
    GameObject* Copy(const GameObject* original, GameObject* parent = nullptr);
    // An inactive root that survives scene loads and that no lookup, root list or walk sees
    // (nor anything built under it): where templates keep an original to copy. Nothing on it
    // wakes, updates or receives a callback; it goes with the engine.
    GameObject* TemplateShelf();
    // Runs f with a tree on the template shelf reading active as it would in an active scene
    // (each object by its own active flag), then shelves it again. Nothing wakes and no callback
    // runs: for work that only reads and writes the tree's fields, such as laying out an
    // original once. A tree that is not on the shelf runs f as it stands.
    template <class F>
    void WithShelvedTreeActive(GameObject* root, F&& f) {
        const bool shelved = root && root->shelved_ && !root->destroyed_;
        if (shelved) root->UpdateActiveInHierarchy(true);
        f();
        if (shelved) root->UpdateActiveInHierarchy(false);
    }
    void DontDestroyOnLoad(GameObject* object);
    // Holds Awake and OnEnable back while a tree is being built; the outermost release wakes
    // every root built meanwhile (a nested build is woken with the outermost one).
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // Lookup. Active objects by name, or by a path that matches any parent-child chain of names
    // ("Panel/Button"; a leading "/" anchors at a root).
    GameObject* Find(std::string_view nameOrPath) const;
    // All loaded objects of that name, active or not, in load order.
    std::vector<GameObject*> FindAll(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* o : AllObjects())
            if (includeInactive || o->activeInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* o : AllObjects())
            if (includeInactive || o->activeInHierarchy())
                for (auto* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    std::vector<GameObject*> AllObjects() const;  // in load order
    std::vector<GameObject*> RootObjects() const;  // scene roots, then persistent roots

    // Scenes.
    void RegisterScene(SceneInfo scene);
    const SceneInfo* SceneByIndex(int buildIndex) const;
    // Runs the scene's prefetch, if it has one (an unknown index does nothing).
    void PrefetchScene(int buildIndex) const;
    const SceneInfo* SceneByName(std::string_view name) const;
    // Requested now, carried out at the end of the frame; a later request in the same frame wins.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    // Carries out a load at once (start-up and tests, never from a callback).
    bool LoadSceneNow(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    Event<int> sceneLoaded;  // raised after the new scene's objects woke

    // Sequences.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(Component* owner);
    bool RoutineRunning(uint64_t id) const;
    // Holds a running routine where it is, and lets it go on (the rules are in Routine.h).
    void PauseRoutine(RoutineHandle handle);
    void ResumeRoutine(RoutineHandle handle);
    bool RoutinePaused(uint64_t id) const;
    size_t RunningRoutineCount() const;

    // Frame phases filled by other layers (input, tweens, layout, render), in the order added.
    using PhaseHandler = std::function<void()>;
    uint64_t AddPhaseHandler(Phase phase, PhaseHandler handler);
    void RemovePhaseHandler(uint64_t token);

    // Application signals.
    void SendApplicationPause(bool paused);
    void RequestQuit();
    bool quitRequested() const { return quitRequested_; }
    Event<bool> applicationPause;
    Event<> applicationQuit;

    // Used by GameObject/Component/Routine internals.
    void OnComponentAttached(Component* c);
    void OnActivated(GameObject* root);
    void OnDeactivated(GameObject* root);
    void OnComponentEnabledChanged(Component* c);
    RoutineState* StateOf(uint64_t id) const;
    RoutineState* CurrentRoutine() const { return current_; }
    double frameTime() const { return time_; }
    uint64_t NextWaitSeq() { return ++waitSeq_; }
    void WaitBegan(RoutineState* s, WaitKind kind);
    void NoteRoot(GameObject* obj);
    void ForgetRoot(GameObject* obj);
    bool StartNested(RoutineState* parent, Routine::Handle child, uint64_t& childId);

private:
    void RunStarts();
    void RunFixedSteps(double scaledDt);
    template <class F> void ForEachBehaviour(F&& f);
    void RunPhase(Phase p);
    void ResumeWaiting(WaitKind kind);
    void ResumeEndOfFrame();
    void Resume(RoutineState* s);
    void SetPaused(RoutineState* s, bool paused);
    void FinishRoutine(RoutineState* s);
    void DestroyRoutine(RoutineState* s);
    void ProcessDestroys();
    void DestroyTrees(const std::vector<Ref<GameObject>>& objects);
    void TearDown(GameObject* obj);
    void TearDownComponent(Component* c);
    void DeleteObject(GameObject* obj);
    void DoSceneLoad(int buildIndex);
    void Compact();
    void Wake(GameObject* obj);
    void WakeComponents(GameObject* obj);
    void WakeComponent(Component* c);
    void QueueStart(Component* c);
    void Sleep(GameObject* obj);
    // One original and its copy; `component` is the copy when it is a component.
    struct CloneEntry {
        Object* original;
        Object* copy;
        Component* component;
    };
    GameObject* CloneTree(const GameObject* src, GameObject* parent, std::vector<CloneEntry>& copies);

    // Roots of the loaded scene and persistent roots; owned here.
    std::vector<std::unique_ptr<GameObject>> roots_;
    Ref<GameObject> shelf_;
    std::vector<Ref<GameObject>> allObjects_;      // load order
    std::vector<Ref<Component>> behaviours_;       // creation order
    uint64_t objectsSwept_ = 0, behavioursSwept_ = 0;  // ObjectTable::Invalidations() at the last sweeps
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct Timed { Ref<GameObject> object; double at; };
    std::vector<Timed> timedDestroys_;
    struct PendingWake { Ref<GameObject> object; bool recursive; };
    std::vector<PendingWake> pendingWake_;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::map<uint64_t, RoutineState*> routineById_;
    uint64_t nextRoutineId_ = 0;
    uint64_t waitSeq_ = 0;
    RoutineState* current_ = nullptr;

    struct PhaseEntry { uint64_t token; Phase phase; PhaseHandler handler; };
    std::vector<PhaseEntry> phaseHandlers_;
    uint64_t nextPhaseToken_ = 0;

    std::map<int, SceneInfo> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;

    double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0, fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
    uint64_t fixedCount_ = 0;
    uint64_t creationSeq_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = 60;
    int buildDepth_ = 0;
    bool quitRequested_ = false;
    bool tearingDownAll_ = false;
};

// Unity-style shortcuts used throughout the game code.
inline GameObject* Find(std::string_view path) { return Engine::Current().Find(path); }
inline void Destroy(GameObject* o) { Engine::Current().Destroy(o); }
inline void Destroy(GameObject* o, float seconds) { Engine::Current().Destroy(o, seconds); }
inline void Destroy(Component* c) { Engine::Current().Destroy(c); }
inline GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const Template& t, GameObject* parent = nullptr) {
    return Engine::Current().Instantiate(t, parent);
}

struct Time {
    static float time() { return static_cast<float>(Engine::Current().time()); }
    static float deltaTime() { return static_cast<float>(Engine::Current().deltaTime()); }
    static float unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
    static float unscaledDeltaTime() { return static_cast<float>(Engine::Current().unscaledDeltaTime()); }
    static float fixedDeltaTime() { return static_cast<float>(Engine::kFixedDeltaTime); }
    static float timeScale() { return Engine::Current().timeScale(); }
    static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
    static uint64_t frameCount() { return Engine::Current().frameCount(); }
    static float realtimeSinceStartup() { return unscaledTime(); }
};

}  // namespace runemarch::platform::engine
