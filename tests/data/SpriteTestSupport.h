#pragma once
// Shared set-up of the picture tests: a small bundle made on the fly, and texture loads the test
// completes by hand (as the loader would, on the main thread in a later frame).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/AssetsManager.h"
#include "data/DataHooks.h"
#include "data/SpriteStorage.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/TextureLoader.h"
#include "tests/platform/assets/AssetTestUtil.h"
#include "tests/support/TestGame.h"

namespace runemarch::test {

using platform::assets::AssetBundle;
using platform::assets::Texture;

// A bundle of one-colour pictures under the given names.
inline std::shared_ptr<AssetBundle> MakeBundle(const std::vector<std::string>& names) {
    platform::assets::BundleWriter writer;
    uint32_t colour = 0x204060FF;
    for (const auto& name : names) {
        std::string error;
        EXPECT_TRUE(writer.Add(name, assets_test::MakePng(4, 4, colour), {}, &error)) << error;
        colour += 0x10000000;
    }
    auto bundle = AssetBundle::LoadFromMemory(writer.Build());
    EXPECT_TRUE(bundle);
    return bundle;
}

// Texture loads held until the test completes them.
class HeldLoads {
public:
    struct Load {
        std::shared_ptr<const AssetBundle> bundle;
        std::string name;
        std::function<void(std::shared_ptr<Texture>)> done;
    };

    SpriteStorage::TextureSource Source() {
        return [this](std::shared_ptr<const AssetBundle> bundle, std::string name,
                      std::function<void(std::shared_ptr<Texture>)> done) {
            started.push_back({std::move(bundle), std::move(name), std::move(done)});
        };
    }
    // Completes the oldest waiting load of `name` with the bundle's picture (or none); returns the
    // texture handed over.
    std::shared_ptr<Texture> Complete(std::string name) {
        for (size_t i = 0; i < started.size(); ++i) {
            if (started[i].name != name) continue;
            Load load = std::move(started[i]);
            started.erase(started.begin() + static_cast<std::ptrdiff_t>(i));
            std::shared_ptr<Texture> texture = load.bundle ? load.bundle->LoadTexture(name) : nullptr;
            load.done(texture);
            return texture;
        }
        ADD_FAILURE() << "no load of " << name << " is waiting";
        return nullptr;
    }
    void CompleteAll() {
        while (!started.empty()) Complete(started.front().name);
    }
    size_t waiting() const { return started.size(); }

private:
    std::vector<Load> started;
};

// A fresh game with the storage on the persistent application object, the given bundle set up
// and loads held.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteStorage::ResetStatics();
        AssetsManager::ResetStatics();
        DataHooks::Reset();
        game = std::make_unique<TestGame>();
        SpriteStorage::SetTextureSource(loads.Source());
    }
    void TearDown() override {
        game.reset();
        SpriteStorage::ResetStatics();
        AssetsManager::ResetStatics();
        DataHooks::Reset();
        platform::assets::TextureLoader::Shared().WaitIdle();
        platform::assets::TextureLoader::Shared().Reset();
    }

    SpriteStorage* MakeStorage() {
        auto* app = platform::engine::GameObject::Create("App");
        game->engine().DontDestroyOnLoad(app);
        auto* storage = app->AddComponent<SpriteStorage>();
        game->Step();  // it starts
        return storage;
    }

    std::unique_ptr<TestGame> game;
    HeldLoads loads;
};

}  // namespace runemarch::test
