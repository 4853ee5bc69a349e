#pragma once
// Evolving: one rarity step for the resources the global configuration asks for that step.
// EvolvePopUpController (template "EvolvePopUp") shows the card now and after (power, maximum
// level, stars) and one EvolveResourceItem line per resource with what the player owns; its
// Evolve button is on only when everything is owned. CardEvolveScreen is the result screen of
// the deck editor, where the spent resources fly into the card.
//
// A price that names a resource twice needs both amounts together: HasResources adds them up,
// and the deck editor spends only after that check, evolving only when every spend went through.
#include <cstdint>
#include <string>
#include <vector>

#include "collection/LevelUpBlockUI.h"
#include "data/EconomyConfig.h"

namespace runemarch {

class ButtonScript;

class EvolveResourceItem : public platform::ui::UIBehaviour {
    RM_COMPONENT(EvolveResourceItem, "EvolveResourceItem")
public:
    platform::engine::Ref<platform::ui::Image> resourceIcon;
    platform::engine::Ref<platform::ui::Label> amountText;
    platform::engine::Color activeColor{0, 0, 0, 1};
    platform::engine::Color inactiveColor{0, 0, 0, 1};

    // Coins show only the need; every other kind owned/needed; short amounts in inactiveColor.
    void SetResource(GameSetting::ResourceType resourceType, int32_t amount, int32_t needAmount);
    static std::string Hex(platform::engine::Color color);
    static void DeclareFields(platform::ui::Fields<EvolveResourceItem>& f);
};

class EvolvePopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(EvolvePopUpController, "EvolvePopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    Ref<platform::ui::Image> leftCardIcon;
    Ref<platform::ui::Label> leftCardPowerText;
    Ref<platform::ui::Label> leftCardMaxLevelText;
    Ref<platform::ui::Image> rightCardIcon;
    Ref<platform::ui::Label> rightCardPowerText;
    Ref<platform::ui::Label> rightCardMaxLevelText;
    Ref<platform::ui::Image> rightCardLight;
    Ref<platform::ui::RectTransform> starsRoot;
    Ref<platform::ui::RectTransform> updatedStarsRoot;
    const platform::engine::Template* resourcePrefab = nullptr;
    Ref<platform::ui::RectTransform> resourcesRoot;
    Ref<ButtonScript> evolveButton;

    void Setup(const CardRef& inDeckCard);
    void OnEvolveClicked();
    void OnBackClicked();
    // Whether the player owns every need of the price (none: false).
    static bool HasResources(const ResourcesPrice* price);
    const ResourcesPrice* EvolvePrice() const { return evolvePrice; }
    GameSetting::RarityType UpdatedRarity() const { return updatedRarity; }

    void Start() override;
    static void DeclareFields(platform::ui::Fields<EvolvePopUpController>& f);

private:
    CardRef deckCard;
    platform::tween::Sequence effectTween;
    const ResourcesPrice* evolvePrice = nullptr;
    GameSetting::RarityType updatedRarity = GameSetting::RarityType::R2;
};

class CardEvolveScreen : public CardResultScreen {
    RM_COMPONENT(CardEvolveScreen, "CardEvolveScreen")
public:
    Ref<platform::ui::Label> CardPowerText;
    Ref<platform::ui::Label> CardMaxLevelText;
    Ref<platform::ui::RectTransform> starsRoot;

    void SetUpgrade(const CardRef& deckCard, const std::vector<GameSetting::ResourceType>& inResourcess);
    void OnHide();
    const std::vector<GameSetting::ResourceType>& Resources() const { return resources; }
    static void DeclareFields(platform::ui::Fields<CardEvolveScreen>& f);

private:
    int32_t rarity = 1;
    std::vector<GameSetting::ResourceType> resources;
};

}  // namespace runemarch
