#pragma once
// Identity and weak handles for engine objects.
//
// Nothing outside the object tree owns an object. Long-lived references (static instances, lists
// in controllers, tween targets, sequence captures) are Ref<T>: a generation-checked handle into
// one process-wide slot table that reads empty once the object is destroyed.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/engine/ObjectBlocks.h"
#include "platform/engine/SlotTable.h"

namespace runemarch::platform::engine {

class Object;

class ObjectTable {
public:
    using Id = SlotId;
    static Id Register(Object* object) { return Table().Register(object); }
    // After this the id reads empty everywhere; the slot is reused with a new generation.
    static void Invalidate(Id id) { Table().Invalidate(id); }
    static Object* Lookup(Id id) { return Table().Lookup(id); }
    static size_t LiveCount() { return Table().LiveCount(); }
    static uint64_t Invalidations() { return Table().invalidations(); }

private:
    // Inline: every Ref read goes through here, thousands of times a frame.
    static SlotTable<Object>& Table() {
        static SlotTable<Object> table;
        return table;
    }
};

class Object {
public:
    Object() : id_(ObjectTable::Register(this)) {}
    // A copy (a clone) is a new object with its own identity.
    Object(const Object&) : id_(ObjectTable::Register(this)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { ObjectTable::Invalidate(id_); }

    // Objects and components take their memory from ObjectBlocks (a virtual destructor hands
    // the deleting call the size of the whole object).
    static void* operator new(std::size_t size) { return ObjectBlocks::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ObjectBlocks::Free(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);  // the unsized form: not every compiler declares the sized one
    }

    ObjectTable::Id InstanceId() const { return id_; }
    // Live until destroyed; an object stays live through its own OnDestroy.
    bool IsAlive() const { return ObjectTable::Lookup(id_) == this; }

protected:
    // Called by the engine once every OnDestroy of a destroyed tree has run.
    void InvalidateIdentity() { ObjectTable::Invalidate(id_); }
    friend class Engine;

private:
    ObjectTable::Id id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) id_ = static_cast<const Object*>(object)->InstanceId();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        Object* o = ObjectTable::Lookup(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { id_ = {}; }
    ObjectTable::Id id() const { return id_; }

    // Two handles are equal when they name the same object (or both read empty).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    ObjectTable::Id id_{};
};

}  // namespace runemarch::platform::engine
