#pragma once
// GameObject: a named node of the scene tree with ordered children and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace runemarch::platform::engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent, and the hierarchy.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 localPosition{};
    Vec3 localEulerAngles{};  // degrees
    Vec3 localScale{1, 1, 1};

    GameObject* gameObject() const { return owner_; }
    Mat4 LocalMatrix() const { return Mat4::TRS(localPosition, localEulerAngles, localScale); }
    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    // Sum of Z rotations up the chain (the canvas is flat; cards only tilt around Y while flipping).
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 world);
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocalMatrix().TransformPoint(world); }

    // Hierarchy, forwarded to the object.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    Transform* Find(std::string_view path) const;

private:
    GameObject* owner_;
};

class GameObject : public Object {
public:
    // New objects are active and, unless a parent is given, roots of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Activation.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    const BlockVector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Told after an object moved to another parent or to another place among its siblings, with
    // the parent it had (the canvas layout listens: both parents lay out again); null: nobody.
    static inline void (*hierarchyChanged)(GameObject* object, GameObject* oldParent) = nullptr;
    // Told after an object's own active flag changed, whether or not its components have woken
    // (one that never woke hears no OnEnable or OnDisable of it); null: nobody.
    static inline void (*activeChanged)(GameObject* object) = nullptr;
    // Counts changes of the tree's shape: an object made, activated or deactivated, moved to
    // another parent or place, a component attached. While it stands still, a list gathered
    // from the tree (the layout pass keeps one during a rebuild) still holds.
    static inline uint64_t treeEdits = 0;
    // A child path relative to this object ("Panel/Button"), active or not.
    GameObject* FindChild(std::string_view path) const;
    GameObject* root();
    bool IsChildOf(const GameObject* ancestor) const;
    // "Root/Child/Leaf": the chain of names from the root.
    std::string Path() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // By registered type name; nullptr (and a log line) for an unknown name.
    Component* AddComponent(std::string_view typeName);
    Component* AttachComponent(std::unique_ptr<Component> component);
    const BlockVector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from a final type: an exact type test gives the cast's answer
            // without its walk of the class hierarchy (the layout pass asks this many times a frame).
            for (const auto& c : components_) {
                const Component& component = *c;
                if (!component.destroyed_ && typeid(component) == typeid(T)) return static_cast<T*>(c.get());
            }
        } else {
            for (const auto& c : components_)
                if (!c->destroyed_)
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    bool destroyPending() const { return destroyPending_; }
    bool persistent() const { return persistent_; }
    // On the engine's template shelf (Engine::TemplateShelf): kept out of every lookup.
    bool shelved() const { return shelved_; }
    uint64_t creationSeq() const { return creationSeq_; }

private:
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string n);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void UpdateActiveInHierarchy(bool parentActive);
    std::unique_ptr<GameObject> DetachFromParent();

    Transform transform_{this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool shelved_ = false;
    uint64_t creationSeq_ = 0;
    GameObject* parent_ = nullptr;
    BlockVector<std::unique_ptr<GameObject>> children_;
    BlockVector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return owner_ ? owner_->GetComponentInChildren<T>(inc) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const {
    return owner_ ? owner_->GetComponentInParent<T>() : nullptr;
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return owner_ ? owner_->GetComponentsInChildren<T>(inc) : std::vector<T*>{};
}

}  // namespace runemarch::platform::engine
