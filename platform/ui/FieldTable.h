/*
 * Turns JSON layout values into component members and back through type-erased closures. Fields<C>
 * picks a Codec by the member's type at compile time and stores the read, write and, where a value
 * may hold references, remap steps in a FieldTable, which RegisterUiType hands to the registry.
 * Loading takes two passes: plain values are stored at once, while component references are queued
 * in the LoadContext and filled in by RunFixups. That call must come after the whole tree exists
 * and while the fields still lie at the addresses the queue recorded. Bad values end as messages
 * in the context, next to a false result or, for a queued reference, on their own.
 */
#pragma once
// Field tables: each component type declares, in its own source, the fields a layout file may
// set by name and the methods an event binding may call. The table sits in the type's
// ComponentRegistry entry (`meta`), so the layout loader needs no list of all types.
//
//   static void DeclareFields(ui::Fields<Image>& f) {
//       Graphic::DeclareGraphicFields(f);
//       f.Add("sprite", &Image::sprite).Enum("type", &Image::type, {{"Simple", Type::Simple}, ...});
//   }
//   ui::RegisterUiType<Image>();
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Material.h"
#include "platform/ui/UiCommon.h"
#include "platform/ui/UiEvent.h"

namespace runemarch::platform::ui {

using Json = nlohmann::json;
using engine::Component;
using engine::GameObject;
using engine::Ref;

// ------------------------------------------------------------------ contexts

// While a layout is being built: where we are (for messages), the errors met, and the
// references to objects that resolve once the whole tree exists.
class LoadContext {
public:
    std::string file;
    std::string objectPath;
    // The list codec extends this for each element, so a message can name "Type.points[2]", and
    // puts it back afterwards.
    std::string fieldPath;
    std::vector<std::string> errors;
    std::vector<GameObject*> roots;

    // "file: Object/Path: Type.field: message"
    void Error(std::string_view message);
    std::string Where() const;
    // A path's first name is one of the layout's roots, the rest a chain of children.
    GameObject* Resolve(std::string_view path) const;
    // `assign` may use its argument without a null check, as the Ref<U> codec does, so it has to
    // be called only with an object that was found.
    void DeferObject(std::string path, std::function<void(GameObject*)> assign);
    void RunFixups();

private:
    // One queued reference. `where` is text taken when the reference was read, because the
    // context's paths have moved on to other fields by the time the queue runs.
    struct Fixup {
        std::string path;
        std::string where;
        std::function<void(GameObject*)> assign;
    };
    std::vector<Fixup> fixups_;
};

// The saving counterpart of LoadContext. It needs no queue: the whole tree already exists, so a
// reference can be turned into its path at once.
class SaveContext {
public:
    std::vector<const GameObject*> roots;
    std::vector<std::string> errors;
    std::string objectPath, fieldPath;
    // The path a layout uses for an object of the saved tree; empty when outside it.
    std::string PathOf(const GameObject* object) const;
    void Error(std::string_view message);
};

// ------------------------------------------------------------------ codecs

template <class T, class = void>
struct Codec;  // no codec: the type cannot be a layout field

// Whole numbers pass too, since is_number() covers JSON integers: 3 reads as 3.0. A refused value
// leaves `v` as it was.
template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const Json& j, T& v, LoadContext& ctx) {
        if (!j.is_number()) { ctx.Error("expected a number"); return false; }
        double d = j.get<double>();
        if (!std::isfinite(d)) { ctx.Error("expected a finite number"); return false; }
        v = static_cast<T>(d);
        return true;
    }
    static Json Write(const T& v, SaveContext&) { return static_cast<double>(v); }
};

// bool is excluded because it is an integral type in C++ and would otherwise accept 0 and 1 here.
// A number written with a fraction, even 3.0, is a JSON float and is refused.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& v, LoadContext& ctx) {
        using L = std::numeric_limits<T>;
        // The JSON library keeps parsed non-negative integers as unsigned and negative ones as
        // signed, so each kind has its own branch. For uint8_t, 300 is over 255 and fails here,
        // while -1 falls through to the signed branch and fails there.
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(L::max())) { ctx.Error("number out of range"); return false; }
            v = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            int64_t i = j.get<int64_t>();
            // Both limits of a signed T fit in int64_t, so they can be compared directly: for
            // int8_t, -129 lies below -128 and is refused.
            if constexpr (std::is_signed_v<T>) {
                if (i < static_cast<int64_t>(L::min()) || i > static_cast<int64_t>(L::max())) {
                    ctx.Error("number out of range");
                    return false;
                }
            } else if (i < 0) {
                ctx.Error("number out of range");
                return false;
            }
            v = static_cast<T>(i);
            return true;
        }
        ctx.Error("expected a whole number");
        return false;
    }
    static Json Write(const T& v, SaveContext&) { return v; }
};

// Takes JSON true and false only; 0, 1 and "true" are errors.
template <>
struct Codec<bool> {
    static bool Read(const Json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) { ctx.Error("expected true or false"); return false; }
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, SaveContext&) { return v; }
};

template <>
struct Codec<std::string> {
    static bool Read(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) { ctx.Error("expected a text"); return false; }
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
};

template <>
struct Codec<Vec2> {
    static bool Read(const Json& j, Vec2& v, LoadContext& ctx);
    static Json Write(const Vec2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
    static bool Read(const Json& j, Vec3& v, LoadContext& ctx);
    static Json Write(const Vec3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColor(std::string_view text, Color& out);
std::string FormatColor(Color c);
template <>
struct Codec<Color> {
    static bool Read(const Json& j, Color& v, LoadContext& ctx);
    static Json Write(const Color& v, SaveContext&) { return FormatColor(v); }
};

template <>
struct Codec<Ref<GameObject>> {
    static bool Read(const Json& j, Ref<GameObject>& v, LoadContext& ctx);
    static Json Write(const Ref<GameObject>& v, SaveContext& ctx);
};

// A reference to a component: the path of its object; the first component of that type there.
template <class U>
struct Codec<Ref<U>, std::enable_if_t<std::is_base_of_v<Component, U>>> {
    static bool Read(const Json& j, Ref<U>& v, LoadContext& ctx) {
        // Cleared first, so null, a wrong type or a path that is never resolved leaves an empty
        // reference and not the previous one.
        v.reset();
        if (j.is_null()) return true;
        if (!j.is_string()) { ctx.Error("expected the path of an object"); return false; }
        // The address of the field is kept until the fixups run. The component, and any list that
        // holds the reference, must not move or be destroyed before then.
        Ref<U>* slot = &v;
        std::string where = ctx.Where();
        LoadContext* c = &ctx;
        // The context is captured by pointer and so has to outlive the queue. `where` is captured
        // by value, to report the field that was read and not the one being read last.
        ctx.DeferObject(j.get<std::string>(), [slot, c, where](GameObject* o) {
            U* comp = o->GetComponent<U>();
            // A missing component is reported and the reference is then set to null by the line
            // below.
            if (!comp) c->errors.push_back(where + ": object '" + o->name + "' has no such component");
            *slot = comp;
        });
        // True means only that the path was queued. A missing component shows up later, in
        // `errors` alone.
        return true;
    }
    static Json Write(const Ref<U>& v, SaveContext& ctx) {
        U* c = v.get();
        if (!c) return nullptr;
        std::string p = ctx.PathOf(c->gameObject());
        // A path can name only objects inside the saved tree, so a reference to anything else is
        // reported and written as null.
        if (p.empty()) { ctx.Error("reference leaves the saved tree"); return nullptr; }
        return p;
    }
};

template <>
struct Codec<const engine::Template*> {
    static bool Read(const Json& j, const engine::Template*& v, LoadContext& ctx);
    static Json Write(const engine::Template* const& v, SaveContext& ctx);
};
template <>
struct Codec<SpriteRef> {
    static bool Read(const Json& j, SpriteRef& v, LoadContext& ctx);
    static Json Write(const SpriteRef& v, SaveContext& ctx);
};
template <>
struct Codec<AtlasRef> {
    static bool Read(const Json& j, AtlasRef& v, LoadContext& ctx);
    static Json Write(const AtlasRef& v, SaveContext& ctx);
};

// Configuration assets and materials, by name through the game's resolver.
std::shared_ptr<void> FindAssetByName(std::type_index type, std::string_view name, LoadContext& ctx);
// The asset is passed as an untyped pointer, so `type` has to be the type the pointer was made
// from.
std::string NameOfAsset(std::type_index type, const void* asset, SaveContext& ctx);
template <class T>
struct Codec<std::shared_ptr<T>> {
    static bool Read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
        v.reset();
        if (j.is_null()) return true;
        if (!j.is_string()) { ctx.Error("expected an asset name"); return false; }
        // typeid ignores const, so shared_ptr<const X> and shared_ptr<X> look in the same set of
        // assets.
        auto p = FindAssetByName(typeid(T), j.get<std::string>(), ctx);
        if (!p) return false;
        // The cast is unchecked: the lookup must return an object of exactly the type it was asked
        // for.
        v = std::static_pointer_cast<T>(p);
        return true;
    }
    static Json Write(const std::shared_ptr<T>& v, SaveContext& ctx) {
        if (!v) return nullptr;
        return NameOfAsset(typeid(T), v.get(), ctx);
    }
};
// Unlike the shared_ptr codec, this one stores a pointer that owns nothing.
template <class T>
struct Codec<const T*, std::enable_if_t<!std::is_same_v<T, engine::Template>>> {
    static bool Read(const Json& j, const T*& v, LoadContext& ctx) {
        v = nullptr;
        if (j.is_null()) return true;
        if (!j.is_string()) { ctx.Error("expected an asset name"); return false; }
        auto p = FindAssetByName(typeid(T), j.get<std::string>(), ctx);
        if (!p) return false;
        // `p` is released on return, so the asset needs another owner that lives as long as this
        // field.
        v = static_cast<const T*>(p.get());
        return true;
    }
    static Json Write(const T* const& v, SaveContext& ctx) {
        if (!v) return nullptr;
        return NameOfAsset(typeid(T), v, ctx);
    }
};

// Reading replaces the whole list and does not merge with it. A value that is no array leaves the
// old list in place.
template <class T>
struct Codec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) { ctx.Error("expected a list"); return false; }
        // Without the clear, old elements would survive the resize and show through wherever a new
        // element fails to read.
        v.clear();
        v.resize(j.size());  // sized once: deferred references point into it
        std::string base = ctx.fieldPath;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.fieldPath = base + "[" + std::to_string(i) + "]";
            // Read stands before `&& ok` so that it still runs after a failure: every bad element
            // gets its message, and the good ones are kept.
            ok = Codec<T>::Read(j[i], v[i], ctx) && ok;
        }
        // The caller's path is restored, or later messages would carry the last element's index.
        ctx.fieldPath = base;
        return ok;
    }
    static Json Write(const std::vector<T>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Codec<T>::Write(e, ctx));
        return a;
    }
};

// Persistent calls of an event: [{"target": path, "component": type, "method": name,
// optional static argument "int" | "float" | "bool" | "string" | "object"}].
bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, LoadContext& ctx);
Json WritePersistentCalls(const std::vector<PersistentCall>& calls, SaveContext& ctx);
// Only the `persistent` calls of an event pass through a layout; its argument types play no part
// in the JSON.
template <class... Args>
struct Codec<UiEvent<Args...>> {
    static bool Read(const Json& j, UiEvent<Args...>& v, LoadContext& ctx) {
        return ReadPersistentCalls(j, v.persistent, ctx);
    }
    static Json Write(const UiEvent<Args...>& v, SaveContext& ctx) { return WritePersistentCalls(v.persistent, ctx); }
};

// After Instantiate copied a tree: handles into the original point at the copies.
template <class T> void RemapValue(T&, const Component::CloneMap&) {}
// These overloads are preferred to the general one above, which does nothing. A new type that
// holds references needs its own overload here, or its copies silently keep pointing into the
// original tree.
template <class U> void RemapValue(Ref<U>& r, const Component::CloneMap& m) { r = m.Remap(r); }
// Each element is dispatched again by its own type, so a list of references or of events is
// remapped in place.
template <class T> void RemapValue(std::vector<T>& v, const Component::CloneMap& m) {
    for (auto& e : v) RemapValue(e, m);
}
template <class... Args> void RemapValue(UiEvent<Args...>& e, const Component::CloneMap& m) {
    for (auto& c : e.persistent) RemapCall(c, m);
}

// Values that can hold no reference: a copy's remap has nothing to do for them, so their
// fields carry no remap step (a copied card remaps some eighty components' fields).
template <class T>
struct PlainValue
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, engine::Vec2> || std::is_same_v<T, engine::Vec3> ||
                         std::is_same_v<T, engine::Color>> {};
// A list is plain when its elements are. Leaving a plain type out costs only an empty remap step,
// but listing a type that can hold a reference would leave copies tied to the original.
template <class T>
struct PlainValue<std::vector<T>> : PlainValue<T> {};

// ------------------------------------------------------------------ tables

enum class ArgKind { None, Int, Float, Bool, Text, Object };

// The closures cast the Component to the table's own type with static_cast, which checks nothing.
// They may be called only on a component of the type that declared the table, or of one derived
// from it.
struct FieldEntry {
    std::string name;
    std::function<bool(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&, SaveContext&)> write;
    // Empty for plain values and for properties; calling an empty std::function throws, so test it
    // first.
    std::function<void(Component&, const Component::CloneMap&)> remap;
};

struct MethodEntry {
    std::string name;
    // Tells which kind of argument `invoke` will ask for, since the C++ parameter type is lost
    // once the call is wrapped.
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const CallArg&)> invoke;
};

struct FieldTable {
    std::vector<FieldEntry> fields;
    std::vector<MethodEntry> methods;
    // The result points into `fields`, so it is good only until another field is added.
    const FieldEntry* FindField(std::string_view name) const;
    const MethodEntry* FindMethod(std::string_view name) const;
    void RemapAll(Component& c, const Component::CloneMap& m) const;

private:
    // The fields with a remap step, listed once the table stops growing (most fields of a copy
    // hold plain values and have none).
    mutable std::vector<uint32_t> remapped_;
    mutable size_t remappedOf_ = size_t(-1);
};

// The table of a registered type, or nullptr.
const FieldTable* FieldsOf(std::string_view typeName);
// The table of a component's own type, kept per type between registry changes (every copy of a
// toolkit component remaps its fields through it).
const FieldTable* FieldsOfComponent(const engine::Component& component);

namespace detail {
// Declared without a body, so a bound method with an unsupported parameter type fails to compile
// in KindOf.
template <class A> struct ArgTraits;
template <> struct ArgTraits<int> { static constexpr ArgKind kind = ArgKind::Int; };
template <> struct ArgTraits<float> { static constexpr ArgKind kind = ArgKind::Float; };
template <> struct ArgTraits<bool> { static constexpr ArgKind kind = ArgKind::Bool; };
template <> struct ArgTraits<std::string> { static constexpr ArgKind kind = ArgKind::Text; };
template <> struct ArgTraits<GameObject*> { static constexpr ArgKind kind = ArgKind::Object; };

int ArgInt(const CallArg& a);
float ArgFloat(const CallArg& a);
bool ArgBool(const CallArg& a);
std::string ArgText(const CallArg& a);
GameObject* ArgObject(const CallArg& a);

template <class A>
A ConvertArg(const CallArg& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return ArgInt(a);
    else if constexpr (std::is_same_v<D, float>) return ArgFloat(a);
    else if constexpr (std::is_same_v<D, bool>) return ArgBool(a);
    else if constexpr (std::is_same_v<D, std::string>) return ArgText(a);
    else if constexpr (std::is_same_v<D, GameObject*>) return ArgObject(a);
    else {
        static_assert(std::is_pointer_v<D>, "unsupported argument type of a bound method");
        // A pointer to a component is bound through its object: the object argument is taken and
        // its component of that type looked up. With no object or no such component the method
        // receives null, and has to accept it.
        GameObject* o = ArgObject(a);
        return o ? o->template GetComponent<std::remove_pointer_t<D>>() : nullptr;
    }
}
template <class A>
constexpr ArgKind KindOf() {
    using D = std::decay_t<A>;
    // Component pointers have no ArgTraits entry. They share the Object kind with GameObject*,
    // because the call stores an object in both cases.
    if constexpr (std::is_pointer_v<D> && !std::is_same_v<D, GameObject*>) return ArgKind::Object;
    else return ArgTraits<D>::kind;
}
}  // namespace detail

// Builder that a DeclareFields function chains its calls on. It holds only a reference to the
// table, which must outlive it.
template <class C>
class Fields {
public:
    explicit Fields(FieldTable& table) : t_(table) {}

    // B is deduced apart from C because a pointer to an inherited member has the base's type:
    // &Image::color is a Color Graphic::*. The assertion turns away members of unrelated classes.
    template <class T, class B>
    Fields& Add(std::string name, T B::*member) {
        static_assert(std::is_base_of_v<B, C>);
        FieldEntry e;
        e.name = std::move(name);
        e.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            return Codec<T>::Read(j, static_cast<C&>(c).*member, ctx);
        };
        e.write = [member](const Component& c, SaveContext& ctx) {
            return Codec<T>::Write(static_cast<const C&>(c).*member, ctx);
        };
        // For a plain value `remap` stays empty, so copying a component has no call to make for
        // that field.
        if constexpr (!PlainValue<T>::value)
            e.remap = [member](Component& c, const Component::CloneMap& m) { RemapValue(static_cast<C&>(c).*member, m); };
        t_.fields.push_back(std::move(e));
        return *this;
    }

    // For values that must go through a setter. It adds no remap step, so a property of a
    // reference type would not follow a copy into its new tree.
    template <class B, class G, class S>
    Fields& Prop(std::string name, G (B::*get)() const, void (B::*set)(S)) {
        static_assert(std::is_base_of_v<B, C>);
        using T = std::decay_t<G>;
        FieldEntry e;
        e.name = std::move(name);
        e.read = [get, set](Component& c, const Json& j, LoadContext& ctx) {
            C& self = static_cast<C&>(c);
            // The codec works on a local, so the setter runs once, and only after a successful
            // read. For the same reason T cannot be a type whose codec queues a reference: the
            // queue would keep the address of this local after it is gone.
            T v = (self.*get)();
            if (!Codec<T>::Read(j, v, ctx)) return false;
            (self.*set)(v);
            return true;
        };
        e.write = [get](const Component& c, SaveContext& ctx) {
            return Codec<T>::Write((static_cast<const C&>(c).*get)(), ctx);
        };
        t_.fields.push_back(std::move(e));
        return *this;
    }

    template <class E, class B>
    Fields& Enum(std::string name, E B::*member, std::vector<std::pair<std::string, E>> names) {
        static_assert(std::is_base_of_v<B, C>);
        // Shared by both closures, so copying a FieldEntry does not copy the list of names.
        auto table = std::make_shared<std::vector<std::pair<std::string, E>>>(std::move(names));
        FieldEntry e;
        e.name = std::move(name);
        e.read = [member, table](Component& c, const Json& j, LoadContext& ctx) {
            if (j.is_string()) {
                const std::string s = j.get<std::string>();
                for (const auto& [n, v] : *table)
                    if (n == s) {
                        static_cast<C&>(c).*member = v;
                        return true;
                    }
            }
            // Reached by an unknown name and by a value that is no text. For an image's type the
            // message ends "Simple, Sliced, Tiled, Filled". Matching is case-sensitive, and the
            // member keeps its old value.
            std::string list;
            for (const auto& [n, v] : *table) list += (list.empty() ? "" : ", ") + n;
            ctx.Error("expected one of: " + list);
            return false;
        };
        e.write = [member, table](const Component& c, SaveContext&) -> Json {
            // If two names share a value, both can be read, but the first one listed is written.
            for (const auto& [n, v] : *table)
                if (v == static_cast<const C&>(c).*member) return n;
            return nullptr;
        };
        t_.fields.push_back(std::move(e));
        return *this;
    }

    template <class B>
    Fields& Method(std::string name, void (B::*fn)()) {
        static_assert(std::is_base_of_v<B, C>);
        t_.methods.push_back({std::move(name), ArgKind::None,
                              [fn](Component& c, const CallArg&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    // The kind is worked out from A here, the last place where the parameter type is known.
    template <class B, class A>
    Fields& Method(std::string name, void (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, C>);
        t_.methods.push_back({std::move(name), detail::KindOf<A>(), [fn](Component& c, const CallArg& a) {
                                  (static_cast<C&>(c).*fn)(detail::ConvertArg<A>(a));
                              }});
        return *this;
    }

    FieldTable& table() { return t_; }

private:
    FieldTable& t_;
};

// Registers a component type by its name with the field table from its DeclareFields.
template <class C>
engine::ComponentType& RegisterUiType() {
    // Shared ownership lets the registry keep the table after this function returns; `f` is needed
    // only while it is filled.
    auto table = std::make_shared<FieldTable>();
    Fields<C> f(*table);
    // A type without a matching DeclareFields still registers, with an empty table. The function
    // has to be public and callable with Fields<C>&: one inherited from a base that takes
    // Fields<Base>& does not match and is passed over without an error.
    if constexpr (requires(Fields<C>& x) { C::DeclareFields(x); }) C::DeclareFields(f);
    return engine::ComponentRegistry::Register<C>(table);
}

}  // namespace runemarch::platform::ui
