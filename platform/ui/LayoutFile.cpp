/*
 * Turns JSON layout documents into trees of game objects and writes such trees back to JSON. Text
 * is parsed and checked for shape first, and a template comes out of that only when the check
 * passes; a builder then walks the document from the roots down, creates objects, fills their
 * components through the field tables and runs the fixups once the document's objects exist.
 * Templates can hold instances of other templates, so builds nest and share per-thread depth
 * counters. From its second build on, a suitable template copies a kept original from the engine's
 * template shelf. The asset links are shared state read during builds and prefetching.
 */
#include "platform/ui/LayoutFile.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/system/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroups.h"

namespace runemarch::platform::ui {

namespace {

// Real layouts nest a few objects deep; these limits only stop a file (or a template that
// instances itself) from taking the stack with it.
constexpr int kMaxNodeDepth = 64;            // objects inside objects, within one file
// Compared with the builds already under way, so a sixteenth nested template still builds and a
// seventeenth is refused.
constexpr size_t kMaxTemplateNesting = 16;   // templates inside templates
// Needed beside the other two limits: 16 templates of 64 levels each could otherwise stack 1024
// objects.
constexpr int kMaxBuildDepth = 256;          // objects inside objects, across templates

// Climbs from the object to the first ancestor listed in roots and joins the names, giving
// "Panel/Title" for a Title in the root Panel. With no listed ancestor the path runs up to the top
// of the tree; a null object gives an empty path.
std::string ObjectPathIn(const GameObject* o, const std::vector<GameObject*>& roots) {
    std::string p;
    for (const GameObject* x = o; x; x = x->parent()) {
        p = p.empty() ? x->name : x->name + "/" + p;
        // Checked after the name is put in front, so the root's own name is part of the path.
        for (GameObject* r : roots)
            if (r == x) return p;
    }
    return p;
}

// Null for an unregistered type and for one without meta. The cast is unchecked, so whatever a
// type registers as meta has to be a FieldTable.
const FieldTable* TableOf(const engine::ComponentType* t) {
    return t && t->meta ? static_cast<const FieldTable*>(t->meta.get()) : nullptr;
}

// Sets the fields of one component from its JSON object (table order, so anchors come
// before positions); unknown keys are errors.
void ApplyFields(Component& c, const std::string& typeName, const Json& j, LoadContext& ctx,
                 const char* skipKey = nullptr) {
    const FieldTable* table = FieldsOf(typeName);
    // Fields missing from the JSON keep the value the component has now. That is what lets an
    // override name just the fields it changes.
    if (table)
        for (const auto& f : table->fields) {
            auto it = j.find(f.name);
            if (it == j.end()) continue;
            ctx.fieldPath = typeName + "." + f.name;
            f.read(c, *it, ctx);
        }
    // A second pass over the JSON's own keys, because the loop above visits known fields and would
    // pass over a misspelt one in silence.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (skipKey && it.key() == skipKey) continue;
        if (!table || !table->FindField(it.key())) {
            ctx.fieldPath = typeName + "." + it.key();
            ctx.Error("unknown field");
        }
    }
    // Cleared so that a later error about the object as a whole doesn't name the last field.
    ctx.fieldPath.clear();
}

// Looks at types and field names without creating a component. It goes on after a fault, so one
// load reports them together; field values are read, and refused, at build time.
bool CheckComponents(const Json& list, const std::string& here, std::vector<std::string>& errors) {
    if (!list.is_array()) {
        errors.push_back(here + ": \"components\" must be a list");
        return false;
    }
    bool ok = true;
    for (const auto& c : list) {
        // The order of the tests matters: the const operator[] of the JSON library must not be
        // given a missing key, so contains comes first.
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            errors.push_back(here + ": a component needs a \"type\"");
            ok = false;
            continue;
        }
        std::string type = c["type"].get<std::string>();
        const engine::ComponentType* t = engine::ComponentRegistry::Find(type);
        if (!t) {
            errors.push_back(here + ": unknown component type '" + type + "'");
            ok = false;
            continue;
        }
        const FieldTable* table = TableOf(t);
        for (auto f = c.begin(); f != c.end(); ++f)
            if (f.key() != "type" && (!table || !table->FindField(f.key()))) {
                errors.push_back(here + ": " + type + "." + f.key() + ": unknown field");
                ok = false;
            }
    }
    return ok;
}

// "overrides": [{"path": "Panel/Title", "active": true, "rect": {...}, "components": [...]}]
bool CheckOverrides(const Json& list, const std::string& here, std::vector<std::string>& errors) {
    if (!list.is_array()) {
        errors.push_back(here + ": \"overrides\" must be a list");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
        // Counted from 0, so the second entry is reported as overrides[1].
        std::string at = here + ": overrides[" + std::to_string(i) + "]";
        if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
            errors.push_back(at + ": an override needs a \"path\"");
            ok = false;
            continue;
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& k = it.key();
            if (k != "path" && k != "active" && k != "rect" && k != "transform" && k != "components")
                errors.push_back(at + ": unknown key '" + k + "'"), ok = false;
        }
        // The call stands left of &&, so it runs and adds its messages even when ok is already
        // false. The checks below are written the same way.
        if (o.contains("components")) ok = CheckComponents(o["components"], at, errors) && ok;
    }
    return ok;
}

// Checks one node and, through recursion, its children, adding to errors as it goes. The names
// gathered on the way down form the path in the messages, so a fault reads as file, then
// "Panel/Title", then the reason.
bool CheckNode(const Json& n, const std::string& file, const std::string& parentPath, std::vector<std::string>& errors,
               int depth = 1) {
    bool ok = true;
    // The root counts as 1, so level 64 passes and level 65 is refused. Returning before the
    // children are visited is what bounds the recursion.
    if (depth > kMaxNodeDepth) {
        errors.push_back(file + ": " + parentPath + ": objects nested deeper than " + std::to_string(kMaxNodeDepth) +
                         " levels");
        return false;
    }
    if (!n.is_object()) {
        errors.push_back(file + ": " + parentPath + ": expected an object node");
        return false;
    }
    std::string name = n.contains("name") && n["name"].is_string() ? n["name"].get<std::string>() : "";
    // An instance may leave out its name; the template's name then stands for it in error paths.
    if (name.empty() && n.contains("template") && n["template"].is_string()) name = n["template"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string here = file + ": " + path;
    if (!n.contains("template") && name.empty()) errors.push_back(here + ": a node needs a \"name\""), ok = false;
    for (auto it = n.begin(); it != n.end(); ++it) {
        const std::string& k = it.key();
        if (k == "overrides" && !n.contains("template"))
            errors.push_back(here + ": \"overrides\" belongs to a template instance"), ok = false;
        else if (k != "name" && k != "template" && k != "active" && k != "rect" && k != "transform" &&
                 k != "components" && k != "children" && k != "overrides")
            errors.push_back(here + ": unknown key '" + k + "'"), ok = false;
    }
    if (n.contains("components")) ok = CheckComponents(n["components"], here, errors) && ok;
    // Overrides on a node without a template were already reported by the key loop, so their
    // contents aren't checked.
    if (n.contains("template") && n.contains("overrides")) ok = CheckOverrides(n["overrides"], here, errors) && ok;
    if (n.contains("children")) {
        if (!n["children"].is_array()) {
            errors.push_back(here + ": \"children\" must be a list");
            ok = false;
        } else {
            for (const auto& ch : n["children"]) {
                ok = CheckNode(ch, file, path, errors, depth + 1) && ok;
                if (depth + 1 > kMaxNodeDepth) break;  // one message for the whole too-deep branch
            }
        }
    }
    return ok;
}

// Objects being built inside each other right now, templates included.
int& BuildDepth() {
    // Outside the Builder because a nested template is built by a Builder of its own; a member
    // would start from zero at each template and miss the total depth. Per thread, so builds on
    // different threads don't add up.
    thread_local int depth = 0;
    return depth;
}

// Walks one document and builds it, with one Builder per BuildLayout call. It holds references
// only, so the context and the engine must outlive it. Errors go into the context and the walk
// continues with the next sibling.
class Builder {
public:
    Builder(LoadContext& ctx, engine::Engine& e) : ctx_(ctx), engine_(e) {}

    // Builds one node and everything below it, and returns null when the object can't be made; its
    // children are then not built either. The steps run in a fixed order: object, own fields,
    // children, overrides, active flag.
    GameObject* Node(const Json& n, GameObject* parent, bool isRoot) {
        // Counts down in its destructor, so each return below leaves the counter as it was. The
        // prefix increment yields the counter itself, which the reference then holds.
        struct Depth {
            int& d;
            explicit Depth(int& v) : d(++v) {}
            ~Depth() { --d; }
        } depth(BuildDepth());
        if (depth.d > kMaxBuildDepth) {
            // The object doesn't exist yet, so the error is placed at its parent.
            ctx_.objectPath = parent ? ObjectPathIn(parent, ctx_.roots) : "";
            ctx_.Error("objects nested deeper than " + std::to_string(kMaxBuildDepth) + " levels across templates");
            return nullptr;
        }
        GameObject* obj = nullptr;
        bool instance = n.contains("template");
        if (instance) {
            std::string name = n["template"].is_string() ? n["template"].get<std::string>() : "";
            const engine::Template* t = AssetLinks::templates ? AssetLinks::templates->FindTemplate(name) : nullptr;
            if (!t) {
                ctx_.objectPath = parent ? ObjectPathIn(parent, ctx_.roots) : "";
                ctx_.fieldPath = "template";
                ctx_.Error("unknown template '" + name + "'");
                ctx_.fieldPath.clear();
                return nullptr;
            }
            // Layout templates hand their errors back, and these join the errors of the document
            // being built. Any other kind of template gives just an object or null.
            if (auto* lt = dynamic_cast<const LayoutTemplate*>(t)) {
                // The nested build has its own context and has run its fixups by the time it
                // returns, before this node's name, fields or overrides touch the instance.
                auto r = lt->BuildWithErrors(parent);
                for (auto& e : r.errors) ctx_.errors.push_back(e);
                obj = r.roots.empty() ? nullptr : r.roots.front();
            } else {
                obj = t->Build(parent);
            }
            if (!obj) return nullptr;
            if (n.contains("name") && n["name"].is_string()) obj->name = n["name"].get<std::string>();
        } else {
            obj = engine_.CreateObject(n.value("name", std::string("GameObject")), parent);
        }
        // Must come before the fields are set: error paths stop at a listed root, and without this
        // entry they would run on into the parent the layout is built under.
        if (isRoot) ctx_.roots.push_back(obj);
        // An instance keeps what its template built: its rectangle is only ensured when the
        // node sets one, and components of a type it already has are set rather than added.
        Body(obj, n, instance);
        // For an instance these are added to the children its template built.
        if (n.contains("children") && n["children"].is_array())
            for (const auto& ch : n["children"]) Node(ch, obj, false);
        // After the children, so the path lookup runs with the objects this node added already in
        // place.
        if (instance && n.contains("overrides")) Overrides(obj, n["overrides"]);
        // Applied last, so the node's own "active" wins over an override with an empty path, which
        // addresses the same object.
        Active(obj, n);
        return obj;
    }

private:
    // The transform or rectangle and the components of one node (or of one override).
    void Body(GameObject* obj, const Json& n, bool instance) {
        // Set anew for each body, since building children and overrides moves the context to other
        // objects.
        ctx_.objectPath = ObjectPathIn(obj, ctx_.roots);
        // A node has either a plain transform or a rectangle: with "transform" present, "rect"
        // isn't read. A fresh node with neither still gets a rectangle.
        if (n.contains("transform")) {
            const Json& t = n["transform"];
            engine::Transform& tf = obj->transform();
            ctx_.fieldPath = "transform";
            if (!t.is_object()) ctx_.Error("expected an object");
            else {
                for (auto it = t.begin(); it != t.end(); ++it) {
                    ctx_.fieldPath = "transform." + it.key();
                    if (it.key() == "position") Codec<Vec3>::Read(*it, tf.localPosition, ctx_);
                    else if (it.key() == "rotation") Codec<Vec3>::Read(*it, tf.localEulerAngles, ctx_);
                    else if (it.key() == "scale") Codec<Vec3>::Read(*it, tf.localScale, ctx_);
                    else ctx_.Error("unknown field");
                }
            }
            ctx_.fieldPath.clear();
        } else if (!instance || n.contains("rect")) {
            RectTransform* rt = EnsureRect(obj);
            if (n.contains("rect")) {
                if (!n["rect"].is_object()) {
                    ctx_.fieldPath = "rect";
                    ctx_.Error("expected an object");
                    ctx_.fieldPath.clear();
                } else {
                    ApplyFields(*rt, RectTransform::kTypeName, n["rect"], ctx_);
                }
            }
        }
        if (n.contains("components") && n["components"].is_array()) {
            for (const auto& cj : n["components"]) {
                // Asked again here because BuildLayout takes any JSON, not just documents that
                // went through ParseLayout.
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx_.Error("a component needs a \"type\"");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                Component* c = nullptr;
                // Listed as a component, the rectangle means the one the object has or gets here,
                // not an additional one.
                if (type == RectTransform::kTypeName) {
                    c = EnsureRect(obj);
                } else {
                    // Looked up for each entry, so two entries of one type on an instance both set
                    // the same component. On a fresh node they make two components.
                    if (instance)
                        for (Component* have : obj->GetComponents<Component>())
                            if (type == have->TypeName()) {
                                c = have;
                                break;
                            }
                    if (!c) {
                        auto made = engine::ComponentRegistry::Create(type);
                        if (!made) {
                            ctx_.fieldPath = type;
                            ctx_.Error("unknown component type '" + type + "'");
                            ctx_.fieldPath.clear();
                            continue;
                        }
                        c = obj->AttachComponent(std::move(made));
                    }
                }
                ApplyFields(*c, type, cj, ctx_, "type");
            }
        }
    }

    // A missing "active" leaves the object's state alone, which for an instance is what its
    // template set.
    void Active(GameObject* obj, const Json& n) {
        if (!n.contains("active")) return;
        if (n["active"].is_boolean()) {
            obj->SetActive(n["active"].get<bool>());
        } else {
            ctx_.objectPath = ObjectPathIn(obj, ctx_.roots);
            ctx_.fieldPath = "active";
            ctx_.Error("expected true or false");
            ctx_.fieldPath.clear();
        }
    }

    // Changes to objects inside a template instance, each found by its path below the instance.
    void Overrides(GameObject* obj, const Json& list) {
        if (!list.is_array()) return;  // the shape check reported it
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) continue;
            std::string path = o["path"].get<std::string>();
            // An empty path means the instance's root itself.
            GameObject* target = path.empty() ? obj : obj->FindChild(path);
            if (!target) {
                ctx_.objectPath = ObjectPathIn(obj, ctx_.roots);
                ctx_.fieldPath = "overrides[" + std::to_string(i) + "]";
                ctx_.Error("no object at path '" + path + "' in the instance");
                ctx_.fieldPath.clear();
                continue;
            }
            // Passed as an instance, so components already there are set rather than doubled, and
            // an object without a rectangle gets one only if the override asks for it.
            Body(target, o, true);
            Active(target, o);
        }
    }

    LoadContext& ctx_;
    engine::Engine& engine_;
};

// Writes an object in the form Node reads. Instances aren't recorded as such: what a template
// built is written out in full, without "template" or "overrides".
Json SaveNode(const GameObject* o, SaveContext& ctx) {
    Json n;
    n["name"] = o->name;
    // Written only when false, since a node without the key is left as created.
    if (!o->activeSelf()) n["active"] = false;
    const RectTransform* rt = RectOf(o);
    ctx.objectPath = ctx.PathOf(o);
    if (rt) {
        Json r = Json::object();
        if (const FieldTable* t = FieldsOf(RectTransform::kTypeName))
            for (const auto& f : t->fields) {
                ctx.fieldPath = std::string("rect.") + f.name;
                r[f.name] = f.write(*rt, ctx);
            }
        n["rect"] = r;
    } else {
        const engine::Transform& tf = o->transform();
        n["transform"] = {{"position", Codec<Vec3>::Write(tf.localPosition, ctx)},
                          {"rotation", Codec<Vec3>::Write(tf.localEulerAngles, ctx)},
                          {"scale", Codec<Vec3>::Write(tf.localScale, ctx)}};
    }
    Json comps = Json::array();
    for (const auto& c : o->components()) {
        // The rectangle is also in the component list but was already written under "rect".
        if (c.get() == rt) continue;
        Json cj;
        std::string type = c->TypeName();
        cj["type"] = type;
        if (const FieldTable* t = FieldsOf(type))
            for (const auto& f : t->fields) {
                ctx.fieldPath = type + "." + f.name;
                cj[f.name] = f.write(*c, ctx);
            }
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) n["components"] = std::move(comps);
    Json kids = Json::array();
    // Comes after the object's own fields because the recursion overwrites the object path in the
    // shared context.
    for (const auto& ch : o->children()) kids.push_back(SaveNode(ch.get(), ctx));
    if (!kids.empty()) n["children"] = std::move(kids);
    return n;
}

}  // namespace

// The order of this chain is the order in which ApplyFields calls the setters, whatever order the
// keys have in the file. Keep the anchors and the pivot ahead of size and position.
void DeclareRectFields(Fields<RectTransform>& f) {
    f.Prop("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Prop("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Prop("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Prop("size", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Prop("pos", &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
        .Prop("scale", &RectTransform::localScale, &RectTransform::SetLocalScale)
        .Prop("rotation", &RectTransform::localEulerAngles, &RectTransform::SetLocalEulerAngles);
}

// Returns roots and errors side by side: an error doesn't undo what was built, so a caller that
// wants all or nothing has to destroy the roots itself.
LayoutBuildResult BuildLayout(const Json& document, const std::string& file, GameObject* parent) {
    LayoutBuildResult out;
    LoadContext ctx;
    ctx.file = file;
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) {
        out.errors.push_back(file + ": no engine to build in");
        return out;
    }
    // Opened after the engine check, so the early return leaves no build open. Builds of nested
    // templates open and close their own pair inside this one.
    engine->BeginBuild();
    Builder b(ctx, *engine);
    if (document.contains("objects") && document["objects"].is_array()) {
        for (const auto& n : document["objects"]) b.Node(n, parent, true);
    } else {
        b.Node(document, parent, true);
    }
    ctx.objectPath.clear();
    // Runs once all roots are done, so a fixup can count on the document's later objects being
    // there.
    ctx.RunFixups();
    engine->EndBuild();
    out.roots = ctx.roots;
    out.errors = std::move(ctx.errors);
    return out;
}

// One root is written as a bare node; none or several go into an "objects" list, so an empty input
// gives an empty list. The error list is replaced, not appended to as in the load functions.
Json SaveLayout(const std::vector<const GameObject*>& roots, std::vector<std::string>* errors) {
    SaveContext ctx;
    ctx.roots = roots;
    Json out;
    if (roots.size() == 1) {
        out = SaveNode(roots.front(), ctx);
    } else {
        out["objects"] = Json::array();
        for (const GameObject* r : roots) out["objects"].push_back(SaveNode(r, ctx));
    }
    if (errors) *errors = ctx.errors;
    return out;
}

namespace {
// Every component of the tree can be copied, and no rectangle of it stretches with the root's
// parent: a copy then lays out exactly as a build in place would.
bool KeepableOriginal(GameObject* root) {
    // Differing anchors tie the size to the parent, and the shelf isn't the parent a copy will
    // get: (0,0) with (1,1) is refused, (0.5,0.5) twice passes. Only the root matters, as deeper
    // rectangles stretch inside the tree itself.
    if (const RectTransform* r = RectOf(root); r && r->anchorMin() != r->anchorMax()) return false;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components())
            if (!c->Copyable()) return false;
        for (const auto& ch : o->children()) stack.push_back(ch.get());
    }
    return true;
}
}  // namespace

// Null means the caller should build from the document: there is no engine, it is the first build,
// or the template was refused.
GameObject* LayoutTemplate::CopyOfOriginal(GameObject* parent) const {
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    GameObject* kept = KeptOriginal(*engine, false);
    return kept ? engine->Copy(kept, parent) : nullptr;
}

// Makes the original ahead of time, without waiting for a second build.
void LayoutTemplate::Prepare() const {
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) return;
    engine->BeginBuild();
    KeptOriginal(*engine, true);
    engine->EndBuild();
}

// Returns the original to copy from, making or renewing it when needed, or null. With now set, the
// build count is neither asked nor raised.
GameObject* LayoutTemplate::KeptOriginal(engine::Engine& engine, bool now) const {
    // A refusal holds for good in this code, so an unsuitable template pays for the trial build
    // once.
    if (original_.refused) return nullptr;
    // Compared by address: an original built with other sprites, templates or assets must not be
    // copied.
    const void* links[3] = {AssetLinks::sprites, AssetLinks::templates, AssetLinks::assets};
    GameObject* kept = original_.root.get();
    // An original laid out with other glyphs is built again rather than laid out once more: a
    // copy is laid out as a fresh build would be.
    if (kept && (kept->root() != engine.TemplateShelf() || !std::equal(links, links + 3, original_.links) ||
                 original_.metrics != FontMetrics::generation())) {
        // The build count isn't reset, so a template already built twice gets its new original in
        // this same call.
        engine.Destroy(kept);
        original_.root.reset();
        kept = nullptr;
    }
    // Traced for ordinary builds: the first raises the count from 0 to 1 and returns null, the
    // second raises it to 2 and makes the original, and later ones find it kept.
    if (!kept) {
        // Most templates (scenes, one-off popups) are built once: only the second build keeps one.
        if (!now && ++original_.builds < 2) return nullptr;
        // Such a document can have several roots, while a copy yields a single object.
        if (document_.contains("objects")) {
            original_.refused = true;
            return nullptr;
        }
        // Goes straight to the document, because BuildWithErrors would ask for the original again.
        LayoutBuildResult r = BuildFromDocument(engine.TemplateShelf());
        if (!r.errors.empty() || r.roots.size() != 1 || !KeepableOriginal(r.roots.front())) {
            // Built from the document every time, each build reporting its own errors.
            original_.refused = true;
            // The trial tree must not stay on the shelf. Its errors are dropped here, as the
            // document build that follows reports them again.
            for (GameObject* root : r.roots) engine.Destroy(root);
            return nullptr;
        }
        kept = r.roots.front();
        // Laid out once here, in its own right: its copies come out laid out.
        LayoutPass::LayOutOriginal(kept);
        original_.root = kept;
        // Recorded with the links for the staleness check at the next call.
        original_.metrics = FontMetrics::generation();
        std::copy(links, links + 3, original_.links);
    }
    return kept;
}

// Copies the original if there is one and builds from the document otherwise. A copy brings no
// errors, since an original with errors is refused.
LayoutBuildResult LayoutTemplate::BuildWithErrors(GameObject* parent) const {
    // The templates whose builds are under way, outermost first.
    thread_local std::vector<const LayoutTemplate*> building;
    const bool again = std::find(building.begin(), building.end(), this) != building.end();
    // If A holds B and B holds A, the second request for A finds it in the list and is refused
    // with the chain "A > B > A".
    if (again || building.size() >= kMaxTemplateNesting) {
        std::string chain;
        for (const LayoutTemplate* t : building) chain += t->name_ + " > ";
        chain += name_;
        LayoutBuildResult refused;
        refused.errors.push_back(file_ + ": template '" + name_ + "' " +
                                 (again ? "instances itself (" + chain + ")"
                                        : "is nested deeper than " + std::to_string(kMaxTemplateNesting) +
                                              " templates (" + chain + ")"));
        return refused;
    }
    // Entered before the copy is asked for, because making the original builds the nested
    // templates too and a cycle has to show there as well.
    building.push_back(this);
    LayoutBuildResult r;
    if (GameObject* copy = CopyOfOriginal(parent)) r.roots.push_back(copy);
    else r = BuildLayout(document_, file_, parent);
    building.pop_back();
    return r;
}

LayoutBuildResult LayoutTemplate::BuildFromDocument(GameObject* parent) const {
    return BuildLayout(document_, file_, parent);
}

// Logs the errors instead of returning them, and still hands over the first root when there were
// some.
GameObject* LayoutTemplate::Build(GameObject* parent) const {
    auto r = BuildWithErrors(parent);
    for (const auto& e : r.errors) system::LogError(e);
    return r.roots.empty() ? nullptr : r.roots.front();
}

// Gives a template only if the text parses and the whole shape check passes; otherwise null, with
// the reasons appended to errors.
std::shared_ptr<LayoutTemplate> ParseLayout(const std::string& text, const std::string& file, std::string name,
                                            std::vector<std::string>& errors) {
    // Where the parser is, so a value it refuses (a number too large for a double) is named by
    // its field.
    struct Frame {
        bool array;
        // The number of elements already finished, which is also the index of the one being read.
        size_t index = 0;
        std::string key;
    };
    std::vector<Frame> at;
    auto track = [&at](int, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
            case E::object_start: at.push_back({false, 0, {}}); break;
            case E::array_start: at.push_back({true, 0, {}}); break;
            case E::key:
                if (!at.empty() && parsed.is_string()) at.back().key = parsed.get<std::string>();
                break;
            case E::object_end:
            case E::array_end:
                // The container's frame goes first; then the case falls through, because a closed
                // container is itself one finished value of the array around it.
                if (!at.empty()) at.pop_back();
                [[fallthrough]];
            case E::value:
                if (!at.empty() && at.back().array) ++at.back().index;
                break;
        }
        return true;
    };
    // With exceptions off, a failed parse gives a discarded value. The callback keeps everything,
    // so discarded can only mean a fault in the text.
    Json doc = Json::parse(text, track, false);
    if (doc.is_discarded()) {
        std::string where;
        // The frames still open lead to the fault: a bad number in the third object's rect field
        // gives "objects[2].rect".
        for (const Frame& f : at) where += f.array ? "[" + std::to_string(f.index) + "]" : (where.empty() ? "" : ".") + f.key;
        // a second pass only for the position and kind of the fault
        std::string detail = "not valid JSON";
        try {
            Json again = Json::parse(text);
            (void)again;
        } catch (const Json::exception& e) {
            detail = e.what();
        }
        errors.push_back(file + ": " + (where.empty() ? "" : where + ": ") + detail);
        return nullptr;
    }
    bool ok = true;
    if (doc.is_object() && doc.contains("objects")) {
        if (!doc["objects"].is_array()) {
            errors.push_back(file + ": \"objects\" must be a list");
            return nullptr;
        }
        // Goes through all the objects even after a fault, so the messages come out together.
        for (const auto& n : doc["objects"]) ok = CheckNode(n, file, "", errors) && ok;
    } else {
        ok = CheckNode(doc, file, "", errors);
    }
    if (!ok) return nullptr;
    return std::make_shared<LayoutTemplate>(std::move(name), file, std::move(doc));
}

std::shared_ptr<LayoutTemplate> LoadLayoutFile(const std::string& path, std::vector<std::string>& errors) {
    // Read as raw bytes, so the positions in parse errors match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string name = path;
    if (auto s = name.find_last_of('/'); s != std::string::npos) name = name.substr(s + 1);
    // "ui/Shop.json" becomes "Shop". The length test keeps a file called just ".json" from ending
    // up with an empty name.
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    return ParseLayout(ss.str(), path, name, errors);
}

// Loads a template at its first request and serves it from the cache afterwards; the cache owns
// it, so the returned pointer lives as long as its entry. A failed load isn't cached, and the next
// request reads the file again.
const engine::Template* LayoutLibrary::FindTemplate(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
    std::vector<std::string> errs;
    auto t = LoadLayoutFile(dir_ + "/" + std::string(name) + ".json", errs);
    for (auto& e : errs) {
        system::LogError(e);
        errors_.push_back(e);
    }
    if (!t) return nullptr;
    // Taken before the move, which leaves t empty.
    const engine::Template* raw = t.get();
    cache_.emplace(std::string(name), std::move(t));
    return raw;
}

namespace {
// Gathers string values at any depth; object keys are not collected.
void CollectTexts(const Json& j, std::set<std::string>& out) {
    if (j.is_string()) out.insert(j.get<std::string>());
    else if (j.is_array() || j.is_object())
        for (const auto& v : j) CollectTexts(v, out);
}

void CollectNodeTexts(const Json& node, std::set<std::string>& out, std::set<std::string>& templatesSeen) {
    if (!node.is_object()) return;
    if (auto it = node.find("components"); it != node.end()) CollectTexts(*it, out);
    if (auto it = node.find("overrides"); it != node.end()) CollectTexts(*it, out);
    if (auto it = node.find("template"); it != node.end() && it->is_string() && AssetLinks::templates) {
        const std::string name = it->get<std::string>();
        // Each template is entered once, which saves work and also ends the recursion when
        // templates instance each other.
        if (templatesSeen.insert(name).second)
            if (auto* lt = dynamic_cast<const LayoutTemplate*>(AssetLinks::templates->FindTemplate(name)))
                CollectNodeTexts(lt->document(), out, templatesSeen);
    }
    // "objects" occurs at the top of a document and "children" in nodes, so one function serves
    // both.
    for (const char* list : {"children", "objects"})
        if (auto it = node.find(list); it != node.end() && it->is_array())
            for (const auto& ch : *it) CollectNodeTexts(ch, out, templatesSeen);
}
}  // namespace

// The result is sorted and free of duplicates. It holds type names and label texts as well as
// asset names, so the receiver must expect strings that name no asset.
std::vector<std::string> ComponentTexts(const Json& document) {
    std::set<std::string> out, templatesSeen;
    CollectNodeTexts(document, out, templatesSeen);
    return {out.begin(), out.end()};
}

// The file is read and checked now, not when the scene loads; on failure nothing is registered and
// the result is false.
bool RegisterSceneLayout(engine::Engine& engine, int buildIndex, std::string name, const std::string& path) {
    std::vector<std::string> errors;
    auto t = LoadLayoutFile(path, errors);
    for (const auto& e : errors) system::LogError(e);
    if (!t) return false;
    engine::SceneInfo info;
    info.buildIndex = buildIndex;
    info.name = std::move(name);
    // Both callbacks hold a share of the template, which keeps it alive for as long as the scene
    // is registered.
    info.build = [t] {
        auto r = t->BuildFromDocument(nullptr);  // a scene is built once per load: no original kept
        for (const auto& e : r.errors) system::LogError(e);
    };
    info.prefetch = [t] {
        // The link is looked up when the prefetch runs, so sprites installed after registration
        // are used.
        if (AssetLinks::sprites) AssetLinks::sprites->Prefetch(ComponentTexts(t->document()));
    };
    engine.RegisterScene(std::move(info));
    return true;
}

}  // namespace runemarch::platform::ui
