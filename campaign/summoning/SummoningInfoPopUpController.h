#pragma once
// The offer popup of one summoning gate (template SummoningInfoPopUp), a full-screen view above the
// summoning menu: the gate's name and description, the carousel of every card it can give with
// the centred card's name, class icon and stars, the odds button, the daily gate's countdown and
// two buy buttons fed by the price entries "Summon_<gate>_1" (left) and "Summon_<gate>_2" (right).
//
// Paying: the left button spends all of the gate's chips at once (at most kMaxChipsPerSummon) when
// it has any (the free summon chip first, then summon chips, on the daily gate) and summons that
// many cards; otherwise, like the
// right button always, it spends the entry's gems and summons the entry's amount. Every spend is
// checked before anything is rolled or given, nothing is ever spent below zero, and a gate that
// cannot give a card refuses before spending. Short of gems, the shop opens on its resources tab.
#include <string>
#include <vector>

#include "campaign/summoning/SummoningSnapScrolling.h"
#include "data/EconomyConfig.h"
#include "data/GameDate.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class SummoningInfoPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(SummoningInfoPopUpController, "SummoningInfoPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Label = platform::ui::Label;
    using Image = platform::ui::Image;
    using RectTransform = platform::ui::RectTransform;

    enum class Mode : int32_t { Green = 0, Yellow = 1 };
    // How the left button pays now.
    static constexpr int kPaid = 0, kFreeChip = 1, kSummonChip = 2, kEpicUnitChip = 3, kEpicHeroChip = 4;
    // The most chips one tap spends: a profile holding more keeps the rest for the next summon, so a
    // damaged counter cannot ask the roll for millions of cards.
    static constexpr int32_t kMaxChipsPerSummon = 100;

    static Ref<SummoningInfoPopUpController> instance;

    TimeSpan time;
    Ref<Label> labelText, infoText;
    const platform::engine::Template* cardPrefab = nullptr;
    Ref<GameObject> antiTapPanel;
    Ref<GameObject> content;
    Ref<SummoningSnapScrolling> snapScrolling;
    Ref<GameObject> stars;
    Ref<Label> cardName;
    Ref<Image> cardClassIcon;
    Ref<GameObject> btnLeft, btnRight, btnRightLight;
    Ref<Label> nextTextTimer;
    Ref<GameObject> nextTimer;
    Ref<Image> btnBGUpLeft, btnBGDownLeft;
    std::vector<platform::ui::SpriteRef> btnBG;  // green upper, green lower, yellow upper, yellow lower
    Ref<RectTransform> clockRectBig, clockRectSmall;
    Ref<RectTransform> btnLeftRect;
    Ref<Label> btnLeftLabel, btnLeftCost, btnRightLabel, btnRightCost;
    platform::tween::Tween moveClockRectBig, moveClockRectSmall, btnScale;
    int free = kPaid;
    PriceInfo priceLeft, priceRight;
    std::vector<Ref<GameObject>> cards;
    std::vector<Ref<Image>> cardsImage;
    std::string namePanel;

    SummoningInfoPopUpController() = default;
    SummoningInfoPopUpController(const SummoningInfoPopUpController&) = default;

    static SummoningInfoPopUpController* Instance() { return instance.get(); }
    SummoningSnapScrolling* SnapScrolling() const { return snapScrolling.get(); }

    // Called by the gate panel right after making the popup: the carousel and the gate.
    void SetContent(const std::string& namePanel);
    void UpdateButtons();
    void UpdateFree();
    void SetBTN();
    void SetCost(Label* label, const std::string& price, PriceInfo::PurchasedCurrency currency, int freeValue);
    void SetBTNImage(Mode mode);
    void SetCardInfo(const std::string& icon, const std::string& cardName, int32_t rarity);
    // Spends the left button's chips, if the gate has any; the summon count is written back.
    bool CanUseSummonChips(GameObject* button, int32_t& count);
    void OnBuyButtonClick(GameObject* button);
    void OnInfoButtonClick(GameObject* button);
    void OnCloseButtonClick();

    // The odds button's values: every chance above 0, pools and entries in order, as decimal text.
    static std::vector<std::string> OddsArguments(const std::vector<SummonCard*>& pools);
    // A price text read as a whole number: empty counts as `empty`, anything unreadable as nothing.
    static std::optional<int32_t> ReadInt(const std::string& text, int32_t empty);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<SummoningInfoPopUpController>& f);

private:
    void Summon(int32_t count, bool gemsUsed);
    std::string ButtonLabel(const std::string& amount) const;
    void ShowCountdown();
};

}  // namespace runemarch
