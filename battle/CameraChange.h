#pragma once
// CameraChange keeps a canvas bound to the scene's main camera: once it runs it takes its own
// object's canvas, and every frame a canvas without a world camera is given the main camera
// at plane distance 10 (a battle scene loaded after another keeps its canvases on its camera).
#include "platform/ui/Canvas.h"

namespace runemarch {

class CameraChange : public platform::ui::UIBehaviour {
    RM_COMPONENT(CameraChange, "CameraChange")
public:
    platform::engine::Ref<platform::ui::Canvas> canvas;

    void Start() override;
    void Update() override;
    static void DeclareFields(platform::ui::Fields<CameraChange>& f);
};

}  // namespace runemarch
