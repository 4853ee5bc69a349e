/*
 * Carries out changes to the scene tree and derives world-space values from it. Parents own their
 * children through unique_ptr, while roots are handed to and from the engine. World position,
 * rotation and scale are not stored: Transform recomputes them by walking the parent chain, so
 * reads cost more the deeper an object sits. Activation is the exception, cached in
 * activeInHierarchy_ and pushed down the subtree on change. Tree edits bump treeEdits, change the
 * links and only then tell listeners and the engine, so callbacks see the finished tree.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"

namespace runemarch::platform::engine {

// ---- Transform ----

Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 m = LocalMatrix();
    // Ancestors multiply on the left, nearest first, so a point passes through this object's own
    // matrix before its parent's.
    for (GameObject* p = owner_->parent(); p; p = p->parent()) m = p->transform().LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    GameObject* p = owner_->parent();
    // localPosition is expressed in the parent's space, so the parent's matrix applies and this
    // object's own rotation and scale play no part.
    return p ? p->transform().LocalToWorldMatrix().TransformPoint(localPosition) : localPosition;
}

// Inverse of position(). With a parent at x = 10 and scale 2, world x = 14 is stored as local x =
// 2.
void Transform::SetPosition(Vec3 world) {
    GameObject* p = owner_->parent();
    localPosition = p ? p->transform().WorldToLocalMatrix().TransformPoint(world) : world;
}

// Multiplies the scales per axis and ignores rotation, so under a rotated, unevenly scaled parent
// it only approximates what the full matrix does.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) s = Vec3::Scale(s, p->transform().localScale);
    return s;
}

// Adds the angles of all three axes up the chain without wrapping: 350 under a parent at 20 reads
// 370. The sum matches the matrix rotation when the chain turns about a single axis.
Vec3 Transform::eulerAngles() const {
    Vec3 e = localEulerAngles;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) e += p->transform().localEulerAngles;
    return e;
}

// Subtracts the parent's summed angles so that eulerAngles() reads back the requested value: world
// 45 under a parent at 30 stores 15.
void Transform::SetEulerAngles(Vec3 world) {
    Vec3 parentE{};
    if (GameObject* p = owner_->parent()) parentE = p->transform().eulerAngles();
    localEulerAngles = world - parentE;
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}
void Transform::SetParent(Transform* parent, bool stays) {
    owner_->SetParent(parent ? parent->gameObject() : nullptr, stays);
}
int Transform::childCount() const { return owner_->childCount(); }
Transform* Transform::GetChild(int i) const {
    GameObject* c = owner_->GetChild(i);
    return c ? &c->transform() : nullptr;
}
int Transform::GetSiblingIndex() const { return owner_->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int i) { owner_->SetSiblingIndex(i); }
void Transform::SetAsFirstSibling() { owner_->SetAsFirstSibling(); }
void Transform::SetAsLastSibling() { owner_->SetAsLastSibling(); }
Transform* Transform::Find(std::string_view path) const {
    GameObject* c = owner_->FindChild(path);
    return c ? &c->transform() : nullptr;
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Children and components go with the object; the engine has already run their callbacks.
    children_.clear();
    // Cleared explicitly after the children: implicit member destruction runs in reverse
    // declaration order and would destroy the components first.
    components_.clear();
}

// Needs a current engine. The returned pointer does not own the object.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    ++treeEdits;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // Taken before the update, to tell a real change of the effective state from a flag flipped
    // under an inactive parent.
    bool was = activeInHierarchy_;
    UpdateActiveInHierarchy(parentActive);
    // Fires for the object's own flag even if an inactive parent keeps the effective state
    // unchanged; the engine calls below do not.
    if (activeChanged) activeChanged(this);
    if (was == activeInHierarchy_) return;
    if (Engine* e = Engine::CurrentOrNull()) {
        if (activeInHierarchy_) e->OnActivated(this);
        else e->OnDeactivated(this);
    }
}

// Recurses through the whole subtree but sends no notifications; callers compare the state before
// and after and tell the engine once, for the top object.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& c : children_) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Returns 0 both for the first sibling and when the object is not found, so 0 alone does not prove
// a position.
int GameObject::GetSiblingIndex() const {
    if (!parent_) {
        // Roots: order among the engine's roots.
        if (Engine* e = Engine::CurrentOrNull()) {
            auto roots = e->RootObjects();
            for (size_t i = 0; i < roots.size(); ++i)
                if (roots[i] == this) return static_cast<int>(i);
        }
        return 0;
    }
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    // Roots are not reordered here; the call leaves them where they are.
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
    if (it == sib.end()) return;
    const auto was = it - sib.begin();
    std::unique_ptr<GameObject> self = std::move(*it);
    sib.erase(it);
    // The range is taken after the removal, so the index means the final place. In [A, B, C],
    // moving A to 2 leaves [B, C] and inserts at the end, giving [B, C, A].
    int clamped = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + clamped, std::move(self));
    ++treeEdits;
    // treeEdits has already counted the call, but listeners hear only of a real move.
    if (was != clamped && hierarchyChanged) hierarchyChanged(this, parent_);
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    // One past the last valid index on purpose; SetSiblingIndex clamps it.
    SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Hands ownership to the caller, who must keep or release the pointer, or the object is deleted
// with its subtree. Returns null for a root. Counting the edit and notifying are left to the
// caller.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
    if (it == sib.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    return self;
}

// The walk starts at the object itself, so an object counts as its own child.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = this; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Also rejects newParent == this, since IsChildOf includes the object itself. A cycle would
    // make the parent walks endless.
    if (newParent && newParent->IsChildOf(this)) {
        system::LogError("GameObject.SetParent: cannot parent an object under its own child - " + name);
        return;
    }
    Engine& e = Engine::Current();
    GameObject* oldParent = parent_;
    ++treeEdits;
    Mat4 world = transform_.LocalToWorldMatrix();
    // World values must be read before detaching, while the old parent chain is still in place.
    Vec3 worldPos = transform_.position();
    Vec3 worldEuler = transform_.eulerAngles();
    Vec3 worldScale = transform_.lossyScale();

    std::unique_ptr<GameObject> self;
    if (parent_) self = DetachFromParent();
    else e.ForgetRoot(this);  // the engine hands ownership back through NoteRoot/ForgetRoot

    bool wasActive = activeInHierarchy_;
    if (newParent) {
        // Starts owning the raw pointer, which is valid only because ForgetRoot above gave up the
        // engine's hold; two owners would delete the object twice.
        if (!self) self.reset(this);  // taken from the engine's roots
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
    } else {
        // Released rather than destroyed: NoteRoot receives the raw pointer, and self would
        // otherwise delete the object on return.
        if (self) self.release();  // the engine takes it as a root
        e.NoteRoot(this);
    }
    (void)world;
    // Runs after relinking because the setters convert through the new parent. Without it the
    // local values stay and the object shifts with its new parent.
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerAngles(worldEuler);
        Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3::One();
        // World scale 2 under a parent scale of 4 becomes local 0.5. A zero parent scale cannot be
        // divided out, so the world scale is kept as local.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // A root counts as having an active parent, so leaving an inactive parent can wake the object.
    UpdateActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
    if (wasActive != activeInHierarchy_) {
        if (activeInHierarchy_) e.OnActivated(this);
        else e.OnDeactivated(this);
    }
    if (hierarchyChanged) hierarchyChanged(this, oldParent);
}

// Walks one name per level and takes the first match that is not destroyed, without backtracking:
// if two siblings are called "Panel", only the first is searched for "Panel/Button". An empty path
// returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (!c->destroyed_ && c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        // Drops the part and its slash. After a trailing slash, as in "Panel/", nothing remains
        // and the loop ends on Panel.
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::root() {
    GameObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) {
        system::LogError("AddComponent: unknown component type - " + std::string(typeName));
        return nullptr;
    }
    return AttachComponent(std::move(c));
}

// Takes ownership of a non-null component. The owner is set and the component stored before the
// engine hears of it, so it can already reach its object.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    ++treeEdits;
    components_.push_back(std::move(component));
    if (Engine* e = Engine::CurrentOrNull()) e->OnComponentAttached(raw);
    return raw;
}

// ---- Component ----

Component::~Component() = default;

// Requires an attached component; unlike name(), it does not check for a missing owner.
Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return owner_ ? owner_->name : empty;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Listeners hear of the flag before the engine does, and even when the object is inactive.
    if (enabledChanged) enabledChanged(this);
    if (Engine* e = Engine::CurrentOrNull()) e->OnComponentEnabledChanged(this);
}

// Starting needs a current engine, whereas the stop calls below do nothing without one.
RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (Engine* e = Engine::CurrentOrNull()) e->StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::CurrentOrNull()) e->StopRoutinesOf(this);
}

}  // namespace runemarch::platform::engine
