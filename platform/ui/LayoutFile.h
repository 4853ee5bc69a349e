#pragma once
// Layout files: JSON trees of named objects under assets/layouts/, used for scenes and
// templates alike.
//
//   { "name": "Popup", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
//     "components": [ { "type": "Image", "color": "#000000C0" },
//                     { "type": "Button", "onClick": [ { "target": "Popup", "component": "Popup",
//                                                        "method": "Close" } ] } ],
//     "children": [ { "template": "OkButton", "name": "Ok", "rect": { "pos": [0, -300] } } ] }
//
// A scene file may hold several roots: { "objects": [ node, node ] }. A node is either a new
// object or, with "template", an instance of another layout. "active": false builds it
// inactive; "transform" sets position, rotation and scale for objects without a rectangle.
// On an instance, "components" sets the fields of components the template already has (and
// adds those it lacks), and "overrides" does the same for objects inside it, by path:
//   { "template": "OkButton", "overrides": [ { "path": "Text", "active": true,
//       "components": [ { "type": "Label", "text": "Buy" } ] } ] }
// References to objects are paths whose first name is a root of the same file. Errors name
// the file, the object path and the field.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/RectTransform.h"

namespace runemarch::platform::ui {

struct LayoutBuildResult {
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;
};

// Builds a parsed layout under parent (or as roots). The caller holds Awake back (a build).
LayoutBuildResult BuildLayout(const Json& document, const std::string& file, GameObject* parent);
// Writes objects back as a layout document (one root: a node; several: "objects").
Json SaveLayout(const std::vector<const GameObject*>& roots, std::vector<std::string>* errors = nullptr);

// A template built a second time in an engine keeps a built original on the engine's template
// shelf and copies it from then on (Engine::Copy), so instancing reads no JSON: a card dealt 25
// times a battle costs one build and 24 copies. The copy is the build: the same objects, names,
// order, fields and wake. Only a template whose build gave no error, with one root that does
// not stretch with its parent (so it lays out the same under any parent) and only copyable
// components keeps an original; the others build from the document every time. The original
// is dropped when the asset links it resolved against, or the font metrics, are replaced. The
// original is laid out once when kept, so a copy comes out laid out (LayoutRebuilder.h). A
// screen that makes many copies at once asks for the original as it loads (Prepare).
class LayoutTemplate final : public engine::Template {
public:
    LayoutTemplate(std::string name, std::string file, Json document)
        : name_(std::move(name)), file_(std::move(file)), document_(std::move(document)) {}
    const std::string& TemplateName() const override { return name_; }
    // Logs every error with its file and field; returns the (first) root built.
    GameObject* Build(GameObject* parent) const override;
    LayoutBuildResult BuildWithErrors(GameObject* parent) const;
    // Always from the document, never from a kept original.
    LayoutBuildResult BuildFromDocument(GameObject* parent) const;
    // Keeps the original now (in the current engine), when the template may keep one.
    void Prepare() const override;
    const std::string& file() const { return file_; }
    const Json& document() const { return document_; }
    // The kept original, if any (tests).
    GameObject* original() const { return original_.root.get(); }

private:
    GameObject* CopyOfOriginal(GameObject* parent) const;
    // The kept original, made first when `now` or at the second build; nullptr when the
    // template builds from its document.
    GameObject* KeptOriginal(engine::Engine& engine, bool now) const;

    std::string name_, file_;
    Json document_;
    struct Original {
        engine::Ref<GameObject> root;
        const void* links[3] = {nullptr, nullptr, nullptr};
        uint64_t metrics = 0;  // the font metrics its layout measured with (FontMetrics::generation)
        int builds = 0;
        bool refused = false;
    };
    mutable Original original_;
};

// Reads and checks the shape of a layout file (JSON syntax, known component types and field
// names); nullptr with errors naming the file on failure.
std::shared_ptr<LayoutTemplate> LoadLayoutFile(const std::string& path, std::vector<std::string>& errors);
std::shared_ptr<LayoutTemplate> ParseLayout(const std::string& text, const std::string& file, std::string name,
                                            std::vector<std::string>& errors);

// Templates by name from a folder of layout files ("<dir>/<name>.json"), read once each.
class LayoutLibrary final : public TemplateResolver {
public:
    explicit LayoutLibrary(std::string directory) : dir_(std::move(directory)) {}
    const engine::Template* FindTemplate(std::string_view name) override;
    void Add(std::shared_ptr<LayoutTemplate> t) { cache_[t->TemplateName()] = std::move(t); }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::string dir_;
    std::map<std::string, std::shared_ptr<LayoutTemplate>, std::less<>> cache_;
    std::vector<std::string> errors_;
};

// Every text a layout's components hold (sprite, atlas and asset names among them), including
// those of the templates it instantiates, each once: what a scene's prefetch hands the sprites.
std::vector<std::string> ComponentTexts(const Json& document);

// Registers a scene layout file with the engine by build index and name (errors are logged
// and false returned when the file cannot be read).
bool RegisterSceneLayout(engine::Engine& engine, int buildIndex, std::string name, const std::string& path);

// The rectangle fields of a layout node (registered with RectTransform).
void DeclareRectFields(Fields<RectTransform>& f);

}  // namespace runemarch::platform::ui
