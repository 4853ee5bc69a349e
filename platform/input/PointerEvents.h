#pragma once
// Pointer events and the handler interfaces components implement to receive them. An event
// goes to every enabled component of the receiving object that implements its interface.
#include <type_traits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace runemarch::platform::input {

using engine::GameObject;
using engine::Vec2;

enum class PointerKind { Mouse, Touch };

// One element under a screen point.
struct RaycastResult {
    engine::Ref<GameObject> gameObject;
    engine::Ref<engine::Component> graphic;  // the ui::Graphic hit
    int sortingOrder = 0;
    int depth = 0;            // draw sequence: higher draws later, on top
    engine::Vec3 worldPosition{};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    PointerKind kind = PointerKind::Touch;
    int pointerId = 0;
    Vec2 position{};
    Vec2 delta{};            // movement since the last event, screen pixels
    Vec2 pressPosition{};
    // Handles: a receiver destroyed during a press reads empty.
    engine::Ref<GameObject> pointerEnter;
    engine::Ref<GameObject> pointerPress;
    engine::Ref<GameObject> rawPointerPress;
    engine::Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<engine::Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
// A begin-drag handler may hand the drag to another object by setting pointerDrag (and sending
// that object its begin itself); the rest of the drag, its moves and its end, go there.
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

// A drag receiver that keeps receiving the drag events (potential drag, begin, drag, end) while
// its component is disabled, as long as its object is active: a scroll view switched off still
// reports a drag's start and end. Every other event skips disabled components.
struct IDragsWhileDisabled {
    virtual ~IDragsWhileDisabled() = default;
};

template <class H>
bool Receives(engine::Component* c) {
    if (c->isActiveAndEnabled()) return true;
    constexpr bool dragEvent = std::is_same_v<H, IInitializePotentialDragHandler> ||
                               std::is_same_v<H, IBeginDragHandler> || std::is_same_v<H, IDragHandler> ||
                               std::is_same_v<H, IEndDragHandler>;
    if constexpr (dragEvent) {
        const GameObject* o = c->gameObject();
        return dynamic_cast<IDragsWhileDisabled*>(c) && o && o->activeInHierarchy() && !c->destroyPending();
    } else {
        return false;
    }
}

// Sends to every enabled component of `target` implementing H; true when one took it.
template <class H, class F>
bool Execute(GameObject* target, F&& call) {
    if (!target || !target->activeInHierarchy()) return false;
    bool any = false;
    for (engine::Component* c : target->GetComponents<engine::Component>()) {
        auto* h = dynamic_cast<H*>(c);
        if (!h || !Receives<H>(c)) continue;
        call(*h);
        any = true;
    }
    return any;
}

// The nearest object from `start` up its parents with a handler of type H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (engine::Component* c : o->GetComponents<engine::Component>())
            if (dynamic_cast<H*>(c) && Receives<H>(c)) return o;
    }
    return nullptr;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    GameObject* o = GetEventHandler<H>(start);
    if (o) Execute<H>(o, call);
    return o;
}

}  // namespace runemarch::platform::input
