// Card and item pictures: backs while loading, one load per picture, flips, crossing requests and
// the release of pictures no view holds.
#include "tests/data/SpriteTestSupport.h"

#include <cmath>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::ui::Image;
using platform::ui::RectTransform;

// Stages each order of request, load, flip and destruction against the static picture cache and
// reads back the sprite names that views show and the entries that remain. The fixture makes a
// bundle, hands it to the storage, then creates the storage component, and a test starts from
// there. Requests go out through GetCardImage or GetCardImageToCache, and their loads wait in the
// held list until a test completes them, except in the one test that puts the real loader back.
// Releases, flips and waits advance only as the game is stepped, so the checks depend on how much
// time a test lets pass.
class SpriteStorageTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        std::vector<std::string> names = {"Warden", "Archer", "UI/CardBack", "UI/ItemBack", "UI/BossLabel"};
        // C0 to C9 give the release test ten entries to time; C1 also serves tests that need a
        // picture besides Warden and Archer.
        for (int i = 0; i < 10; ++i) names.push_back("C" + std::to_string(i));
        bundle = MakeBundle(names);
        SpriteStorage::Setup(bundle);
        storage = MakeStorage();
    }

    // The returned pointer belongs to the engine's object, so a test must not read it after
    // passing that object to Kill.
    Image* View(const std::string& name, GameObject* parent = nullptr) {
        auto* object = GameObject::Create(name, parent);
        platform::ui::EnsureRect(object);
        return object->AddComponent<Image>();
    }
    RectTransform* Card(const std::string& name) { return platform::ui::EnsureRect(GameObject::Create(name)); }
    // A view without a sprite gives "(none)", so a failed comparison prints readable text instead
    // of crashing on null.
    static std::string Shown(const Image* image) { return image->sprite ? image->sprite->name() : "(none)"; }
    // A picture loaded and kept for the whole test.
    void Preload(const std::string& id) {
        // Without a target the storage itself holds the entry, so no release can take it during
        // the test. The request must come before Complete, which fails the test when no load of
        // that name is waiting.
        SpriteStorage::GetCardImageToCache(id);
        loads.Complete(id);
    }
    void Kill(GameObject* object) {
        // The step after Destroy gives the engine a frame to carry the destruction out before the
        // test looks again.
        game->engine().Destroy(object);
        game->Step();
    }
    // This counts the routines of the whole engine, not just the storage's, so tests compare it
    // with a value taken beforehand.
    size_t Routines() const { return game->engine().RunningRoutineCount(); }

    std::shared_ptr<AssetBundle> bundle;
    SpriteStorage* storage = nullptr;
};

TEST_F(SpriteStorageTest, ShowsTheBackWhileLoadingAndLoadsOncePerPicture) {
    Image* first = View("First");
    Image* second = View("Second");
    SpriteStorage::GetCardImage(first, "Warden");
    SpriteStorage::GetCardImage(second, "Warden");
    // The second request joins the entry made by the first, so two views cost one load.
    EXPECT_EQ(loads.waiting(), 1u);
    EXPECT_EQ(Shown(first), "UI/CardBack");
    EXPECT_EQ(Shown(second), "UI/CardBack");

    game->Step();
    loads.Complete("Warden");
    // The view whose request began the load gets its picture inside the completion call, without a
    // step; the one that joined has to look again later.
    EXPECT_EQ(Shown(first), "Warden");
    game->Step(2);  // the waiting view looks again at the next fixed step
    EXPECT_EQ(Shown(second), "Warden");
    EXPECT_EQ(first->sprite, second->sprite);
    EXPECT_EQ(first->sprite->pivot().x, 0.5f);
    EXPECT_EQ(first->sprite->pixelsPerUnit(), 100.0f);

    // Once cached, a picture shows at once and is not loaded again.
    Image* third = View("Third");
    SpriteStorage::GetCardImage(third, "Warden");
    EXPECT_EQ(Shown(third), "Warden");
    EXPECT_EQ(loads.waiting(), 0u);

    // Items wait behind the item back.
    Image* item = View("Item");
    // The final false picks the item back; the null card means there is no flip.
    SpriteStorage::GetCardImage(item, "Archer", nullptr, nullptr, false);
    EXPECT_EQ(Shown(item), "UI/ItemBack");

    // No id: nothing happens at all.
    Image* blank = View("Blank");
    SpriteStorage::GetCardImage(blank, "");
    // Not even a back is set for an empty id, so the view keeps its null sprite.
    EXPECT_EQ(blank->sprite, nullptr);
}

TEST_F(SpriteStorageTest, RealLoaderCompletesInALaterFrame) {
    // A null source replaces the held loads of the fixture with the real loader.
    SpriteStorage::SetTextureSource(nullptr);
    platform::assets::Install(game->engine());
    Image* first = View("First");
    Image* second = View("Second");
    SpriteStorage::GetCardImage(first, "Archer");
    SpriteStorage::GetCardImage(second, "Archer");
    EXPECT_EQ(platform::assets::TextureLoader::Shared().pending(), 1u);
    platform::assets::TextureLoader::Shared().WaitIdle();
    // WaitIdle only finishes the loading work; the pictures appear once the game is stepped. The
    // limit of 10 ends the test if a completion never arrives.
    EXPECT_TRUE(game->StepUntil([&] { return Shown(first) == "Archer" && Shown(second) == "Archer"; }, 10));
}

TEST_F(SpriteStorageTest, MissingPictureKeepsTheBackAndEndsEveryWait) {
    Image* first = View("First");
    Image* second = View("Second");
    const size_t before = Routines();
    SpriteStorage::GetCardImage(first, "Nope");
    SpriteStorage::GetCardImage(second, "Nope");
    // Only the joining view costs a routine, because the first one is answered by its load's
    // completion call.
    EXPECT_EQ(Routines(), before + 1);  // the second view waits on the entry
    game->Step();
    // "Nope" is not in the bundle, so the completion hands over a null texture.
    loads.Complete("Nope");
    EXPECT_EQ(Shown(first), "UI/CardBack");
    // The waiting view has to notice the failure as well as a success, otherwise its routine would
    // run on and the count below would stay one too high.
    game->Step(3);
    EXPECT_EQ(Shown(second), "UI/CardBack");
    EXPECT_EQ(Routines(), before);  // nobody waits for ever

    Image* later = View("Later");
    SpriteStorage::GetCardImage(later, "Nope");
    EXPECT_EQ(Routines(), before);
    EXPECT_EQ(Shown(later), "UI/CardBack");
}

TEST_F(SpriteStorageTest, ALaterRequestOnAnImageWinsOverAnEarlierOneFinishingLate) {
    Preload("Archer");
    Image* image = View("Image");

    // An earlier load that completes after a cached picture was shown.
    SpriteStorage::GetCardImage(image, "Warden");
    // Archer is already cached and shows at once, while the Warden load is still held and now
    // belongs to an outdated request.
    SpriteStorage::GetCardImage(image, "Archer");
    EXPECT_EQ(Shown(image), "Archer");
    game->Step();
    loads.Complete("Warden");
    EXPECT_EQ(Shown(image), "Archer");

    // An earlier wait on an entry still loading.
    Image* other = View("Other");
    // The other view has to ask first. It then owns the load, and the image's request for C1
    // becomes a wait on the entry, which is a different path from the load callback tested above.
    SpriteStorage::GetCardImage(other, "C1");
    SpriteStorage::GetCardImage(image, "C1");
    SpriteStorage::GetCardImage(image, "Archer");
    game->Step();
    loads.Complete("C1");
    // Several steps give an outdated wait the chance to look again and wrongly replace Archer.
    game->Step(3);
    EXPECT_EQ(Shown(other), "C1");
    EXPECT_EQ(Shown(image), "Archer");
}

TEST_F(SpriteStorageTest, ALaterRequestStopsAnEarlierFlip) {
    Preload("Archer");
    Preload("Warden");
    RectTransform* card = Card("Card");
    Image* image = View("Face", card->gameObject());
    int messages = 0;
    SpriteStorage::GetCardImage(image, "Archer", card, [&] { ++messages; });
    game->AdvanceSeconds(0.1);
    // This request names no card, yet the card turned by the earlier flip must still be set
    // upright, or it would stay stuck at an angle.
    SpriteStorage::GetCardImage(image, "Warden");
    EXPECT_EQ(Shown(image), "Warden");
    EXPECT_FLOAT_EQ(card->localEulerAngles().y, 0.0f);  // stands upright again
    // A whole flip is over within 0.6 s, so an earlier flip that was still running would have sent
    // its message and changed the picture by now.
    game->AdvanceSeconds(0.6);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(Shown(image), "Warden");
    EXPECT_FLOAT_EQ(card->localEulerAngles().y, 0.0f);
}

// The flip is sampled at 0.2 s, 0.3 s and 0.6 s: turned past 45 degrees with the back still
// showing, then just after the swap, then upright again. The callback records what the view shows
// at its own moment, which fixes its order relative to the swap.
TEST_F(SpriteStorageTest, FlipTurnsTheCardAndSwapsThePictureMidway) {
    Preload("Warden");
    RectTransform* card = Card("Card");
    Image* image = View("Face", card->gameObject());
    std::string shownAtMessage;
    SpriteStorage::GetCardImage(image, "Warden", card, [&] { shownAtMessage = Shown(image); });
    // Even a cached picture starts behind the back when a card is given, so that the flip has
    // something to reveal.
    EXPECT_EQ(Shown(image), "UI/CardBack");
    game->AdvanceSeconds(0.2);
    EXPECT_TRUE(shownAtMessage.empty());
    EXPECT_LT(card->localEulerAngles().y, -45.0f);
    EXPECT_EQ(Shown(image), "UI/CardBack");
    game->AdvanceSeconds(0.1);
    EXPECT_EQ(shownAtMessage, "UI/CardBack");  // the message runs just before the picture changes
    EXPECT_EQ(Shown(image), "Warden");
    game->AdvanceSeconds(0.3);
    EXPECT_NEAR(card->localEulerAngles().y, 0.0f, 1e-3);
}

TEST_F(SpriteStorageTest, FlipOfACardDestroyedInTheFirstHalfStops) {
    Preload("Warden");
    RectTransform* card = Card("Card");
    Image* image = View("Face");  // outside the card, so it outlives it
    int messages = 0;
    SpriteStorage::GetCardImage(image, "Warden", card, [&] { ++messages; });
    // At 0.1 s the flip is still in its first half, before both the message and the swap.
    game->AdvanceSeconds(0.1);
    Kill(card->gameObject());
    game->AdvanceSeconds(0.5);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(Shown(image), "UI/CardBack");
}

TEST_F(SpriteStorageTest, LoadForADestroyedViewOrCardShowsNothingButStaysCached) {
    Image* gone = View("Gone");
    SpriteStorage::GetCardImage(gone, "Warden");
    RectTransform* card = Card("Card");
    Image* face = View("Face");
    int messages = 0;
    SpriteStorage::GetCardImage(face, "Archer", card, [&] { ++messages; });
    // Two cases run together: Warden loses its view, while Archer keeps its view and loses only
    // the card it would have flipped.
    Kill(gone->gameObject());
    Kill(card->gameObject());
    loads.CompleteAll();
    game->AdvanceSeconds(0.6);
    EXPECT_EQ(Shown(face), "UI/CardBack");
    EXPECT_EQ(messages, 0);
    // The face still holds "Archer"; the picture is kept for it.
    ASSERT_TRUE(SpriteStorage::cache().Find("Archer"));
    EXPECT_TRUE(SpriteStorage::cache().Find("Archer")->GetSprite());
}

TEST_F(SpriteStorageTest, ReleasesOneUnheldPictureEveryTenthOfASecond) {
    std::vector<GameObject*> pins;
    for (int i = 0; i < 10; ++i) {
        pins.push_back(GameObject::Create("Pin" + std::to_string(i)));
        SpriteStorage::GetCardImageToCache("C" + std::to_string(i), pins.back());
    }
    Preload("Warden");  // the storage keeps this one
    loads.CompleteAll();
    // These copies outlast the cache entry, so the last checks can see that a release frees the
    // texture and sprite themselves although someone still refers to them.
    auto c0 = SpriteStorage::cache().Find("C0");
    ASSERT_TRUE(c0 && c0->GetSprite());
    auto c0Sprite = c0->GetSprite();
    auto c0Texture = c0->texture;
    // No step follows here, so the loop below sees the releases from the first one on.
    for (GameObject* pin : pins) game->engine().Destroy(pin);

    std::vector<double> releases;
    size_t count = SpriteStorage::cache().size();
    // Ten pinned pictures plus Warden.
    EXPECT_EQ(count, 11u);
    // Ten releases a tenth of a second apart take about one second, so 1.5 s leaves room for all
    // of them.
    while (game->engine().time() < 1.5) {
        game->Step(1, 0.02);
        const size_t now = SpriteStorage::cache().size();
        // The subtraction is unsigned, so a cache that grew would wrap to a huge number and fail
        // here too.
        ASSERT_LE(count - now, 1u) << "two pictures released in one frame";
        if (now < count) releases.push_back(game->engine().time());
        count = now;
    }
    ASSERT_EQ(releases.size(), 10u);
    // A release is noticed only at the end of a 0.02 s frame, so a gap may be off by one frame;
    // the extra 0.001 absorbs rounding.
    for (size_t i = 1; i < releases.size(); ++i) EXPECT_NEAR(releases[i] - releases[i - 1], 0.1, 0.021);
    EXPECT_TRUE(SpriteStorage::cache().Find("Warden"));
    EXPECT_EQ(storage->cacheSize, 1);
    // A released picture frees its pixels and its sprite at once.
    EXPECT_FALSE(c0Texture->loaded());
    EXPECT_TRUE(c0Sprite->destroyed());
}

TEST_F(SpriteStorageTest, AViewDestroyedBeforeItsPictureLoadsLeavesTheEntryToRelease) {
    Image* kept = View("Kept");
    Image* gone = View("Gone");
    SpriteStorage::GetCardImage(kept, "Warden");
    SpriteStorage::GetCardImage(gone, "Warden");
    Kill(gone->gameObject());
    loads.CompleteAll();
    // At one release every tenth of a second, 0.5 s holds several chances to drop the entry, so
    // its survival is due to the remaining view.
    game->AdvanceSeconds(0.5);
    EXPECT_TRUE(SpriteStorage::cache().Find("Warden"));  // another holder is alive
    Kill(kept->gameObject());
    game->AdvanceSeconds(0.3);
    EXPECT_FALSE(SpriteStorage::cache().Find("Warden"));
}

TEST_F(SpriteStorageTest, LateLoadsOfDroppedEntriesFreeTheirTextures) {
    // Released by the tick while its load was still running.
    Image* gone = View("Gone");
    SpriteStorage::GetCardImage(gone, "Warden");
    Kill(gone->gameObject());
    game->AdvanceSeconds(0.3);
    ASSERT_FALSE(SpriteStorage::cache().Find("Warden"));
    // The entry is gone but its load is still in the held list. The texture arrives with no one to
    // take it, and the storage has to unload it or its pixels would stay in memory.
    std::shared_ptr<Texture> late = loads.Complete("Warden");
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->loaded());
    EXPECT_FALSE(SpriteStorage::cache().Find("Warden"));

    // Dropped with the cache when a new bundle came, its view still alive.
    Image* face = View("Face");
    SpriteStorage::GetCardImage(face, "Archer");
    // A new bundle empties the cache. The held load keeps its own reference to the old bundle, so
    // it can still complete with a real texture.
    SpriteStorage::Setup(MakeBundle({"Archer"}));
    late = loads.Complete("Archer");
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->loaded());
    EXPECT_EQ(Shown(face), "UI/CardBack");

    // Asked again, the picture loads anew from the new bundle.
    SpriteStorage::GetCardImage(face, "Archer");
    loads.Complete("Archer");
    EXPECT_EQ(Shown(face), "Archer");
}

TEST_F(SpriteStorageTest, PreloadsArePinnedByTheirTargetOrByTheStorage) {
    GameObject* battle = GameObject::Create("Battle");
    SpriteStorage::GetCardImageToCache("Archer", battle);
    SpriteStorage::GetCardImageToCache("Warden");  // no target: kept for the run
    Image* view = View("View");
    SpriteStorage::GetCardImage(view, "C1");
    SpriteStorage::GetCardImageToCache("C1");  // already cached: also kept for the run
    // Archer, Warden and C1 make three; the second request for C1 found the entry and started no
    // load.
    EXPECT_EQ(loads.waiting(), 3u);
    loads.CompleteAll();
    Kill(view->gameObject());
    game->AdvanceSeconds(0.5);
    EXPECT_TRUE(SpriteStorage::cache().Find("Archer"));
    EXPECT_TRUE(SpriteStorage::cache().Find("Warden"));
    // C1 was first held only by the view, now destroyed; the later request without a target is
    // what keeps it.
    EXPECT_TRUE(SpriteStorage::cache().Find("C1"));
    Kill(battle);
    game->AdvanceSeconds(0.3);
    EXPECT_FALSE(SpriteStorage::cache().Find("Archer"));
    EXPECT_TRUE(SpriteStorage::cache().Find("Warden"));
    EXPECT_TRUE(SpriteStorage::cache().Find("C1"));
}

TEST_F(SpriteStorageTest, ReleaseStandsStillWhileGameTimeIsPaused) {
    GameObject* pin = GameObject::Create("Pin");
    SpriteStorage::GetCardImageToCache("Archer", pin);
    loads.CompleteAll();
    // The pin dies before the pause, so the entry is already free to go and only the stopped game
    // time holds it back.
    Kill(pin);
    game->engine().SetTimeScale(0);
    game->AdvanceRealSeconds(0.5);
    EXPECT_TRUE(SpriteStorage::cache().Find("Archer"));
    game->engine().SetTimeScale(1);
    game->AdvanceSeconds(0.3);
    EXPECT_FALSE(SpriteStorage::cache().Find("Archer"));
}

TEST_F(SpriteStorageTest, BacksAndBossLabelComeFromTheBundleAndTheFirstStorageStays) {
    ASSERT_TRUE(SpriteStorage::CardBackSprite());
    EXPECT_EQ(SpriteStorage::CardBackSprite()->name(), "UI/CardBack");
    ASSERT_TRUE(SpriteStorage::ItemBackSprite());
    EXPECT_EQ(SpriteStorage::ItemBackSprite()->name(), "UI/ItemBack");
    ASSERT_TRUE(SpriteStorage::BossLabel());
    EXPECT_EQ(SpriteStorage::BossLabel()->name(), "UI/BossLabel");

    // No bundle: nothing changes.
    SpriteStorage::Setup(nullptr);
    EXPECT_EQ(SpriteStorage::spriteData, bundle);

    auto* again = GameObject::Create("App2")->AddComponent<SpriteStorage>();
    game->Step();
    // A second storage component must not take over the instance, or the cache would be driven by
    // a different object than the one set up first.
    EXPECT_EQ(SpriteStorage::instance.get(), storage);
    EXPECT_EQ(again->cardBack, nullptr);  // the later one takes no part
}

TEST_F(SpriteStorageTest, TheLoadersBundleStepOpensTheBundleFile) {
    ASSERT_TRUE(DataHooks::openSpriteBundle);  // installed by the storage when it woke
    assets_test::TempDir dir;
    const std::string path = (dir.path() / "sprite_storage").string();
    platform::assets::BundleWriter writer;
    writer.Add("Mage", assets_test::MakePng(2, 2, 0xFFFFFFFF), {}, nullptr);
    std::string error;
    ASSERT_TRUE(writer.WriteFile(path, &error)) << error;

    // The capture has to exist before the failing open, or the logged line would be missed.
    platform::system::LogCapture log;
    SpriteStorage::SetBundlePath((dir.path() / "missing").string());
    DataHooks::openSpriteBundle();
    EXPECT_EQ(SpriteStorage::spriteData, bundle);  // a missing file changes nothing
    EXPECT_FALSE(log.Lines().empty());

    SpriteStorage::SetBundlePath(path);
    DataHooks::openSpriteBundle();
    ASSERT_TRUE(SpriteStorage::spriteData);
    EXPECT_TRUE(SpriteStorage::spriteData->Contains("Mage"));
}

}  // namespace
}  // namespace runemarch::test
