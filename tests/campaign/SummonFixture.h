/*
 * Sets up what the summoning popups need to be opened and tapped inside a test, and offers
 * shortcuts for doing so. SetUp fills the member config, price list and pools, then registers the
 * config and prices by address, so a test can edit the members before it opens a popup and the
 * popup works with the edited values. OpenMenu opens the menu, and OpenOffer builds on it by
 * tapping a gate's panel. TearDown withdraws the two registered addresses before the members go
 * away.
 */
#pragma once
// The summoning screens' world: the menu fixture's services with the game's English texts and the
// real templates, units of every rarity in one pool per gate, the price entries of the three known
// gates, a seeded roll and a recorded card-picture request (every picture "loads" at once).
#include <memory>
#include <string>
#include <vector>

#include "app/LocalizationManager.h"
#include "campaign/summoning/SummoningGatesPopUpController.h"
#include "campaign/summoning/SummoningInfoPopUpController.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "campaign/summoning/SummoningResultPopUpController.h"
#include "data/DeckCard.h"
#include "platform/system/SharedRandom.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {

class SummonFixture : public MenuFixture {
protected:
    using GS = GameSetting;

    void SetUp() override {
        MakeServices();
        for (const char* c : {"Summon_gates_start", "Summon_gates_ready"}) extraClips.push_back(audio.AddClip(c, 1.5f));
        std::vector<platform::audio::ClipPtr> clips = extraClips;
        for (const char* c : {"Pop_down", "Button_2", "Screens_fade", "Coin", "Gem"}) clips.push_back(audio.AddClip(c, 0.3f));
        SoundManager::Instance()->SetClipsList(std::move(clips));
        LocalizationManager::Read("Localizations");
        LocalizationManager::AutoLanguage();
        platform::system::SharedRandom::Seed(7);
        // The roll draws from the member generator with its fixed seed, so a test that repeats the
        // same purchases gets the same rolls.
        SummoningPopUpController::rollSource = [this] { return std::uniform_real_distribution<double>(0, 1)(rng); };
        MenuLinks::getCardImage = [this](platform::ui::Image* image, const std::string& id) {
            // Recorded before the null check, so a request without an image still counts.
            pictures.push_back(id);
            if (image) image->sprite = sprites.FindSprite(id);
        };
        // Two units of each rarity, listed in rarity order.
        for (int r = 1; r <= 5; ++r)
            for (int k = 0; k < 2; ++k) {
                // Ids run U1a, U1b, U2a and so on up to U5b, ten cards in total.
                CardData* c = AddCard(units, "U" + std::to_string(r) + char('a' + k), CT::Unit);
                c->rarityType = static_cast<GS::RarityType>(r);
            }
        GameSetting::SetUnitsData(&units);
        struct Look {
            const char* gate;
            platform::ui::Color back, shadow, pictureShadow;
            SummoningConfig::TimerType timer;
        };
        const Look looks[] = {
            {"Daily", {0.36f, 0.22f, 0.55f, 1}, {0.2f, 0.1f, 0.33f, 1}, {0.1f, 0.05f, 0.2f, 1}, SummoningConfig::TimerType::TypeViolet},
            {"Unit", {0.2f, 0.45f, 0.3f, 1}, {0.1f, 0.25f, 0.15f, 1}, {0.05f, 0.12f, 0.08f, 1}, SummoningConfig::TimerType::TypeGray},
            {"Hero", {0.6f, 0.35f, 0.15f, 1}, {0.35f, 0.2f, 0.08f, 1}, {0.18f, 0.1f, 0.04f, 1}, SummoningConfig::TimerType::TypeGray},
        };
        for (const Look& look : looks) {
            const char* gate = look.gate;
            auto pool = std::make_unique<SummonCard>();
            // One chance per rarity, from the lowest to the highest; the five add up to 100.
            pool->chance = {60, 25, 10, 4, 1};
            for (CardData* c : units) pool->cards.push_back(c);
            SummoningPanels g;
            g.namePanel = gate;
            g.backgroundColor = look.back;
            g.shadowColor = look.shadow;
            g.imageShadowColor = look.pictureShadow;
            g.timerType = look.timer;
            // The panel holds a plain pointer while the pools member owns the object. Moving the
            // unique_ptr below leaves the object where it is, so the pointer stays valid.
            g.summonList = {pool.get()};
            summoning.summoningPanels.push_back(g);
            pools.push_back(std::move(pool));
            // For Daily this makes Summon_Daily_1, one card for 100 gems, and Summon_Daily_2, ten
            // cards for 900.
            prices.prices.emplace_back(std::string("Summon_") + gate + "_1", PriceInfo::PurchasedCurrency::Gem, "100",
                                       PriceInfo::PurchasedProduct::Summon, "1", "");
            prices.prices.emplace_back(std::string("Summon_") + gate + "_2", PriceInfo::PurchasedCurrency::Gem, "900",
                                       PriceInfo::PurchasedProduct::Summon, "10", "");
        }
        GlobalSetting::SetSummoningConfig(&summoning);
        GlobalSetting::SetPricesInfo(&prices);
        AddStandIn("ShopPopUp");
    }
    void TearDown() override {
        GlobalSetting::SetSummoningConfig(nullptr);
        GlobalSetting::SetPricesInfo(nullptr);
    }

    SummoningPopUpController* OpenMenu() {
        GameObject* o = MenuLinks::Open(AssetsManager::SummoningPopUp());
        game.Step();
        return o ? o->GetComponent<SummoningPopUpController>() : nullptr;
    }
    // The menu, then the gate's offer through its panel.
    SummoningInfoPopUpController* OpenOffer(const std::string& gate) {
        if (!OpenMenu()) return nullptr;
        if (!driver.Tap("SummoningPanel_" + gate)) return nullptr;
        game.Step();
        return SummoningInfoPopUpController::Instance();
    }
    int32_t Resource(RT type) const { return PlayerData::GetResource(type); }
    // Counts copies rather than kinds: two summons of ten give 20, although just ten kinds exist.
    int OwnedCards() const { return static_cast<int>(PlayerData::playerCardsDictionary().size()); }

    std::mt19937_64 rng{99};
    std::vector<platform::audio::ClipPtr> extraClips;
    std::vector<std::string> pictures;
    SummoningConfig summoning;
    PricesInfo prices;
    // In gate order: 0 is Daily, 1 is Unit, 2 is Hero. Tests use these indexes to change one
    // gate's cards or chances.
    std::vector<std::unique_ptr<SummonCard>> pools;
};

}  // namespace runemarch::test
