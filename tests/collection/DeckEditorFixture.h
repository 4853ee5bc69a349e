#pragma once
// The deck editor's world: the card popup's fixture, the real scene (build index 3) with its
// tile templates, five empty decks, rank 1 (12 unit and 3 hero roster slots) and helpers to own
// cards, open the editor and reach its tiles.
#include <memory>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "campaign/ShopComponents.h"
#include "campaign/ShopPopUpController.h"
#include "collection/DeckManager.h"
#include "collection/EvolvePopUpController.h"
#include "collection/LevelUpBlockUI.h"
#include "tests/collection/CardInfoFixture.h"

namespace runemarch::test {

class DeckEditorFixture : public CardInfoFixture {
protected:
    void SetUp() override {
        CardInfoFixture::SetUp();
        RegisterGameScenes(engine());
        for (int i = 0; i < PlayerData::kDeckCount; ++i) PlayerData::PlayerDecks().emplace_back(PlayerData::DeckNameAt(i));
        global.priceMultCoefficient = 2;
        global.rarityExpAdditionValue = {10, 20, 30, 40, 50};
        GlobalSetting::Set(&global);
        RegisterShopComponents();  // the shop stand-in carries its real controller
        AddStandIn("ShopPopUp", "ShopPopUpController");
    }

    // A unit (or hero) definition of that name and rarity, and one owned copy of it.
    CardRef Own(const std::string& name, GS::RarityType rarity = GS::RarityType::R1, CT type = CT::Unit, int32_t level = 1) {
        if (!GS::FindCardData(name)) {
            CardData* d = AddCard(type == CT::Hero ? heroes : units, name, type);
            d->rarityType = rarity;
            d->strength = 10;
        }
        CardRef card = PlayerData::AddNewCard(name, false, true);
        if (card) {
            card->SetRarityType(rarity);
            card->SetLevel(level);
        }
        return card;
    }

    DeckManager* OpenEditor() {
        if (!engine().LoadSceneNow(AppManager::kDeckEditorScene)) return nullptr;
        game.Step(3);
        return DeckManager::Instance();
    }

    PlayerDeckController* Page(DeckManager* editor, int d) { return editor->deckControllers[static_cast<size_t>(d)].get(); }
    CardUI* Slot(DeckManager* editor, int d, int i) { return Page(editor, d)->GetDeckCards()[static_cast<size_t>(i)]; }

    // The names of the active pool's tiles in child order ("" for an empty tile).
    std::vector<std::string> PoolOrder(DeckManager* editor) {
        std::vector<std::string> out;
        platform::ui::RectTransform* root = editor->UnitsTabActive() ? editor->UnitsRoot.get() : editor->HeroesRoot.get();
        for (const auto& child : root->gameObject()->children())
            if (auto* tile = child->GetComponent<CardUI>()) out.push_back(tile->IsEmpty() ? "" : tile->GetFullCardId());
        return out;
    }

    // Opens the tile's popup with a tap and presses one of its buttons.
    void PressInPopUp(CardUI* tile, const char* buttonName) {
        tile->CardTap();
        game.AdvanceSeconds(0.6);
        ASSERT_NE(CardDeckInfoPopUp::Instance(), nullptr);
        ASSERT_TRUE(driver.Tap(std::string("CardInfoPopUp(Clone)/SafeArea/Background/Buttons/") + buttonName));
        game.Step();
    }

    // The shop was opened on its resources tab (where roster slots and coins are sold).
    static bool ShopOpened() {
        ShopPopUpController* shop = ShopPopUpController::instance.get();
        return shop && shop->activePanel == ShopPopUpController::ActivePanel::Resources;
    }
};

}  // namespace runemarch::test
