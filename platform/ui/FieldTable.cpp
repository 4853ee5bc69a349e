/*
 * Reads field values and bound calls from JSON and writes them back, and finds a component type's
 * field table and methods by name. Names of sprites, templates and assets go through the resolvers
 * set in AssetLinks, while object paths are queued by LoadContext::DeferObject and assigned by
 * RunFixups, so a path may name an object loaded later. The queued assignments hold the addresses
 * of the values read, so these must not move or die in between. Readers record problems in the
 * context's errors with their place and return false. Saving turns object pointers back into paths
 * through SaveContext::PathOf.
 */
#include "platform/ui/FieldTable.h"

#include <cstdint>
#include <cstdio>
#include <typeinfo>

#include "platform/system/Log.h"

namespace runemarch::platform::ui {

SpriteLookup* AssetLinks::sprites = nullptr;
TemplateResolver* AssetLinks::templates = nullptr;
AssetResolver* AssetLinks::assets = nullptr;
// Only drops the links and deletes no resolver. Reads of named assets then fail with an error
// until new links are set.
void AssetLinks::Reset() {
    sprites = nullptr;
    templates = nullptr;
    assets = nullptr;
}

// ------------------------------------------------------------------ contexts

std::string LoadContext::Where() const {
    std::string w = file;
    // Empty parts are left out. A full result looks like "menu.json: Root/Panel: color".
    if (!objectPath.empty()) w += ": " + objectPath;
    if (!fieldPath.empty()) w += ": " + fieldPath;
    return w;
}

void LoadContext::Error(std::string_view message) { errors.push_back(Where() + ": " + std::string(message)); }

GameObject* LoadContext::Resolve(std::string_view path) const {
    size_t slash = path.find('/');
    // For "Root/Panel/Icon" the head is "Root" and FindChild gets "Panel/Icon"; without a slash
    // substr keeps the whole path.
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (!r || r->name != head) continue;
        if (slash == std::string_view::npos) return r;
        // No return on a miss: another root of the same name may hold the child.
        if (GameObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void LoadContext::DeferObject(std::string path, std::function<void(GameObject*)> assign) {
    // Where() is taken now, because the context's paths may have moved on by the time the fixups
    // run.
    fixups_.push_back({std::move(path), Where(), std::move(assign)});
}

void LoadContext::RunFixups() {
    // The queue is moved out first, so an assign that defers another object doesn't grow the
    // vector being walked; the new entry waits for the next RunFixups.
    auto fixups = std::move(fixups_);
    fixups_.clear();
    for (auto& f : fixups) {
        GameObject* o = Resolve(f.path);
        if (!o) {
            errors.push_back(f.where + ": no object at path '" + f.path + "'");
            continue;
        }
        f.assign(o);
    }
}

// Climbs from the object until it meets a root, then joins the names in reverse: Icon, Panel, Root
// becomes "Root/Panel/Icon". An empty result stands for null or an object under none of the roots.
std::string SaveContext::PathOf(const GameObject* object) const {
    if (!object) return {};
    std::vector<const GameObject*> chain;
    for (const GameObject* o = object; o; o = o->parent()) {
        chain.push_back(o);
        for (const GameObject* r : roots)
            if (r == o) {
                std::string p;
                for (auto it = chain.rbegin(); it != chain.rend(); ++it) p += (p.empty() ? "" : "/") + (*it)->name;
                return p;
            }
    }
    return {};
}

void SaveContext::Error(std::string_view message) {
    errors.push_back(objectPath + ": " + fieldPath + ": " + std::string(message));
}

// ------------------------------------------------------------------ codecs

bool Codec<Vec2>::Read(const Json& j, Vec2& v, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        ctx.Error("expected [x, y]");
        return false;
    }
    v = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

bool Codec<Vec3>::Read(const Json& j, Vec3& v, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
        ctx.Error("expected [x, y, z]");
        return false;
    }
    // The elements are checked before v is written, so a bad list leaves v as it was. Two numbers
    // are enough and give a z of 0.
    for (const auto& e : j)
        if (!e.is_number()) {
            ctx.Error("expected [x, y, z]");
            return false;
        }
    v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    return true;
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    // Each pass takes the two digits after i: "#FF8000" gives 255, 128 and 0 at i = 0, 2 and 4,
    // and alpha keeps its 255. Nine characters add a pass at i = 6 for alpha. A bad digit returns
    // before out is touched.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string FormatColor(Color c) {
    // Rounds to the nearest byte, so 0.5 gives 127.5 and then 128, written as 80. Clamping keeps
    // the value within two hex digits.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(engine::Clamp01(v) * 255.0f)); };
    char buf[16];
    // An alpha of 255 is left out, as ParseColor fills it in when absent.
    if (byte(c.a) == 255) std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    else std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

bool Codec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
    if (!j.is_string() || !ParseColor(j.get<std::string>(), v)) {
        ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    return true;
}

bool Codec<Ref<GameObject>>::Read(const Json& j, Ref<GameObject>& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) {
        ctx.Error("expected the path of an object");
        return false;
    }
    // The address of v is kept until RunFixups. True here only means the value was a string: an
    // unknown path is reported later, and v then stays null.
    Ref<GameObject>* slot = &v;
    ctx.DeferObject(j.get<std::string>(), [slot](GameObject* o) { *slot = o; });
    return true;
}

Json Codec<Ref<GameObject>>::Write(const Ref<GameObject>& v, SaveContext& ctx) {
    if (!v) return nullptr;
    std::string p = ctx.PathOf(v.get());
    if (p.empty()) {
        ctx.Error("reference leaves the saved tree");
        return nullptr;
    }
    return p;
}

bool Codec<const engine::Template*>::Read(const Json& j, const engine::Template*& v, LoadContext& ctx) {
    // Cleared first, so a failed read leaves null instead of an earlier template.
    v = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) {
        ctx.Error("expected a template name");
        return false;
    }
    std::string name = j.get<std::string>();
    if (!AssetLinks::templates) {
        ctx.Error("no template resolver for '" + name + "'");
        return false;
    }
    v = AssetLinks::templates->FindTemplate(name);
    if (!v) {
        ctx.Error("unknown template '" + name + "'");
        return false;
    }
    return true;
}

Json Codec<const engine::Template*>::Write(const engine::Template* const& v, SaveContext&) {
    if (!v) return nullptr;
    return v->TemplateName();
}

bool Codec<SpriteRef>::Read(const Json& j, SpriteRef& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) {
        ctx.Error("expected a sprite name");
        return false;
    }
    std::string name = j.get<std::string>();
    if (!AssetLinks::sprites) {
        ctx.Error("no sprite lookup for '" + name + "'");
        return false;
    }
    v = AssetLinks::sprites->FindSprite(name);
    if (!v) {
        ctx.Error("unknown sprite '" + name + "'");
        return false;
    }
    return true;
}

Json Codec<SpriteRef>::Write(const SpriteRef& v, SaveContext&) {
    if (!v || !AssetLinks::sprites) return nullptr;
    return AssetLinks::sprites->SpriteName(*v);
}

bool Codec<AtlasRef>::Read(const Json& j, AtlasRef& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) {
        ctx.Error("expected an atlas name");
        return false;
    }
    std::string name = j.get<std::string>();
    if (!AssetLinks::sprites) {
        ctx.Error("no sprite lookup for atlas '" + name + "'");
        return false;
    }
    v = AssetLinks::sprites->FindAtlas(name);
    if (!v) {
        ctx.Error("unknown atlas '" + name + "'");
        return false;
    }
    return true;
}

Json Codec<AtlasRef>::Write(const AtlasRef& v, SaveContext&) {
    if (!v || !AssetLinks::sprites) return nullptr;
    return AssetLinks::sprites->AtlasName(*v);
}

std::shared_ptr<void> FindAssetByName(std::type_index type, std::string_view name, LoadContext& ctx) {
    if (!AssetLinks::assets) {
        ctx.Error("no asset resolver for '" + std::string(name) + "'");
        return nullptr;
    }
    // The pointer comes back untyped, so a caller must cast it to the same type it asked for. A
    // null result is always paired with an error.
    auto p = AssetLinks::assets->FindAsset(type, name);
    if (!p) ctx.Error("unknown asset '" + std::string(name) + "'");
    return p;
}

std::string NameOfAsset(std::type_index type, const void* asset, SaveContext& ctx) {
    if (!AssetLinks::assets) {
        ctx.Error("no asset resolver");
        return {};
    }
    return AssetLinks::assets->AssetName(type, asset);
}

// ------------------------------------------------------------------ bound calls

const FieldTable* FieldsOf(std::string_view typeName) {
    const engine::ComponentType* t = engine::ComponentRegistry::Find(typeName);
    // The cast relies on meta holding a FieldTable, as nothing here checks its type.
    return t && t->meta ? static_cast<const FieldTable*>(t->meta.get()) : nullptr;
}

const FieldTable* FieldsOfComponent(const engine::Component& component) {
    struct Slot {
        const std::type_info* type = nullptr;
        uint64_t generation = 0;
        const FieldTable* table = nullptr;
    };
    // Direct-mapped by the type's address: a collision only costs a new look.
    static Slot cache[64];
    const std::type_info& type = typeid(component);
    // Drops the low four address bits, which alignment makes much alike, and keeps the next six:
    // address 0x1230 gives 0x123, which masked with 63 is slot 35.
    Slot& slot = cache[(reinterpret_cast<uintptr_t>(&type) >> 4) & 63];
    const uint64_t generation = engine::ComponentRegistry::generation();
    // The generation check discards tables cached before the registry's generation changed. A type
    // without a table is cached as null, so it isn't looked up again each time.
    if (slot.type != &type || slot.generation != generation) slot = {&type, generation, FieldsOf(component.TypeName())};
    return slot.table;
}

static const char* KindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::Text: return "string";
        case ArgKind::Object: return "object";
    }
    return "?";
}

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a list of calls");
        return false;
    }
    calls.clear();
    // Sized once before the loop, because the deferred assignments keep pointers to the elements;
    // growing the vector before RunFixups would leave them dangling.
    calls.resize(j.size());
    const std::string base = ctx.fieldPath;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.fieldPath = base + "[" + std::to_string(i) + "]";
        const Json& b = j[i];
        PersistentCall& call = calls[i];
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("component") ||
            !b["component"].is_string() || !b.contains("method") || !b["method"].is_string()) {
            ctx.Error("a call needs \"target\", \"component\" and \"method\"");
            // A bad entry keeps its place in the list and the loop goes on, so one load checks all
            // the entries.
            ok = false;
            continue;
        }
        call.component = b["component"].get<std::string>();
        call.method = b["method"].get<std::string>();
        const FieldTable* table = FieldsOf(call.component);
        const MethodEntry* m = table ? table->FindMethod(call.method) : nullptr;
        // m is null for both an unknown type and a missing method; asking the registry tells them
        // apart for the message.
        if (!engine::ComponentRegistry::Find(call.component)) {
            ctx.Error("unknown component type '" + call.component + "'");
            ok = false;
            continue;
        }
        if (!m) {
            ctx.Error("'" + call.component + "' has no method '" + call.method + "'");
            ok = false;
            continue;
        }
        PersistentCall* slot = &call;
        ctx.DeferObject(b["target"].get<std::string>(), [slot](GameObject* o) { slot->target = o; });
        static const char* keys[] = {"int", "float", "bool", "string", "object"};
        for (const char* k : keys) {
            if (!b.contains(k)) continue;
            const Json& a = b[k];
            std::string key = k;
            ArgKind given = key == "int" ? ArgKind::Int : key == "float" ? ArgKind::Float
                          : key == "bool" ? ArgKind::Bool : key == "string" ? ArgKind::Text : ArgKind::Object;
            // The key must match the method's kind exactly, so "int" is refused for a method that
            // takes a float. As each key has its own kind, a second one fails here, and a method
            // without an argument accepts none.
            if (given != m->arg) {
                ctx.Error(std::string("'") + call.method + "' takes " + KindName(m->arg) + ", not " + k);
                ok = false;
                break;
            }
            bool good = true;
            if (given == ArgKind::Int) { int v = 0; good = Codec<int>::Read(a, v, ctx); call.arg = v; }
            else if (given == ArgKind::Float) { float v = 0; good = Codec<float>::Read(a, v, ctx); call.arg = v; }
            else if (given == ArgKind::Bool) { bool v = false; good = Codec<bool>::Read(a, v, ctx); call.arg = v; }
            else if (given == ArgKind::Text) { std::string v; good = Codec<std::string>::Read(a, v, ctx); call.arg = v; }
            else if (!a.is_string()) { ctx.Error("expected the path of an object"); good = false; }
            else {
                // Gives the argument its object kind right away; the reference stays empty until
                // the fixup.
                call.arg = Ref<GameObject>();
                ctx.DeferObject(a.get<std::string>(), [slot](GameObject* o) { slot->arg = Ref<GameObject>(o); });
            }
            call.hasArg = good;
            ok = ok && good;
        }
    }
    ctx.fieldPath = base;
    return ok;
}

Json WritePersistentCalls(const std::vector<PersistentCall>& calls, SaveContext& ctx) {
    Json a = Json::array();
    for (const auto& c : calls) {
        Json b;
        std::string target = ctx.PathOf(c.target.get());
        if (target.empty()) ctx.Error("call target leaves the saved tree");
        b["target"] = target;
        b["component"] = c.component;
        b["method"] = c.method;
        if (c.hasArg) {
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // The key records the kind held, which ReadPersistentCalls compares with the
                    // method's.
                    if constexpr (std::is_same_v<V, int>) b["int"] = v;
                    else if constexpr (std::is_same_v<V, float>) b["float"] = v;
                    else if constexpr (std::is_same_v<V, bool>) b["bool"] = v;
                    else if constexpr (std::is_same_v<V, std::string>) b["string"] = v;
                    else if constexpr (std::is_same_v<V, Ref<GameObject>>) b["object"] = ctx.PathOf(v.get());
                },
                c.arg);
        }
        a.push_back(std::move(b));
    }
    return a;
}

namespace detail {
// get_if gives null for other kinds, so a mismatch converts or falls to 0 without throwing. A
// float loses its fraction: 2.9 gives 2 and -2.9 gives -2.
int ArgInt(const CallArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
// Takes an int too; a bool, text or object gives 0.
float ArgFloat(const CallArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0;
}
// An int other than 0 is true; a float, text or object gives false.
bool ArgBool(const CallArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
}
// Only text is passed on; a number isn't formatted and gives an empty string.
std::string ArgText(const CallArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}
GameObject* ArgObject(const CallArg& a) {
    if (auto* r = std::get_if<Ref<GameObject>>(&a)) return r->get();
    return nullptr;
}
}  // namespace detail

const FieldEntry* FieldTable::FindField(std::string_view name) const {
    // Of entries with the same name the first wins. The pointer goes into fields, so it must not
    // be kept across a change to that list.
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodEntry* FieldTable::FindMethod(std::string_view name) const {
    for (const auto& m : methods)
        if (m.name == name) return &m;
    return nullptr;
}

void FieldTable::RemapAll(Component& c, const Component::CloneMap& m) const {
    // The indices of fields with a remap function are collected once and kept, so later calls skip
    // the plain fields. The field count is the only sign of change: remap functions must be set
    // before the first call and not swapped afterwards.
    if (remappedOf_ != fields.size()) {
        remapped_.clear();
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].remap) remapped_.push_back(uint32_t(i));
        remappedOf_ = fields.size();
    }
    for (uint32_t i : remapped_) fields[i].remap(c, m);
}

}  // namespace runemarch::platform::ui
