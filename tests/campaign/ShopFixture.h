#pragma once
// The shop on the headless harness: the store fixture's world, the local store initialised, the
// fly animator, and the real shop, panel, tile and item information templates.
#include <string>
#include <vector>

#include "app/ConfirmPurchasePopUpController.h"
#include "app/FlyController.h"
#include "app/WarningPopUpController.h"
#include "campaign/ShopItem.h"
#include "campaign/ShopItemInfoPopUpController.h"
#include "campaign/ShopPopUpController.h"
#include "tests/support/StoreFixture.h"

namespace runemarch::test {

class ShopFixture : public StoreFixture {
protected:
    using Panel = ShopPopUpController::ActivePanel;
    using C = ConfirmPurchasePopUpController;

    ShopFixture() {
        MakeStore();
        StartIap();
        GameObject* fly = Open("FlyController");
        flyer = fly ? fly->GetComponent<FlyController>() : nullptr;
        Open("TopBar");
    }

    // The shop made as other screens make it, switched to a tab, and run.
    ShopPopUpController* OpenShop(Panel panel = Panel::Resources) {
        GameObject* shop = Open("ShopPopUp");
        ShopPopUpController::SetActivePanel(panel);
        game.Step(2);
        return shop ? shop->GetComponent<ShopPopUpController>() : nullptr;
    }
    // The tile of a price entry on the resources tab.
    ShopItem* Tile(const std::string& id) {
        ShopPopUpController* shop = ShopPopUpController::instance.get();
        if (!shop) return nullptr;
        GameObject* content = shop->resourcesContent->gameObject();
        for (int p = 0; p < content->childCount(); ++p) {
            GameObject* tiles = content->GetChild(p)->GetChild(1);
            for (int t = 0; t < tiles->childCount(); ++t)
                if (auto* item = tiles->GetChild(t)->GetComponent<ShopItem>(); item && item->priceInfo.ID() == id)
                    return item;
        }
        return nullptr;
    }
    // Every extra line of the newest purchase confirmation.
    static std::vector<std::string> ConfirmLines() {
        std::vector<std::string> out;
        C* c = C::Instance();
        if (!c || !c->productTextData) return out;
        GameObject* parent = c->productTextData->gameObject()->parent();
        for (int i = 0; i < parent->childCount(); ++i)
            if (auto* l = parent->GetChild(i)->GetComponent<platform::ui::Label>(); l && parent->GetChild(i)->activeSelf())
                out.push_back(l->GetText());
        return out;
    }
    static std::string ConfirmTitle() { return C::Instance() ? C::Instance()->labelText->GetText() : ""; }
    // Presses the confirmation's first button.
    void Confirm() {
        C* c = C::Instance();
        ASSERT_NE(c, nullptr);
        c->OnButtonClick(c->button.get());
        game.Step(1);
    }
    static std::string L(const char* key) { return LocalizationManager::Localize(key); }

    FlyController* flyer = nullptr;
};

}  // namespace runemarch::test
