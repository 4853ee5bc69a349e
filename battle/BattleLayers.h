#pragma once
// The battle view's sorting layers, shared by battle cards and battle items: a view's canvas takes
// the layer's order (with or without override), its sorting group (particles, sprites) draws 5
// above it, and the order it reports to projectiles and the guide is 10 above it.
#include <cstdint>

#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"

namespace runemarch {

struct BattleLayers {
    static constexpr int32_t kDefault = -800;
    static constexpr int32_t kFrontLow = -780;
    static constexpr int32_t kFrontMiddle = -760;
    static constexpr int32_t kFrontMax = -740;

    // Puts a view on a layer; returns the order it reports. Either part may be missing.
    static int32_t Apply(platform::ui::Canvas* canvas, platform::ui::SortingGroup* group, bool overrideSorting,
                         int32_t canvasOrder) {
        if (canvas) {
            canvas->overrideSorting = overrideSorting;
            canvas->sortingOrder = canvasOrder;
        }
        if (group) group->sortingOrder = canvasOrder + 5;
        return canvasOrder + 10;
    }
};

}  // namespace runemarch
