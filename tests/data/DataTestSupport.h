#pragma once
// Shared set-up of the game data tests: clean registries, and the small fixture configuration.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/DataHooks.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PassiveAbility.h"
#include "data/ScriptableObjectsLoader.h"
#include "platform/system/Log.h"

namespace runemarch::test {

inline std::string FixtureConfigFolder() { return std::string(RUNEMARCH_SOURCE_DIR) + "/tests/data/fixtures/config"; }

// Every test starts and ends with empty registries.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetConfigRegistries();
        DataHooks::Reset();
    }
    void TearDown() override {
        ResetConfigRegistries();
        DataHooks::Reset();
    }

    // Loads the fixture configuration into the registries.
    void LoadFixture() {
        auto error = LoadConfigFolderIntoRegistries(FixtureConfigFolder());
        ASSERT_FALSE(error.has_value()) << error->Text();
    }

    // A global configuration made in code, held by the test and set into GlobalSetting.
    GlobalConfig& UseConfig() {
        config = std::make_unique<GlobalConfig>();
        config->maxCardLevel = 40;
        config->strengthMultiplier = 1.1f;
        config->cardStageLevel = {10, 20, 30, 40};
        config->rarityExpAdditionValue = {5, 10, 20.5f, 40, 80};
        GlobalSetting::Set(config.get());
        return *config;
    }
    // Re-takes the copies after the test changed the configuration.
    void Apply() { GlobalSetting::Set(config.get()); }

    std::unique_ptr<GlobalConfig> config;
};

}  // namespace runemarch::test
