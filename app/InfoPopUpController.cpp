/*
 * Shows a small window beside a control and removes it on the next press. Awake makes the popup
 * the newest one and invisible, the static builders then fill in its texts and target, and a
 * coroutine begun in Start calls Show at the end of the frame to size, place and animate the
 * window. The builders have to run before that point, or Place finds no target. Update drives the
 * countdown and watches for the closing press, and closed_ marks the popup as finished.
 */
#include "app/InfoPopUpController.h"

#include <algorithm>
#include <cmath>

#include "app/LocalizationManager.h"
#include "app/SoundManager.h"
#include "data/Timer.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/system/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Raycaster.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Vec3;
using platform::tween::Ease;
namespace ui = platform::ui;

namespace {
// A function-local static is built on first use, so the order of static initialisation doesn't
// matter. A newer popup simply replaces the older one here.
platform::engine::Ref<InfoPopUpController>& Newest() {
    static platform::engine::Ref<InfoPopUpController> instance;
    return instance;
}
InfoPopUpController* Target(const char* builder) {
    InfoPopUpController* p = Newest().get();
    if (!p) platform::system::LogWarning(std::string("InfoPopUpController.") + builder + ": no popup is open");
    return p;
}
}  // namespace

InfoPopUpController* InfoPopUpController::Instance() { return Newest().get(); }
void InfoPopUpController::ResetStatics() { Newest().reset(); }

void InfoPopUpController::Awake() {
    Newest() = this;
    openedFrame_ = platform::engine::Time::frameCount();
    if (ui::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
}

void InfoPopUpController::Start() {
    // Place measures in the units of this rect, so without a wired one the root canvas is taken,
    // and the object's own rect if there is no canvas.
    if (!rectTransform) {
        ui::Canvas* canvas = GetComponentInParent<ui::Canvas>();
        if (canvas) canvas = canvas->rootCanvas();
        rectTransform = canvas ? canvas->rectTransform() : ui::RectOf(gameObject());
    }
    StartCoroutine(ShowAtEndOfFrame());
}

platform::engine::Routine InfoPopUpController::ShowAtEndOfFrame() {
    co_await platform::engine::WaitForEndOfFrame();
    // A press or an application pause may have closed the popup during the wait.
    if (!closed_) Show();
}

void InfoPopUpController::SetText(const std::string& l, const std::string& i) {
    InfoPopUpController* p = Target("SetText");
    if (!p) return;
    p->label = l;
    p->info = i;
    // Clearing the suffix and the message also stops a countdown set by an earlier call.
    p->add.clear();
    p->timeSpanMessage = nullptr;
    p->WriteTexts();
}

void InfoPopUpController::SetText(const std::string& l, const std::string& i, const std::string& a,
                                  TimeSpanMessage message) {
    InfoPopUpController* p = Target("SetText");
    if (!p) return;
    p->label = l;
    p->info = i;
    p->add = a;
    p->timeSpanMessage = std::move(message);
    // Without a message the time is zero and Update skips the countdown, so the suffix stays as
    // first written.
    p->time = p->timeSpanMessage ? p->timeSpanMessage() : TimeSpan::Zero();
    p->WriteTexts();
}

void InfoPopUpController::SetPosition(ui::RectTransform* target) {
    if (InfoPopUpController* p = Target("SetPosition")) p->saveRect = target;
}

void InfoPopUpController::WriteTexts() {
    if (ui::Label* l = labelText.get()) l->SetText(label);
    if (ui::Label* t = infoText.get()) {
        if (add.empty()) {
            t->SetText(info);
        } else {
            const std::string args[] = {Timer::GetTimerString(time)};
            t->SetText(info + LocalizationManager::Format(add, args));
        }
    }
}

void InfoPopUpController::Show() {
    SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    // Resize comes before Place because PlaceY works from the window's height. Alpha rises after
    // both, so the window isn't seen at its old size or position.
    Resize();
    Place();
    ui::RectTransform* window = backgroundRect.get();
    if (window) window->SetLocalScale({0.95f, 0.95f, 0.95f});
    if (ui::CanvasGroup* g = canvasGroup.get()) g->alpha = 1.0f;
    if (window) anim = platform::tween::Scale(window->transform(), 1.0f, 0.5f).SetEase(Ease::OutElastic);
    shown_ = true;
}

void InfoPopUpController::Resize() {
    ui::RectTransform* area = infoRect.get();
    if (!area) return;
    const float height = std::trunc(area->rect().height);
    if (height == saveInfoSize) return;
    saveInfoSize = height;
    // A text 900 high is cut to 700 and the window becomes 700 + 146 = 846 high; a text 250 high
    // gives 396. The fitter is switched off first so that it doesn't size the area again.
    if (height > kMaxInfoHeight) {
        if (ui::ContentSizeFitter* fitter = infoSizeFitter.get()) fitter->SetEnabled(false);
        area->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, kMaxInfoHeight);
        saveInfoSize = kMaxInfoHeight;
    }
    if (ui::RectTransform* window = backgroundRect.get())
        window->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, saveInfoSize + kWindowExtraHeight);
}

// With y = 200, a window 300 high and a control 80 high, the centre is 200 - 150 + 10 - 40 = 20; y
// = -200 mirrors this to -20. A control at exactly 0 gets the window above it.
float InfoPopUpController::PlaceY(float y, float h, float t) {
    if (y > 0) return y - h / 2 + kOverlap - t / 2;
    return y + h / 2 - kOverlap + t / 2;
}

// On a canvas 1000 wide, a 400 wide window may move 500 - 200 + 4 = 304 either way, so x = 450
// becomes 304. A window too wide for the canvas gets limit 0 and is centred, which also keeps the
// clamp's bounds in order.
float InfoPopUpController::PlaceX(float x, float canvasWidth, float windowWidth) {
    const float limit = std::max(0.0f, canvasWidth / 2 - windowWidth / 2 + kEdgeAllowance);
    return std::clamp(x, -limit, limit);
}

void InfoPopUpController::Place() {
    ui::RectTransform* window = backgroundRect.get();
    ui::RectTransform* control = saveRect.get();
    ui::RectTransform* canvasRect = rectTransform.get();
    if (!window || !control || !canvasRect) return;
    // The control's position (its pivot) on screen, then in canvas units from the canvas centre.
    ui::Canvas* canvas = canvasRect->GetComponent<ui::Canvas>();
    const Vec3 screen = ui::ViewOf(canvas).WorldToScreenPoint(control->transform().position());
    const ui::Vec2 size = canvasRect->size();
    // At least 1, because both values are divisors below.
    const float sw = static_cast<float>(std::max(1, ui::Screen::width()));
    const float sh = static_cast<float>(std::max(1, ui::Screen::height()));
    // Pixels are scaled to canvas units and shifted to the centre: pixel 1440 of 1920 on a canvas
    // 960 wide gives 720 - 480 = 240.
    const float x = screen.x * size.x / sw - size.x / 2;
    const float y = screen.y * size.y / sh - size.y / 2;
    const ui::Vec2 win = window->size();
    window->SetAnchoredPosition({PlaceX(x, size.x, win.x), PlaceY(y, win.y, control->size().y)});
}

void InfoPopUpController::Update() {
    if (closed_) return;
    if (!add.empty() && timeSpanMessage) {
        // The stored time is tested before it is refreshed, so a value of zero is written once and
        // the suffix goes on the next update.
        if (time > TimeSpan::Zero()) {
            time = timeSpanMessage();
            WriteTexts();
        } else {
            // An empty suffix makes the outer test fail from now on, so this branch runs once. The
            // shorter text may need another height, hence the refit.
            add.clear();
            WriteTexts();
            StartCoroutine(RefitAtEndOfFrame());
        }
    }
    // A click whose press and release fall in one frame opens the popup in that frame's input
    // step; its press must not also close it.
    if (platform::input::Input::GetMouseButtonDown(0) && platform::engine::Time::frameCount() > openedFrame_) Close();
}

platform::engine::Routine InfoPopUpController::RefitAtEndOfFrame() {
    co_await platform::engine::WaitForEndOfFrame();
    Resize();
    Place();
}

void InfoPopUpController::Close() {
    if (closed_) return;
    // The tween works on the window's transform, so it is stopped before the object is destroyed.
    if (anim.IsActive()) anim.Kill();
    SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    Vanish();
}

void InfoPopUpController::Vanish() {
    // Raised first, so a second Close or a ShowAtEndOfFrame still waiting does nothing more.
    closed_ = true;
    if (ui::RectTransform* window = backgroundRect.get()) window->gameObject()->SetActive(false);
    platform::engine::Destroy(gameObject());
}

// Removes the popup without the closing sound, whichever value the flag has.
void InfoPopUpController::OnApplicationPause(bool) {
    if (closed_) return;
    if (anim.IsActive()) anim.Kill();
    Vanish();
}

void InfoPopUpController::OnDestroy() {
    // A newer popup may have taken the slot already, and it must stay registered when this older
    // one goes.
    if (Newest().get() == this) Newest().reset();
}

// The target rect and the texts are not declared, as they arrive through the static builders.
void InfoPopUpController::DeclareFields(ui::Fields<InfoPopUpController>& f) {
    f.Add("canvasGroup", &InfoPopUpController::canvasGroup)
        .Add("backgroundRect", &InfoPopUpController::backgroundRect)
        .Add("infoRect", &InfoPopUpController::infoRect)
        .Add("infoSizeFitter", &InfoPopUpController::infoSizeFitter)
        .Add("labelText", &InfoPopUpController::labelText)
        .Add("infoText", &InfoPopUpController::infoText)
        .Add("rectTransform", &InfoPopUpController::rectTransform)
        .Method("Show", &InfoPopUpController::Show)
        .Method("Close", &InfoPopUpController::Close);
}

}  // namespace runemarch
