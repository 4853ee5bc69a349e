/*
 * Fits screen-space canvases to the camera's view and converts between screen pixels and world
 * units. Canvases, safe areas and cameras enter per-type lists as they are enabled.
 * UpdateScreenCanvases takes the main camera's view once, then sizes, scales and places each root
 * canvas from it, and last applies the safe areas. The screen size and safe area are globals set
 * through Screen::Set, and the scale factors, camera projection and anchors all read them, so a
 * change shows in the placed canvases only after the next update.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

namespace runemarch::platform::ui {

namespace {
int g_width = 540, g_height = 960;
Rect g_safe{};

}  // namespace

// The enabled canvases, safe areas and cameras: each joins its list in OnEnable and leaves it in
// OnDisable (or its destructor, for a teardown that skipped OnDisable), so the per-frame walks
// below never scan the scene. Removal swaps the last entry into the gap.
struct EnabledList {
    template <class T>
    static std::vector<T*>& Of() {
        // One static list for each T, so canvases, safe areas and cameras never mix.
        static std::vector<T*> list;
        return list;
    }
    template <class T>
    static void Join(T* c) {
        // An index of 0 or more means already listed, so a repeated OnEnable adds no second entry.
        if (c->listIndex_.index >= 0) return;
        auto& list = Of<T>();
        c->listIndex_.index = int(list.size());
        list.push_back(c);
    }
    template <class T>
    static void Leave(T* c) {
        if (c->listIndex_.index < 0) return;
        auto& list = Of<T>();
        const size_t i = size_t(c->listIndex_.index);
        if (i < list.size() && list[i] == c) {
            // With A, B, C in the list, removing A puts C in slot 0 and shortens the list to C, B.
            // The order is therefore not the order of joining.
            list[i] = list.back();
            list[i]->listIndex_.index = int(i);
            list.pop_back();
        }
        // Must come last: when c is itself the last entry, the swap above has just written i back
        // into its index.
        c->listIndex_.index = -1;
    }
};


int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
Rect Screen::safeArea() {
    // An empty safe area stands for the whole screen.
    if (g_safe.width <= 0 || g_safe.height <= 0) return {0, 0, float(g_width), float(g_height)};
    return g_safe;
}
void Screen::Set(int width, int height, Rect safeArea) {
    // Kept at 1 or more because the scale and projection code divides by the screen size or takes
    // its logarithm.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
    g_safe = safeArea;
}
void Screen::Reset() { Set(540, 960); }

// ------------------------------------------------------------------ canvas

Canvas* Canvas::parentCanvas() const {
    GameObject* o = gameObject();
    // Starts above this canvas's own object and passes over disabled canvases, so a canvas whose
    // ancestors are all disabled counts as a root.
    for (GameObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return c;
}

int Canvas::renderOrder() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides sorting or has no parent. A child with order 5 under a root
    // with order 2 draws at 2, or at 5 once it sets overrideSorting.
    while (!c->overrideSorting) {
        const Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c->sortingOrder;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* p = root->parentCanvas()) root = p;
    if (root->renderMode == RenderMode::WorldSpace) return 1;
    // Only a scaler on the root's own object counts; one on a nested canvas has no effect here.
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ComputeScaleFactor(Screen::width(), Screen::height());
}

Canvas::~Canvas() { EnabledList::Leave(this); }
void Canvas::OnEnable() { EnabledList::Join(this); }
void Canvas::OnDisable() { EnabledList::Leave(this); }

void Canvas::DeclareFields(Fields<Canvas>& f) {
    f.Add("sortingOrder", &Canvas::sortingOrder)
        .Add("overrideSorting", &Canvas::overrideSorting)
        .Enum("renderMode", &Canvas::renderMode,
              {{"ScreenSpace", RenderMode::ScreenSpace}, {"WorldSpace", RenderMode::WorldSpace}})
        .Add("worldCamera", &Canvas::worldCamera)
        .Add("planeDistance", &Canvas::planeDistance);
}

float CanvasScaler::ComputeScaleFactor(int w, int h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending the logarithms makes doubling and halving cancel out. With a 1080 by 1920
    // reference, a 2160 by 960 screen and a match of 0.5, lw is 1 and lh is -1, so the factor is
    // 1, where a plain average of 2 and 0.5 would give 1.25.
    float lw = std::log2(float(w) / referenceResolution.x);
    float lh = std::log2(float(h) / referenceResolution.y);
    float m = engine::Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::DeclareFields(Fields<CanvasScaler>& f) {
    f.Enum("uiScaleMode", &CanvasScaler::uiScaleMode,
           {{"ConstantPixelSize", ScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}})
        .Add("referenceResolution", &CanvasScaler::referenceResolution)
        .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Add("scaleFactor", &CanvasScaler::scaleFactor);
}

void CanvasGroup::DeclareFields(Fields<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha)
        .Add("interactable", &CanvasGroup::interactable)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

SafeArea::~SafeArea() { EnabledList::Leave(this); }
void SafeArea::OnEnable() { EnabledList::Join(this); }
void SafeArea::OnDisable() { EnabledList::Leave(this); }

void SafeArea::Apply() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect s = Screen::safeArea();
    float w = float(Screen::width()), h = float(Screen::height());
    // Pixels become fractions of the screen: a safe area from y = 60 with height 1800 on a 1920
    // high screen gives anchors 0.03125 and 0.96875. This assumes the parent rectangle covers the
    // screen.
    Vec2 mn{s.x / w, s.y / h}, mx{(s.x + s.width) / w, (s.y + s.height) / h};
    if (rt->anchorMin() != mn || rt->anchorMax() != mx) rt->SetAnchors(mn, mx);
    // Checked after the anchors, so an offset left by the anchor change is cleared too.
    if (rt->offsetMin() != Vec2{}) rt->SetOffsetMin({});
    if (rt->offsetMax() != Vec2{}) rt->SetOffsetMax({});
}

// ------------------------------------------------------------------ camera

float CameraView::worldPerPixel() const { return 2.0f * orthographicSize / float(Screen::height()); }

// The camera's position lands on the middle of the screen, and z becomes the distance from the
// camera. In the default view at 540 by 960, world x = 1 maps to 1 / 0.02 + 270 = 320.
Vec3 CameraView::WorldToScreenPoint(Vec3 p) const {
    float k = worldPerPixel();
    return {(p.x - position.x) / k + Screen::width() * 0.5f, (p.y - position.y) / k + Screen::height() * 0.5f,
            p.z - position.z};
}

// The inverse of WorldToScreenPoint: s.z is read as a distance from the camera, so a converted
// point comes back to the same place.
Vec3 CameraView::ScreenToWorldPoint(Vec3 s) const {
    float k = worldPerPixel();
    return {position.x + (s.x - Screen::width() * 0.5f) * k, position.y + (s.y - Screen::height() * 0.5f) * k,
            position.z + s.z};
}

Camera::~Camera() { EnabledList::Leave(this); }
void Camera::OnEnable() { EnabledList::Join(this); }
void Camera::OnDisable() { EnabledList::Leave(this); }

const std::vector<Camera*>& Camera::allCameras() { return EnabledList::Of<Camera>(); }

Camera* Camera::main() {
    // A scene has a camera or two, so picking the earliest loaded among them costs nothing.
    Camera* main = nullptr;
    Camera* first = nullptr;
    // List order changes with each removal, so load order is taken from creationSeq. An empty
    // candidate b loses to any camera.
    auto earlier = [](Camera* a, Camera* b) { return !b || a->gameObject()->creationSeq() < b->gameObject()->creationSeq(); };
    for (Camera* c : EnabledList::Of<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->isMain && earlier(c, main)) main = c;
        if (earlier(c, first)) first = c;
    }
    return main ? main : first;
}

// Returns a snapshot; moving the camera afterwards does not change a view already taken.
CameraView Camera::view() const {
    CameraView v;
    v.position = const_cast<Camera*>(this)->transform().position();
    v.orthographicSize = orthographicSize;
    return v;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

void Camera::DeclareFields(Fields<Camera>& f) {
    f.Add("orthographic", &Camera::orthographic)
        .Add("orthographicSize", &Camera::orthographicSize)
        .Add("isMain", &Camera::isMain)
        .Add("depth", &Camera::depth)
        .Add("backgroundColor", &Camera::backgroundColor);
}

CameraView MainView() {
    if (Camera* c = Camera::main()) return c->view();
    return CameraView{};
}

void UpdateScreenCanvases() {
    if (!engine::Engine::CurrentOrNull()) return;
    CameraView view = MainView();
    const auto& canvases = EnabledList::Of<Canvas>();
    // Walked by index, so the loop stays valid if the list grows and its storage moves.
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        // The render mode first: the parent walk of isRootCanvas is the costly test.
        if (!c->isActiveAndEnabled() || c->renderMode != Canvas::RenderMode::ScreenSpace || !c->isRootCanvas()) continue;
        RectTransform* rt = EnsureRect(c->gameObject());
        float sf = c->scaleFactor();
        // At 540 by 960 with a factor of 0.5 the canvas is 1080 by 1920 units. Its scale is 0.02 *
        // 0.5 = 0.01, so it spans 10.8 by 19.2 world units, just the camera's view.
        Vec2 size{float(Screen::width()) / sf, float(Screen::height()) / sf};
        engine::Transform& t = c->transform();
        float scale = view.worldPerPixel() * sf;
        Vec3 pos{view.position.x, view.position.y, view.position.z + c->planeDistance};
        t.localEulerAngles = {};
        if (engine::Transform* p = t.parent()) {
            Vec3 ps = p->lossyScale();
            // Divides out the parent's scale so that the world scale comes out as wanted: 0.01
            // under a parent scaled by 2 needs 0.005. A zero parent scale cannot be divided out,
            // so the plain scale is used.
            t.localScale = {ps.x != 0 ? scale / ps.x : scale, ps.y != 0 ? scale / ps.y : scale, 1};
        } else {
            t.localScale = {scale, scale, 1};
        }
        t.SetPosition(pos);
        // A central pivot makes pos the middle of the canvas, in line with the camera.
        if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
        // sizeDelta is the full size only when both anchors coincide; with stretched anchors the
        // parent's size would be added to it.
        if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
        // Set again so that the canvas ends at pos whatever the pivot, anchor and size changes did
        // to its position.
        t.SetPosition(pos);
    }
    const auto& areas = EnabledList::Of<SafeArea>();
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i]->isActiveAndEnabled()) areas[i]->Apply();
}

}  // namespace runemarch::platform::ui
