#pragma once
// The pointer each frame: state of the primary pointer (held, pressed this frame, released this
// frame, position) and the pointer events sent to the topmost element under it. Runs in the
// engine's input phase. Multi-touch is off by default: only the first finger down counts.
//
// Event order, as players' controls expect: down on press; on release up, then click when the
// release is over the pressed element, then end of drag, then (touch) exit. Moving off an
// element sends exit; a drag that starts takes the press from a control that is not the
// dragged one (it gets its up at once and no click).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/PointerSource.h"

namespace runemarch::platform::input {

class InputSystem {
public:
    using RaycastFn = std::function<std::vector<RaycastResult>(Vec2)>;

    // Installs the input phase in the engine; removed again on destruction.
    explicit InputSystem(engine::Engine& engine, PointerSource* source = nullptr);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Current();

    void SetSource(PointerSource* source) { source_ = source; }
    PointerSource* source() const { return source_; }
    void SetRaycast(RaycastFn fn) { raycast_ = std::move(fn); }

    bool multiTouchEnabled = false;
    float dragThreshold = 10;  // screen pixels before a press becomes a drag

    bool held() const { return held_; }
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    Vec2 position() const { return data_.position; }
    int touchCount() const;
    const PointerEventData& pointer() const { return data_; }

    // One frame of input (the engine calls it; tests may too).
    void Step();
    // Feeds one sample at once (dispatched immediately).
    void Process(const PointerSample& sample);

private:
    void Down(Vec2 p, PointerKind kind);
    void Move(Vec2 p);
    void Up(Vec2 p);
    void EnterExit(GameObject* newEnter);
    void ProcessDrag();
    GameObject* TopHit(Vec2 p);

    engine::Engine& engine_;
    uint64_t token_ = 0;
    PointerSource* source_ = nullptr;
    RaycastFn raycast_;
    PointerEventData data_;
    bool held_ = false, pressed_ = false, released_ = false;
    int primaryFinger_ = -1;
    std::vector<int> otherFingers_;
};

// Unity-style static access for game code.
struct Input {
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace runemarch::platform::input
