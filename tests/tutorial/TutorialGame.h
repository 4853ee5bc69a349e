#pragma once
// The whole game booted headless for the tutorial's tests: a fresh (or given) stored profile in a
// memory store whose flushes show what a kill would leave, the real layouts and configuration,
// and the tutorial driver. One per process at a time, like HeadlessGame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "battle/CardBase.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/Preferences.h"
#include "tests/support/BattleDriver.h"
#include "tests/tutorial/TutorialDriver.h"
#include "tutorial/TutorialManager.h"

namespace runemarch::test {

class TutorialGame {
public:
    using PrefMap = platform::prefs::PrefMap;

    // A profile as a previous run flushed it (empty: a fresh profile).
    explicit TutorialGame(const PrefMap& stored = {}) : driver(headless) {
        auto p = std::make_unique<platform::prefs::MemoryPreferences>();
        for (const auto& [k, v] : stored) {
            if (const int32_t* i = std::get_if<int32_t>(&v)) p->SetInt(k, *i);
            else p->SetString(k, std::get<std::string>(v));
        }
        p->Flush();
        store = p.get();
        platform::prefs::Preferences::SetCurrent(std::move(p));
    }

    // Boots with the guide kept (the battle's own tests take it out).
    bool Boot() {
        headless.KeepTutorial();
        return headless.BootToFirstBattle();
    }
    TestGame& game() { return headless.game(); }
    platform::engine::Engine& engine() { return headless.game().engine(); }

    // What the store holds durably (what a restart would read back).
    std::string Stored(const char* key) const { return platform::prefs::ReadString(store->Flushed(), key, ""); }
    // The value of "Stage_<n-1>" in the stored stage text, -1 when absent.
    int32_t StoredStage(int n) const {
        const std::string text = Stored("TutorialStage");
        const std::string key = "Stage_" + std::to_string(n - 1) + ",";
        for (size_t at = 0; at <= text.size();) {
            size_t end = text.find(';', at);
            if (end == std::string::npos) end = text.size();
            const std::string piece = text.substr(at, end - at);
            if (piece.rfind(key, 0) == 0) return std::stoi(piece.substr(key.size()));
            at = end + 1;
        }
        return -1;
    }

    bool Play(const std::function<bool()>& done, const std::string& what, double maxRealSeconds = 600) {
        return driver.PlayUntil(done, maxRealSeconds, what);
    }

    HeadlessGame headless;
    TutorialDriver driver;
    platform::prefs::MemoryPreferences* store = nullptr;
};

// The text a help bubble shows, or empty.
inline std::string BubbleText(const TutorialInfo* info) {
    return info && info->text ? info->text->text : std::string();
}

// The guide shows the localized text of stage 1's text k in one of its bubbles.
inline bool ShowsStage1Text(std::string_view k) {
    const TutorialManager* g = TutorialManager::Instance();
    if (!g) return false;
    const std::string want = LocalizationManager::Localize("TutorialStage1.Stage_1.Text_" + std::string(k));
    for (const auto& h : g->helps)
        if (h && BubbleText(h.get()) == want) return true;
    return false;
}

// A card's canvas order and override flag.
inline int CanvasOrder(const CardBase* c) { return c && c->UI() && c->UI()->canvas ? c->UI()->canvas->sortingOrder : -1; }
inline bool CanvasOverride(const CardBase* c) {
    return c && c->UI() && c->UI()->canvas && c->UI()->canvas->overrideSorting;
}

}  // namespace runemarch::test
