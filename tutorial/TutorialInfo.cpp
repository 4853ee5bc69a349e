#include "tutorial/TutorialInfo.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/UiTweens.h"
#include "tutorial/ArrowPointer.h"

namespace runemarch {

namespace ui = platform::ui;
using platform::engine::Vec2;

void TutorialInfo::Set(GameObject* target, ui::Canvas* mainCanvas, std::string_view value, bool rev) {
    reverse = rev;
    saveRect = ui::RectOf(target);
    if (text) text->SetText(std::string(value));
    if (mainCanvas) rectTransform = ui::RectOf(mainCanvas->gameObject());
}

void TutorialInfo::Show() {
    if (closing_ || !canvasGroup) return;
    tween.Kill();
    tween = ui::Fade(*canvasGroup, 1.0f, kFadeSeconds).SetUpdate(true);
}

void TutorialInfo::Hide(bool fast) {
    closing_ = true;
    tween.Kill();
    if (!canvasGroup) {
        platform::engine::Engine::Current().Destroy(gameObject());
        return;
    }
    tween = ui::Fade(*canvasGroup, 0.0f, fast ? 0.0f : kFadeSeconds).SetUpdate(true).OnComplete([this] {
        platform::engine::Engine::Current().Destroy(gameObject());
    });
}

void TutorialInfo::SetSortingOrder(int order) {
    if (!canvas) return;
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
}

void TutorialInfo::SetPosition() {
    ui::RectTransform* target = saveRect.get();
    ui::RectTransform* own = infoRect.get();
    if (!target || !own) return;
    Vec2 textSize{0, 0};
    if (ui::RectTransform* tr = textRect.get()) {
        // The label wraps at the width the template gives it and is as tall as its lines.
        if (text) {
            textSize = text->GetPreferredValues(maxTextWidth_);
            textSize.x = std::min(textSize.x, maxTextWidth_);
            tr->SetSizeDelta(textSize);
        } else {
            textSize = tr->size();
        }
    }
    own->SetSizeDelta({textSize.x + kPadWidth, textSize.y + kPadHeight});
    const Vec2 p = ProjectToCanvas(target, rectTransform.get());
    const float b = own->size().y;
    const float t = target->size().y;
    float y = 0;
    bool above = (p.y > 0) == reverse;
    // A bubble that explains a pointer stands on the pointer's far side from what it points at.
    // A pointer near the middle line can lie in the other half of the screen from its target, and
    // the screen-half rule would then lay the bubble over the very card or slot the lesson names.
    if (const ArrowPointer* pointer = target->gameObject()->GetComponent<ArrowPointer>();
        pointer && pointer->Placed())
        above = pointer->TurnedOver();
    if (above) y = p.y + b / 2 + t / 2;
    else y = p.y - b / 2 - kGapBelow - t / 2;
    const float canvasWidth = rectTransform ? rectTransform->size().x : 1080.0f;
    const float limit = std::max(0.0f, canvasWidth / 2 - own->size().x / 2 - kSideMargin);
    const float x = std::clamp(p.x, -limit, limit);
    own->SetLocalPosition({x, y, 0});
}

void TutorialInfo::Awake() {
    if (!canvas) canvas = GetComponent<ui::Canvas>();
    if (!canvasGroup) canvasGroup = GetComponent<ui::CanvasGroup>();
    if (!infoRect) infoRect = ui::RectOf(gameObject());
    if (!text) text = GetComponentInChildren<ui::Label>(true);
    if (text && !textRect) textRect = ui::RectOf(text->gameObject());
    if (ui::RectTransform* tr = textRect.get()) maxTextWidth_ = tr->sizeDelta().x;
    if (canvasGroup) canvasGroup->alpha = 0;
}

void TutorialInfo::Start() { StartCoroutine(Begin()); }

platform::engine::Routine TutorialInfo::Begin() {
    co_await platform::engine::WaitForEndOfFrame();
    if (canvasGroup) canvasGroup->alpha = 0;
    SetPosition();
    Show();
}

void TutorialInfo::OnDestroy() { tween.Kill(); }

void TutorialInfo::DeclareFields(ui::Fields<TutorialInfo>& f) {
    f.Add("text", &TutorialInfo::text)
        .Add("canvas", &TutorialInfo::canvas)
        .Add("canvasGroup", &TutorialInfo::canvasGroup)
        .Add("infoRect", &TutorialInfo::infoRect)
        .Add("textRect", &TutorialInfo::textRect)
        .Add("reverse", &TutorialInfo::reverse);
}

}  // namespace runemarch
