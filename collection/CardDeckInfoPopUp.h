#pragma once
// The card information popup: everything about one card - picture, name, rarity stars, level and
// experience, strength, attack type, the rows of each ability at the card's level, resistances,
// and three pages (description, story, the abilities that open with level).
//
// Screens that only show a card call OpenDefault(card). The deck editor makes it from the template
// registry's card-information template itself, then calls SetPopUp and Show in the same frame:
//     GameObject* popUp = MenuLinks::Open(AssetsManager::CardInfoPopUp());
//     auto* info = popUp->GetComponent<CardDeckInfoPopUp>();
//     info->SetPopUp(card, tile);
//     info->Show(CardDeckInfoPopUp::Mode::Full, std::nullopt);
// The deck editor's tiles pass themselves and mode Full (the Equip or Unequip, Level up and Evolve
// buttons); every other screen passes no tile and mode Default. It stays invisible until Show.
//
// A stacked modal popup (ModalPopUp): registered for its sorting order when it wakes, released
// and `instance` cleared when destroyed. From the first moment of closing, CloseStart() is true and
// the anti-tap panel swallows taps; `instance` stays set until the object is gone (the tutorial
// waits on both).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ModalPopUp.h"
#include "collection/CardUI.h"
#include "data/DeckCard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class ButtonScript;
class CardInfoAbility;
class UnlockableAbilityItemUI;

class CardDeckInfoPopUp : public ModalPopUp {
    RM_COMPONENT(CardDeckInfoPopUp, "CardDeckInfoPopUp")
public:
    enum class Mode : int32_t { Default = 0, Full = 1 };

    static constexpr float kFullHeight = 1530.0f;
    static constexpr float kFullY = 70.0f;
    // The rows fit the scroll view without scrolling up to this many.
    static constexpr int kRowsWithoutScroll = 4;
    static constexpr int kPageCount = 3;
    static constexpr int kResistCount = 4;

    // The popup that woke last; empty once it is destroyed.
    static CardDeckInfoPopUp* Instance();
    // A new popup from the template registry showing the card in mode Default, without a tile or
    // extra text; nullptr (logged by the registry) while the template is missing.
    static CardDeckInfoPopUp* OpenDefault(const DeckCard& card);

    // Fields, in declared order (all but the first two set in the template; the modal parts
    // antiTapPanel, backPanel and canvasGroup come from ModalPopUp).
    // The tile the popup was opened from (deck editor only); empty once the tile is gone.
    Ref<CardUI> Card;
    DeckCard cardConfig;
    Ref<platform::ui::RectTransform> cardDeckInfo;
    Ref<platform::engine::GameObject> buttons;
    Ref<platform::engine::GameObject> equipButton;
    Ref<platform::engine::GameObject> unequipButton;
    Ref<platform::ui::Label> levelUpButtonText;
    Ref<platform::ui::Label> evolveButtonText;
    Ref<platform::ui::Label> evolveDisableButtonText;
    Ref<platform::ui::Label> equipButtonText;
    Ref<platform::ui::Label> unequipButtonText;
    Ref<platform::ui::Label> levelText;
    Ref<platform::ui::Label> levelStaticText;
    Ref<platform::ui::Label> progressText;
    Ref<platform::ui::Slider> progressSlider;
    Ref<platform::ui::Label> cardNameText;
    Ref<ButtonScript> evolveButton;
    Ref<platform::ui::ScrollRect> effectsScroll;
    Ref<platform::engine::GameObject> attackParamPrefab;
    Ref<platform::engine::GameObject> abilityParamPrefab;
    Ref<platform::ui::Label> InfoPagename;
    std::vector<Ref<platform::engine::GameObject>> infoPages;
    std::vector<Ref<platform::ui::RectTransform>> infoPaginatorObjects;
    Ref<platform::ui::RectTransform> infoActivePageObject;
    Ref<platform::ui::Label> descriptionText;
    Ref<platform::ui::Label> storyText;
    std::vector<Ref<platform::engine::GameObject>> resistObjects;  // poison, fire, freeze, lightning
    Ref<platform::engine::GameObject> resistStatic;
    Ref<platform::ui::Label> resistStaticText;
    bool hasUnlockableAbilities = false;
    Ref<platform::ui::RectTransform> infoAbilityRoot;
    Ref<platform::engine::GameObject> unlockableAbilityPF;
    Ref<platform::ui::RectTransform> starsRoot;
    Ref<platform::ui::Image> cardImg;
    Ref<platform::ui::Label> infoText;
    int32_t infoPageNum = 0;
    // The colours of the progress text once the card is at its maximum level.
    platform::engine::Color maxGradientTop{1.0f, 0.93f, 0.55f, 1.0f};
    platform::engine::Color maxGradientBottom{0.95f, 0.6f, 0.15f, 1.0f};

    // Fills the popup with the card (and the tile it came from, or nullptr).
    void SetPopUp(const DeckCard& inConfig, CardUI* card);
    // Opens it: mode Full grows the panel for the button row; a text is shown under the panel.
    void Show(Mode mode, const std::optional<std::string>& text);
    // Animated: the panel goes at once, the backdrop fades out, then the popup is destroyed.
    // Not animated: destroyed at the end of this frame.
    void Close(bool animated);
    void OnCloseButtonClick() { Close(true); }
    bool CloseStart() const { return IsClosing(); }

    // Mode Full's buttons; each does nothing without a tile or once closing has begun.
    void OnEquipClicked();
    void OnUnequipClicked();
    void OnLevelUpClicked();
    void OnEvolveClicked();

    // The page arrows cycle through the description, the story and, when the card has any, the
    // abilities that open with level.
    void OnLeftArrowClicked();
    void OnRightArrowClicked();
    void ChangeInfoPage(int32_t page);
    int32_t PageCount() const { return hasUnlockableAbilities ? kPageCount : kPageCount - 1; }

    // "Info.CardInfo.Text.Stars", respectively ".Level", next to the tapped object's rectangle.
    void ShowStarsInfo(platform::engine::GameObject* target);
    void ShowLevelInfo(platform::engine::GameObject* target);
    // The info popup with the localized key + "Label" as title and the key's text, at the target.
    static void ShowInfo(platform::ui::RectTransform* target, const std::string& key);

    // The abilities whose rows are listed: the start abilities, then the opened abilities whose
    // stage level is reached; empty entries left out.
    static std::vector<PassiveAbility*> ActiveAbilities(DeckCard& card);
    // The stage level of the opened ability at position k; nullopt when the game has no such stage.
    static std::optional<int32_t> StageLevel(size_t k);

    void Awake() override;
    void Start() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<CardDeckInfoPopUp>& f);

protected:
    void RegisterInstance() override;
    void ClearInstance() override;

private:
    void FillButtons();
    void FillStars();
    void FillLevel();
    void FillRows();
    void FillUnlockPage();
    void FillResistances();
    CardInfoAbility* Row(const Ref<platform::engine::GameObject>& object) const;
};

}  // namespace runemarch
