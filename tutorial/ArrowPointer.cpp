/*
 * Places a pointer beside a target once, then animates and fades it until it is closed. Set stores
 * the target and options, Start launches Begin, and Begin waits for the end of the frame before it
 * calls SetPosition and Show, so Set has to come before that. Placement moves the object itself,
 * while the bobbing moves only its first child, so the two do not disturb each other. Hide marks
 * the pointer as closing and ends in StopAnim, which destroys the object.
 */
#include "tutorial/ArrowPointer.h"

#include "platform/engine/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/ui/UiCommon.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
using platform::engine::Vec2;
using platform::engine::Vec3;
using platform::tween::Ease;
using platform::tween::LoopType;
using platform::tween::Sequence;

// Turns the screen point into a fraction of the screen, scales it to the canvas and shifts the
// origin to the centre. On a screen 540 wide and a canvas 1080 wide, screen x 405 becomes 810 and
// then 270. Without a target the result is the centre, without a canvas the size is taken as 1080
// by 1920.
Vec2 ProjectToCanvas(const ui::RectTransform* target, const ui::RectTransform* canvas) {
    if (!target) return {};
    // The middle of the target's rectangle, not its pivot: a control pinned by its edge (the deck
    // editor's back button hangs from its left side) would otherwise be pointed at beside itself.
    Vec3 corners[4];
    target->GetWorldCorners(corners);
    const Vec3 middle = (corners[0] + corners[2]) * 0.5f;
    const Vec3 screen = ui::MainView().WorldToScreenPoint(middle);
    const Vec2 size = canvas ? canvas->size() : Vec2{1080, 1920};
    const float w = static_cast<float>(ui::Screen::width());
    const float h = static_cast<float>(ui::Screen::height());
    // Guards against dividing by a screen size of zero.
    const float x = w > 0 ? screen.x / w * size.x : 0.0f;
    const float y = h > 0 ? screen.y / h * size.y : 0.0f;
    return {x - size.x / 2, y - size.y / 2};
}

// Only stores values; nothing moves until Begin reads them. Calling it after the placement does
// not move the pointer.
void ArrowPointer::Set(GameObject* target, ui::Canvas* canvas, AnimTypes anim, bool rev, float ox, float oy) {
    mainCanvas = canvas;
    animType = anim;
    reverse = rev;
    offsetX = ox;
    offsetY = oy;
    saveRect = ui::RectOf(target);
}

void ArrowPointer::Show() {
    if (closing_) return;  // closed before it was placed: it never shows
    switch (animType) {
        case AnimTypes::Tap: TapAnim(); break;
        case AnimTypes::Default: DefaultAnim(); break;
        case AnimTypes::None: break;
    }
    // Without a canvas group the movement still runs, there is just nothing to fade.
    if (!canvasGroup) return;
    arrowTween.Kill();
    arrowTween = ui::Fade(*canvasGroup, 1.0f, kFadeSeconds).SetUpdate(true);
}

// The flag is set first so that a Begin still waiting for its frame cannot start a fade-in over
// this fade-out.
void ArrowPointer::Hide(bool fast) {
    closing_ = true;
    arrowTween.Kill();
    if (!canvasGroup) {
        StopAnim();
        return;
    }
    // The object lives until the fade completes, even when fast makes it last zero seconds. The
    // callback uses this, and OnDestroy kills the tween that holds it.
    arrowTween = ui::Fade(*canvasGroup, 0.0f, fast ? 0.0f : kFadeSeconds).SetUpdate(true).OnComplete([this] { StopAnim(); });
}

// Yoyo plays the single stroke forwards and then backwards: 20 units in 0.2 s each way, a cycle of
// 0.4 s.
void ArrowPointer::DefaultAnim() {
    arrow.Kill();
    ui::RectTransform* child = arrowRectChild.get();
    if (!child) return;
    child->SetAnchoredPosition({0, kRestY});
    arrow = Sequence::Create();
    arrow.Append(ui::AnchorPosY(*child, kTopY, kStrokeSeconds).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true)
        .SetLink(gameObject());
}

void ArrowPointer::TapAnim() {
    arrow.Kill();
    ui::RectTransform* child = arrowRectChild.get();
    if (!child) return;
    child->SetAnchoredPosition({0, kRestY});
    arrow = Sequence::Create();
    // The child already stands at kRestY, so this stroke is a 0.2 s hold. With the rise, the 1 s
    // pause and the return, a cycle takes 1.6 s. It ends where it began, so Restart shows no jump.
    arrow.Append(ui::AnchorPosY(*child, kRestY, kStrokeSeconds).SetEase(Ease::Linear))
        .Append(ui::AnchorPosY(*child, kTopY, kStrokeSeconds).SetEase(Ease::Linear))
        .AppendInterval(kTapPauseSeconds)
        .Append(ui::AnchorPosY(*child, kRestY, kStrokeSeconds).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart)
        .SetUpdate(true)
        .SetLink(gameObject());
}

// Does more than stop: the whole object is destroyed, so the pointer is not to be used afterwards.
void ArrowPointer::StopAnim() {
    arrow.Kill();
    if (ui::RectTransform* child = arrowRectChild.get()) child->SetAnchoredPosition({0, kRestY});
    platform::engine::Engine::Current().Destroy(gameObject());
}

void ArrowPointer::SetSortingOrder(int order) {
    if (!arrowCanvas) return;
    arrowCanvas->overrideSorting = true;
    arrowCanvas->sortingOrder = order;
}

void ArrowPointer::SetPosition(ui::RectTransform* target) {
    ui::RectTransform* own = arrowRect.get();
    // Leaving here keeps placed_ false, and TutorialInfo then falls back on its own screen-half
    // rule.
    if (!own || !target) return;
    const Vec2 p = ProjectToCanvas(target, rectTransform.get());
    const float h = own->size().y;
    const float t = target->size().y;
    const float s = target->localScale().y;
    float x = 0, y = 0;
    // With reverse false, p.y of 0 or less turns the pointer over, so the exact middle counts as
    // the lower half.
    turnedOver_ = (p.y > 0) == reverse;
    // The 20 units let the two rectangles overlap, and offsetY pushes the pointer away from the
    // target in both branches. Below a target at p.y 500, with h 100, t 80, s 1 and no offset, y
    // is 500 - 50 + 20 - 40 = 430.
    if (turnedOver_) y = p.y + h / 2 - 20 + offsetY + t * s / 2;
    else y = p.y - h / 2 + 20 - offsetY - t * s / 2;
    // The pointer is shifted towards the centre line. With offset 60, p.x 200 gives 140 and p.x
    // -200 gives -140. A target exactly at 0 counts as mirrored and gives 60.
    mirrored_ = !(p.x > 0);
    if (!mirrored_) x = p.x - (offset + offsetX);
    else x = p.x + (offset + offsetX);
    own->SetLocalEulerAngles({0, mirrored_ ? -180.0f : 0.0f, turnedOver_ ? 180.0f : 0.0f});
    own->SetLocalPosition({x, y, 0});
    placed_ = true;
}

void ArrowPointer::Awake() {
    arrowCanvas = GetComponent<ui::Canvas>();
    canvasGroup = GetComponent<ui::CanvasGroup>();
    arrowRect = ui::RectOf(gameObject());
    // The first child is the graphic that bobs. Without one, both animations return early and the
    // pointer stands still.
    if (gameObject()->childCount() > 0) arrowRectChild = ui::RectOf(gameObject()->GetChild(0));
    // Unseen until it is placed, so it never flashes where the template stands.
    if (canvasGroup) canvasGroup->alpha = 0;
}

void ArrowPointer::Start() { StartCoroutine(Begin()); }

// Position comes before Show so that the fade-in starts at the final place. If Hide came first,
// the placement still happens but Show refuses.
platform::engine::Routine ArrowPointer::Begin() {
    co_await platform::engine::WaitForEndOfFrame();
    if (mainCanvas) rectTransform = ui::RectOf(mainCanvas->gameObject());
    if (canvasGroup) canvasGroup->alpha = 0;
    SetPosition(saveRect.get());
    Show();
}

// Covers destruction by any route, so that neither tween goes on driving a destroyed object.
void ArrowPointer::OnDestroy() {
    arrowTween.Kill();
    arrow.Kill();
}

// saveRect and animType are not in this list; Set supplies them.
void ArrowPointer::DeclareFields(ui::Fields<ArrowPointer>& f) {
    f.Add("offset", &ArrowPointer::offset)
        .Add("mainCanvas", &ArrowPointer::mainCanvas)
        .Add("arrowCanvas", &ArrowPointer::arrowCanvas)
        .Add("canvasGroup", &ArrowPointer::canvasGroup)
        .Add("rectTransform", &ArrowPointer::rectTransform)
        .Add("arrowRect", &ArrowPointer::arrowRect)
        .Add("arrowRectChild", &ArrowPointer::arrowRectChild)
        .Add("offsetX", &ArrowPointer::offsetX)
        .Add("offsetY", &ArrowPointer::offsetY)
        .Add("reverse", &ArrowPointer::reverse);
}

}  // namespace runemarch
