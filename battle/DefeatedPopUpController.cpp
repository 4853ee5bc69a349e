/*
 * Runs the defeat popup as a chain of stages in which the end of one tween starts the next stage.
 * Start fills the texts, price, gem count and loot, then begins the entrance; a paid or free
 * revive starts the exit chain, which ends by playing the revive popup and destroying this one. A
 * stage whose leading object is missing moves on at once, so a partly filled template still
 * reaches the end. `locked_` is shared by both buttons and lets only one choice through. Every
 * callback holds a Ref to the popup and tests it, because a callback may outlive the object.
 */
#include "battle/DefeatedPopUpController.h"

#include <string>

#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/ShellLinks.h"
#include "app/SoundManager.h"
#include "battle/GameController.h"
#include "battle/EndPopUpBeats.h"
#include "battle/LootRow.h"
#include "battle/RevivePopUpController.h"
#include "data/AssetsManager.h"
#include "data/EnumNames.h"
#include "data/GlobalSetting.h"
#include "data/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::tween::Ease;
using platform::tween::Tween;
namespace tw = platform::tween;
namespace ui = platform::ui;

platform::engine::Ref<DefeatedPopUpController> DefeatedPopUpController::instance;

namespace {
constexpr float kElasticAmplitude = 0.07f;
constexpr float kElasticPeriod = 0.5f;

void SetLabel(ui::Label* label, std::string_view key) {
    if (label) label->SetText(LocalizationManager::Localize(key));
}
}  // namespace

// Stores the handle so that OnDestroy can kill it, and returns the stored element for chaining.
// Use the reference at once: the next Keep may reallocate the vector and leave it dangling.
Tween& DefeatedPopUpController::Keep(Tween t) {
    tweens.push_back(t);
    return tweens.back();
}

// A stage value of 0 or less counts as not done, so the revive is free; from 1 upwards it is paid.
bool DefeatedPopUpController::ReviveIsFree() { return !(TutorialHooks::GetStage(8) > 0); }

void DefeatedPopUpController::Awake() { instance = this; }

// Tweens are killed here so that none goes on writing to the popup's images and groups. The
// instance is cleared only if it still points at this popup, so a newer one that has taken the
// place stays registered.
void DefeatedPopUpController::OnDestroy() {
    LeaveCurrencyEvent();
    for (Tween& t : tweens)
        if (t.IsActive()) t.Kill();
    tweens.clear();
    if (instance.get() == this) instance.reset();
}

// Runs from both HideStage_3 and OnDestroy. The flag makes the second call do nothing, and also
// covers a popup destroyed before Start subscribed, when the token is still a default one.
void DefeatedPopUpController::LeaveCurrencyEvent() {
    if (!listening_) return;
    listening_ = false;
    AppManager::UpdateCurrencyChanged().Remove(currencyToken_);
}

void DefeatedPopUpController::Start() {
    AppManager::SetMainInstance(gameObject());
    SoundManager::PlaySounds("Level_failed", 1.0f, 1.0f);
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);

    // The entry is copied, so later use does not depend on the table staying in place. With no
    // entry the price stays empty, the button shows the "Gem" sprite without a number, and a click
    // on it does nothing.
    price.reset();
    if (PricesInfo* table = GlobalSetting::PricesInfo())
        if (const PriceInfo* entry = table->FindPrice(kPriceId)) price = *entry;

    SetLabel(defeatedText.get(), "PopUps.Defeated.DefeatedText");
    SetLabel(heroDownText.get(), "PopUps.Defeated.HeroDownText");
    SetLabel(leaveNowText.get(), "PopUps.Defeated.LeaveNowText");
    SetLabel(continueFightText.get(), "PopUps.Defeated.ContinueFightText");
    SetLabel(giveUpBTNText.get(), "PopUps.Defeated.GiveUpBTN");

    // The localized words are arguments, never the format: a stray brace in a translation shows
    // as written.
    std::string fight;
    // The free form hides the give-up button, leaving the fight as the only way out. If the words
    // are "Fight" and "Free", the text becomes "Fight <color=#FF80FF>Free</color>"; in the paid
    // form a price of 50 in Gem gives "Fight <sprite name=Gem>50".
    if (ReviveIsFree()) {
        if (GameObject* giveUp = GiveUpBTN.get()) giveUp->SetActive(false);
        const std::string args[] = {LocalizationManager::Localize("PopUps.Defeated.FightBTN"), kFreeColor,
                                    LocalizationManager::Localize("PopUps.Summoning.FreeBTN")};
        fight = LocalizationManager::Format("{0} <color={1}>{2}</color>", args);
    } else {
        const std::string args[] = {LocalizationManager::Localize("PopUps.Defeated.FightBTN"),
                                    price ? std::string(EnumToString(price->Currency())) : std::string("Gem"),
                                    price ? price->Price() : std::string()};
        fight = LocalizationManager::Format("{0} <sprite name={1}>{2}", args);
    }
    if (ui::Label* l = fightBTNText.get()) l->SetText(fight);

    // The event reports only later changes, so the first count has to be written by hand.
    UpdateGem();
    Ref<DefeatedPopUpController> self(this);
    currencyToken_ = AppManager::UpdateCurrencyChanged().Add([self] {
        if (self) self->UpdateGem();
    });
    listening_ = true;
    SetLoot();
    ShowStage_1();
}

void DefeatedPopUpController::UpdateGem() {
    if (ui::Label* l = gemText.get()) l->SetText(std::to_string(PlayerData::GetGems()));
}

void DefeatedPopUpController::SetLoot() {
    LootRow::Fill(scrollRect.get(), lootParentTransform.get(), lootItemPrefab, true);
}

// ---- the entrance

void DefeatedPopUpController::ShowStage_1() {
    if (ui::Image* f = fade.get()) Keep(ui::Fade(*f, 0.85f, 0.3f));
    if (GameObject* emblem = Penalty.get())
        Keep(tw::Scale(emblem->transform(), 1.0f, 0.3f).SetDelay(0.5f).SetEase(bounceCurve));
    if (ui::Image* shadow = ribbonShadow.get()) Keep(ui::Fade(*shadow, 1.0f, 0.7f));
    Ref<DefeatedPopUpController> self(this);
    // The ribbon line's fade is the clock of this stage: stage 2 starts at 0.7 s, while the
    // emblem, delayed by 0.5 s and 0.3 s long, is still settling until 0.8 s.
    if (ui::Image* line = ribbonLine.get()) {
        Keep(ui::Fade(*line, 1.0f, 0.7f)).OnComplete([self] {
            if (self) self->ShowStage_2();
        });
    } else {
        ShowStage_2();
    }
}

void DefeatedPopUpController::ShowStage_2() {
    if (GameObject* fx = particlesFX.get()) fx->SetActive(true);
    SoundManager::PlaySounds("2_star", 1.0f, 1.0f);
    Ref<DefeatedPopUpController> self(this);
    EndPopUpBeats::TitleIn(defeatedText.get(), tweens, [self] {
        if (self) self->ShowStage_3();
    });
}

void DefeatedPopUpController::ShowStage_3() {
    Ref<DefeatedPopUpController> self(this);
    // The same `fade` image that stage 1 dimmed to 0.85 is cleared here, so this must come after
    // that fade has ended; otherwise two tweens would pull at one alpha.
    EndPopUpBeats::BackdropIn(fade.get(), background.get(), tweens, [self] {
        if (self) self->ShowStage_4();
    });
}

void DefeatedPopUpController::ShowStage_4() {
    SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    Ref<DefeatedPopUpController> self(this);
    EndPopUpBeats::RibbonDown(ribbon.get(), kRibbonY, tweens, [self] {
        if (self) self->ShowStage_5();
    });
}

void DefeatedPopUpController::ShowStage_5() {
    // A choice already made keeps the blocker up.
    if (GameObject* blocker = antiTapPanel.get(); blocker && !locked_) blocker->SetActive(false);
    Ref<DefeatedPopUpController> self(this);
    if (ui::CanvasGroup* p = panel.get()) {
        Keep(ui::Fade(*p, 1.0f, 0.75f)).OnComplete([self] {
            if (self) self->ShowStage_6();
        });
    } else {
        ShowStage_6();
    }
}

// Taps are let through only once the panel is fully visible. Taking the blocker down in stage 5 is
// not enough by itself, since the group's own two switches are set here.
void DefeatedPopUpController::ShowStage_6() {
    if (ui::CanvasGroup* p = panel.get()) {
        p->interactable = true;
        p->blocksRaycasts = true;
    }
}

// ---- the choice

void DefeatedPopUpController::OnFightButtonClick() {
    if (locked_) return;
    const std::optional<int32_t> amount = price ? price->PriceValue() : std::nullopt;
    // A missing, unreadable or non-positive amount ends the click before the lock is set, so the
    // popup stays usable.
    if (!amount || *amount <= 0) return;
    // The revive is always paid in gems; the entry's currency only picks the sprite shown.
    if (ReviveIsFree() || PlayerData::SpendResource(GameSetting::ResourceType::Gem, *amount)) {
        // Reached when the revive is free, in which case the || skips the spending, or when the
        // gems were really taken. The lock must be set before the exit starts, or a second tap
        // could pay again.
        locked_ = true;
        HideStage_1();
        return;
    }
    // Short of gems: the shop's resources; this popup stays and its gem count follows the purchase.
    if (GameObject* shop = MenuLinks::Open(AssetsManager::instance ? AssetsManager::ShopPopUp() : nullptr))
        MenuLinks::ShopResourcesTab(shop);
}

void DefeatedPopUpController::OnGiveUpButtonClick() {
    if (locked_) return;
    locked_ = true;
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    // The two flags are set before the scene is loaded, as they are meant for the menu that
    // follows. During the tutorial they are left alone.
    if (TutorialHooks::IsFinished()) {
        AppManager::SetAutoOpenMap(true);
        AppManager::SetOpenDefeatHelpDialog(true);
    }
    // The battle is told while it still exists; after LoadScene it may be gone.
    if (GameController* battle = GameController::instance()) battle->OnGiveUp();
    AppManager::LoadScene(AppManager::kMenuScene);
}

// ---- the exit towards the revive

void DefeatedPopUpController::HideStage_1() {
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    // The revive popup is made before the fade begins, so it is ready when HideStage_3 plays it.
    // With all parts present that is about 1.05 s later: 0.35 s for the panel, then a 0.35 s delay
    // and 0.35 s for the background.
    if (const platform::engine::Template* t = AssetsManager::instance ? AssetsManager::RevivePopUp() : nullptr)
        platform::engine::Engine::Current().Instantiate(*t);
    Ref<DefeatedPopUpController> self(this);
    if (ui::CanvasGroup* p = panel.get()) {
        Keep(ui::Fade(*p, 0.0f, 0.35f)).OnComplete([self] {
            if (self) self->HideStage_2();
        });
    } else {
        HideStage_2();
    }
}

void DefeatedPopUpController::HideStage_2() {
    // The ribbon's tween has no callback: it is over after 0.25 s, before the background even
    // starts to fade, and the background alone decides when the exit ends.
    if (ui::RectTransform* r = ribbon.get())
        Keep(ui::AnchorPosY(*r, kRibbonGoneY, 0.25f).SetEase(Ease::InElastic, kElasticAmplitude, kElasticPeriod));
    Ref<DefeatedPopUpController> self(this);
    if (ui::CanvasGroup* back = background.get()) {
        Keep(ui::Fade(*back, 0.0f, 0.35f).SetDelay(0.35f)).OnComplete([self] {
            if (self) self->HideStage_3();
        });
    } else {
        HideStage_3();
    }
}

void DefeatedPopUpController::HideStage_3() {
    RevivePopUpController::Play();
    // Unsubscribing now keeps a gem change from reaching a popup that is already on its way out.
    LeaveCurrencyEvent();
    platform::engine::Engine::Current().Destroy(gameObject());
}

// The strings are the names under which a template sets the references and a button finds its
// handler, so renaming a member must not change its string. `bounceCurve` is not listed and keeps
// its default from the header.
void DefeatedPopUpController::DeclareFields(ui::Fields<DefeatedPopUpController>& f) {
    using D = DefeatedPopUpController;
    f.Add("antiTapPanel", &D::antiTapPanel)
        .Add("ribbon", &D::ribbon)
        .Add("fade", &D::fade)
        .Add("background", &D::background)
        .Add("panel", &D::panel)
        .Add("ribbonShadow", &D::ribbonShadow)
        .Add("ribbonLine", &D::ribbonLine)
        .Add("Penalty", &D::Penalty)
        .Add("GiveUpBTN", &D::GiveUpBTN)
        .Add("gemText", &D::gemText)
        .Add("defeatedText", &D::defeatedText)
        .Add("heroDownText", &D::heroDownText)
        .Add("leaveNowText", &D::leaveNowText)
        .Add("continueFightText", &D::continueFightText)
        .Add("giveUpBTNText", &D::giveUpBTNText)
        .Add("fightBTNText", &D::fightBTNText)
        .Add("particlesFX", &D::particlesFX)
        .Add("scrollRect", &D::scrollRect)
        .Add("lootItemPrefab", &D::lootItemPrefab)
        .Add("lootParentTransform", &D::lootParentTransform)
        .Method("OnFightButtonClick", &D::OnFightButtonClick)
        .Method("OnGiveUpButtonClick", &D::OnGiveUpButtonClick);
}

}  // namespace runemarch
