#pragma once
// The pointer each frame: state of the primary pointer (held, pressed this frame, released this
// frame, position) and the pointer events sent to the topmost element under it. Runs in the
// engine's input phase. Multi-touch is off by default: only the first finger down counts.
//
// Event order, as players' controls expect: down on press; on release up, then click when the
// release is over the pressed element, then end of drag, then (touch) exit. Moving off an
// element sends exit; a drag that starts takes the press from a control that is not the
// dragged one (it gets its up at once and no click).
//
// Keys, the same frame: every key sample of the frame is taken before the pointer's, in order.
// A key reads pressed this frame from its down sample, released from its up sample, held from
// down to up; a tap inside one frame reads pressed and released, not held. keyPressed is raised
// for each down as it is taken. Pausing the application (the window losing focus) lets go of
// every held key, since the window will not see those keys come up.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Keyboard.h"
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
    // Where keys come from (none: no key is ever pressed).
    void SetKeySource(KeySource* source) { keySource_ = source; }
    KeySource* keySource() const { return keySource_; }

    bool multiTouchEnabled = false;
    float dragThreshold = 10;  // screen pixels before a press becomes a drag

    bool held() const { return held_; }
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    Vec2 position() const { return data_.position; }
    int touchCount() const;
    const PointerEventData& pointer() const { return data_; }

    bool keyHeld(Key key) const;
    bool keyPressedThisFrame(Key key) const;
    bool keyReleasedThisFrame(Key key) const;
    engine::Event<Key> keyPressed;

    // One frame of input (the engine calls it; tests may too).
    void Step();
    // Feeds one sample at once (dispatched immediately).
    void Process(const PointerSample& sample);
    void ProcessKey(const KeySample& sample);
    // Every held key reads released this frame (the window lost focus).
    void ReleaseAllKeys();

private:
    void Down(Vec2 p, PointerKind kind);
    void Move(Vec2 p);
    void Up(Vec2 p);
    void EnterExit(GameObject* newEnter);
    void ProcessDrag();
    GameObject* TopHit(Vec2 p);

    engine::Engine& engine_;
    uint64_t token_ = 0;
    uint64_t pauseToken_ = 0;
    PointerSource* source_ = nullptr;
    KeySource* keySource_ = nullptr;
    std::vector<Key> keysHeld_, keysPressed_, keysReleased_;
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
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
};

}  // namespace runemarch::platform::input
