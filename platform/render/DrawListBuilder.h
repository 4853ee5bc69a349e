#pragma once
// Turns the live scene into a draw list: every active canvas's graphics (images and labels) in
// sorting order, with canvas-group alpha and mask clips, and the world's sprite renderers and
// particles seen through the main camera, merged by sorting order (later in the hierarchy on top
// within one order). Positions follow each element's full transform, so rotated and tilted
// elements come out as the quads they project to.
#include "platform/render/DrawList.h"

namespace runemarch::platform::ui {
class Material;
}

namespace runemarch::platform::render {

// The draw list of the current engine's scene for the current screen size (ui::Screen).
DrawList BuildDrawList();

// How a material reads to the renderer:
//  - a shader or material name containing "Gray"/"Grey" (any case), or a float "_Grayscale"
//    above 0: the grayscale look;
//  - a float "_Dissolve" (0 shown .. 1 gone): the dissolve;
//  - a float "_Wipe" (0 shown .. 1 gone, cut from the left): the wipe;
//  - a float "_Close" (0 open .. 1 closed): a fade cover, drawn with its alpha times the value.
struct MaterialLook {
    Effect effect;
    float coverAlpha = 1;
};
MaterialLook ReadMaterial(const ui::Material* material);

}  // namespace runemarch::platform::render
