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
        template <class T>
        Ref<T> Remap(const Ref<T>& r) const {
            T* p = r.get();
            return p ? Ref<T>(static_cast<T*>(Map(p))) : Ref<T>();
        }
    };
    virtual void OnCloned(const CloneMap&) {}

    // Callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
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
