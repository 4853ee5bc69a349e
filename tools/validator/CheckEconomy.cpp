// The economy: global settings, ranks, prices and the store's gem packs, the shop's tiles, and the
// summoning gates with their pools and odds.
#include "tools/validator/Checker.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <cmath>
#include <numeric>
#include <set>

#include "campaign/summoning/SummonRoll.h"
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PassiveAbility.h"

namespace runemarch::content {

using json = nlohmann::json;
using GS = GameSetting;
using Ab = PassiveAbility::Abilities;

// Checks the global settings, the ranks, the price list and then the shop. Ranks are measured
// against maxRank from the settings, and the shop's tiles are looked up in the price list by id.
void Checker::CheckEconomy() {
    GlobalConfig* gc = GlobalSetting::GlobalConfig();
    const auto& stages = gc->CardStageLevel();
    // Starts at the second entry, so an empty or single-entry list passes. Equal neighbours fail
    // too: 10, 20, 20 is reported at the third. OnField in CheckCampaign.cpp pairs stage k with
    // the card's open ability k.
    for (size_t i = 1; i < stages.size(); ++i)
        if (stages[i] <= stages[i - 1]) Error(gc, "cardStageLevel", "stage levels must rise");
    // In a rising list the last stage is the highest, so testing it covers the others. The empty
    // test comes first because back() on an empty vector is undefined.
    if (!stages.empty() && stages.back() > gc->MaxCardLevel()) Error(gc, "cardStageLevel", "beyond maxCardLevel");
    if (gc->EvolvePrice().size() < 4) Error(gc, "evolvePrice", "needs a bill for evolving to each of rarities 2 to 5");
    if (gc->MaxRank() < 2) Error(gc, "maxRank", "must be at least 2");
    // Written as a negated >= so that a floating-point NaN would fail as well; a plain < 1 would
    // let it through.
    if (!(gc->StaminaRegenBaseValue() >= 1)) Error(gc, "staminaRegenBaseValue", "must be at least one second");
    if (!(gc->StrengthMultiplier() >= 1)) Error(gc, "strengthMultiplier", "cards must not weaken with levels");
    if (gc->CardsSlotsBuyAmount() < 1) Error(gc, "cardsSlotsBuyAmount", "must be at least 1");

    RanksConfig* ranks = GlobalSetting::Ranks();
    if (static_cast<int>(ranks->ranks.size()) != gc->MaxRank())
        Error(ranks, "ranks", "needs one row per rank up to maxRank (" + std::to_string(gc->MaxRank()) + ")");
    for (size_t r = 0; r < ranks->ranks.size(); ++r) {
        const auto& v = ranks->ranks[r].values;
        const std::string f = "ranks[" + std::to_string(r) + "].values";
        // The checks below index up to v[6], so a row of any other length is passed over.
        if (v.size() != 7) continue;
        for (int x : v)
            if (x < 0) Error(ranks, f, "negative value");
        if (v[4] < 1) Error(ranks, f + "[4]", "stamina maximum must be at least 1");
        if (v[5] < 1 || v[6] < 1) Error(ranks, f, "roster slots must be at least 1");
        if (r > 0) {
            const auto& p = ranks->ranks[r - 1].values;
            // The row before must have seven values too before it can be compared. Equal values
            // are allowed: 20 slots followed by 20 pass, 20 followed by 19 do not.
            if (p.size() == 7 && (v[4] < p[4] || v[5] < p[5] || v[6] < p[6]))
                Error(ranks, f, "stamina and slots must not shrink at a higher rank");
        }
    }

    PricesInfo* prices = GlobalSetting::PricesInfo();
    std::set<std::string> ids;
    for (const PriceInfo& p : prices->prices) {
        // insert returns false in second when the id is already in the set, so the second and
        // later uses are reported, not the first.
        if (!ids.insert(p.ID()).second) Error(prices, "prices", "the id \"" + p.ID() + "\" is used twice");
        // Only in-game prices must be numbers. A Money entry's price is the name of a store
        // product, such as 10_gems, which the gem pack check below compares as text.
        if (p.Currency() != PriceInfo::PurchasedCurrency::Money && !p.PriceValue())
            Error(prices, "prices." + p.ID() + ".price", "must be a whole number");
        if (p.Currency() == PriceInfo::PurchasedCurrency::Money && p.Product() != PriceInfo::PurchasedProduct::Gem)
            Error(prices, "prices." + p.ID(), "the store sells gem packs only");
        // The amount is tested for presence before it is dereferenced.
        if (!p.AmountValue() || *p.AmountValue() < 1) Error(prices, "prices." + p.ID() + ".amount", "must be at least 1");
    }
    // Checks one entry the game relies on: it must exist, sell the given product and cost gems. An
    // empty other skips that comparison. A missing entry returns at once, since the remaining
    // tests read through p.
    const auto need = [&](const std::string& id, PriceInfo::PurchasedProduct product, const std::string& other) {
        const PriceInfo* p = prices->FindPrice(id);
        if (!p) return Error(prices, "prices", "no entry \"" + id + "\"");
        if (p->Product() != product) Error(prices, "prices." + id + ".product", "must be " + Name(product));
        if (p->Currency() != PriceInfo::PurchasedCurrency::Gem) Error(prices, "prices." + id + ".currency", "must be Gem");
        if (!other.empty() && p->Other() != other) Error(prices, "prices." + id + ".other", "must be \"" + other + "\"");
    };
    need("Revive", PriceInfo::PurchasedProduct::Revive, "");
    need("Restore_Stamina", PriceInfo::PurchasedProduct::Resource, "Stamina");
    need("Increase_Cards_Gap", PriceInfo::PurchasedProduct::Resource, "Cards_Gap");
    // Each gate needs two summon prices, so the gate Daily needs Summon_Daily_1 and
    // Summon_Daily_2. A new or renamed gate therefore needs its price entries changed with it.
    for (const auto& gate : GlobalSetting::SummoningConfig()->SummoningPanels())
        for (const char* side : {"_1", "_2"}) need("Summon_" + gate.NamePanel() + side, PriceInfo::PurchasedProduct::Summon, "");
    // Matches on the price field of Money entries, not on their id, so a pack may have any id as
    // long as its price names the store product.
    for (const char* store : {"10_gems", "35_gems", "120_gems", "250_gems", "700_gems", "1500_gems"}) {
        bool found = false;
        for (const PriceInfo& p : prices->prices)
            found = found || (p.Currency() == PriceInfo::PurchasedCurrency::Money && p.Price() == store);
        if (!found) Error(prices, "prices", std::string("no gem pack for the store product \"") + store + "\"");
    }

    ShopConfig* shop = GlobalSetting::ShopConfig();
    // The panel kind's enum value is the index into the colours, so a kind with value 2 needs at
    // least three of them.
    for (ShopResourcesPanel kind : shop->Panels())
        if (static_cast<size_t>(EnumValue(kind)) >= shop->PanelsColor().size())
            Error(shop, "panelsColor", "no colour for the " + Name(kind) + " panel");
    // Pairs each tile list with the one product its panel may sell, so a single loop can check all
    // three.
    const std::pair<const std::vector<ShopResourcesItem>*, PriceInfo::PurchasedProduct> tiles[] = {
        {&shop->GemPanels(), PriceInfo::PurchasedProduct::Gem},
        {&shop->CoinPanels(), PriceInfo::PurchasedProduct::Coin},
        {&shop->ResourcesPanels(), PriceInfo::PurchasedProduct::Resource}};
    for (const auto& [list, product] : tiles)
        for (const ShopResourcesItem& t : *list) {
            // A tile's id serves twice: it names the icon under ResourcesIcons and finds the price
            // entry.
            const std::string f = "tile \"" + t.ID() + "\"";
            NeedSprite(shop, f, "ResourcesIcons/" + t.ID());
            const PriceInfo* p = prices->FindPrice(t.ID());
            if (!p) {
                Error(shop, f, "has no price entry");
                // Without a price entry there is nothing more to compare, and the lines below read
                // through p.
                continue;
            }
            if (p->Product() != product) Error(shop, f, "sits on the " + Name(product) + " panel but sells " + Name(p->Product()));
            // Only resource tiles are told apart by the other field, which also forms the key of
            // the tile's text. A missing text is a warning, while an unknown value is an error.
            if (product == PriceInfo::PurchasedProduct::Resource) {
                if (p->Other() != "Stamina" && p->Other() != "Cards_Gap" && p->Other() != "Add_Deck")
                    Error(prices, "prices." + t.ID() + ".other", "the shop knows Stamina, Cards_Gap and Add_Deck");
                if (!Text("PopUps.Shop.Item." + p->Other()))
                    Warn(paths.localization, "PopUps.Shop.Item." + p->Other(), "no text yet (PopUps table)");
            }
        }
}

// For each gate, gathers the rarities of the cards in its pools and compares them with the
// rarities the roll can produce. A difference in either direction is an error.
void Checker::CheckSummoning() {
    const auto& gates = GlobalSetting::SummoningConfig()->SummoningPanels();
    std::set<std::string> names;
    for (const auto& g : gates) names.insert(g.NamePanel());
    // These three gates must exist. Others may be added, and the loop below holds them to the same
    // rules.
    for (const char* known : {"Daily", "Unit", "Hero"})
        if (!names.count(known)) Error(GlobalSetting::SummoningConfig(), "summoningPanels", std::string("no gate \"") + known + "\"");
    const auto* forms = GS::TransformationsData();
    for (const auto& g : gates) {
        const std::string f = "gate \"" + g.NamePanel() + "\"";
        NeedSprite(GlobalSetting::SummoningConfig(), f, "Summons/" + g.NamePanel());
        NeedSprite(GlobalSetting::SummoningConfig(), f, "Summons/" + g.NamePanel() + "_Shadow");
        for (const char* part : {".Name", ".NameInfo", ".Description", ".Alert", ".Timer"})
            if (!Text("PopUps." + g.NamePanel() + part))
                Warn(paths.localization, "PopUps." + g.NamePanel() + part, "no text yet (PopUps table)");
        if (!Text("Info." + g.NamePanel() + ".InfoText"))
            Warn(paths.localization, "Info." + g.NamePanel() + ".InfoText", "no text yet (Info table)");
        if (g.SummonList().empty()) {
            Error(GlobalSetting::SummoningConfig(), f, "has no card pool");
            // Must skip the rest: the percentage check below reads the first pool, which an empty
            // list does not have.
            continue;
        }
        double running = 0;
        std::set<int> rarities;
        for (const SummonCard* pool : g.SummonList()) {
            const json& r = Raw(pool);
            // The raw record shows how many percentages were written. The loop below has its own
            // bounds, so a list of the wrong length can still be walked after the error.
            if (!r.contains("chance") || !r["chance"].is_array() || r["chance"].size() != 5)
                Error(pool, "chance", "needs exactly five percentages, one per rarity");
            for (size_t i = 0; i < pool->Chance().size() && i < 5; ++i) {
                if (pool->Chance()[i] < 0) Error(pool, "chance", "negative percentage");
            }
            running += std::accumulate(pool->Chance().begin(), pool->Chance().end(), 0.0);
            for (const CardData* c : pool->Cards()) {
                // Collected over all the gate's pools, so a rarity counts as present when any one
                // of them has a card of it.
                rarities.insert(EnumValue(c->RarityType()));
                if (forms && std::find(forms->begin(), forms->end(), c) != forms->end())
                    Error(pool, "cards", "a transformation form cannot be summoned: " + c->CardName());
            }
        }
        // Decimal percentages such as 33.3, 33.3 and 33.4 may miss 100 by a rounding error, hence
        // the small tolerance. The start value must stay 0.0: with an int 0 accumulate would cut
        // off fractions at each step, and 0.5 plus 99.5 would give 99.
        if (std::abs(std::accumulate(g.SummonList()[0]->Chance().begin(), g.SummonList()[0]->Chance().end(), 0.0) - 100) > 1e-6)
            Error(g.SummonList()[0], "chance", "the first pool's percentages must add up to 100");
        // What the roll's walk can reach (a later pool's entries only after earlier pools stay below 100).
        const std::vector<int> reachable = SummonRoll::ReachableRarities(g.SummonList());
        // Rarities run from 1 to 5 and are compared directly with the cards' enum values.
        for (int r = 1; r <= 5; ++r) {
            const bool reached = std::find(reachable.begin(), reachable.end(), r) != reachable.end();
            // A rarity that can be rolled needs at least one card, or the roll would have nothing
            // of that rarity to give.
            if (reached && !rarities.count(r))
                Error(g.SummonList()[0], "cards", "rarity " + std::to_string(r) + " can be rolled but no card has it");
            // The reverse case: if a pool lists a rarity 5 card but the walk never reaches 5, the
            // player could not get that card from this gate.
            if (!reached && rarities.count(r))
                Error(g.SummonList()[0], "cards", "a card of rarity " + std::to_string(r) + " can never be rolled");
        }
        (void)running;
    }
}

}  // namespace runemarch::content
