/*
 * Lists the cards of the last roll and closes the reveal when the player claims them. Setup takes
 * the result from SummoningPopUpController, so the roll must be done and that menu still open when
 * Start runs. The claim refreshes the offer popup, then destroys the reveal object given through
 * SetGate together with the list. SummoningCardAnim is independent of this: it fades a card's
 * light in and then keeps it pulsing until the card is destroyed.
 */
#include "campaign/summoning/SummoningResultPopUpController.h"

#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/ShellLinks.h"
#include "campaign/summoning/SummoningCardData.h"
#include "campaign/summoning/SummoningGatesPopUpController.h"
#include "campaign/summoning/SummoningInfoPopUpController.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
namespace tw = platform::tween;
using platform::engine::GameObject;

platform::engine::Ref<SummoningResultPopUpController> SummoningResultPopUpController::instance;

void SummoningResultPopUpController::ResetStatics() { instance.reset(); }

void SummoningResultPopUpController::Awake() {
    instance = this;
    AppManager::SetOrder(gameObject());
    // Made transparent here so that nothing shows before Start begins the quarter-second fade to
    // full opacity.
    if (ui::CanvasGroup* g = canvasGroup.get()) g->alpha = 0;
}

void SummoningResultPopUpController::Start() {
    if (GameObject* a = antiTapPanel.get()) a->SetActive(false);
    if (ui::CanvasGroup* g = canvasGroup.get()) ui::Fade(*g, 1.0f, 0.25f).SetLink(gameObject());
    Setup();
}

void SummoningResultPopUpController::OnDestroy() {
    AppManager::SetOrder();
    // The claim may have cleared `instance` already, or another list may hold it by now; neither
    // case may be disturbed.
    if (instance.get() == this) instance.reset();
}

// Adds rows without removing earlier ones, so it is meant to run once per list, as Start does.
void SummoningResultPopUpController::Setup() {
    ui::RectTransform* parent = content.get();
    if (!parent || !cardPrefab) return;
    // Refers to the menu's own list; with no open menu or no roll it is empty and no rows are
    // made.
    const auto& result = SummoningPopUpController::GetRandomCard();
    // A long row starts at its left edge; a short one keeps the layout's own centring.
    if (result.size() > 2) {
        parent->SetPivot({0, 0.5f});
        // Pinned to the scroll view's left edge too, so the row's start is what shows first.
        parent->SetAnchors({0, 0.5f}, {0, 0.5f});
        // With pivot and anchors both on the left, x = 0 puts the row's left edge on the parent's
        // left edge; the height is kept as it was.
        parent->SetAnchoredPosition({0, parent->anchoredPosition().y});
    }
    for (CardData* c : result) {
        GameObject* row = platform::engine::Instantiate(*cardPrefab, parent->gameObject());
        if (!row || !c) continue;
        auto* data = row->GetComponent<SummoningCardData>();
        // Has to come before the name and icon below, which are read back from this component.
        if (data) data->Setup(c);
        // The row's children are found by position: 0 picture, 1 name, 2 icon, 3 stars. Each count
        // check lets a template with fewer children be filled as far as it goes.
        if (row->childCount() > 0)
            if (auto* picture = row->GetChild(0)->GetComponent<ui::Image>()) MenuLinks::GetCardImage(picture, c->CardImage());
        if (row->childCount() > 1)
            if (auto* name = row->GetChild(1)->GetComponent<ui::Label>())
                name->SetText(LocalizationManager::Localize(data ? data->CardName() : c->CardName()));
        if (row->childCount() > 2 && data)
            if (auto* icon = row->GetChild(2)->GetComponent<ui::Image>())
                icon->sprite = ShellTemplates::FindSprite("GameIcons", data->Icon());
        if (row->childCount() > 3) {
            GameObject* stars = row->GetChild(3);
            // The rarity's numeric value is the number of stars shown: with value 3 and five star
            // objects, 0 to 2 are switched on and 3 and 4 off.
            for (int i = 0; i < stars->childCount(); ++i)
                stars->GetChild(i)->SetActive(i < static_cast<int>(c->RarityType()));
        }
    }
}

void SummoningResultPopUpController::OnClaimButtonClick() {
    // One claim: a second tap in the same frame must not refresh and destroy twice.
    if (claimed_) return;
    claimed_ = true;
    AppManager::SetOrder();
    // Destroy is deferred, so the reference is dropped here and Instance() is already null while
    // the offer popup updates its buttons.
    if (instance.get() == this) instance.reset();
    if (SummoningInfoPopUpController* offer = SummoningInfoPopUpController::Instance()) offer->UpdateButtons();
    if (GameObject* g = gate.get()) platform::engine::Destroy(g);
    platform::engine::Destroy(gameObject());
}

void SummoningResultPopUpController::DeclareFields(ui::Fields<SummoningResultPopUpController>& f) {
    using C = SummoningResultPopUpController;
    // `gate` is not bound by name; it arrives at run time through SetGate.
    f.Add("cardPrefab", &C::cardPrefab)
        .Add("antiTapPanel", &C::antiTapPanel)
        .Add("canvasGroup", &C::canvasGroup)
        .Add("content", &C::content)
        .Method("OnClaimButtonClick", &C::OnClaimButtonClick);
}

void SummoningCardAnim::Start() {
    PlayParticles(particleFX.get());
    ui::Image* light = lightImage.get();
    if (!light) return;
    // The completion callback runs 0.35 s later, when the image or this component may be gone, so
    // it holds Refs and tests both instead of using raw pointers.
    platform::engine::Ref<ui::Image> glow(light);
    platform::engine::Ref<SummoningCardAnim> self(this);
    effectTween = ui::Fade(*light, 1.0f, 0.35f).SetLink(gameObject()).OnComplete([glow, self] {
        if (!glow || !self) return;
        auto pulse = tw::Sequence::Create();
        // One cycle lasts 2.5 s: 0.5 s at full strength, 1 s down to 0.6 and 1 s back up, repeated
        // without end.
        pulse.AppendInterval(0.5f).Append(ui::Fade(*glow, 0.6f, 1.0f)).Append(ui::Fade(*glow, 1.0f, 1.0f)).SetLoops(-1);
        pulse.SetLink(self->gameObject());
        // Kept in the member so that OnDestroy can stop a pulse that would otherwise never finish.
        self->effectPulse = pulse;
    });
}

void SummoningCardAnim::OnDestroy() {
    // The card can go away during the fade-in or during the pulse, so both handles are checked.
    if (effectTween.IsActive()) effectTween.Kill();
    if (effectPulse.IsActive()) effectPulse.Kill();
}

void SummoningCardAnim::DeclareFields(ui::Fields<SummoningCardAnim>& f) {
    f.Add("particleFX", &SummoningCardAnim::particleFX).Add("lightImage", &SummoningCardAnim::lightImage);
}

}  // namespace runemarch
