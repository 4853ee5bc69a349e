/*
 * Tests finding sprites and atlases by name in a bundle built in memory. BundleWriter packs three
 * small PNGs, AssetBundle parses the bytes, and the lookup decodes pictures on demand or ahead of
 * time through Prefetch. The checks follow two counts: cachedSprites() for remembered names,
 * misses included, and decodedTextures() for pictures. Both must start again from zero when the
 * bundle changes, or a name would go on giving the old picture.
 */
#include "platform/assets/BundleSpriteLookup.h"

#include <gtest/gtest.h>

#include "platform/assets/SpriteAtlas.h"
#include "tests/platform/assets/AssetTestUtil.h"

using namespace runemarch::platform::assets;
using namespace assets_test;

namespace {

// The panel's colour is a parameter so that two bundles with the same entry names can be told
// apart by one pixel.
std::shared_ptr<AssetBundle> SmallBundle(uint32_t panelColour = 0xFFFFFFFF) {
    BundleWriter w;
    w.Add("UI/Panel", MakePng(8, 6, panelColour), {3, 2, 1, 0}, nullptr);
    w.Add("GameIcons/Buff", MakePng(2, 2, 0x00FF00FF), {}, nullptr);
    w.Add("GameIcons/Melee_Fire", MakePng(4, 4, 0xFF0000FF), {}, nullptr);
    return AssetBundle::LoadFromMemory(w.Build());
}

}  // namespace

TEST(BundleSpriteLookup, FindsEntriesByFullNameWithTheirBorderOnceEach) {
    BundleSpriteLookup lookup(SmallBundle());
    auto panel = lookup.FindSprite("UI/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(lookup.SpriteName(*panel), "UI/Panel");
    EXPECT_EQ(panel->border(), (SpriteBorder{3, 2, 1, 0}));
    EXPECT_EQ(lookup.SpriteSize(*panel), (runemarch::platform::engine::Vec2{8, 6}));
    EXPECT_EQ(lookup.FindSprite("UI/Panel"), panel) << "decoded once, then shared";
    // Unknown names, short names and the empty name find nothing; a miss is remembered too.
    EXPECT_FALSE(lookup.FindSprite("UI/Missing"));
    EXPECT_FALSE(lookup.FindSprite("Panel"));
    EXPECT_FALSE(lookup.FindSprite(""));
    // Three names are remembered: the hit UI/Panel and the misses UI/Missing and Panel. The empty
    // name adds no entry.
    EXPECT_EQ(lookup.cachedSprites(), 3u);
}

TEST(BundleSpriteLookup, AtlasesAreBundleFoldersKeptOnceLoaded) {
    BundleSpriteLookup lookup(SmallBundle());
    auto icons = lookup.FindAtlas("GameIcons");
    ASSERT_TRUE(icons);
    EXPECT_EQ(lookup.AtlasName(*icons), "GameIcons");
    EXPECT_EQ(icons->Names(), (std::vector<std::string>{"Buff", "Melee_Fire"}));
    EXPECT_EQ(lookup.FindAtlas("GameIcons"), icons);
    EXPECT_FALSE(lookup.FindAtlas(""));
}

TEST(BundleSpriteLookup, WithoutABundleNothingIsFoundAndANewBundleForgetsTheOld) {
    BundleSpriteLookup lookup;
    EXPECT_FALSE(lookup.FindSprite("UI/Panel"));
    EXPECT_FALSE(lookup.FindAtlas("GameIcons"));

    lookup.SetBundle(SmallBundle(0xFF0000FF));
    auto red = lookup.FindSprite("UI/Panel");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->texture()->PixelAt(0, 0), 0xFF0000FFu);
    // The same name was just found in the red bundle, so a sprite left in the cache would show
    // here as 0xFF0000FF.
    lookup.SetBundle(SmallBundle(0x0000FFFF));
    auto blue = lookup.FindSprite("UI/Panel");
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->texture()->PixelAt(0, 0), 0x0000FFFFu);
    lookup.SetBundle(nullptr);
    EXPECT_FALSE(lookup.FindSprite("UI/Panel"));
    EXPECT_EQ(lookup.cachedSprites(), 0u);
}

TEST(BundleSpriteLookup, APrefetchedPictureIsTheOneLookupsFindAndASpriteSharesItsAtlasPicture) {
    BundleSpriteLookup lookup(SmallBundle(0x123456FF));
    // A folder and an entry are decoded on the worker; unknown names are ignored.
    lookup.Prefetch({"GameIcons", "UI/Panel", "UI/Missing", "Nowhere", ""});
    // Nothing waits for the worker between Prefetch and this lookup, so FindSprite must cope with
    // a decode that may still be running. The count of 3 below shows that it did not decode the
    // panel again.
    auto panel = lookup.FindSprite("UI/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->texture()->PixelAt(0, 0), 0x123456FFu);
    EXPECT_EQ(panel->border(), (SpriteBorder{3, 2, 1, 0}));
    EXPECT_EQ(lookup.decodedTextures(), 3u) << "the folder's two pictures and the panel, once each";

    auto icons = lookup.FindAtlas("GameIcons");
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->Names(), (std::vector<std::string>{"Buff", "Melee_Fire"}));
    auto fire = lookup.FindSprite("GameIcons/Melee_Fire");
    ASSERT_TRUE(fire);
    EXPECT_EQ(lookup.SpriteName(*fire), "GameIcons/Melee_Fire");
    // The sprite from the full name and the one from the atlas have different names,
    // GameIcons/Melee_Fire and Melee_Fire, yet must point to the same texture object.
    EXPECT_EQ(fire->texture(), icons->GetSprite("Melee_Fire")->texture()) << "one decode for both ways in";
    EXPECT_EQ(lookup.decodedTextures(), 3u);

    // Prefetching what is decoded does nothing; a new bundle drops the old pictures.
    lookup.Prefetch({"GameIcons"});
    EXPECT_EQ(lookup.decodedTextures(), 3u);
    lookup.SetBundle(SmallBundle());
    EXPECT_EQ(lookup.decodedTextures(), 0u);
}
