// The template registry: popups' layouts by field, the icon atlases, and the live registry.
#include "tests/data/SpriteTestSupport.h"

#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/ui/LayoutFile.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;

// Checks how the static lookups of AssetsManager reach the registry that is live, the layout files
// and the open sprite bundle. Each test starts with a fresh temporary layouts folder, makes
// registries as components on game objects, sets their fields and reads them back through the
// statics. The live instance, the layouts folder and the sprite bundle are shared static state, so
// the order of creating registries, opening bundles and destroying objects is part of what each
// test checks.
class AssetsManagerTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // The four files differ on purpose. Shop's inner name, BigShop, is not its file name, so a
        // test can tell which of the two an instance takes. Outside.json really exists one level
        // above the layouts folder, so a null result for "../Outside" cannot come from a missing
        // file. Broken.json exists but stops in the middle of its JSON.
        assets_test::WriteAll(dir.path() / "layouts/WarningPopUp.json", R"({"name": "WarningPopUp"})");
        assets_test::WriteAll(dir.path() / "layouts/Custom/Shop.json", R"({"name": "BigShop"})");
        assets_test::WriteAll(dir.path() / "Outside.json", R"({"name": "Outside"})");
        assets_test::WriteAll(dir.path() / "layouts/Broken.json", R"({"name": )");
        AssetsManager::SetLayoutsFolder((dir.path() / "layouts").string());
    }
    AssetsManager* MakeRegistry(const std::string& name = "Registry") {
        return GameObject::Create(name)->AddComponent<AssetsManager>();
    }
    // Steps the game after the Destroy, so that callers look at the registry only once a frame has
    // passed.
    void Kill(GameObject* object) {
        game->engine().Destroy(object);
        game->Step();
    }

    assets_test::TempDir dir;
};

TEST_F(AssetsManagerTest, StaticsReadTheLiveRegistry) {
    platform::system::LogCapture log;
    EXPECT_EQ(AssetsManager::WarningPopUp(), nullptr);  // none is live
    EXPECT_EQ(AssetsManager::GameIcons(), nullptr);
    EXPECT_TRUE(log.Contains("AssetsManager"));

    AssetsManager* first = MakeRegistry("First");
    auto icons = std::make_shared<platform::assets::SpriteAtlas>("GameIcons");
    // Set by hand, because no bundle is open in this test to fill the field.
    first->gameIcons = icons;
    EXPECT_EQ(AssetsManager::GameIcons(), icons);
    // The field was not set here, so its default value already names the WarningPopUp layout.
    const platform::engine::Template* warning = AssetsManager::WarningPopUp();
    ASSERT_NE(warning, nullptr);
    GameObject* popup = game->engine().Instantiate(*warning);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "WarningPopUp(Clone)");

    // The field holds a path relative to the layouts folder, without the .json ending.
    first->shopPopUp = "Custom/Shop";  // a layout in a folder
    ASSERT_NE(AssetsManager::ShopPopUp(), nullptr);
    // Compares pointers: the lookup by property name and the getter must give the same template,
    // not two parsed copies.
    EXPECT_EQ(AssetsManager::TemplateByProperty("ShopPopUp"), AssetsManager::ShopPopUp());
    EXPECT_EQ(game->engine().Instantiate(*AssetsManager::ShopPopUp())->name, "BigShop(Clone)");

    // A later registry takes over; destroying the earlier one leaves it live.
    AssetsManager* second = MakeRegistry("Second");
    EXPECT_EQ(AssetsManager::instance.get(), second);
    // Null although the first registry still holds its atlas, so the getter reads the live
    // registry only.
    EXPECT_EQ(AssetsManager::GameIcons(), nullptr);
    Kill(first->gameObject());
    EXPECT_EQ(AssetsManager::instance.get(), second);
    Kill(second->gameObject());
    EXPECT_EQ(AssetsManager::instance.get(), nullptr);
}

TEST_F(AssetsManagerTest, MissingOrUnsafeTemplatesLogAndGiveNothing) {
    AssetsManager* registry = MakeRegistry();
    // "Custom//Shop" and "Custom/./Shop" would both lead a file system to the existing Shop.json,
    // so they must be turned down for their spelling.
    const std::vector<std::string> names = {"Absent", "", "Broken", "../Outside", "/tmp/Outside", "Custom//Shop",
                                            "Custom/./Shop", "Shop Popup"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each name, so a line logged for an earlier name cannot satisfy this
        // check.
        platform::system::LogCapture log;
        registry->victoryPopUp = name;
        EXPECT_EQ(AssetsManager::VictoryPopUp(), nullptr);
        // The log line names the property that was asked for, which is the same for all these
        // values; the trace above tells the names apart when a check fails.
        EXPECT_TRUE(log.Contains("VictoryPopUp"));
    }
    platform::system::LogCapture log;
    EXPECT_EQ(AssetsManager::TemplateByProperty("NoSuchPopUp"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchPopUp"));
}

TEST_F(AssetsManagerTest, AtlasesLeftEmptyComeFromTheBundle) {
    MakeRegistry();
    // This null must not be remembered: the same registry has to find Summons once the bundle is
    // open.
    EXPECT_EQ(AssetsManager::Summons(), nullptr);  // no bundle open yet
    // The part before the slash picks the atlas and the rest is the sprite's name inside it.
    // "Warden" has no such part, so GameIcons must count one sprite.
    SpriteStorage::Setup(MakeBundle({"GameIcons/Melee_Default", "Summons/Star_big", "ResourcesIcons/Coin", "Warden"}));
    auto icons = AssetsManager::GameIcons();
    ASSERT_TRUE(icons);
    EXPECT_TRUE(icons->Contains("Melee_Default"));
    EXPECT_EQ(icons->spriteCount(), 1u);
    ASSERT_TRUE(AssetsManager::Summons());
    EXPECT_TRUE(AssetsManager::Summons()->GetSprite("Star_big"));
    ASSERT_TRUE(AssetsManager::ResourcesIcons());
    EXPECT_TRUE(AssetsManager::ResourcesIcons()->Contains("Coin"));

    // The next scene's registry shares the atlases read from the same bundle.
    MakeRegistry("Next");
    // Compares the shared pointers, so an equal but newly decoded atlas would fail.
    EXPECT_EQ(AssetsManager::GameIcons(), icons);
    SpriteStorage::Setup(MakeBundle({"GameIcons/Range_Fire"}));
    MakeRegistry("AfterNewBundle");
    ASSERT_TRUE(AssetsManager::GameIcons());
    EXPECT_TRUE(AssetsManager::GameIcons()->Contains("Range_Fire"));
}

// Decoded ahead on workers (before any registry exists), the atlases are what a lookup would
// have decoded; a new bundle is decoded again, and nothing is decoded without one.
TEST_F(AssetsManagerTest, PrefetchedAtlasesAreTheBundlesAtlases) {
    AssetsManager::PrefetchAtlases();  // no bundle yet: nothing to do
    SpriteStorage::Setup(MakeBundle({"GameIcons/Melee_Default", "GameIcons/Range_Fire", "Summons/Star_big"}));
    AssetsManager::PrefetchAtlases();
    AssetsManager::PrefetchAtlases();  // already on its way
    MakeRegistry();
    auto icons = AssetsManager::GameIcons();
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->spriteCount(), 2u);
    EXPECT_TRUE(icons->GetSprite("Range_Fire"));
    ASSERT_TRUE(AssetsManager::Summons());
    EXPECT_TRUE(AssetsManager::Summons()->Contains("Star_big"));
    ASSERT_TRUE(AssetsManager::ResourcesIcons());
    // The bundle has no sprite for this atlas, and the result is an empty atlas rather than null.
    EXPECT_EQ(AssetsManager::ResourcesIcons()->spriteCount(), 0u);

    SpriteStorage::Setup(MakeBundle({"GameIcons/Heal"}));
    AssetsManager::PrefetchAtlases();
    MakeRegistry("AfterNewBundle");
    ASSERT_TRUE(AssetsManager::GameIcons());
    EXPECT_TRUE(AssetsManager::GameIcons()->Contains("Heal"));
    // The old sprite must be gone: the new bundle's atlas replaces the prefetched one and is not
    // merged with it.
    EXPECT_FALSE(AssetsManager::GameIcons()->Contains("Range_Fire"));
}

TEST_F(AssetsManagerTest, SceneFilesSetTheFieldsByName) {
    // Comes before the parse, so that the layout can name AssetsManager as a component type.
    RegisterAssetComponents();
    std::vector<std::string> errors;
    auto scene = platform::ui::ParseLayout(
        R"({"name": "Scene", "components": [{"type": "AssetsManager", "shopPopUp": "Custom/Shop",
            "inventoryPopUpPrefab": "WarningPopUp"}]})",
        "scene.json", "Scene", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    game->engine().Instantiate(*scene);
    ASSERT_TRUE(AssetsManager::instance);
    EXPECT_EQ(AssetsManager::instance->shopPopUp, "Custom/Shop");
    // The scene points the inventory field at the WarningPopUp layout, so both getters must arrive
    // at the same template.
    EXPECT_EQ(AssetsManager::InventoryPopUp(), AssetsManager::WarningPopUp());
    EXPECT_EQ(AssetsManager::instance->victoryPopUp, "VictoryPopUp");  // untouched fields keep their defaults
}

}  // namespace
}  // namespace runemarch::test
