// The profile's stored texts: each input line is the value of one stored key, in the order
// below, and the whole start-up load runs over them, then the saves that write them back.
#include <vector>

#include "FuzzSupport.h"
#include "data/PlayerData.h"
#include "data/StringModifier.h"
#include "data/TimersController.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/Preferences.h"

namespace {
const char* const kKeys[] = {"CardsProgress", "SaveDeck_0",        "SaveDeck_1",       "LevelProgress",
                             "Resources",     "Items",             "BattleItems",      "NewCards",
                             "CraftTimeStart", "CraftDateTimers_0", "CraftDateTimers_1", "GameDateTimers_0",
                             "GameDateTimers_1"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace runemarch;
    using platform::prefs::Preferences;
    fuzz::QuietLog();
    // Never destroyed: the engine's tables are statics that may be gone at exit.
    static platform::engine::Engine& engine = *new platform::engine::Engine;
    static TimersController* timers = engine.CreateObject("App")->AddComponent<TimersController>();

    Preferences::SetCurrent(std::make_unique<platform::prefs::MemoryPreferences>());
    const auto lines = StringModifier::SplitString(fuzz::Text(data, size), '\n');
    for (size_t i = 0; i < lines.size() && i < std::size(kKeys); ++i) Preferences::SetString(kKeys[i], lines[i]);
    if (lines.size() > std::size(kKeys)) Preferences::SetInt("Rank", static_cast<int32_t>(lines.back().size()));

    PlayerData::Reset();
    PlayerData::LoadData();
    PlayerData::LoadResources();
    PlayerData::LoadLevelProgress();
    PlayerData::LoadItems();
    PlayerData::LoadBattleItemsDeck();
    timers->Load();
    (void)PlayerData::GetTotalUnitsExpSum();
    (void)PlayerData::GetTotalHeroesExpSum();
    (void)PlayerData::PlayerRank();
    for (const CardRef& card : PlayerData::GetAllCards()) {
        const std::string text = PlayerData::SaveCard(*card);
        (void)PlayerData::LoadCard(text.substr(0, text.size() - 1));
    }
    PlayerData::SaveAll();
    PlayerData::SaveLevelProgress();
    timers->Tick();
    timers->Save();
    PlayerData::Reset();
    return 0;
}
