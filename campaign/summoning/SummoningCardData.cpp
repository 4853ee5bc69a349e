/*
 * Fills a summoning card's display data from a CardData and opens the information popup for it.
 * Setup has to run first, because the info button works from the card pointer stored there and
 * does nothing while it is null.
 */
#include "campaign/summoning/SummoningCardData.h"

#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "campaign/summoning/SummoningInfoPopUpController.h"
#include "campaign/summoning/SummoningSnapScrolling.h"
#include "collection/CardDeckInfoPopUp.h"
#include "data/AssetsManager.h"
#include "data/DeckCard.h"
#include "data/EnumNames.h"

namespace runemarch {

void SummoningCardData::Setup(CardData* card) {
    cardData = card;
    // A null card resets the fields, so a reused entry keeps nothing of its previous card.
    if (!card) {
        icon = "Default";
        cardName.clear();
        rarity = 0;
        return;
    }
    icon = ClassIconName(*card);
    // This is a localization key, not display text; whoever shows the name has to localize it.
    cardName = EnumToString(card->CardType()) + ".Name." + card->CardName();
    rarity = static_cast<int32_t>(card->RarityType());
}

void SummoningCardData::OnInfoButtonClick() {
    if (!cardData) return;
    const auto r = cardData->RarityType();
    // The popup takes a DeckCard, so a temporary one is built at the rarity's top level.
    DeckCard card(cardData->CardName(), 0, GameSetting::GetMaxLevelByRarity(r), r, GameSetting::GroupTypes::Friend, 0);
    platform::engine::GameObject* popUp = MenuLinks::Open(AssetsManager::CardInfoPopUp());
    auto* info = popUp ? popUp->GetComponent<CardDeckInfoPopUp>() : nullptr;
    if (!info) return;
    info->SetPopUp(card, nullptr);
    info->Show(CardDeckInfoPopUp::Mode::Default, LocalizationManager::Localize("PopUps.Summon.Card.InfoText"));
    // The carousel holds still while the player reads about the card.
    if (SummoningInfoPopUpController* offer = SummoningInfoPopUpController::Instance())
        if (SummoningSnapScrolling* carousel = offer->snapScrolling.get()) carousel->SetCache(popUp);
}

void SummoningCardData::DeclareFields(platform::ui::Fields<SummoningCardData>& f) {
    f.Method("OnInfoButtonClick", &SummoningCardData::OnInfoButtonClick);
}

}  // namespace runemarch
