/*
 * Turns polled key and pointer samples into per-frame state and UI events. Step runs in the
 * engine's input phase, clears the last frame's presses and releases, then handles keys before
 * pointers. Mouse and touch drive one shared pointer whose state lives in data_: Down picks the
 * press and drag targets, Move updates hover and drag, and Up settles click and drag end. The
 * static Input functions read the most recently created system and give neutral values when there
 * is none.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/ui/Raycaster.h"

namespace runemarch::platform::input {

namespace {
InputSystem* g_current = nullptr;
}

InputSystem::InputSystem(engine::Engine& engine, PointerSource* source) : engine_(engine), source_(source) {
    raycast_ = [](Vec2 p) { return ui::RaycastAll(p); };
    // Both callbacks capture this, so the destructor must remove them before the object goes.
    token_ = engine_.AddPhaseHandler(engine::Phase::Input, [this] { Step(); });
    pauseToken_ = engine_.applicationPause.Add([this](bool paused) {
        // A key let go during the pause may never report its up, and would otherwise read as held
        // afterwards.
        if (paused) ReleaseAllKeys();
    });
    g_current = this;
}

InputSystem::~InputSystem() {
    engine_.applicationPause.Remove(pauseToken_);
    engine_.RemovePhaseHandler(token_);
    // A newer system may have taken over as current, and destroying the older one must not clear
    // it.
    if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() { return g_current; }

// A held mouse button counts as one touch too. Bystander fingers are tracked even with multi-touch
// off, but then not counted.
int InputSystem::touchCount() const {
    int n = held_ ? 1 : 0;
    if (multiTouchEnabled) n += static_cast<int>(otherFingers_.size());
    return n;
}

void InputSystem::Step() {
    // Cleared only here, so presses and releases stay readable until the next Step. A press and
    // release polled together leave both flags true and held_ false.
    pressed_ = released_ = false;
    keysPressed_.clear();
    keysReleased_.clear();
    if (keySource_) {
        std::vector<KeySample> keys;
        keySource_->Poll(keys);
        for (const KeySample& k : keys) ProcessKey(k);
    }
    if (!source_) return;
    std::vector<PointerSample> samples;
    source_->Poll(samples);
    for (const auto& s : samples) Process(s);
}

void InputSystem::Process(const PointerSample& s) {
    // A finger that went down beside the primary one stays a bystander until it lifts, even
    // once the primary finger is up: it neither moves the pointer nor sends events.
    bool bystander = s.kind == PointerKind::Touch && s.fingerId != primaryFinger_ &&
                     std::find(otherFingers_.begin(), otherFingers_.end(), s.fingerId) != otherFingers_.end();
    // With finger 1 down, finger 2 joins otherFingers_. When 1 lifts, primaryFinger_ returns to
    // -1, but 2 is still a bystander and its moves are dropped; a new finger can become primary.
    if (!bystander && (s.kind == PointerKind::Mouse || primaryFinger_ == -1 || s.fingerId == primaryFinger_)) {
        switch (s.type) {
            case PointerSample::Type::Down:
                if (held_) return;  // a second press of the same pointer: ignore
                primaryFinger_ = s.fingerId;
                data_.pointerId = s.fingerId;
                Down(s.position, s.kind);
                return;
            case PointerSample::Type::Move:
                // Move gives hover events only to a mouse, so the kind must be current before the
                // call.
                data_.kind = s.kind;
                Move(s.position);
                return;
            case PointerSample::Type::Up:
                if (!held_) return;
                Up(s.position);
                primaryFinger_ = -1;
                return;
        }
    }
    // Another finger while the primary one is down: counted, never dispatched.
    if (s.type == PointerSample::Type::Down && !bystander) otherFingers_.push_back(s.fingerId);
    else if (s.type == PointerSample::Type::Up) std::erase(otherFingers_, s.fingerId);
}

namespace {
bool Has(const std::vector<Key>& keys, Key key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
}  // namespace

bool InputSystem::keyHeld(Key key) const { return Has(keysHeld_, key); }
bool InputSystem::keyPressedThisFrame(Key key) const { return Has(keysPressed_, key); }
bool InputSystem::keyReleasedThisFrame(Key key) const { return Has(keysReleased_, key); }

void InputSystem::ProcessKey(const KeySample& k) {
    if (k.key == Key::None) return;
    if (k.down) {
        if (Has(keysHeld_, k.key)) return;  // a second down without an up: still the one press
        keysHeld_.push_back(k.key);
        // Down, up and down again within one Step would otherwise list the key twice. keyPressed
        // is still raised for both presses.
        if (!Has(keysPressed_, k.key)) keysPressed_.push_back(k.key);
        keyPressed.Raise(k.key);
    } else {
        if (!Has(keysHeld_, k.key)) return;  // an up of a key pressed before we listened
        std::erase(keysHeld_, k.key);
        if (!Has(keysReleased_, k.key)) keysReleased_.push_back(k.key);
    }
}

// The releases stay visible until the next Step clears them. No pressed event or down state comes
// from here.
void InputSystem::ReleaseAllKeys() {
    for (Key k : keysHeld_)
        if (!Has(keysReleased_, k)) keysReleased_.push_back(k);
    keysHeld_.clear();
}

// Also stores the hit in data_, so handlers called afterwards see the raycast for this position.
// Returns null, with an empty raycast stored, when nothing is hit.
GameObject* InputSystem::TopHit(Vec2 p) {
    auto hits = raycast_ ? raycast_(p) : std::vector<RaycastResult>{};
    data_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    return data_.pointerCurrentRaycast.gameObject.get();
}

void InputSystem::Down(Vec2 p, PointerKind kind) {
    held_ = true;
    pressed_ = true;
    data_.kind = kind;
    data_.delta = {};
    data_.position = p;
    // Must come before the press raycast is copied below, as TopHit refreshes the current one.
    GameObject* current = TopHit(p);
    data_.eligibleForClick = true;
    data_.dragging = false;
    data_.useDragThreshold = true;
    data_.used = false;
    data_.pressPosition = p;
    data_.pointerPressRaycast = data_.pointerCurrentRaycast;
    // A touch has no hover beforehand, so its enter events are sent here, ahead of the pointer
    // down.
    EnterExit(current);
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // An object that handles clicks but not pointer down still becomes the press target, so Up can
    // click it.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(current);
    data_.pointerPress = pressed;
    data_.rawPointerPress = current;
    data_.clickCount = 1;
    data_.clickTime = engine_.unscaledTime();
    // May be a different object from the press target, such as a scrolling list around a button;
    // ProcessDrag settles which of them keeps the gesture.
    data_.pointerDrag = GetEventHandler<IDragHandler>(current);
    // Sent before any movement, so the handler can still clear useDragThreshold and have the drag
    // begin on the first move.
    if (GameObject* d = data_.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(
            d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void InputSystem::Move(Vec2 p) {
    data_.delta = p - data_.position;
    data_.position = p;
    if (!held_) {
        // hover: only a mouse has one
        if (data_.kind == PointerKind::Mouse) EnterExit(TopHit(p));
        return;
    }
    EnterExit(TopHit(p));
    ProcessDrag();
}

void InputSystem::ProcessDrag() {
    GameObject* drag = data_.pointerDrag.get();
    if (!drag) return;
    if (!data_.dragging) {
        Vec2 d = data_.position - data_.pressPosition;
        // Measured from the press position, not the last sample: two moves of 6 in one direction
        // make 12 and pass a threshold of 10, though neither does alone.
        if (data_.useDragThreshold && d.Length() < dragThreshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        data_.dragging = true;
    }
    // Once a drag begins on another object, the pressed one gets its pointer up early and the
    // click is cancelled. If one object is both, it stays pressed and can still be clicked on
    // release.
    if (GameObject* press = data_.pointerPress.get(); press != data_.pointerDrag.get()) {
        if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        data_.pointerPress = nullptr;
        data_.rawPointerPress = nullptr;
    }
    // Read again because the handlers above may have destroyed or replaced the drag target.
    if (GameObject* d = data_.pointerDrag.get())
        Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void InputSystem::Up(Vec2 p) {
    // A release at a new position is first played as a move, so hover and drag reach the final
    // point before the up.
    if (p != data_.position) Move(p);
    held_ = false;
    released_ = true;
    data_.delta = {};
    GameObject* current = TopHit(p);
    if (GameObject* press = data_.pointerPress.get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* upHandler = GetEventHandler<IPointerClickHandler>(current);
    // Read again after OnPointerUp, which may have destroyed the object. A click needs the release
    // to land on the same handler as the press: sliding off a button and letting go gives it an up
    // but no click.
    GameObject* press = data_.pointerPress.get();
    if (press && press == upHandler && data_.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    if (GameObject* drag = data_.pointerDrag.get(); drag && data_.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    // Cleared only after up, click and end-drag have been sent, because those handlers read these
    // fields.
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.dragging = false;
    data_.pointerDrag = nullptr;
    if (data_.kind == PointerKind::Touch) {
        // A lifted finger hovers over nothing, so what it had entered is exited.
        EnterExit(nullptr);
    } else if (current != data_.pointerEnter.get()) {
        // Leaving everything first means that parents shared by the old and new objects get an
        // exit and a fresh enter here, unlike in a plain move.
        EnterExit(nullptr);
        EnterExit(current);
    }
}

// Moves hover from one parent chain to another. Going from C to D, both children of B, sends an
// exit to C and an enter to D, and nothing to B or its parents.
void InputSystem::EnterExit(GameObject* newEnter) {
    auto exitAll = [&] {
        // Taken out of data_ first, so a handler that changes the hovered list cannot disturb this
        // loop.
        auto hovered = std::move(data_.hovered);
        data_.hovered.clear();
        for (auto& h : hovered)
            if (GameObject* o = h.get())
                Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
    };
    // pointerEnter also reads empty when its object is gone; the parents still listed as hovered
    // then get their exit before the new chain is entered.
    if (!newEnter || !data_.pointerEnter) {
        exitAll();
        if (!newEnter) {
            data_.pointerEnter = nullptr;
            return;
        }
    }
    GameObject* old = data_.pointerEnter.get();
    if (old == newEnter) return;
    // the nearest object both chains share gets neither exit nor enter
    GameObject* common = nullptr;
    for (GameObject* a = old; a && !common; a = a->parent())
        for (GameObject* b = newEnter; b; b = b->parent())
            if (a == b) {
                common = a;
                break;
            }
    for (GameObject* t = old; t && t != common; t = t->parent()) {
        Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
        // Dropped from the list so that a later exitAll does not send the same object a second
        // exit.
        std::erase_if(data_.hovered, [t](const engine::Ref<GameObject>& r) { return r.get() == t; });
    }
    // Set before the enter events, so their handlers already see the new object in data_.
    data_.pointerEnter = newEnter;
    for (GameObject* t = newEnter; t && t != common; t = t->parent()) {
        Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data_); });
        data_.hovered.emplace_back(t);
    }
}

// The single pointer stands for button 0, so a touch reads as that button too and other buttons
// read false.
bool Input::GetMouseButton(int button) { return button == 0 && g_current && g_current->held(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && g_current && g_current->pressedThisFrame(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && g_current && g_current->releasedThisFrame(); }
Vec2 Input::mousePosition() { return g_current ? g_current->position() : Vec2{}; }
int Input::touchCount() { return g_current ? g_current->touchCount() : 0; }
bool Input::multiTouchEnabled() { return g_current && g_current->multiTouchEnabled; }
// Without a current system the setting is dropped, not kept for one created later.
void Input::SetMultiTouchEnabled(bool enabled) {
    if (g_current) g_current->multiTouchEnabled = enabled;
}
bool Input::GetKey(Key key) { return g_current && g_current->keyHeld(key); }
bool Input::GetKeyDown(Key key) { return g_current && g_current->keyPressedThisFrame(key); }
bool Input::GetKeyUp(Key key) { return g_current && g_current->keyReleasedThisFrame(key); }

}  // namespace runemarch::platform::input
