/*
 * Keeps a single process-wide record of configuration pointers and copied values, and computes the
 * level, price and rank rules from it. Level rules and coin prices build on GetExpToLvl, rank
 * rules on GetExpToRank. The two families round differently: level totals add fractional steps and
 * round up once, rank totals add steps already rounded up. The setters must run first, since until
 * then the rules fall back to 0, nullptr or an empty list.
 */
#include "data/GlobalSetting.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "data/CardData.h"
#include "data/EconomyConfig.h"
#include "data/Numeric.h"
#include "platform/system/Log.h"

namespace runemarch {
namespace {

// The raw pointers are borrowed: nothing here deletes them, so each object must outlive its stay
// in the record.
struct State {
    GlobalConfig* globalConfig = nullptr;
    int32_t startCoins = 0;
    int32_t skipCraftGems = 0;
    float cardLongTapDelay = 0;
    int32_t maxCardLevel = 0;
    float strengthMultiplier = 0;
    std::vector<int32_t>* cardStageLevel = nullptr;
    platform::engine::Color whiteColor = platform::engine::Color::Black();
    platform::engine::Color greenColor = platform::engine::Color::Black();
    platform::engine::Color redColor = platform::engine::Color::Black();
    PricesInfo* pricesInfo = nullptr;
    ShopConfig* shopConfig = nullptr;
    SummoningConfig* summoningConfig = nullptr;
    RanksConfig* ranksConfig = nullptr;
    std::vector<platform::engine::Ref<TopBarController>> topBarControllers;
};

State& S() {
    // Built on the first call, so the registry also works when another static initializer reaches
    // it early. Access is not locked.
    static State s;
    return s;
}

// A power in double precision taken back to single precision, as the curves are defined.
float PowF(float base, int32_t exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// Seven significant digits, the way the tables have always been read ("15.3", not "15.299999").
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

}  // namespace

// Scalars and colours are copied once, so a later edit of the configuration reaches their getters
// only through another Set, while the curve rules see it at once. Null clears just what came from
// the configuration; prices, shop, summoning, ranks and top bars stay.
void GlobalSetting::Set(::runemarch::GlobalConfig* config) {
    State& s = S();
    s.globalConfig = config;
    if (!config) {
        s.startCoins = s.skipCraftGems = s.maxCardLevel = 0;
        s.cardLongTapDelay = s.strengthMultiplier = 0;
        s.cardStageLevel = nullptr;
        s.whiteColor = s.greenColor = s.redColor = Color::Black();
        return;
    }
    s.startCoins = config->StartCoins();
    s.skipCraftGems = config->SkipCraftGems();
    s.cardLongTapDelay = config->CardLongTapDelay();
    s.maxCardLevel = config->MaxCardLevel();
    s.strengthMultiplier = config->StrengthMultiplier();
    // A pointer into the configuration, not a copy: it dangles if the configuration is destroyed
    // before Set or Reset replaces it.
    s.cardStageLevel = &config->CardStageLevel();
    s.whiteColor = config->WhiteColor();
    s.greenColor = config->GreenColor();
    s.redColor = config->RedColor();
}

::runemarch::GlobalConfig* GlobalSetting::GlobalConfig() { return S().globalConfig; }
int32_t GlobalSetting::StartCoins() { return S().startCoins; }
int32_t GlobalSetting::SkipCraftGems() { return S().skipCraftGems; }
float GlobalSetting::CardLongTapDelay() { return S().cardLongTapDelay; }
int32_t GlobalSetting::MaxCardLevel() { return S().maxCardLevel; }
float GlobalSetting::StrengthMultiplier() { return S().strengthMultiplier; }
std::vector<int32_t>* GlobalSetting::CardStageLevel() { return S().cardStageLevel; }

GlobalSetting::Color GlobalSetting::GetColor(TextColor textColor) {
    switch (textColor) {
        case TextColor::White: return S().whiteColor;
        case TextColor::Green: return S().greenColor;
        case TextColor::Red: return S().redColor;
    }
    return Color::Black();
}

::runemarch::PricesInfo* GlobalSetting::PricesInfo() { return S().pricesInfo; }
void GlobalSetting::SetPricesInfo(::runemarch::PricesInfo* value) {
    // The first non-null value wins. Later calls are ignored without a log line, and null cannot
    // clear it; only Reset makes room for another.
    if (!S().pricesInfo) S().pricesInfo = value;
}
::runemarch::ShopConfig* GlobalSetting::ShopConfig() { return S().shopConfig; }
void GlobalSetting::SetShopConfig(::runemarch::ShopConfig* value) {
    if (!S().shopConfig) S().shopConfig = value;
}
::runemarch::SummoningConfig* GlobalSetting::SummoningConfig() { return S().summoningConfig; }
void GlobalSetting::SetSummoningConfig(::runemarch::SummoningConfig* value) {
    if (!S().summoningConfig) S().summoningConfig = value;
}
RanksConfig* GlobalSetting::Ranks() { return S().ranksConfig; }
// Replaces whatever is held; null brings the stamina and slot limits back to 0.
void GlobalSetting::SetRanks(RanksConfig* value) { S().ranksConfig = value; }

std::vector<platform::engine::Ref<TopBarController>>& GlobalSetting::TopBarControllers() {
    return S().topBarControllers;
}

// --- growth and price rules ---

float GlobalSetting::GetExpToLvl(int32_t level) {
    const auto* c = S().globalConfig;
    // Level 1 is the starting point and costs nothing; the guard also keeps the exponent from
    // going negative. With base 100 and multiplier 1.5, levels 2, 3 and 4 cost 100, 150 and 225.
    if (!c || level < 2) return 0;
    return c->BaseExpValue() * PowF(c->ExpMultCoefficient(), level - 2);
}

int32_t GlobalSetting::GetExpToLevel(int32_t level) { return CeilToInt(GetExpToLvl(level)); }

namespace {
// Sums over levels stop here whatever level they are asked for: far past any card's maximum, the
// single-precision sums are infinite or saturated long before, so a level read from a damaged
// profile costs a bounded loop, not minutes.
constexpr int32_t kSummedLevelLimit = 1000;
// With a maximum card level of 60, a request for 5000 sums 1000 levels; a maximum of 1200 would
// raise the limit to 1200. Zero and negative levels pass through and leave the callers' sums at 0.
int32_t SummedLevel(int32_t level) { return std::min(level, std::max(kSummedLevelLimit, GlobalSetting::MaxCardLevel())); }
}  // namespace

int32_t GlobalSetting::GetExpSumToLevel(int32_t level) {
    float sum = 0;
    // Float addition depends on order, so summing from the lowest level up could move a total
    // across a whole number and change its ceiling.
    for (int32_t k = SummedLevel(level); k >= 1; --k) sum += GetExpToLvl(k);
    return CeilToInt(sum);
}

// With base 10 and multiplier 1.05 the steps cost 0, 10, 11 and 12. An exp of 32 pays for level 3
// and returns 11, whereas GetLevelFromExp gives 4, because its unrounded sum 31.525 rounds up to
// 32. A negative exp comes back unchanged with level 1.
int32_t GlobalSetting::ClampTotalExpToLevel(int32_t exp, int32_t maxLevel, int32_t& reachedLevel) {
    reachedLevel = 1;
    int64_t rest = exp;
    for (int32_t level = 1;; ++level) {
        const int64_t left = rest - GetExpToLevel(level);
        if (left < 0) return SaturateToInt(rest);
        reachedLevel = level;
        rest = left;
        if (level >= maxLevel) break;
    }
    // Experience beyond the last level is handed back, not dropped.
    reachedLevel = maxLevel;
    return SaturateToInt(rest);
}

// Level 1 needs 0, so a non-negative exp gives at least 1 once a maximum level is set. Each pass
// sums its level afresh, so the cost grows with the square of the maximum.
int32_t GlobalSetting::GetLevelFromExp(int32_t exp) {
    if (exp < 0) return 0;
    int32_t result = 0;
    for (int32_t level = 1; level <= MaxCardLevel(); ++level)
        if (GetExpSumToLevel(level) <= exp) result = level;
    return result;
}

float GlobalSetting::GetUpgradePriceToLvl(int32_t level) {
    const auto* c = S().globalConfig;
    if (!c) return 0;
    return GetExpToLvl(level) * c->PriceMultCoefficient();
}

// Rounds once, after pricing the fractional steps. With steps 10, 10.5 and 11.025 at 3 coins each
// the total is 95, while GetUpgradePriceFromExp on the rounded 32 gives 96.
int32_t GlobalSetting::GetUpgradePriceSumToLevel(int32_t level) {
    float sum = 0;
    for (int32_t k = SummedLevel(level); k >= 1; --k) sum += GetUpgradePriceToLvl(k);
    return CeilToInt(sum);
}

int32_t GlobalSetting::GetUpgradePriceFromExp(int32_t exp) {
    const auto* c = S().globalConfig;
    if (!c) return 0;
    return CeilToInt(c->PriceMultCoefficient() * static_cast<float>(exp));
}

int32_t GlobalSetting::GetExpSumFromCard(int32_t level, GameSetting::RarityType rarity) {
    const auto* c = S().globalConfig;
    float sum = 0;
    // Level 0 adds nothing, so this is the sum of GetExpSumToLevel; the rarity bonus joins before
    // the single rounding.
    for (int32_t k = SummedLevel(level); k >= 0; --k) sum += GetExpToLvl(k);
    const float bonus = c ? c->RarityExpAdditionValue(EnumValue(rarity)) : 0.0f;
    return CeilToInt(sum + bonus);
}

int32_t GlobalSetting::GetExpToRank(int32_t inRank) {
    const auto* c = S().globalConfig;
    if (!c || inRank < 2) return 0;
    return CeilToInt(c->RankBaseExpValue() * PowF(c->RankExpMultCoefficient(), inRank - 2));
}

int32_t GlobalSetting::GetAllExpToRank(int32_t inRank) {
    const auto* c = S().globalConfig;
    if (!c) return 0;
    const int32_t rank = inRank > c->MaxRank() ? c->MaxRank() : inRank;
    if (rank < 2) return 0;
    float sum = 0;
    // Adds whole steps, matching what ClampExpToRank subtracts as long as the float sum stays
    // exact, up to about 16.7 million.
    for (int32_t k = 0; k <= rank; ++k) sum += static_cast<float>(GetExpToRank(k));
    return CeilToInt(sum);
}

int32_t GlobalSetting::ClampExpToRank(int32_t exp, int32_t& reachedRank) {
    const auto* c = S().globalConfig;
    // Without a configuration the highest rank is 0, so a non-negative exp is returned whole with
    // rank 0.
    const int32_t maxRank = c ? c->MaxRank() : 0;
    reachedRank = 1;
    int64_t rest = exp;
    for (int32_t rank = 1;; ++rank) {
        const int64_t left = rest - GetExpToRank(rank);
        if (left < 0) return SaturateToInt(rest);
        reachedRank = rank;
        rest = left;
        if (rank >= maxRank) break;
    }
    reachedRank = maxRank;
    return SaturateToInt(rest);
}

const ResourcesPrice* GlobalSetting::GetResourcePriceForEvolve(GameSetting::RarityType updateToRarity) {
    const auto* c = S().globalConfig;
    // The list starts at R2: R2 reads entry 0 and R5 entry 3, while R1 gives -1 and so nullptr.
    const int32_t index = EnumValue(updateToRarity) - 2;
    if (!c || index < 0 || index >= static_cast<int32_t>(c->EvolvePrice().size())) return nullptr;
    return &c->EvolvePrice()[static_cast<size_t>(index)];
}

int32_t GlobalSetting::GetStaminaMaxValue(int32_t rank) {
    return S().ranksConfig ? S().ranksConfig->GetStaminaMaxValue(rank) : 0;
}

int32_t GlobalSetting::GetStaminaRegenTime() {
    const auto* c = S().globalConfig;
    return c ? CeilToInt(c->StaminaRegenBaseValue()) : 0;
}

int32_t GlobalSetting::GetCardsSlotsByRank(int32_t rank) {
    return S().ranksConfig ? S().ranksConfig->GetUnitSlotsMaxValue(rank) : 0;
}

int32_t GlobalSetting::GetHeroSlotsByRank(int32_t rank) {
    return S().ranksConfig ? S().ranksConfig->GetHeroSlotsMaxValue(rank) : 0;
}

int32_t GlobalSetting::GetSlotsAddAMount() {
    const auto* c = S().globalConfig;
    return c ? c->CardsSlotsBuyAmount() : 0;
}

int32_t GlobalSetting::GetSlotsAddPrice() {
    const auto* c = S().globalConfig;
    return c ? c->SlotGemsPrice() : 0;
}

// Null entries are skipped, so the deck can be shorter than the configured list; repeated cards
// stay repeated.
std::vector<std::string> GlobalSetting::GetStartDeck() {
    std::vector<std::string> deck;
    if (const auto* c = S().globalConfig)
        for (const CardData* card : c->StartDeckCardsIds())
            if (card) deck.push_back(card->CardName());
    return deck;
}

std::vector<std::string> GlobalSetting::TestTableLines() {
    std::vector<std::string> lines;
    for (int32_t level = 1; level <= 70; ++level) {
        std::vector<std::string> values{std::to_string(level), FloatText(GetUpgradePriceToLvl(level)),
                                        std::to_string(GetUpgradePriceSumToLevel(level)),
                                        FloatText(GetExpToLvl(level)), std::to_string(GetExpSumToLevel(level))};
        for (int32_t r = 1; r <= 5; ++r)
            values.push_back(std::to_string(GetExpSumFromCard(level, static_cast<GameSetting::RarityType>(r))));
        // Ten values with a "-" part between each two: nineteen parts joined by spaces.
        std::string line;
        for (size_t i = 0; i < values.size(); ++i) line += (i ? " - " : "") + values[i];
        lines.push_back(std::move(line));
    }
    // Past the highest rank the step column keeps growing while the total column stays flat,
    // because only GetAllExpToRank caps the rank.
    for (int32_t rank = 1; rank <= 102; ++rank)
        lines.push_back(std::to_string(rank) + " - " + std::to_string(GetExpToRank(rank)) + " - " +
                        std::to_string(GetAllExpToRank(rank)));
    return lines;
}

void GlobalSetting::TEST_TABLE() {
    for (const std::string& line : TestTableLines()) platform::system::LogInfo(line);
}

// Drops the pointers without deleting their objects and empties the top bar list.
void GlobalSetting::Reset() { S() = State{}; }

}  // namespace runemarch
