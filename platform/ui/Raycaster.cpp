/*
 * Flattens the object tree into a list of graphics ordered back to front and answers pointer
 * queries from the same walk. Walk goes down from each root object, handing the canvas, order,
 * group and clip state it gathers to the children, and Collect sorts the result by order, then by
 * visit. RaycastAll reads that list from its end, projects the screen point onto each rectangle
 * through its canvas's view and drops the hits that a clip cuts away.
 */
#include "platform/ui/Raycaster.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Mask.h"

namespace runemarch::platform::ui {

namespace {

// Passed by value, so what one subtree adds never reaches its siblings.
struct WalkState {
    Canvas* canvas = nullptr;
    int order = 0;
    float alpha = 1;
    bool blocks = true;
    std::vector<ClipRef> clips;
};

// `hitsOnly`: a ray cast's walk keeps only the graphics a ray can hit (ray-cast targets under
// groups that block ray casts); the sequence still counts every graphic, so the order of those
// kept is the drawing order.
void Walk(GameObject* o, WalkState st, int& seq, std::vector<GraphicEntry>& out, bool hitsOnly) {
    if (!o->activeInHierarchy()) return;
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) {
        // A nested canvas that does not override sorting keeps the inherited order: inside a root
        // of order 5 its own order 9 is ignored and its graphics stay at 5.
        if (!st.canvas || c->overrideSorting) st.order = c->sortingOrder;
        st.canvas = c;
    }
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
        if (g->ignoreParentGroups) {
            st.alpha = g->alpha;
            st.blocks = g->blocksRaycasts;
        } else {
            // Nested groups multiply, so 0.5 inside 0.5 gives 0.25, and a group under a
            // non-blocking one cannot turn blocking back on unless it ignores its parents.
            st.alpha *= g->alpha;
            st.blocks = st.blocks && g->blocksRaycasts;
        }
    }
    // Clips go in before the object's own graphics are collected, so a mask also cuts the graphic
    // on its own object.
    if (auto* m = o->GetComponent<Mask>(); m && m->enabled())
        if (auto* r = RectOf(o)) st.clips.push_back({r, false});
    if (auto* m = o->GetComponent<InverseMask>(); m && m->enabled())
        if (RectTransform* h = m->hole.get()) st.clips.push_back({h, true});
    if (st.canvas)
        for (Graphic* g : o->GetComponents<Graphic>())
            if (g->enabled()) {
                const int at = seq++;
                if (!hitsOnly || (g->raycastTarget && st.blocks))
                    out.push_back({g, st.canvas, st.order, at, st.alpha, st.blocks, st.clips});
            }
    for (size_t i = 0; i < o->children().size(); ++i) Walk(o->children()[i].get(), st, seq, out, hitsOnly);
}

std::vector<GraphicEntry> Collect(bool hitsOnly) {
    std::vector<GraphicEntry> out;
    auto* e = engine::Engine::CurrentOrNull();
    if (!e) return out;
    int seq = 0;
    for (GameObject* r : e->RootObjects()) Walk(r, {}, seq, out, hitsOnly);
    std::stable_sort(out.begin(), out.end(), [](const GraphicEntry& a, const GraphicEntry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    return out;
}

}  // namespace

std::vector<GraphicEntry> CollectGraphics() { return Collect(false); }

CameraView ViewOf(const Canvas* canvas) {
    if (canvas) {
        const Canvas* root = canvas;
        while (const Canvas* p = root->parentCanvas()) root = p;
        if (root->renderMode == Canvas::RenderMode::WorldSpace)
            if (Camera* cam = root->worldCamera.get()) return cam->view();
    }
    return MainView();
}

// Takes the line along world z through the screen point into the rectangle's space and solves for
// local z = 0. With o = (3, 4, -10) and d = (0, 0, 1), t is 10 and the point is (3, 4).
bool ScreenToLocalPoint(const RectTransform& rect, Vec2 screen, const CameraView& view, Vec2& local) {
    Vec3 origin = view.ScreenToWorldPoint({screen.x, screen.y, 0});
    engine::Mat4 w2l = const_cast<RectTransform&>(rect).transform().WorldToLocalMatrix();
    Vec3 o = w2l.TransformPoint(origin);
    Vec3 d = w2l.TransformVector({0, 0, 1});
    if (std::fabs(d.z) < 1e-6f) return false;
    float t = -o.z / d.z;
    local = {o.x + d.x * t, o.y + d.y * t};
    return true;
}

std::vector<input::RaycastResult> RaycastAll(Vec2 screen) {
    UpdateScreenCanvases();
    std::vector<input::RaycastResult> hits;
    auto entries = Collect(true);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const GraphicEntry& e = *it;
        Graphic* g = e.graphic;
        if (!g->raycastTarget || !e.blocksRaycasts || !g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        CameraView view = ViewOf(e.canvas);
        Vec2 local;
        if (!ScreenToLocalPoint(*rt, screen, view, local) || !rt->rect().Contains(local)) continue;
        bool clipped = false;
        for (const ClipRef& c : e.clips) {
            Vec2 p;
            bool inside = ScreenToLocalPoint(*c.rect, screen, view, p) && c.rect->rect().Contains(p);
            // An ordinary clip drops a point outside it, a hole drops one inside it. A clip plane
            // seen edge-on counts as outside.
            if (inside == c.inverse) {
                clipped = true;
                break;
            }
        }
        if (clipped || !g->IsRaycastLocationValid(local)) continue;
        input::RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.sortingOrder = e.order;
        r.depth = e.sequence;
        r.worldPosition = view.ScreenToWorldPoint({screen.x, screen.y, 0});
        hits.push_back(r);
    }
    return hits;
}

}  // namespace runemarch::platform::ui
