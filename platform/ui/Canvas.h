#pragma once
// Canvases, the canvas scaler, canvas groups, the safe-area fitter and the camera.
//
// Coordinates: world units are canvas units / 100. A screen-space root canvas stands in front
// of the main camera, sized to the screen divided by its scale factor and scaled so that it
// fills the camera's view; so every element has a world position the camera projects, as
// battle objects do.
#include "platform/ui/UIBehaviour.h"

namespace runemarch::platform::ui {

class Camera;
struct EnabledList;

// A component's place in a list of enabled components; a copy (Instantiate) is in no list yet.
struct ListSlot {
    int index = -1;
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
};

class Canvas final : public UIBehaviour {
    RM_COMPONENT(Canvas, "Canvas")
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;
    ~Canvas() override;

    enum class RenderMode { ScreenSpace, WorldSpace };

    int sortingOrder = 0;
    // A nested canvas draws with its parent's order unless it overrides it.
    bool overrideSorting = false;
    RenderMode renderMode = RenderMode::ScreenSpace;
    Ref<Camera> worldCamera;
    float planeDistance = 100;

    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* rootCanvas();
    // The order this canvas draws and takes ray casts with.
    int renderOrder() const;
    // Screen pixels per canvas unit (from the root's CanvasScaler; 1 without one).
    float scaleFactor() const;

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(Fields<Canvas>& f);

private:
    friend struct EnabledList;
    ListSlot listIndex_;  // place among the enabled canvases
};

class CanvasScaler : public UIBehaviour {
    RM_COMPONENT(CanvasScaler, "CanvasScaler")
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
    float scaleFactor = 1;         // for constant pixel size

    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
    static void DeclareFields(Fields<CanvasScaler>& f);
};

class CanvasGroup final : public UIBehaviour {
    RM_COMPONENT(CanvasGroup, "CanvasGroup")
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    static void DeclareFields(Fields<CanvasGroup>& f);
};

// Keeps its rectangle on the screen's safe area (anchors follow it, offsets zero).
class SafeArea : public UIBehaviour {
    RM_COMPONENT(SafeArea, "SafeArea")
public:
    SafeArea() = default;
    SafeArea(const SafeArea&) = default;
    ~SafeArea() override;
    void Apply();
    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(Fields<SafeArea>&) {}

private:
    friend struct EnabledList;
    ListSlot listIndex_;
};

// What a camera sees: an orthographic view, axis-aligned, over the whole screen.
struct CameraView {
    Vec3 position{0, 0, -10};
    float orthographicSize = 9.6f;  // half the height in world units: 1920 / 2 / 100
    float worldPerPixel() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

class Camera : public UIBehaviour {
    RM_COMPONENT(Camera, "Camera")
public:
    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    bool orthographic = true;
    float orthographicSize = 9.6f;
    bool isMain = true;
    int depth = 0;
    Color backgroundColor{0, 0, 0, 1};

    // The first active, enabled camera marked main (else the first camera), or nullptr; first
    // in load order. Cameras join a short list as they are enabled and leave it as they are
    // disabled, deactivated or destroyed, so this never scans the scene.
    static Camera* main();
    // The active, enabled cameras (in no particular order).
    static const std::vector<Camera*>& allCameras();
    CameraView view() const;
    Vec3 WorldToScreenPoint(Vec3 world) const { return view().WorldToScreenPoint(world); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return view().ScreenToWorldPoint(screen); }
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(Fields<Camera>& f);

private:
    friend struct EnabledList;
    ListSlot listIndex_;
};

// The main camera's view, or the default view when the scene has no camera.
CameraView MainView();

// Places every screen-space root canvas in front of the main camera and sizes it to the
// screen, and applies the safe-area fitters (start of the layout pass and of ray casts).
void UpdateScreenCanvases();

}  // namespace runemarch::platform::ui
