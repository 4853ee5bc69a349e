/*
 * Raises a card's level by giving up other cards for experience, then plays the screen that shows
 * the result. Experience is kept as one total counted from level 1, which ReachedLevel turns back
 * into a level and a rest. Setup takes the card, adding or removing a sacrifice recalculates
 * through UpdateCraftedExp, and Update moves the shown total towards the target without touching
 * player data. UpgradeCard pays, stores the result and tells the deck editor. The result screens
 * send card pictures flying from a coroutine that waits for them to land.
 */
#include "collection/LevelUpBlockUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AnalyticsManager.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/SoundManager.h"
#include "app/UiWidgets.h"
#include "app/WarningPopUpController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "collection/CardInfoAbility.h"
#include "collection/DeckManager.h"
#include "data/AssetsManager.h"
#include "data/GlobalSetting.h"
#include "data/StringModifier.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"
#include "platform/system/SharedRandom.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
namespace tw = platform::tween;
using platform::engine::GameObject;
using platform::engine::Ref;
using GS = GameSetting;

namespace {

std::string L(std::string_view key) { return LocalizationManager::Localize(key); }

void SetLabel(const Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) l->SetText(text);
}
void ShowLabel(const Ref<ui::Label>& label, bool on) {
    if (ui::Label* l = label.get()) l->gameObject()->SetActive(on);
}
// Sums are made in 64 bits and cut to the 32-bit range here, so a huge total stops at 2147483647
// instead of wrapping to a negative one.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Warn(const std::string& title, const std::string& text) {
    // SetText and SetButton are not given a popup, so they must wait until one has been opened.
    if (!MenuLinks::Open(AssetsManager::WarningPopUp())) return;
    WarningPopUpController::SetText(title, text, true);
    WarningPopUpController::SetButton(WarningPopUpController::ButtonColor::Blue, "OK", true, nullptr);
}

}  // namespace

// ------------------------------------------------------------------ the rules

int32_t LevelUpBlockUI::TotalExp(int32_t level, int32_t exp) {
    // Adds up the cost of levels 1 to level on top of exp. If levels 1, 2 and 3 cost 0, 100 and
    // 200, a level 3 card with 50 has a total of 350.
    int64_t total = exp;
    for (int32_t l = 1; l <= level; ++l) total += GlobalSetting::GetExpToLevel(l);
    return Saturate(total);
}

// Splits a total into the level it reaches, which is returned, and the experience left within that
// level, which goes to rest.
int32_t LevelUpBlockUI::ReachedLevel(int32_t total, int32_t maxLevel, int32_t startLevel, int32_t& rest) {
    int32_t reached = 1;
    rest = GlobalSetting::ClampTotalExpToLevel(total, maxLevel, reached);
    // With costs of 0, 100 and 200, a ceiling of 2 and a card at level 3 with a total of 350, the
    // level stays 3 and rest is 350 - 300 = 50.
    if (reached < startLevel) {
        // A card above its rarity's ceiling keeps its level; what it had stays with it.
        rest = std::max(total - TotalExp(startLevel, 0), 0);
        reached = startLevel;
    }
    return reached;
}

int32_t LevelUpBlockUI::MaxLevel() const { return selectedCardConfig ? selectedCardConfig->GetMaxRarityLevel() : 1; }

// The card's own total plus the worth of each sacrifice, which depends on its level and rarity. It
// is not cut at the level ceiling; ReachedLevel does that.
int32_t LevelUpBlockUI::Total() const {
    int64_t total = startExp;
    for (const auto& [id, card] : sacrificedCards) total += GlobalSetting::GetExpSumFromCard(card->Level(), card->RarityType());
    return Saturate(total);
}

// The price follows the experience gained, not the number of cards; a negative gain is priced as
// 0.
int32_t LevelUpBlockUI::Price() const { return GlobalSetting::GetUpgradePriceFromExp(std::max(Gain(), 0)); }

int LevelUpBlockUI::GetSacrificedHeroesCount() const {
    return static_cast<int>(std::count_if(sacrificedCards.begin(), sacrificedCards.end(),
                                          [](const auto& s) { return s.second->GetUnitType() == GS::CardTypes::Hero; }));
}

// Tests the level the chosen sacrifices would reach, not the card's present one, so
// TryAddCardToLevelUp turns further cards away as soon as the planned gain is enough.
bool LevelUpBlockUI::IsMaxLevelReached() const {
    int32_t rest = 0;
    return ReachedLevel(Total(), MaxLevel(), startLevel, rest) >= MaxLevel();
}

// ------------------------------------------------------------------ the panel

std::vector<CardInfoAbility*> LevelUpBlockUI::Rows() const {
    std::vector<CardInfoAbility*> out;
    ui::ScrollRect* scroll = effectsScroll.get();
    GameObject* content = scroll && scroll->content ? scroll->content->gameObject() : nullptr;
    if (!content) return out;
    // Clear destroys rows without detaching them, so they stay children until the frame ends.
    // Those are skipped, or upgrade values would go to dying rows.
    for (const auto& child : content->children())
        if (auto* row = child->GetComponent<CardInfoAbility>(); row && !child->destroyPending()) out.push_back(row);
    return out;
}

// Begins a levelling for card: empties the sacrifices, brings the totals to the card's present
// experience and builds the effect rows. Clear is the counterpart.
void LevelUpBlockUI::Setup(const CardRef& card) {
    if (!card) return;
    selectedCardConfig = card;
    sacrificedCards.clear();
    if (CardUI* tile = selectedCard.get()) {
        tile->Init(false, card);
        tile->SetCardSprite(card->GetSpriteName());
    }
    startLevel = card->Level();
    // Three totals that start equal: startExp is the base for the gain, targetExp is where the bar
    // is heading and currentExp is what it shows now.
    startExp = targetExp = currentExp = TotalExp(card->Level(), card->Exp());
    currentLevel = startLevel;
    addExpSpeed = 0;
    // Needs selectedCardConfig from above: SetUILevel returns after the level number when no card
    // is set.
    SetUILevel(card->Level(), true);

    CardInfoAbility* strength = abilityParamPrefab ? abilityParamPrefab->GetComponent<CardInfoAbility>() : nullptr;
    ui::ScrollRect* scroll = effectsScroll.get();
    GameObject* content = scroll && scroll->content ? scroll->content->gameObject() : nullptr;
    if (strength && content) {
        // The strength row is handed along for the ability rows, then filled in itself with the
        // card's power.
        for (PassiveAbility* ability : CardDeckInfoPopUp::ActiveAbilities(*card))
            strength->SetupAbilityInfo(ability, card->Level(), strength, content);
        strength->Setup({}, L("Main.Deck.CardInfo.Strength"), std::to_string(card->GetCardPower()));
        strength->SetAvailableForUpgrade(card->GetCardBasePower(), card->GetCardPower(), true, card->RarityType());
    }
    // Comes after the rows are made, because the number of children decides whether the list
    // scrolls.
    if (scroll && content) scroll->SetEnabled(content->childCount() >= minAbilitiesForScroll);
    ShowLabel(updateLevelText, false);
    ShowLabel(craftedExpText, false);
    SetLabel(selectedCardsCountText, "0/" + std::to_string(maxCardsCount));
    SetLabel(goldForLevelUpText, "0");
    if (ButtonScript* button = levelUpButton.get()) button->SetEnabled(false, false);
}

void LevelUpBlockUI::Clear() {
    if (CardUI* tile = selectedCard.get()) tile->SetCardSprite("");
    // Works from the last child down to index 1; child 0 stays for the next Setup.
    if (ui::ScrollRect* scroll = effectsScroll.get())
        if (GameObject* content = scroll->content ? scroll->content->gameObject() : nullptr)
            for (int i = content->childCount() - 1; i >= 1; --i) platform::engine::Destroy(content->GetChild(i));
    if (CardInfoAbility* strength = abilityParamPrefab ? abilityParamPrefab->GetComponent<CardInfoAbility>() : nullptr)
        strength->ClearUpgradeValue(true);
    sacrificedCards.clear();
    addExpSpeed = 0;
    ShowLabel(updateLevelText, false);
    ShowLabel(craftedExpText, false);
    SetLabel(goldForLevelUpText, "0");
    if (ButtonScript* button = levelUpButton.get()) button->SetEnabled(false, false);
    // From here until the next Setup, Update, UpdateCraftedExp and TryAddCardToLevelUp return
    // early.
    selectedCardConfig.reset();
}

// Returns whether the card was taken. The levelled card itself and a card already chosen are
// refused silently; the two limits open a warning.
bool LevelUpBlockUI::TryAddCardToLevelUp(const CardRef& card) {
    if (!card || !selectedCardConfig) return false;
    const std::string id = card->GetPlayerDataId();
    if (id == selectedCardConfig->GetPlayerDataId()) return false;
    for (const auto& s : sacrificedCards)
        if (s.first == id) return false;
    // With a limit of 10 this first holds at 10 entries, so the tenth card is taken and the
    // eleventh refused.
    if (sacrificedCards.size() > static_cast<size_t>(maxCardsCount - 1)) {
        Warn("MAX CARDS SACRIFICED", StringModifier::Format("Can only sacrifice {0} cards", std::vector<int32_t>{maxCardsCount}));
        return false;
    }
    // Tested before the new card is counted: the sacrifice that carries the card to its ceiling is
    // accepted and the one after it refused.
    if (IsMaxLevelReached()) {
        Warn("MAX LEVEL REACHED", "Card is at max level");
        return false;
    }
    sacrificedCards.emplace_back(id, card);
    UpdateCraftedExp();
    return true;
}

// An id that is not in the list erases nothing, and the figures come out as before.
void LevelUpBlockUI::RemoveCardFromLevelUp(const DeckCard& card) {
    const std::string id = card.GetPlayerDataId();
    const auto at = std::find_if(sacrificedCards.begin(), sacrificedCards.end(), [&](const auto& s) { return s.first == id; });
    if (at != sacrificedCards.end()) sacrificedCards.erase(at);
    UpdateCraftedExp();
}

// Works out level, gain and price afresh from the whole list of sacrifices, so adding and removing
// share one path, then gives Update a new target.
void LevelUpBlockUI::UpdateCraftedExp() {
    if (!selectedCardConfig) return;
    const int32_t total = Total();
    int32_t rest = 0;
    const int32_t reached = ReachedLevel(total, MaxLevel(), startLevel, rest);
    const int32_t gain = total - startExp;
    std::vector<CardInfoAbility*> rows = Rows();
    if (gain <= 0) {
        ShowLabel(craftedExpText, false);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) (*it)->ClearUpgradeValue(false);
    } else {
        ShowLabel(craftedExpText, true);
        // The rows preview the level that would be reached, not the number of levels gained.
        for (CardInfoAbility* row : rows) row->ShowUpgradeValue(reached);
    }
    const int32_t levels = reached - selectedCardConfig->Level();
    SetLabel(updateLevelText, "(+" + std::to_string(levels) + ")");
    // Experience that does not fill a level shows as a gain without a level text: 50 towards a
    // level costing 200 gives "(+50)" and hides "(+0)".
    ShowLabel(updateLevelText, levels > 0);
    SetLabel(craftedExpText, "(+" + std::to_string(gain) + ")");
    SetLabel(selectedCardsCountText, std::to_string(sacrificedCards.size()) + "/" + std::to_string(maxCardsCount));
    const int32_t price = GlobalSetting::GetUpgradePriceFromExp(std::max(gain, 0));
    SetLabel(goldForLevelUpText, std::to_string(price));
    if (ButtonScript* button = levelUpButton.get()) button->SetEnabled(price > 0, false);
    targetExp = startExp + gain;
    // Experience per second, chosen so that the way left takes about addExpTime: from 100 to 400
    // in 0.5 seconds gives 600. The floor of 0.01 prevents a division by zero. Taking a card out
    // can make the difference negative, and the bar then runs back; no difference gives 0, which
    // Update reads as standing still.
    addExpSpeed = Saturate(static_cast<int64_t>(std::ceil(static_cast<double>(targetExp - currentExp) / std::max(addExpTime, 0.01f))));
}

// withSliders is true from Setup, which shows the card's stored experience. Update passes false,
// because it sets the sliders itself from the running total.
void LevelUpBlockUI::SetUILevel(int32_t level, bool withSliders) {
    SetLabel(levelText, std::to_string(level));
    if (!selectedCardConfig) return;
    if (level >= MaxLevel()) {
        // Tells Update to leave the sliders and the progress text alone while the card is at its
        // ceiling.
        bMaxReached = true;
        SetLabel(levelStaticText, L("Main.Deck.CardInfo.Max"));
        SetLabel(progressText, L("Main.Deck.CardInfo.Max"));
        if (ui::Slider* s = progressSLider.get()) s->SetNormalizedValue(1.0f);
        if (ui::Slider* s = addExpSlider.get()) s->gameObject()->SetActive(false);
        return;
    }
    bMaxReached = false;
    SetLabel(levelStaticText, L("Main.Deck.CardInfo.Level"));
    // Undoes the hiding in the branch above, since removing a sacrifice can bring the shown level
    // back below the ceiling.
    if (ui::Slider* s = progressSLider.get()) s->gameObject()->SetActive(true);
    if (ui::Slider* s = addExpSlider.get()) s->gameObject()->SetActive(true);
    ShowLabel(progressText, true);
    if (!withSliders) return;
    const int32_t need = GlobalSetting::GetExpToLevel(level + 1);
    // 50 of 200 fills a quarter. A need of 0 or less shows a full bar instead of dividing by zero.
    const float value = need > 0 ? std::clamp(static_cast<float>(selectedCardConfig->Exp()) / static_cast<float>(need), 0.0f, 1.0f) : 1.0f;
    if (ui::Slider* s = progressSLider.get()) s->SetNormalizedValue(value);
    if (ui::Slider* s = addExpSlider.get()) s->SetNormalizedValue(value);
    // Kept for Update, which shows this share again whenever the level is the starting one.
    sliderCachedValue = value;
    SetLabel(progressText, std::to_string(selectedCardConfig->Exp()) + "/" + std::to_string(need));
}

void LevelUpBlockUI::Update() {
    if (addExpSpeed == 0 || !selectedCardConfig) return;
    // This frame's share, rounded up: at 600 per second, a frame of 0.016 seconds gives 9.6 and so
    // 10.
    int32_t step = Saturate(static_cast<int64_t>(std::ceil(platform::engine::Engine::Current().deltaTime() * static_cast<float>(addExpSpeed))));
    // Rounding up turns a small downward step such as -0.4 into 0, which would stall the bar, so
    // it moves by at least 1.
    if (step == 0) step = addExpSpeed > 0 ? 1 : -1;
    currentExp = Saturate(static_cast<int64_t>(currentExp) + step);
    // A step beyond the target ends exactly on it: 395 + 10 with a target of 400 stops at 400. The
    // zero speed then ends the animation.
    if ((addExpSpeed > 0 && currentExp > targetExp) || (addExpSpeed < 0 && currentExp < targetExp) || currentExp == targetExp) {
        currentExp = targetExp;
        addExpSpeed = 0;
    }
    int32_t rest = 0;
    const int32_t level = ReachedLevel(currentExp, MaxLevel(), startLevel, rest);
    // At the ceiling there is no next level to look up, so the last one is used.
    const int32_t need = GlobalSetting::GetExpToLevel(std::min(MaxLevel(), level + 1));
    // Beyond the level text, SetUILevel also renews bMaxReached, which the next test reads, so it
    // has to run first.
    if (level != currentLevel) {
        currentLevel = level;
        SetUILevel(level, false);
    }
    if (bMaxReached) return;
    // Within the starting level this slider keeps the card's own share while addExpSlider runs
    // ahead. In another level the whole bar is gained experience, so this one is 0.
    if (ui::Slider* s = progressSLider.get()) s->SetNormalizedValue(level == startLevel ? sliderCachedValue : 0.0f);
    if (ui::Slider* s = addExpSlider.get()) s->SetNormalizedValue(need > 0 ? std::clamp(static_cast<float>(rest) / static_cast<float>(need), 0.0f, 1.0f) : 1.0f);
    SetLabel(progressText, std::to_string(rest) + "/" + std::to_string(need));
}

void LevelUpBlockUI::UpgradeCard() {
    // The coins, the card's new level and every sacrifice's removal reach the disk in one
    // flush: a kill in between never keeps the payment without the levelled card.
    platform::prefs::Preferences::Transaction levelling;
    const CardRef card = selectedCardConfig;
    if (!card) return;
    const int32_t total = Total();
    const int32_t gain = total - startExp;
    if (gain <= 0) return;
    const std::string id = card->GetPlayerDataId();
    // Nothing is paid for a card, or with a sacrifice, that has left the collection meanwhile.
    bool owned = PlayerData::HasCard(id);
    // One failed test keeps owned false for the rest of the loop. The last condition rejects the
    // levelled card as its own sacrifice, which would delete it right after the upgrade.
    for (const auto& s : sacrificedCards) owned = owned && PlayerData::HasCard(s.first) && s.first != id;
    if (!owned) {
        platform::system::LogWarning("The levelling of " + id + " was called off: a card is no longer in the collection");
        return;
    }
    // Payment follows the checks and precedes the changes to cards, so a refusal leaves level and
    // sacrifices as they were and opens the shop's resources tab instead.
    if (!PlayerData::SpendResource(GS::ResourceType::Coin, GlobalSetting::GetUpgradePriceFromExp(gain))) {
        if (GameObject* shop = MenuLinks::Open(AssetsManager::ShopPopUp())) MenuLinks::ShopResourcesTab(shop);
        return;
    }
    int32_t rest = 0;
    // Worked out from the sacrifices, not from currentExp, which may still be moving towards its
    // target.
    const int32_t reached = ReachedLevel(total, MaxLevel(), startLevel, rest);
    PlayerData::UpgradeCard(id, reached, rest);
    std::vector<std::string> keys;
    // A copy, so the loop does not depend on the member list while cards are being removed.
    const auto chosen = sacrificedCards;
    for (const auto& [sid, sacrifice] : chosen) {
        PlayerData::RemoveCard(sid);
        AnalyticsManager::LogCardSacrificed(*sacrifice);
        keys.push_back(sacrifice->GetSpriteName());
    }
    // Comes last, when the player data holds the new level and the sacrifices are gone.
    if (DeckManager* editor = DeckManager::Instance()) editor->OnCardUpgraded(keys);
}

void LevelUpBlockUI::DeclareFields(ui::Fields<LevelUpBlockUI>& f) {
    f.Add("selectedCard", &LevelUpBlockUI::selectedCard)
        .Add("effectsScroll", &LevelUpBlockUI::effectsScroll)
        .Add("abilityParamPrefab", &LevelUpBlockUI::abilityParamPrefab)
        .Add("levelStaticText", &LevelUpBlockUI::levelStaticText)
        .Add("levelText", &LevelUpBlockUI::levelText)
        .Add("progressSLider", &LevelUpBlockUI::progressSLider)
        .Add("addExpSlider", &LevelUpBlockUI::addExpSlider)
        .Add("progressText", &LevelUpBlockUI::progressText)
        .Add("craftedExpText", &LevelUpBlockUI::craftedExpText)
        .Add("updateLevelText", &LevelUpBlockUI::updateLevelText)
        .Add("selectedCardsCountText", &LevelUpBlockUI::selectedCardsCountText)
        .Add("goldForLevelUpText", &LevelUpBlockUI::goldForLevelUpText)
        .Add("levelUpButton", &LevelUpBlockUI::levelUpButton)
        .Add("addExpTime", &LevelUpBlockUI::addExpTime)
        .Method("OnLevelUpButtonClicked", &LevelUpBlockUI::OnLevelUpButtonClicked);
}

// ------------------------------------------------------------------ result screens

void CardResultScreen::StopEffects() {
    for (const auto& p : particleEffects)
        if (ui::ParticleEmitter* e = p.get()) e->Stop();
}

void CardResultScreen::PlayEffect(size_t i) {
    // An index beyond the list or an empty entry is ignored, so a screen may have fewer than the
    // five effects asked for here.
    if (i < particleEffects.size())
        if (ui::ParticleEmitter* e = particleEffects[i].get()) e->Play();
}

// Brings the screen to the state from which Play starts: card and parameters transparent, the card
// 300 below its anchor, the light at alpha 0.
void CardResultScreen::Prepare() {
    if (ui::CanvasGroup* g = cardGroup.get()) {
        g->alpha = 0;
        if (ui::RectTransform* r = g->rectTransform()) r->SetAnchoredPosition({0, -300});
    }
    if (ui::CanvasGroup* g = cardParamsGroup.get()) g->alpha = 0;
    StopEffects();
    if (ui::Image* light = cardLight.get()) light->color = {0.378f, 1.0f, 0.0f, 0.0f};
    // A pulse left from an earlier showing has no end of its own and would go on changing the
    // light's alpha.
    if (highlightTween.IsActive()) highlightTween.Kill();
}

// Fades the card in, launches one picture per half second, waits for the landings, then reveals
// the parameters and sets finish. The lists are taken by value because the coroutine runs on after
// its caller has returned.
platform::engine::Routine CardResultScreen::Play(std::vector<ui::SpriteRef> pictures, std::vector<std::string> cardKeys) {
    using platform::engine::WaitForSeconds;
    co_await WaitForSeconds(0.01f);
    if (ui::CanvasGroup* g = cardGroup.get()) ui::Fade(*g, 1.0f, 0.35f).SetLink(gameObject());
    co_await WaitForSeconds(0.25f);
    // The longer list sets the number of flights; where an index has a key, the key is used rather
    // than the picture.
    const size_t count = std::max(pictures.size(), cardKeys.size());
    // Holds the full count before the first launch. Counting up per launch could let an early
    // landing reach 0 and end the wait too soon.
    inFlight = static_cast<int32_t>(count);
    canProcessAfterAnimations = false;
    for (size_t i = 0; i < count; ++i) {
        GameObject* parent = flyingParent ? flyingParent->gameObject() : gameObject();
        GameObject* flying = flyingPrefab ? platform::engine::Engine::Current().Instantiate(*flyingPrefab, parent) : nullptr;
        ui::RectTransform* rect = ui::RectOf(flying);
        if (!rect) {
            // A flight that can't be made counts as landed, or inFlight would stay above 0 and the
            // wait below would not end.
            OnCardFall();
        } else {
            const float x = static_cast<float>(platform::system::SharedRandom::Range(-1000, 1000));
            rect->SetAnchoredPosition({x, -1300});
            if (flying->childCount() > 0)
                if (auto* image = flying->GetChild(0)->GetComponent<ui::Image>()) {
                    if (i < cardKeys.size()) MenuLinks::GetCardImage(image, cardKeys[i]);
                    else image->sprite = pictures[i];
                }
            // Turned to face the way it flies: the angle between its start and straight up.
            const float a = std::acos(-1300.0f / std::sqrt(x * x + 1300.0f * 1300.0f)) * 57.29578f;
            // From x = 0, a is 180 and the picture stays upright. From x = 1000, a is about 142.4
            // and the angle about 37.6, a turn to the left towards the centre; x = -1000 gives the
            // mirrored turn.
            const float angle = (x < 0 ? 1.0f : -1.0f) * a + 180.0f;
            rect->SetLocalEulerAngles({0, 0, angle});
            const Ref<CardResultScreen> self = this;
            const Ref<GameObject> object = flying;
            ui::AnchorPos(*rect, {0, 0}, 1.0f).SetEase(tw::Ease::InCubic).SetLink(object).OnComplete([self, object] {
                if (CardResultScreen* s = self.get()) s->OnCardFall();
                if (GameObject* o = object.get()) platform::engine::Destroy(o);
            });
        }
        // Half the flight time, so the next picture starts while this one is still on its way.
        co_await WaitForSeconds(0.5f);
    }
    // With nothing to launch no landing would set the flag, so the wait is skipped.
    if (count > 0) co_await platform::engine::WaitUntil([this] { return canProcessAfterAnimations; });
    SoundManager::PlaySounds("Card_unlock");
    PulseLight(0.25f);
    PlayEffect(0);
    PlayEffect(1);
    if (ui::CanvasGroup* g = cardGroup.get())
        if (ui::RectTransform* r = g->rectTransform()) ui::AnchorPosY(*r, -11.0f, 0.7f).SetLink(gameObject());
    co_await WaitForSeconds(0.5f);
    if (ui::CanvasGroup* g = cardParamsGroup.get()) ui::Fade(*g, 1.0f, 0.1f).SetLink(gameObject());
    finish = true;
    co_await platform::engine::NextFrame();
}

// Raises the light to full once, then starts the endless pulse from the callback. They are
// separate sequences because looping a single one would repeat the opening rise too.
void CardResultScreen::PulseLight(float fadeSeconds) {
    ui::Image* light = cardLight.get();
    if (!light) return;
    if (highlightTween.IsActive()) highlightTween.Kill();
    const Ref<CardResultScreen> self = this;
    const Ref<ui::Image> image = light;
    highlightTween = tw::Sequence::Create();
    highlightTween.Append(ui::Fade(*light, 1.0f, 0.35f)).SetLink(gameObject()).OnComplete([self, image, fadeSeconds] {
        CardResultScreen* s = self.get();
        ui::Image* l = image.get();
        if (!s || !l) return;
        // Then endlessly: a pause, down to 0.6 and back up.
        s->highlightTween = tw::Sequence::Create();
        // One round lasts 0.5 seconds plus twice fadeSeconds: 1 second with the 0.25 that Play
        // passes.
        s->highlightTween.AppendInterval(0.5f)
            .Append(ui::Fade(*l, 0.6f, fadeSeconds))
            .Append(ui::Fade(*l, 1.0f, fadeSeconds))
            .SetLoops(-1)
            .SetLink(s->gameObject());
    });
}

// Handles one landing: counts it off, bumps the card icon and plays effects and flash. Play is
// released at the end of the bump, or directly when there is no icon root to bump.
void CardResultScreen::OnCardFall() {
    --inFlight;
    if (ui::RectTransform* root = cardIconRoot.get()) {
        const Ref<CardResultScreen> self = this;
        auto pop = tw::Sequence::Create();
        pop.Append(tw::Scale(root->transform(), platform::engine::Vec3{1.1f, 1.1f, 1}, 0.2f))
            .Append(tw::Scale(root->transform(), platform::engine::Vec3{1, 1, 1}, 0.1f).SetEase(tw::Ease::OutBack))
            .SetLink(gameObject())
            .OnComplete([self] {
                // The count is read when the bump ends, not when it starts. With three pictures
                // landing half a second apart, the bumps find 2, 1 and 0, and the third releases
                // Play.
                if (CardResultScreen* s = self.get(); s && s->inFlight <= 0) s->canProcessAfterAnimations = true;
            });
    } else if (inFlight <= 0) {
        canProcessAfterAnimations = true;
    }
    PlayEffect(2);
    PlayEffect(3);
    PlayEffect(4);
    if (ui::Image* flash = flashImage.get()) {
        auto blink = tw::Sequence::Create();
        blink.Append(ui::Fade(*flash, 1.0f, 0.11f)).Append(ui::Fade(*flash, 0.0f, 0.1f)).SetLink(gameObject());
    }
}

namespace {
Ref<CardUpgradeScreen>& UpgradeScreen() {
    static Ref<CardUpgradeScreen> instance;
    return instance;
}
}  // namespace

CardUpgradeScreen* CardUpgradeScreen::Instance() { return UpgradeScreen().get(); }
void CardUpgradeScreen::ResetStatics() { UpgradeScreen().reset(); }
void CardUpgradeScreen::Awake() { UpgradeScreen() = this; }
void CardUpgradeScreen::OnDestroy() {
    // A newer screen may have taken the place already; the older one must not clear it.
    if (UpgradeScreen().get() == this) UpgradeScreen().reset();
}

// Fills the screen from two states: level and progress come from the stored card, while the effect
// rows start from the values in before and show the step to newLevel.
void CardUpgradeScreen::SetUpgrade(const DeckCard& before, int32_t newLevel, const std::vector<std::string>& keys) {
    Prepare();
    DeckCard card = before;
    const CardRef now = PlayerData::GetCard(before.GetPlayerDataId());
    // A card that is no longer found falls back to newLevel, with 0 experience further down.
    const int32_t level = now ? now->Level() : newLevel;
    const int32_t maxLevel = card.GetMaxRarityLevel();
    SetLabel(levelText, std::to_string(level));
    if (level >= maxLevel) {
        SetLabel(levelStaticText, L("Main.Deck.CardInfo.Max"));
        if (ui::Slider* s = progressSLider.get()) s->gameObject()->SetActive(false);
        ShowLabel(progressText, false);
    } else {
        SetLabel(levelStaticText, L("Main.Deck.CardInfo.Level"));
        const int32_t exp = now ? now->Exp() : 0;
        const int32_t need = GlobalSetting::GetExpToLevel(level + 1);
        if (ui::Slider* s = progressSLider.get()) {
            // An earlier result at the ceiling may have hidden the slider, so it is switched on
            // again.
            s->gameObject()->SetActive(true);
            s->SetNormalizedValue(need > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.0f, 1.0f) : 1.0f);
        }
        ShowLabel(progressText, true);
        SetLabel(progressText, std::to_string(exp) + "/" + std::to_string(need));
    }
    if (ui::Image* icon = cardIcon.get()) MenuLinks::GetCardImage(icon, card.GetSpriteName());
    CardInfoAbility* strength = abilityParamPrefab ? abilityParamPrefab->GetComponent<CardInfoAbility>() : nullptr;
    ui::ScrollRect* scroll = effectsScroll.get();
    GameObject* content = scroll && scroll->content ? scroll->content->gameObject() : nullptr;
    if (strength && content) {
        // Built with the old level first, so that ShowUpgradeValue has a starting point to set
        // newLevel against.
        for (PassiveAbility* ability : CardDeckInfoPopUp::ActiveAbilities(card)) strength->SetupAbilityInfo(ability, card.Level(), strength, content);
        strength->Setup({}, L("Main.Deck.CardInfo.Strength"), std::to_string(card.GetCardPower()));
        strength->SetAvailableForUpgrade(card.GetCardBasePower(), card.GetCardPower(), true, card.RarityType());
        strength->ShowUpgradeValue(newLevel);
        for (int i = content->childCount() - 1; i >= 0; --i)
            if (auto* row = content->GetChild(i)->GetComponent<CardInfoAbility>()) row->ShowUpgradeValue(newLevel);
    }
    if (scroll) {
        scroll->SetVerticalNormalizedPosition(1.0f);
        // Without content there is nothing to scroll, and a short list stays fixed.
        scroll->SetEnabled(content && content->childCount() >= minAbilitiesForScroll);
    }
    cards.insert(cards.end(), keys.begin(), keys.end());
    // Started after the texts and rows are filled, because Play reveals what Prepare has hidden.
    // The picture list is empty, so the flights use the keys.
    StartCoroutine(Play({}, keys));
}

// Takes back what SetUpgrade added, so the next result starts without old rows, keys or a running
// light. Child 0 of the list stays, as in LevelUpBlockUI::Clear.
void CardUpgradeScreen::OnHide() {
    if (CardInfoAbility* strength = abilityParamPrefab ? abilityParamPrefab->GetComponent<CardInfoAbility>() : nullptr)
        strength->ClearUpgradeValue(true);
    if (ui::ScrollRect* scroll = effectsScroll.get()) {
        scroll->SetVerticalNormalizedPosition(1.0f);
        if (GameObject* content = scroll->content ? scroll->content->gameObject() : nullptr)
            for (int i = content->childCount() - 1; i >= 1; --i) platform::engine::Destroy(content->GetChild(i));
    }
    StopEffects();
    cards.clear();
    if (highlightTween.IsActive()) highlightTween.Kill();
}

void CardUpgradeScreen::DeclareFields(ui::Fields<CardUpgradeScreen>& f) {
    DeclareResultFields(f, "flyingCardGO", "flyingCardsParent");
    f.Add("effectsScroll", &CardUpgradeScreen::effectsScroll)
        .Add("abilityParamPrefab", &CardUpgradeScreen::abilityParamPrefab)
        .Add("levelStaticText", &CardUpgradeScreen::levelStaticText)
        .Add("levelText", &CardUpgradeScreen::levelText)
        .Add("progressSLider", &CardUpgradeScreen::progressSLider)
        .Add("progressText", &CardUpgradeScreen::progressText);
}

}  // namespace runemarch
