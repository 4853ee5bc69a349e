/*
 * Owns the object trees and drives them frame by frame. Tick runs starts, fixed steps, updates,
 * waits and phase handlers in a fixed order, then the queued destroys, a pending scene load and
 * the sweep of dead handles. Components wake through WakeComponent, at once or, inside a build,
 * when the outermost EndBuild runs. Destroy only marks and queues; TearDown later runs the
 * callbacks and empties the handles, and DeleteObject frees the memory. Callbacks may change the
 * very lists being walked, which is why loops go by index or over Refs and test the flags again.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/system/Log.h"
#include "platform/system/Misuse.h"

namespace runemarch::platform::engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
    if (g_current) system::LogWarning("Engine: a second engine replaces the live one");
    g_current = this;
}

Engine::~Engine() {
    tearingDownAll_ = true;
    for (auto& r : routines_)
        if (!r->finished) DestroyRoutine(r.get());
    // Every object, persistent ones included, gets its OnDisable and OnDestroy.
    for (int guard = 0; guard < 8 && !roots_.empty(); ++guard) {
        // Collected anew each round, because an OnDestroy of the round before may have made new
        // roots.
        std::vector<Ref<GameObject>> roots;
        for (auto& r : roots_) roots.emplace_back(r.get());
        DestroyTrees(roots);
    }
    if (!roots_.empty())
        system::Misuse("Engine teardown gave up: objects were still made after 8 rounds of OnDestroy ('" +
                       roots_.front()->name +
                       "' among them). An OnDestroy creates objects while the engine closes; create nothing "
                       "there, or check that the engine is not closing first. They are freed without callbacks.");
    roots_.clear();
    routines_.clear();
    // A later engine may have taken the place already, and then it must stay current.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) {
        system::Misuse("Engine::Current() with no live engine: create the Engine first (tests: a TestGame), "
                       "or ask Engine::CurrentOrNull() where none may be running.");
        std::abort();  // there is no engine to hand back, in any build
    }
    return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- frame

void Engine::Tick(double dt) {
    // Written as a negated comparison so that NaN becomes 0 along with negative values.
    if (!(dt > 0)) dt = 0;
    // The cap comes before both clocks advance, so after a long stall unscaled time falls behind
    // real time as well.
    if (dt > kMaxDeltaTime) dt = kMaxDeltaTime;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    double scaled = dt * timeScale_;
    deltaTime_ = scaled;
    time_ += scaled;

    RunStarts();
    RunFixedSteps(scaled);
    RunPhase(Phase::Input);
    // Components woken by a fixed step or an input handler since the first call get their Start
    // here, or the Update walk below would skip them for a frame.
    RunStarts();
    ForEachBehaviour([](Component* c) { c->Update(); });
    RunPhase(Phase::Tweens);
    ResumeWaiting(WaitKind::NextFrame);
    ForEachBehaviour([](Component* c) { c->LateUpdate(); });
    RunPhase(Phase::Layout);
    RunPhase(Phase::Render);
    ResumeEndOfFrame();
    // Comes after rendering, so objects destroyed during the frame can still be read by the phases
    // above.
    ProcessDestroys();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before the load, so a LoadScene made while the new scene wakes stays pending and
        // is served at the end of the next frame.
        pendingScene_ = -1;
        DoSceneLoad(index);
    }
    // Kept for last, because erasing entries shifts the indexes that the walks above rely on.
    Compact();
}

void Engine::RunStarts() {
    std::vector<Ref<Component>> queue;
    // The queue is taken whole: a component that wakes during these Starts lands in the fresh
    // queue and waits for the next RunStarts.
    queue.swap(startQueue_);
    for (auto& r : queue) {
        Component* c = r.get();
        if (!c) continue;
        c->startQueued_ = false;
        // A component disabled at this moment is dropped, not kept. Its startQueued_ is already
        // cleared, so WakeComponent can queue it again when it is next enabled.
        if (c->started_ || c->destroyPending_ || !c->isActiveAndEnabled() || !c->enableCalled_) continue;
        // Set before the call, so that disabling and enabling the component inside its own Start
        // does not queue a second one.
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunFixedSteps(double scaled) {
    fixedAccumulator_ += scaled;
    // With steps of 0.02, a scaled frame of 0.05 runs two and carries 0.01 over. The 1e-9 lets a
    // sum that rounding left just under a full step count as one. The time scale is tested each
    // turn, so a FixedUpdate that sets it to 0 ends the loop.
    while (timeScale_ > 0 && fixedAccumulator_ + 1e-9 >= kFixedDeltaTime) {
        fixedAccumulator_ -= kFixedDeltaTime;
        fixedTime_ += kFixedDeltaTime;
        ++fixedCount_;
        inFixedStep_ = true;
        ForEachBehaviour([](Component* c) { c->FixedUpdate(); });
        inFixedStep_ = false;
        ResumeWaiting(WaitKind::FixedStep);
    }
    // The tolerance above can leave a tiny negative remainder after the last step.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

template <class F>
void Engine::ForEachBehaviour(F&& f) {
    // The count is fixed at the start, so components attached by a callback wait for the next
    // walk. Access is by index because attaching may reallocate the list.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i].get();
        // Dead entries read null until Compact removes them. enableCalled_ covers both waking and
        // the enabled flag, since it is set just before OnEnable and cleared just before
        // OnDisable.
        if (!c || !c->started_ || !c->enableCalled_ || c->destroyPending_) continue;
        if (!c->owner_ || !c->owner_->activeInHierarchy_) continue;
        f(c);
    }
}

void Engine::RunPhase(Phase p) {
    const size_t n = phaseHandlers_.size();
    // Handlers added during the run wait for the next one; the second bound is for a list that a
    // handler made shorter.
    for (size_t i = 0; i < n && i < phaseHandlers_.size(); ++i) {
        if (phaseHandlers_[i].phase != p) continue;
        // Called through a copy, because a handler may remove itself or add others, and either can
        // take the stored entry away while it runs.
        PhaseHandler h = phaseHandlers_[i].handler;
        if (h) h();
    }
}

uint64_t Engine::AddPhaseHandler(Phase phase, PhaseHandler handler) {
    uint64_t t = ++nextPhaseToken_;
    phaseHandlers_.push_back({t, phase, std::move(handler)});
    return t;
}

void Engine::RemovePhaseHandler(uint64_t token) {
    std::erase_if(phaseHandlers_, [token](const PhaseEntry& e) { return e.token == token; });
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto* obj = new GameObject(std::move(name));
    obj->creationSeq_ = ++creationSeq_;
    ++GameObject::treeEdits;
    // This list holds handles only. The object is owned by its parent's child list or, without a
    // parent, by roots_.
    allObjects_.emplace_back(obj);
    if (parent) {
        obj->shelved_ = parent->shelved_;
        obj->parent_ = parent;
        parent->children_.emplace_back(obj);
        obj->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        NoteRoot(obj);
    }
    // Reserves the object's place in the waking order; components attached to it next share this
    // entry.
    if (building()) pendingWake_.push_back({Ref<GameObject>(obj), false});
    return obj;
}

void Engine::NoteRoot(GameObject* obj) { roots_.emplace_back(obj); }

void Engine::ForgetRoot(GameObject* obj) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == obj) {
            // Ownership is let go before the entry is erased, or the erase would delete the
            // object. The caller has to take it over.
            it->release();
            roots_.erase(it);
            return;
        }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scene loads look at roots alone, so the mark goes to the top of the tree whichever object
    // was given.
    object->root()->persistent_ = true;
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    if (buildDepth_ == 0) {
        system::Misuse("Engine::EndBuild() without a BeginBuild(): every EndBuild closes one BeginBuild; pair "
                       "them in one scope (Instantiate and scene loads already do). Ignored.");
        return;
    }
    // Builds nest, and only the outermost one wakes anything, so an inner Instantiate cannot wake
    // part of a scene that is still being built.
    if (--buildDepth_ > 0) return;
    std::vector<PendingWake> entries;
    // Taken out first, because an Awake below may open a build of its own and add entries to the
    // list.
    entries.swap(pendingWake_);
    for (auto& e : entries) {
        GameObject* o = e.object.get();
        if (!o || o->destroyed_ || !o->activeInHierarchy_) continue;
        // An activation recorded during the build covers a whole subtree, while an object made in
        // the build has an entry of its own and needs only its components woken.
        if (e.recursive) Wake(o);
        else WakeComponents(o);
    }
}

void Engine::OnComponentAttached(Component* c) {
    behaviours_.emplace_back(c);
    GameObject* o = c->owner_;
    if (building()) {
        // Components added in a row to one object share an entry. A repeated entry does no more
        // than a second look, as the flags in WakeComponent keep Awake and OnEnable from running
        // twice.
        if (pendingWake_.empty() || pendingWake_.back().object.get() != o)
            pendingWake_.push_back({Ref<GameObject>(o), false});
        return;
    }
    if (o->activeInHierarchy_) WakeComponent(c);
}

void Engine::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

void Engine::WakeComponent(Component* c) {
    if (c->destroyed_ || !c->owner_) return;
    if (!c->awoken_) {
        // Set before the call, so that an Awake which leads back here does not run again. A
        // disabled component gets its Awake too; only OnEnable asks for enabled_.
        c->awoken_ = true;
        c->Awake();
    }
    // Tested after Awake, which may have disabled or destroyed the component or deactivated its
    // object.
    if (c->enabled_ && !c->enableCalled_ && !c->destroyPending_ && c->owner_ && c->owner_->activeInHierarchy_) {
        c->enableCalled_ = true;
        c->OnEnable();
        QueueStart(c);
    }
}

void Engine::WakeComponents(GameObject* obj) {
    // The size is read each turn because an Awake may add components, and the activity test ends
    // the walk if one deactivates the object.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        if (!obj->activeInHierarchy_) return;
        WakeComponent(obj->components_[i].get());
    }
}

void Engine::Wake(GameObject* obj) {
    if (!obj->activeInHierarchy_ || obj->destroyed_) return;
    Ref<GameObject> self(obj);
    WakeComponents(obj);
    // Parents wake before their children. If a callback had the object torn down, self reads empty
    // and children_ is not touched.
    for (size_t i = 0; self && i < obj->children_.size(); ++i) Wake(obj->children_[i].get());
}

void Engine::Sleep(GameObject* obj) {
    Ref<GameObject> self(obj);
    for (size_t i = 0; self && i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->enableCalled_) {
            // Cleared first, so that an OnDisable which deactivates something above it does not
            // get a second call.
            c->enableCalled_ = false;
            c->OnDisable();
        }
        // Deactivating an object stops the sequences its components run.
        StopRoutinesOf(c);
    }
    for (size_t i = 0; self && i < obj->children_.size(); ++i) Sleep(obj->children_[i].get());
}

void Engine::OnActivated(GameObject* root) {
    if (building()) {
        pendingWake_.push_back({Ref<GameObject>(root), true});
        return;
    }
    Wake(root);
}

void Engine::OnDeactivated(GameObject* root) { Sleep(root); }

void Engine::OnComponentEnabledChanged(Component* c) {
    if (c->destroyed_ || !c->owner_) return;
    if (c->enabled_) {
        if (!building() && c->owner_->activeInHierarchy_) WakeComponent(c);
    } else if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyPending_ || !object->IsAlive()) return;
    // Skipped by every walk from now on, though it stays live until the end of the frame.
    std::vector<Ref<Component>> comps;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            c->destroyPending_ = true;
            comps.emplace_back(c.get());
        }
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    // Only the top of the tree is queued, since TearDown walks down from it again.
    destroyQueue_.emplace_back(object);
    // Its sequences stop here, like its tweens: a wait that comes due later in this frame must not
    // let a dead card act once more. A sequence running this very call stops at its next wait.
    for (auto& r : comps)
        if (Component* c = r.get()) StopRoutinesOf(c);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending_ || !component->IsAlive()) return;
    component->destroyPending_ = true;
    componentDestroyQueue_.emplace_back(component);
    StopRoutinesOf(component);
}

void Engine::Destroy(GameObject* object, float seconds) {
    if (!object) return;
    // Zero, negative and NaN delays destroy at once.
    if (!(seconds > 0)) {
        Destroy(object);
        return;
    }
    // Counted in scaled time, so the delay stands still while the time scale is 0. Until it comes
    // due the object is not marked and goes on updating.
    timedDestroys_.push_back({Ref<GameObject>(object), time_ + seconds});
}

void Engine::ProcessDestroys() {
    if (!timedDestroys_.empty()) {
        std::vector<Timed> due;
        std::vector<Timed> later;
        // Sorted into two lists before anything is destroyed. Those that are due enter the
        // ordinary queue and go in the rounds below, in this same frame.
        for (auto& t : timedDestroys_) (t.at <= time_ + kTimeEpsilon ? due : later).push_back(t);
        timedDestroys_.swap(later);
        for (auto& t : due) Destroy(t.object.get());
    }
    // A callback may destroy further objects, so the queues are taken and emptied in rounds until
    // both stay empty or the limit is reached.
    for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            TearDownComponent(c);
            GameObject* o = c->owner_;
            // The erase frees the component, so c must not be dereferenced after it. The owner was
            // read before for that reason.
            if (o) std::erase_if(o->components_, [c](const auto& p) { return p.get() == c; });
            ++GameObject::treeEdits;
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        DestroyTrees(objs);
    }
    // What is left waits for the next frame's destroys.
    if (!destroyQueue_.empty() || !componentDestroyQueue_.empty())
        system::Misuse("Engine: destroys still queued after 64 rounds at the end of the frame: an OnDestroy or "
                       "OnDisable destroys (or makes and destroys) objects without end. Break the chain; the rest "
                       "is carried to the next frame.");
}

void Engine::DestroyTrees(const std::vector<Ref<GameObject>>& objects) {
    // Handles read empty once a tree is torn down, so hold the objects themselves from here on.
    std::vector<GameObject*> live;
    for (auto& r : objects)
        if (GameObject* o = r.get()) live.push_back(o);
    // Nothing is freed until each listed tree has run its callbacks, so the parent links followed
    // below are still valid.
    for (GameObject* o : live) TearDown(o);
    // An object inside another tree on the list goes with that tree.
    std::vector<GameObject*> tops;
    for (GameObject* o : live) {
        bool inside = false;
        for (GameObject* p = o->parent_; p && !inside; p = p->parent_)
            inside = std::find(live.begin(), live.end(), p) != live.end();
        // The second search drops an object that is listed twice, which would otherwise be deleted
        // twice.
        if (!inside && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
    }
    for (GameObject* o : tops) DeleteObject(o);
}

void Engine::TearDownComponent(Component* c) {
    if (c->destroyed_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    StopRoutinesOf(c);
    c->destroyPending_ = true;
    // A component that never woke gets no OnDestroy, as it had no Awake to undo.
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    c->InvalidateIdentity();
}

void Engine::TearDown(GameObject* obj) {
    if (obj->destroyed_) return;
    // OnDisable for everything that was enabled, then OnDestroy for the whole tree; the tree reads as
    // live until every OnDestroy has run.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed_) continue;
        tree.push_back(o);
        o->destroyPending_ = true;
        // Pushed in reverse so that children are popped in their own order: a root with children B
        // and C is visited as root, B, everything under B, then C.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    std::vector<Ref<Component>> comps;
    for (GameObject* o : tree)
        for (auto& c : o->components_) {
            c->destroyPending_ = true;
            // Held as Refs, since the callbacks below may lead to a component's removal; such an
            // entry then reads null and is skipped.
            comps.emplace_back(c.get());
        }
    for (auto& r : comps)
        if (Component* c = r.get())
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
    // A second pass, so that no OnDestroy runs before the OnDisable calls of the whole collected
    // tree are done.
    for (auto& r : comps)
        if (Component* c = r.get()) {
            StopRoutinesOf(c);
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
        }
    // Whatever an OnDisable or OnDestroy attached to this tree meanwhile missed the walk above.
    std::vector<GameObject*> lateChildren;
    bool lateComponents = false;
    for (GameObject* o : tree) {
        for (auto& ch : o->children_)
            if (!ch->destroyPending_) lateChildren.push_back(ch.get());
        for (auto& c : o->components_) lateComponents = lateComponents || !c->destroyPending_;
    }
    if (!lateChildren.empty() || lateComponents) {
        system::Misuse("Engine: the tree of '" + obj->name +
                       "' changed while it was being destroyed: an OnDisable or OnDestroy added a child or a "
                       "component to a dying object. Make it under a live parent or as a root instead. It is "
                       "torn down with the tree.");
        std::vector<Ref<Component>> late;
        for (GameObject* o : tree)
            for (auto& c : o->components_)
                if (!c->destroyPending_) late.emplace_back(c.get());
        for (auto& r : late)
            if (Component* c = r.get()) TearDownComponent(c);
        for (GameObject* ch : lateChildren) TearDown(ch);
    }
    // Only now do Refs into this tree turn empty, which is what lets an OnDestroy above still
    // reach its siblings through them.
    for (auto& r : comps)
        if (Component* c = r.get()) {
            c->destroyed_ = true;
            c->InvalidateIdentity();
        }
    for (GameObject* o : tree) {
        o->destroyed_ = true;
        o->InvalidateIdentity();
    }
}

void Engine::DeleteObject(GameObject* obj) {
    ++GameObject::treeEdits;
    if (obj->parent_) {
        std::unique_ptr<GameObject> self = obj->DetachFromParent();
        return;  // freed here with its children and components
    }
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == obj) {
            // roots_ owns the object, so erasing the entry frees it with everything below it.
            roots_.erase(it);
            return;
        }
}

GameObject* Engine::CloneTree(const GameObject* src, GameObject* parent, std::vector<CloneEntry>& copies) {
    // Runs inside the build that Copy opens, so nothing attached here wakes before the whole tree
    // has been copied.
    GameObject* copy = CreateObject(src->name, parent);
    // The third field is null for a game object, which is how the OnCloned loop in Copy tells
    // objects from components.
    copies.push_back({const_cast<GameObject*>(src), copy, nullptr});
    copy->transform_.localPosition = src->transform_.localPosition;
    copy->transform_.localEulerAngles = src->transform_.localEulerAngles;
    copy->transform_.localScale = src->transform_.localScale;
    copy->activeSelf_ = src->activeSelf_;
    // Worked out from the copied activeSelf_ before components are attached. A copy of an inactive
    // original stays inactive, and EndBuild then skips it.
    copy->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    copy->components_.reserve(src->components_.size());
    for (const auto& c : src->components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> cc = c->CloneComponent();
        if (!cc) {
            system::LogWarning(std::string("Instantiate: component cannot be copied - ") + c->TypeName());
            continue;
        }
        Component* raw = copy->AttachComponent(std::move(cc));
        copies.push_back({c.get(), raw, raw});
    }
    copy->children_.reserve(src->children_.size());
    for (const auto& ch : src->children_)
        if (!ch->destroyed_) CloneTree(ch.get(), copy, copies);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, GameObject* parent) {
    GameObject* copy = Copy(original, parent);
    if (copy) copy->name += "(Clone)";
    return copy;
}

GameObject* Engine::Copy(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    BeginBuild();
    std::vector<CloneEntry> copies;
    copies.reserve(64);
    GameObject* copy = CloneTree(original, parent, copies);
    // Originals to copies in one open-addressed block; the copies' OnCloned run in the order
    // they were made (each object, its components, then its children).
    struct Mapper : Component::CloneMap {
        std::vector<const CloneEntry*> slots;
        size_t mask = 0;
        const GameObject* root = nullptr;
        static size_t Hash(const Object* o) {
            // Aligned addresses share their low bits, so the multiplication mixes them and the
            // shift takes bits from the upper half.
            return size_t((reinterpret_cast<uintptr_t>(o) * 0x9E3779B97F4A7C15ull) >> 32);
        }
        explicit Mapper(const std::vector<CloneEntry>& copies) {
            // A power of two lets mask replace a division, and at least twice the entries leaves
            // free slots to end each probe: 100 copies need 200 and get 256.
            size_t n = 16;
            while (n < copies.size() * 2) n *= 2;
            slots.assign(n, nullptr);
            mask = n - 1;
            for (const CloneEntry& e : copies) {
                size_t i = Hash(e.original) & mask;
                while (slots[i]) i = (i + 1) & mask;
                // Slots point into copies, so that vector must not grow while the mapper is in
                // use.
                slots[i] = &e;
            }
        }
        const GameObject* copyRoot() const override { return root; }
        Object* Map(Object* o) const override {
            for (size_t i = Hash(o) & mask; slots[i]; i = (i + 1) & mask)
                if (slots[i]->original == o) return slots[i]->copy;
            // Something outside the copied tree maps to itself, so the copy goes on sharing it
            // with the original.
            return o;
        }
    } mapper(copies);
    mapper.root = copy;
    // Done before EndBuild, so that by the time an Awake runs the handles already lead to the
    // copies.
    for (const CloneEntry& e : copies)
        if (e.component) e.component->OnCloned(mapper);
    EndBuild();
    return copy;
}

GameObject* Engine::TemplateShelf() {
    if (GameObject* s = shelf_.get(); s && !s->destroyed_) return s;
    GameObject* s = CreateObject("TemplateShelf");
    // Set by hand because the shelf must never wake. CreateObject passes the shelved and inactive
    // state on to whatever is made under it, the lookups skip shelved objects, and the persistent
    // mark carries the shelf through scene loads.
    s->shelved_ = true;
    s->persistent_ = true;
    s->activeSelf_ = false;
    s->activeInHierarchy_ = false;
    shelf_ = s;
    return s;
}

GameObject* Engine::Instantiate(const Template& source, GameObject* parent) {
    BeginBuild();
    GameObject* root = source.Build(parent);
    // Renamed before EndBuild, so the Awake calls made there already see the suffix.
    if (root) root->name += "(Clone)";
    EndBuild();
    return root;
}

// ---------------------------------------------------------------- lookup

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(allObjects_.size());
    for (auto& r : allObjects_)
        if (GameObject* o = r.get())
            if (!o->destroyed_ && !o->shelved_) out.push_back(o);
    return out;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (!r->persistent_ && !r->destroyed_) out.push_back(r.get());
    for (auto& r : roots_)
        if (r->persistent_ && !r->destroyed_ && !r->shelved_) out.push_back(r.get());
    return out;
}

GameObject* Engine::Find(std::string_view path) const {
    bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    std::vector<std::string_view> parts;
    // A trailing slash adds no part, since the loop ends once the path is used up; a double slash
    // inside the path adds an empty one.
    while (!path.empty()) {
        size_t s = path.find('/');
        parts.push_back(path.substr(0, s));
        if (s == std::string_view::npos) break;
        path.remove_prefix(s + 1);
    }
    if (parts.empty()) return nullptr;
    // Objects are tried in order of creation and the first match wins. "Panel/Header/Close" finds
    // a Close whose parent is Header and whose grandparent is Panel, at any depth; a leading slash
    // also requires Panel to be a root.
    for (auto& r : allObjects_) {
        GameObject* o = r.get();
        if (!o || o->destroyed_ || o->shelved_ || !o->activeInHierarchy_ || o->name != parts.back()) continue;
        const GameObject* cur = o;
        bool ok = true;
        for (size_t i = parts.size() - 1; i-- > 0;) {
            cur = cur->parent_;
            if (!cur || cur->name != parts[i]) {
                ok = false;
                break;
            }
        }
        if (ok && anchored && cur->parent_) ok = false;
        if (ok) return o;
    }
    return nullptr;
}

// Unlike Find, this returns inactive objects too, and also those waiting to be destroyed until
// they are torn down.
std::vector<GameObject*> Engine::FindAll(std::string_view name) const {
    std::vector<GameObject*> out;
    for (auto& r : allObjects_)
        if (GameObject* o = r.get())
            if (!o->destroyed_ && !o->shelved_ && o->name == name) out.push_back(o);
    return out;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(SceneInfo scene) {
    // Read before scene is moved from. A second registration of the same index replaces the first.
    int index = scene.buildIndex;
    scenes_[index] = std::move(scene);
}

const SceneInfo* Engine::SceneByIndex(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? nullptr : &it->second;
}

const SceneInfo* Engine::SceneByName(std::string_view name) const {
    for (auto& [i, s] : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

void Engine::PrefetchScene(int buildIndex) const {
    if (const SceneInfo* s = SceneByIndex(buildIndex); s && s->prefetch) s->prefetch();
}

bool Engine::LoadScene(int buildIndex) {
    if (!SceneByIndex(buildIndex)) {
        system::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return false;
    }
    // Only noted here; Tick loads it after the frame's destroys. If several loads are asked for in
    // one frame, the last one wins.
    pendingScene_ = buildIndex;
    return true;
}

bool Engine::LoadScene(std::string_view name) {
    const SceneInfo* s = SceneByName(name);
    if (!s) {
        system::LogError("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    pendingScene_ = s->buildIndex;
    return true;
}

bool Engine::LoadSceneNow(int buildIndex) {
    if (!SceneByIndex(buildIndex)) {
        system::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return false;
    }
    ProcessDestroys();
    // Drops an earlier request, which would otherwise replace this scene at the end of the frame.
    pendingScene_ = -1;
    DoSceneLoad(buildIndex);
    return true;
}

std::string Engine::activeSceneName() const {
    const SceneInfo* s = SceneByIndex(activeScene_);
    return s ? s->name : std::string();
}

void Engine::DoSceneLoad(int buildIndex) {
    const SceneInfo* scene = SceneByIndex(buildIndex);
    if (!scene) return;
    // The old scene is gone, every OnDestroy run, before anything of the new one wakes.
    std::vector<Ref<GameObject>> old;
    for (auto& r : roots_)
        if (!r->persistent_) old.emplace_back(r.get());
    DestroyTrees(old);
    // The callbacks of the old scene may have queued destroys of their own, on persistent objects
    // for example; they finish before the new scene is built.
    ProcessDestroys();
    // Countdowns of objects that went with the old scene are dropped, while those of persistent
    // objects run on.
    timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                        [](const Timed& t) { return !t.object; }),
                         timedDestroys_.end());
    activeScene_ = buildIndex;
    auto build = scene->build;  // the registry may change while building
    BeginBuild();
    if (build) build();
    EndBuild();
    // Raised after EndBuild, so listeners meet a scene whose active objects are awake, though
    // their Starts are still queued.
    sceneLoaded.Raise(buildIndex);
}

// ---------------------------------------------------------------- signals

void Engine::SendApplicationPause(bool paused) {
    ForEachBehaviour([paused](Component* c) { c->OnApplicationPause(paused); });
    applicationPause.Raise(paused);
}

void Engine::RequestQuit() {
    if (quitRequested_) return;
    // Set before the callbacks, so that a RequestQuit made inside one returns at once.
    quitRequested_ = true;
    ForEachBehaviour([](Component* c) { c->OnApplicationQuit(); });
    applicationQuit.Raise();
}

// ---------------------------------------------------------------- compaction

void Engine::Compact() {
    auto dead = [](const auto& r) { return !r; };
    // An entry reads dead only once some object was destroyed since the list's last sweep.
    const uint64_t invalidations = ObjectTable::Invalidations();
    // Short lists are left alone, as the walks skip dead entries anyway; the count of
    // invalidations spares a long list the sweep when nothing has died since the last one.
    if (behaviours_.size() > 64 && behavioursSwept_ != invalidations) {
        std::erase_if(behaviours_, dead);
        behavioursSwept_ = invalidations;
    }
    if (allObjects_.size() > 64 && objectsSwept_ != invalidations) {
        std::erase_if(allObjects_, dead);
        objectsSwept_ = invalidations;
    }
    bool anyFinished = false;
    for (auto& r : routines_)
        if (r->finished) anyFinished = true;
    if (anyFinished) {
        // The ids leave the map while the routines that hold them still exist; the erase below
        // removes those.
        for (auto& r : routines_)
            if (r->finished) routineById_.erase(r->id);
        std::erase_if(routines_, [](const auto& r) { return r->finished; });
    }
}

}  // namespace runemarch::platform::engine
