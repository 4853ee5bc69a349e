#pragma once
// The data of one summoning card (a carousel card of the offer popup or a row of the result list):
// its class icon name, the localization key of its name and its rarity. Its info button opens the
// card information popup for the card at the top level of its rarity.
#include <string>

#include "data/CardData.h"
#include "platform/ui/Graphic.h"

namespace runemarch {

class SummoningCardData : public platform::ui::UIBehaviour {
    RM_COMPONENT(SummoningCardData, "SummoningCardData")
public:
    std::string icon;      // attack type, "_", element of the last start effect ability ("Range_Fire"), or "Default"
    std::string cardName;  // card type, ".Name.", the card's name
    int32_t rarity = 0;
    CardData* cardData = nullptr;

    SummoningCardData() = default;
    SummoningCardData(const SummoningCardData&) = default;

    const std::string& Icon() const { return icon; }
    const std::string& CardName() const { return cardName; }
    int32_t Rarity() const { return rarity; }

    void Setup(CardData* card);
    void OnInfoButtonClick();

    static void DeclareFields(platform::ui::Fields<SummoningCardData>& f);
};

}  // namespace runemarch
