#pragma once
// Levelling by sacrifice. LevelUpBlockUI is the deck editor's levelling panel: the card being
// levelled, its ability rows with a preview at the level the chosen sacrifices reach, the
// experience bar with a counter that runs to the new total, the count of sacrifices (at most ten)
// and the coin price. Its level-up button pays, raises the card, removes the sacrifices from the
// collection and hands their pictures to the result screen CardUpgradeScreen.
//
// Totals: a card's total experience is the sum of the whole per-level steps up to its level
// (the same steps ClampTotalExpToLevel takes away) plus its experience, so the total of an
// untouched card clamps back to its own level and experience; the level reached is never below
// the card's level. Nothing is stored before the level-up button is paid.
//
// CardResultScreen is the shared part of the two result screens (levelling and evolving): things
// fly in from below one after another, the card pops as each arrives, then the light pulses.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "collection/CardUI.h"
#include "data/PlayerData.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Effects.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class ButtonScript;
class CardInfoAbility;

class LevelUpBlockUI : public platform::ui::UIBehaviour {
    RM_COMPONENT(LevelUpBlockUI, "LevelUpBlockUI")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    static constexpr int minAbilitiesForScroll = 5;
    static constexpr int maxCardsCount = 10;

    Ref<CardUI> selectedCard;
    Ref<platform::ui::ScrollRect> effectsScroll;
    Ref<platform::engine::GameObject> abilityParamPrefab;
    Ref<platform::ui::Label> levelStaticText;
    Ref<platform::ui::Label> levelText;
    Ref<platform::ui::Slider> progressSLider;
    Ref<platform::ui::Slider> addExpSlider;
    Ref<platform::ui::Label> progressText;
    Ref<platform::ui::Label> craftedExpText;
    Ref<platform::ui::Label> updateLevelText;
    Ref<platform::ui::Label> selectedCardsCountText;
    Ref<platform::ui::Label> goldForLevelUpText;
    Ref<ButtonScript> levelUpButton;
    float addExpTime = 3.2f;

    // The total experience of a card of that level and experience (see above), saturated.
    static int32_t TotalExp(int32_t level, int32_t exp);
    // The level a total reaches for a card now at startLevel (never lower), and what is left.
    static int32_t ReachedLevel(int32_t total, int32_t maxLevel, int32_t startLevel, int32_t& rest);

    void Setup(const CardRef& card);
    void Clear();
    bool TryAddCardToLevelUp(const CardRef& card);
    void RemoveCardFromLevelUp(const DeckCard& card);
    int GetSacrificedHeroesCount() const;
    bool IsMaxLevelReached() const;
    void OnLevelUpButtonClicked() { UpgradeCard(); }
    void UpgradeCard();

    // The selection and what it adds, for the editor and tests.
    const std::vector<std::pair<std::string, CardRef>>& Sacrifices() const { return sacrificedCards; }
    int32_t Gain() const { return Total() - startExp; }
    int32_t Price() const;
    int32_t StartExp() const { return startExp; }
    int32_t CurrentExp() const { return currentExp; }
    int32_t CurrentLevel() const { return currentLevel; }
    int32_t AddExpSpeed() const { return addExpSpeed; }
    const CardRef& SelectedCardConfig() const { return selectedCardConfig; }

    void Update() override;
    static void DeclareFields(platform::ui::Fields<LevelUpBlockUI>& f);

private:
    int32_t Total() const;
    int32_t MaxLevel() const;
    void UpdateCraftedExp();
    void SetUILevel(int32_t level, bool withSliders);
    std::vector<CardInfoAbility*> Rows() const;

    CardRef selectedCardConfig;
    std::vector<std::pair<std::string, CardRef>> sacrificedCards;  // in selection order
    int32_t startExp = 0, startLevel = 0;
    int32_t targetExp = 0, currentExp = 0, currentLevel = 0;
    int32_t addExpSpeed = 0;
    float sliderCachedValue = 0;
    bool bMaxReached = false;
};

class CardResultScreen : public platform::ui::UIBehaviour {
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    Ref<platform::ui::Image> cardIcon;
    Ref<platform::ui::RectTransform> cardIconRoot;
    Ref<platform::ui::CanvasGroup> cardGroup;
    Ref<platform::ui::CanvasGroup> cardParamsGroup;
    std::vector<Ref<platform::ui::ParticleEmitter>> particleEffects;
    Ref<platform::ui::Image> flashImage;
    Ref<platform::ui::Image> cardLight;
    Ref<platform::ui::RectTransform> flyingParent;
    const platform::engine::Template* flyingPrefab = nullptr;

    bool Finish() const { return finish; }
    int32_t InFlight() const { return inFlight; }

protected:
    CardResultScreen() = default;
    CardResultScreen(const CardResultScreen&) = default;
    template <class S> static void DeclareResultFields(platform::ui::Fields<S>& f, const char* flyingName, const char* parentName);
    // Hides both groups, drops the card group, stops the effects and dims the light.
    void Prepare();
    // The sequence: one flying object per picture, then the light, the rise and the parameters.
    platform::engine::Routine Play(std::vector<platform::ui::SpriteRef> pictures, std::vector<std::string> cardKeys);
    void OnCardFall();
    void StopEffects();
    void PlayEffect(size_t i);
    // The light fades in, then pulses endlessly (each half of a pulse takes fadeSeconds).
    void PulseLight(float fadeSeconds);

    platform::tween::Sequence highlightTween;
    int32_t inFlight = 0;
    bool canProcessAfterAnimations = false;
    bool finish = false;
};

class CardUpgradeScreen : public CardResultScreen {
    RM_COMPONENT(CardUpgradeScreen, "CardUpgradeScreen")
public:
    static constexpr int minAbilitiesForScroll = 3;
    static CardUpgradeScreen* Instance();
    static void ResetStatics();

    Ref<platform::ui::ScrollRect> effectsScroll;
    Ref<platform::engine::GameObject> abilityParamPrefab;
    Ref<platform::ui::Label> levelStaticText;
    Ref<platform::ui::Label> levelText;
    Ref<platform::ui::Slider> progressSLider;
    Ref<platform::ui::Label> progressText;

    // The card before the upgrade, its new level, the sacrifices' picture keys.
    void SetUpgrade(const DeckCard& before, int32_t newLevel, const std::vector<std::string>& keys);
    void OnHide();
    const std::vector<std::string>& Cards() const { return cards; }

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<CardUpgradeScreen>& f);

private:
    std::vector<std::string> cards;
};

template <class S>
void CardResultScreen::DeclareResultFields(platform::ui::Fields<S>& f, const char* flyingName, const char* parentName) {
    f.Add("cardIcon", &CardResultScreen::cardIcon)
        .Add("cardIconRoot", &CardResultScreen::cardIconRoot)
        .Add("cardGroup", &CardResultScreen::cardGroup)
        .Add("cardParamsGroup", &CardResultScreen::cardParamsGroup)
        .Add("particleEffects", &CardResultScreen::particleEffects)
        .Add("flashImage", &CardResultScreen::flashImage)
        .Add("cardLight", &CardResultScreen::cardLight)
        .Add(parentName, &CardResultScreen::flyingParent)
        .Add(flyingName, &CardResultScreen::flyingPrefab);
}

}  // namespace runemarch
