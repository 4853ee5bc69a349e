/*
 * Tests what becomes of decoded pictures and text files once they are loaded. Sprites are views
 * that share ownership of a Texture, so the tests cover both their geometry and the moment the
 * texture is released. Atlases are filled from a bundle folder or from a directory of PNGs, and
 * both ways must give the same short, sorted names. Text resources are read from a directory tree
 * and keyed by file name without extension.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/TextResources.h"
#include "platform/system/Log.h"
#include "tests/platform/assets/AssetTestUtil.h"

using namespace runemarch::platform::assets;
using namespace assets_test;

TEST(Sprite, CoversTheWholeTextureWithCentrePivotAndHundredPixelsPerUnit) {
    // The pixel buffer holds four bytes per pixel, all zero, as only the geometry matters here. At
    // 100 pixels per unit, 240 x 320 pixels become 2.4 x 3.2 units.
    auto tex = std::make_shared<Texture>("Footman", 240, 320, std::vector<uint8_t>(240 * 320 * 4));
    auto sprite = Sprite::Create(tex);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), (SpriteRect{0, 0, 240, 320}));
    EXPECT_EQ(sprite->pivot(), (runemarch::platform::engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_FLOAT_EQ(sprite->size().x, 2.4f);
    EXPECT_FLOAT_EQ(sprite->size().y, 3.2f);
    EXPECT_EQ(sprite->name(), "Footman");
    EXPECT_FALSE(Sprite::Create(nullptr));
}

TEST(Sprite, UnloadAndDestroyTakeEffectAtOnce) {
    auto tex = std::make_shared<Texture>("T", 2, 2, std::vector<uint8_t>(16, 255));
    bool uploadFreed = false;
    // A shared_ptr made from a null pointer and a deleter still owns a control block, so the
    // deleter runs when the last owner lets go. That makes it a probe for the release of
    // backendData without a real upload.
    tex->backendData = std::shared_ptr<void>(nullptr, [&](void*) { uploadFreed = true; });
    auto a = Sprite::Create(tex), b = Sprite::Create(tex);
    tex->Unload();
    EXPECT_TRUE(uploadFreed);
    EXPECT_FALSE(tex->loaded());
    EXPECT_TRUE(tex->pixels().empty());
    EXPECT_EQ(tex->PixelAt(0, 0), 0u);
    // The sprite still holds its texture, but with the pixels unloaded it no longer counts as
    // valid.
    EXPECT_FALSE(a->valid());

    std::weak_ptr<Texture> weak = tex;
    // With the test's own reference gone, only the two sprites keep the texture alive, so the weak
    // pointer shows exactly when the last of them lets go.
    tex.reset();
    a->Destroy();
    EXPECT_TRUE(a->destroyed());
    EXPECT_FALSE(a->texture());
    EXPECT_FALSE(weak.expired());  // b still holds it
    b->Destroy();
    EXPECT_TRUE(weak.expired());
}

TEST(SpriteAtlas, FromABundleFolderByShortName) {
    BundleWriter w;
    w.Add("GameIcons/Melee_Fire", MakePng(4, 4, 0xFF0000FF), {}, nullptr);
    w.Add("GameIcons/Buff", MakePng(2, 2, 0x00FF00FF), {}, nullptr);
    // An entry in a nested folder: it must not appear among the names of the GameIcons atlas,
    // neither as Other nor as Sub/Other.
    w.Add("GameIcons/Sub/Other", MakePng(2, 2, 0x0000FFFF), {}, nullptr);
    w.Add("UI/Panel", MakePng(8, 8, 0xFFFFFFFF), {3, 3, 3, 3}, nullptr);
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    ASSERT_TRUE(bundle);

    auto icons = SpriteAtlas::LoadFromBundle(bundle.get(), "GameIcons");
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->Names(), (std::vector<std::string>{"Buff", "Melee_Fire"}));
    auto fire = icons->GetSprite("Melee_Fire");
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->name(), "Melee_Fire");
    EXPECT_EQ(fire->texture()->PixelAt(1, 1), 0xFF0000FFu);
    EXPECT_FALSE(icons->GetSprite("Melee_Frost"));
    // Within an atlas the folder is not part of the name, so the full bundle name finds nothing.
    EXPECT_FALSE(icons->GetSprite("GameIcons/Buff"));

    auto ui = SpriteAtlas::LoadFromBundle(bundle.get(), "UI");
    EXPECT_EQ(ui->GetSprite("Panel")->border(), (SpriteBorder{3, 3, 3, 3}));
    EXPECT_FALSE(SpriteAtlas::LoadFromBundle(nullptr, "UI"));
}

TEST(SpriteAtlas, FromADirectoryOfPngs) {
    TempDir dir;
    auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteAll(dir.path() / name, std::string(bytes.begin(), bytes.end()));
    };
    put("Coin.png", MakePng(3, 3, 0xF2C230FF));
    put("Panel.png", MakePng(9, 9, 0xFFFFFFFF));
    put("notes.txt", {'x'});
    // Directories are not searched in depth either: Deep is absent from the names checked below.
    put("Sub/Deep.png", MakePng(1, 1, 0));
    // Borders for loose PNGs come from this file, keyed by the name without extension. Different
    // values on the four sides would reveal a swapped order.
    WriteAll(dir.path() / "borders.json", R"({"Panel": [4, 3, 2, 1]})");
    runemarch::platform::system::LogCapture log;
    // A correct PNG signature followed by rubbish. The file must be logged and left out while the
    // rest of the atlas still loads.
    put("Bad.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3});

    auto atlas = SpriteAtlas::LoadFromDirectory(dir.path().string(), "Resources");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name(), "Resources");
    EXPECT_EQ(atlas->Names(), (std::vector<std::string>{"Coin", "Panel"}));
    EXPECT_EQ(atlas->GetSprite("Coin")->texture()->PixelAt(2, 2), 0xF2C230FFu);
    EXPECT_EQ(atlas->GetSprite("Panel")->border(), (SpriteBorder{4, 3, 2, 1}));
    EXPECT_TRUE(log.Contains("Bad"));
    EXPECT_FALSE(SpriteAtlas::LoadFromDirectory((dir.path() / "missing").string()));
}

TEST(TextResources, EveryTextFileOfAFolderByNameSorted) {
    TempDir dir;
    WriteAll(dir.path() / "Menu.csv", "\xEF\xBB\xBFkey,English\nPlay,Play\n");
    WriteAll(dir.path() / "Battle.txt", "battle");
    WriteAll(dir.path() / "more/Cards.json", "{}");
    // Shares the name Menu with Menu.csv one level up. One of the two is kept, here the one in the
    // top folder, and the clash is logged.
    WriteAll(dir.path() / "more/Menu.txt", "shadowed");
    WriteAll(dir.path() / "icon.png", "not text");
    runemarch::platform::system::LogCapture log;

    auto all = LoadTextResources(dir.path().string());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "Battle");
    EXPECT_EQ(all[1].name, "Cards");
    EXPECT_EQ(all[2].name, "Menu");
    EXPECT_EQ(all[2].contents, "key,English\nPlay,Play\n");  // byte-order mark dropped
    EXPECT_TRUE(log.Contains("same name"));
    EXPECT_TRUE(LoadTextResources((dir.path() / "nothing").string()).empty());
}
