#pragma once
// The summoning menu: a full-screen view (template SummoningPopUp, opened from the menu's bottom
// bar) listing one SummoningPanel per gate of the summoning configuration, and the owner of the
// card roll. The offer popup, the reveal and the result list open above it and read its pools
// (SummonCard) and the last roll (GetRandomCard); it stays open until its back button.
//
// The roll adds every card it draws to the collection even when the roster is full, saves the
// profile, and returns the cards in draw order. Spending for it is the caller's business and comes
// first (see SummoningInfoPopUpController).
#include <functional>
#include <string>
#include <vector>

#include "campaign/summoning/SummoningPanel.h"
#include "data/CardData.h"
#include "data/EconomyConfig.h"

namespace runemarch {

class SummoningPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(SummoningPopUpController, "SummoningPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using TimeSpanMessage = SummoningPanel::TimeSpanMessage;

    static Ref<SummoningPopUpController> instance;
    // The roll's uniform draws; unset, a generator seeded from the clock is made for each roll.
    // Tests install a seeded source here.
    static std::function<double()> rollSource;

    const platform::engine::Template* summoningPanelPrefab = nullptr;
    Ref<GameObject> antiTapPanel;
    Ref<GameObject> panels;
    std::vector<::runemarch::SummonCard*> summonCard;
    std::vector<CardData*> cardData;

    SummoningPopUpController() = default;
    SummoningPopUpController(const SummoningPopUpController&) = default;

    static SummoningPopUpController* Instance() { return instance.get(); }
    // Rebuilds the open menu's panels (badges and timers current).
    static void SetUp();
    // Rolls `count` cards from the open menu's pools into the collection; the result list.
    static const std::vector<CardData*>& GenerateRandomCard(int32_t count);
    static const std::vector<::runemarch::SummonCard*>& SummonCard();
    static void SetSummonCard(const std::vector<::runemarch::SummonCard*>& pools);
    static const std::vector<CardData*>& GetRandomCard();
    // The countdown source of a gate: for "Daily" the time to the next free summon chip.
    static TimeSpanMessage UpdateTimer(const std::string& namePanel);

    void OnCloseButtonClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<SummoningPopUpController>& f);

private:
    void BuildPanels();
};

}  // namespace runemarch
