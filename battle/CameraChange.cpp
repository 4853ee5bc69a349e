/*
 * Retries each frame while its canvas has no camera; a canvas that already has one is left
 * untouched, plane distance included.
 */
#include "battle/CameraChange.h"

namespace runemarch {

void CameraChange::Start() { canvas = GetComponent<platform::ui::Canvas>(); }

void CameraChange::Update() {
    platform::ui::Canvas* c = canvas.get();
    if (!c || c->worldCamera) return;
    c->planeDistance = 10.0f;
    c->worldCamera = platform::ui::Camera::main();
}

void CameraChange::DeclareFields(platform::ui::Fields<CameraChange>& f) { f.Add("canvas", &CameraChange::canvas); }

}  // namespace runemarch
