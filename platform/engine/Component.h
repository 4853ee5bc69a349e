#pragma once
// Component: behaviour attached to a GameObject, with the engine's callbacks.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace runemarch::platform::engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Told after a component's enabled flag changed, whether or not it has woken (one that never
    // woke hears no OnEnable or OnDisable of it); null: nobody.
    static inline void (*enabledChanged)(Component* component) = nullptr;
    bool isActiveAndEnabled() const;

    // Registered type name (layout files refer to components by it).
    virtual const char* TypeName() const { return "Component"; }
    // A copy for Instantiate; components that cannot be copied return nullptr.
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
    // Whether CloneComponent gives a copy.
    virtual bool Copyable() const { return false; }
    // After a clone of a whole tree: handles that pointed inside the original now point at
    // the copies (the map takes an original object and gives its copy, or itself).
    struct CloneMap {
        virtual ~CloneMap() = default;
        virtual Object* Map(Object* original) const = 0;
        // The copy's root (the object the copy was asked for), or null when not told.
        virtual const GameObject* copyRoot() const { return nullptr; }
        template <class T>
        Ref<T> Remap(const Ref<T>& r) const {
            T* p = r.get();
            return p ? Ref<T>(static_cast<T*>(Map(p))) : Ref<T>();
        }
    };
    virtual void OnCloned(const CloneMap&) {}

    // Callbacks (frame order and edge cases: Engine.h). Any of them may create, destroy,
    // activate or deactivate objects and components, and start or stop sequences, unless said.
    // Awake: once, when the component is first active in the hierarchy: inside AddComponent,
    // Instantiate or SetActive(true), or at the end of a build, when its whole tree exists
    // (other components of the tree may not have woken yet). Set statics and find things here.
    virtual void Awake() {}
    // OnEnable: right after Awake, and each time the component or its object becomes enabled and
    // active again; queues Start if it has not run. Subscribe to events here.
    virtual void OnEnable() {}
    // Start: once, before the first FixedUpdate or Update that reaches it (step 2 or 4), when
    // every object woken with it has run Awake and OnEnable. Skipped while disabled or destroyed.
    virtual void Start() {}
    // Update: each frame at step 4, while started, active, enabled and not given to Destroy.
    virtual void Update() {}
    // FixedUpdate: each 0.02 s step of scaled time (none, one or several a frame; none at time
    // scale 0). Engine time reads the fixed clock inside it.
    virtual void FixedUpdate() {}
    // LateUpdate: each frame at step 7, after the tweens and the frame's waits, before layout.
    virtual void LateUpdate() {}
    // OnDisable: when the component is disabled, its object deactivated (its sequences stop
    // too), or its object destroyed (then before any OnDestroy of the tree). Unsubscribe here.
    virtual void OnDisable() {}
    // OnDestroy: at the end of the frame that destroyed it (or at a scene load, or when the
    // engine closes), after every OnDisable of the tree; the tree still reads live and its
    // sequences are already stopped. Clear a static only if it points at this. Adding a child or
    // a component to the dying tree here is misuse (it stops Debug builds).
    virtual void OnDestroy() {}
    // OnApplicationPause: when the application is paused (true) or resumed (false), for every
    // started, active component. Save here: a paused game may never be resumed.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // OnApplicationQuit: once, inside the first RequestQuit, for every started, active component.
    virtual void OnApplicationQuit() {}

    // Sequences owned by this component.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Component lookups on the owner (defined in GameObject.h).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Given to Destroy (itself or its object): skipped from then on, though still live.
    bool destroyPending() const { return destroyPending_; }

protected:
    Component() = default;
    // Clones copy fields, never identity, owner or life-cycle state.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    std::vector<uint64_t> routines_;
};

// Declares a component's registered name and its copy for Instantiate.
#define RM_COMPONENT(Type, Name)                                                                   \
public:                                                                                            \
    static constexpr const char* kTypeName = Name;                                                 \
    const char* TypeName() const override { return kTypeName; }                                    \
    std::unique_ptr<::runemarch::platform::engine::Component> CloneComponent() const override {    \
        if constexpr (std::is_copy_constructible_v<Type>) return std::make_unique<Type>(*this);    \
        else return nullptr;                                                                       \
    }                                                                                              \
    bool Copyable() const override { return std::is_copy_constructible_v<Type>; }                  \
                                                                                                   \
private:

}  // namespace runemarch::platform::engine
