#pragma once
// The canvas walk shared by ray casts and drawing: every graphic of every active canvas in
// draw order (back to front), with its sorting order, group alpha, input blocking and clips.
// Sorting: a canvas draws with its own order when it is a root or overrides sorting, else
// with its parent canvas's; within one order, later in the hierarchy draws on top.
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/ui/Graphic.h"

namespace runemarch::platform::ui {

struct ClipRef {
    const RectTransform* rect = nullptr;
    bool inverse = false;  // a hole: the graphic is cut away inside it
};

struct GraphicEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int order = 0;
    int sequence = 0;
    float groupAlpha = 1;
    bool blocksRaycasts = true;
    std::vector<ClipRef> clips;
};

std::vector<GraphicEntry> CollectGraphics();

// Where a screen point falls on a rectangle's plane (local units); false when the plane is
// seen edge-on.
bool ScreenToLocalPoint(const RectTransform& rect, Vec2 screen, const CameraView& view, Vec2& local);
// The view a canvas is seen through (its world camera, else the main view).
CameraView ViewOf(const Canvas* canvas);

// Every element under a screen point, across all canvases, topmost first.
std::vector<input::RaycastResult> RaycastAll(Vec2 screen);

}  // namespace runemarch::platform::ui
