// The three battle scenes as the player sees them: each loads headless with the real layouts,
// configuration and sprite bundle, deals its opening, and is rendered off-screen at the default
// window (540 x 960) and probed at a few pixels. The objects the tutorial looks up by name are
// checked in every layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "battle/CardBase.h"
#include "battle/CardFXController.h"
#include "battle/ParticlePlay.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/GameController.h"
#include "battle/GameSceneController.h"
#include "platform/assets/TextureLoader.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutFile.h"
#include "platform/ui/LayoutGroups.h"
#include "tests/support/BattleDriver.h"
#include "tests/support/HeadlessShotFixture.h"

namespace runemarch::test {
namespace {

namespace render = platform::render;
namespace ui = platform::ui;
using platform::engine::GameObject;
using platform::engine::Vec3;

class BattleSceneTest : public HeadlessShotFixture {
protected:
    // The opening deal is over and every card has settled.
    bool WaitForDeal() {
        // The opening holds the turn closed from its first frame until every card has settled.
        game().AdvanceSeconds(1.0);
        return game().StepUntil([] { return BattleDriver::PlayerTurnOpen(); }, 60 * 30);
    }

    static uint32_t Rgb(uint32_t rgba) { return rgba >> 8; }
    uint32_t PixelAt(std::pair<int, int> p) const { return shot.PixelAt(p.first, p.second); }
    static int Channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }
    static int Brightness(uint32_t rgb) { return Channel(rgb, 16) + Channel(rgb, 8) + Channel(rgb, 0); }

    // The screen point (pixels, y down) of a world position.
    static std::pair<int, int> ScreenOf(Vec3 world) {
        const Vec3 s = ui::MainView().WorldToScreenPoint(world);
        return {int(s.x), int(float(ui::Screen::height()) - s.y)};
    }

    // Every card of a side stands in its slot on screen, drawn (its frame is not the backdrop).
    void ExpectCardsDrawn(GameSetting::GroupTypes side, const char* what) {
        FieldController* field = FieldController::instance();
        ASSERT_NE(field, nullptr);
        CardList* cards = field->GetCards(side);
        ASSERT_NE(cards, nullptr);
        ASSERT_FALSE(cards->empty()) << what << ": nothing dealt";
        for (const auto& ref : *cards) {
            CardBase* card = ref.get();
            ASSERT_NE(card, nullptr);
            const Vec3 p = card->gameObject()->transform().position();
            EXPECT_NEAR(p.x, card->UI()->PosDefault().x, 1e-3f) << card->CardName();
            EXPECT_NEAR(p.y, card->UI()->PosDefault().y, 1e-3f) << card->CardName();
            auto [x, y] = ScreenOf(p);
            EXPECT_GT(x, 10) << card->CardName();
            EXPECT_LT(x, 530) << card->CardName();
            EXPECT_GT(y, 10) << card->CardName();
            EXPECT_LT(y, 950) << card->CardName();
            // The HP figure is on the card, readable: white text on the red badge.
            GameObject* hp = card->gameObject()->FindChild("Transform/Canvas/HpPanel/TextHP");
            ASSERT_NE(hp, nullptr) << "the tutorial's path to a card's health figure";
            EXPECT_FALSE(hp->GetComponent<ui::Label>()->text.empty()) << card->CardName();
            EXPECT_EQ(card->gameObject()->name, card->CardName());
            EXPECT_GT(Brightness(Rgb(shot.PixelAt(x, y))), 90) << card->CardName() << ": its picture is drawn";
            const uint32_t badge = Rgb(PixelAt(PointIn("Transform/Canvas/HpPanel", card, 0.18f)));
            EXPECT_GT(Channel(badge, 16), Channel(badge, 8) + 60) << card->CardName() << ": the red HP badge";
        }
    }

    // A screen point inside a card's child rectangle, `across` of the way from its left edge at
    // mid-height.
    std::pair<int, int> PointIn(const char* path, CardBase* card, float across) {
        GameObject* o = card->gameObject()->FindChild(path);
        ui::RectTransform* r = o ? ui::RectOf(o) : nullptr;
        if (!r) {
            ADD_FAILURE() << "no " << path;
            return {0, 0};
        }
        Vec3 c[4];
        r->GetWorldCorners(c);
        const Vec3 left = (c[0] + c[1]) * 0.5f, right = (c[2] + c[3]) * 0.5f;
        return ScreenOf(left + (right - left) * across);
    }

    // The names the tutorial finds in a battle scene.
    void ExpectTutorialNames() {
        platform::engine::Engine& e = game().engine();
        ASSERT_NE(e.Find("Buttons"), nullptr);
        EXPECT_NE(e.Find("FindTarget"), nullptr);
        EXPECT_EQ(e.FindAll("AntiTapPanel").size(), 1u) << "the input blocker (off during the player's turn)";
        ASSERT_FALSE(GameAssetsManager::Arrows().empty());
        const platform::engine::Template* ball = GameAssetsManager::Arrows()[0];
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->TemplateName(), "Default_Ball");
        GameObject* shotBall = e.Instantiate(*ball);
        EXPECT_EQ(shotBall->name, "Default_Ball(Clone)");
        EXPECT_NE(e.Find("Default_Ball(Clone)")->GetComponent<ui::SortingGroup>(), nullptr);
        e.Destroy(shotBall);
        EXPECT_EQ(GameAssetsManager::Arrows().size(), 6u);
        EXPECT_EQ(GameAssetsManager::Waves().size(), 6u);
        for (const auto* t : GameAssetsManager::Arrows()) EXPECT_NE(t, nullptr);
        for (const auto* t : GameAssetsManager::Waves()) EXPECT_NE(t, nullptr);
        EXPECT_NE(GameAssetsManager::CardDefaultPrefab(), nullptr);
        EXPECT_NE(GameAssetsManager::TypeIconPrefab(), nullptr);
        EXPECT_NE(GameAssetsManager::SummonFX(), nullptr);
        EXPECT_NE(GameAssetsManager::SummonBolide(), nullptr);
        for (auto s : {GameAssetsManager::GroundTexture(), GameAssetsManager::PoisonTexture(),
                       GameAssetsManager::FrostTexture(), GameAssetsManager::FireTexture(),
                       GameAssetsManager::LightningTexture()})
            EXPECT_NE(s, nullptr);
    }

    // No layout error was logged (a missing sprite, object, field or method in a battle file).
    void ExpectLayoutsClean() {
        for (const auto& line : log.Lines()) {
            if (line.level != platform::system::LogLevel::Error) continue;
            EXPECT_EQ(line.text.find(".json:"), std::string::npos) << line.text;
        }
    }

};

TEST_F(BattleSceneTest, FirstBattleDealsOntoTheModeThreeField) {
    ASSERT_TRUE(headless->BootToFirstBattle()) << headless->error();
    ASSERT_EQ(game().engine().activeSceneIndex(), 5);
    ASSERT_TRUE(WaitForDeal());
    game().AdvanceSeconds(0.5);
    Shoot("battle_mode3");
    ExpectTutorialNames();
    ExpectCardsDrawn(GameSetting::GroupTypes::Friend, "player");
    ExpectCardsDrawn(GameSetting::GroupTypes::Enemy, "enemy");
    ExpectLayoutsClean();
    FieldController* field = FieldController::instance();
    // The hero stands in the middle of the player's back row (flat slot 4).
    CardBase* hero = nullptr;
    for (const auto& c : *field->GetCards(GameSetting::GroupTypes::Friend))
        if (c->CardType() == GameSetting::CardTypes::Hero) hero = c.get();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(field->friendsCardsPos[1].transformArray[1].Card(), hero);
    auto [hx, hy] = ScreenOf(hero->gameObject()->transform().position());
    EXPECT_NEAR(hx, 270, 2);
    EXPECT_GT(hy, 480) << "the hero is on the player's half";
    const uint32_t gold = Rgb(PixelAt(PointIn("Transform/Canvas/HeroHP", hero, 0.08f)));
    EXPECT_GT(Channel(gold, 16), 150) << "the hero's gold HP plate";
    EXPECT_GT(Channel(gold, 8), 110);
    EXPECT_LT(Channel(gold, 0), Channel(gold, 8));
    EXPECT_GT(Brightness(Rgb(shot.PixelAt(270, 8))), 30) << "the episode's backdrop";
    // The episode's backdrop, and every canvas bound to the scene's camera.
    auto* scene = game().engine().FindObjectOfType<GameSceneController>();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->background && scene->background->sprite);
    EXPECT_EQ(sprites.SpriteName(*scene->background->sprite), "Backgrounds/Cellars");
    for (const char* c : {"Background", "Field", "UI"})
        EXPECT_EQ(game().engine().Find(c)->GetComponent<ui::Canvas>()->worldCamera.get(), ui::Camera::main()) << c;
    // The turn banner between the sides.
    EXPECT_EQ(game().engine().Find("UI/Banner")->GetComponent<ui::Label>()->text, "Your turn");
}

TEST_F(BattleSceneTest, ModesOneAndTwoDealOntoTheirOwnFields) {
    ASSERT_TRUE(headless->BootToFirstBattle()) << headless->error();
    ASSERT_TRUE(WaitForDeal());
    for (int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        AppManager::mode = mode;
        ASSERT_TRUE(headless->EnterBattle(0, 4)) << headless->error();  // the episode's boss level
        ASSERT_EQ(game().engine().activeSceneIndex(), mode == 1 ? 2 : 4);
        ASSERT_TRUE(WaitForDeal());
        game().AdvanceSeconds(0.5);
        Shoot("battle_mode" + std::to_string(mode));
        ExpectTutorialNames();
        ExpectCardsDrawn(GameSetting::GroupTypes::Friend, "player");
        ExpectCardsDrawn(GameSetting::GroupTypes::Enemy, "enemy");
        ExpectLayoutsClean();
        FieldController* field = FieldController::instance();
        CardBase* hero = field->friendsCardsPos[0].transformArray[0].Card();
        ASSERT_NE(hero, nullptr) << "the hero takes flat slot 0";
        EXPECT_EQ(hero->CardType(), GameSetting::CardTypes::Hero);
        CardBase* boss = nullptr;
        for (const auto& c : *field->GetCards(GameSetting::GroupTypes::Enemy))
            if (c->CardType() == GameSetting::CardTypes::Boss) boss = c.get();
        ASSERT_NE(boss, nullptr);
        if (mode == 2) {
            EXPECT_EQ(field->enemiesCardsPos[0].transformArray[0].Card(), boss) << "the boss alone in row 0";
        } else {
            EXPECT_TRUE(boss->UI()->label->gameObject()->activeSelf()) << "the boss label";
            EXPECT_FLOAT_EQ(boss->UI()->ScaleDefault(), 1.0f);
        }

        // Mid-attack: the chosen unit has left its slot towards its target and is still drawn there.
        CardBase* attacker = nullptr;
        for (const auto& c : *field->GetCards(GameSetting::GroupTypes::Friend))
            if (c->CardType() == GameSetting::CardTypes::Unit && !attacker) attacker = c.get();
        CardBase* target = nullptr;
        for (const auto& c : *field->GetCards(GameSetting::GroupTypes::Enemy))
            if (c->CardType() != GameSetting::CardTypes::Boss && !target) target = c.get();
        ASSERT_NE(attacker, nullptr);
        if (!target) target = boss;  // only bosses left: the boss is the target
        headless->ui().TapAt(headless->ui().ScreenPointOf(attacker->gameObject()));
        headless->ui().TapAt(headless->ui().ScreenPointOf(target->gameObject()));
        ASSERT_TRUE(GameController::instance()->AttackAnimation()) << "the tap started the attack";
        game().Step(6);
        Shoot("battle_mode" + std::to_string(mode) + "_attack");
        const Vec3 now = attacker->gameObject()->transform().position();
        const Vec3 slot = attacker->UI()->PosDefault();
        EXPECT_GT(std::fabs(now.x - slot.x) + std::fabs(now.y - slot.y), 0.05f) << "the attacker is on its way";
        auto [x, y] = ScreenOf(now);
        EXPECT_GT(Brightness(Rgb(shot.PixelAt(x, y))), 90) << "the attacker is drawn where it flies";
        game().AdvanceSeconds(3.0);
    }
}

TEST_F(BattleSceneTest, ModeThreeBossStandsFramedInTheEnemyBackRowAndAChosenAttackerGlows) {
    ASSERT_TRUE(headless->BootToFirstBattle()) << headless->error();
    ASSERT_TRUE(WaitForDeal());
    ASSERT_TRUE(headless->EnterBattle(0, 4)) << headless->error();
    ASSERT_TRUE(WaitForDeal());
    FieldController* field = FieldController::instance();
    CardBase* boss = field->enemiesCardsPos[0].transformArray[1].Card();
    ASSERT_NE(boss, nullptr) << "the boss takes flat slot 1";
    EXPECT_EQ(boss->CardType(), GameSetting::CardTypes::Boss);
    EXPECT_FLOAT_EQ(boss->UI()->ScaleDefault(), 0.885f);
    EXPECT_TRUE(boss->UI()->hero->gameObject()->activeSelf()) << "the hero frame";
    EXPECT_TRUE(boss->UI()->heroHP->gameObject()->activeSelf()) << "the hero HP plate";

    // The player chooses an attacker: it glows at the front layer, the tap veils its own side.
    CardBase* unit = nullptr;
    for (const auto& c : *field->GetCards(GameSetting::GroupTypes::Friend))
        if (c->CardType() == GameSetting::CardTypes::Unit) unit = c.get();
    ASSERT_NE(unit, nullptr);
    headless->ui().TapAt(headless->ui().ScreenPointOf(unit->gameObject()));
    game().AdvanceRealSeconds(0.5);
    Shoot("battle_mode3_boss_chosen");
    ExpectLayoutsClean();
    EXPECT_TRUE(unit->UI()->IsHighlight());
    EXPECT_EQ(unit->UI()->SortingOrder(), -770);
    const uint32_t glow = Rgb(PixelAt(PointIn("Transform/Canvas/Light", unit, 0.07f)));
    EXPECT_GT(Channel(glow, 16), 150) << "the yellow glow around the chosen card";
    EXPECT_GT(Channel(glow, 8), 120);

    // A ranged attack in flight: its projectile is drawn from the scene's templates.
    headless->ui().TapAt(headless->ui().ScreenPointOf(unit->gameObject()));
    game().AdvanceRealSeconds(0.3);
    CardBase* archer = nullptr;
    for (const auto& c : *field->GetCards(GameSetting::GroupTypes::Friend))
        if (c->AttackType() == GameSetting::AttackTypes::Range) archer = c.get();
    CardBase* target = nullptr;
    for (const auto& c : *field->GetCards(GameSetting::GroupTypes::Enemy))
        if (c->CardType() != GameSetting::CardTypes::Boss) target = c.get();
    if (archer && target) {
        headless->ui().TapAt(headless->ui().ScreenPointOf(archer->gameObject()));
        headless->ui().TapAt(headless->ui().ScreenPointOf(target->gameObject()));
        for (int i = 0; i < 60 && game().engine().FindAll("Default_Ball(Clone)").empty(); ++i) game().Step();
        game().Step(4);
        Shoot("battle_mode3_arrow");
        ExpectLayoutsClean();
    }
}

TEST_F(BattleSceneTest, EveryBattleTemplateBuildsWithTheBundlesSprites) {
    platform::ui::LayoutLibrary library(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts");
    for (const char* name : {"CardDefault", "ItemDefault", "TypeIcon", "SummonFX", "SummonBolide", "Default_Ball", "Poison_Ball",
                             "Frost_Ball", "Fire_Ball", "Lightning_Ball", "Blood_Ball", "Default_Wave", "Poison_Wave",
                             "Frost_Wave", "Fire_Wave", "Lightning_Wave", "Blood_Wave"}) {
        auto* t = dynamic_cast<const platform::ui::LayoutTemplate*>(library.FindTemplate(name));
        ASSERT_NE(t, nullptr) << name;
        game().engine().BeginBuild();
        auto built = t->BuildWithErrors(nullptr);
        game().engine().EndBuild();
        EXPECT_TRUE(built.errors.empty()) << name << ": " << (built.errors.empty() ? "" : built.errors[0]);
        for (GameObject* root : built.roots) game().engine().Destroy(root);
    }
    game().Step();
    ExpectLayoutsClean();
    GameObject* card = game().engine().Instantiate(*library.FindTemplate("CardDefault"));
    EXPECT_NE(card->FindChild("Transform/Canvas/HpPanel/TextHP"), nullptr);
    EXPECT_EQ(card->GetChild(0)->name, "Transform") << "the part a press shrinks";
}

// The card's thirteen effects, one per kind, are made from their own templates when first played:
// each under the card's FX, named after its kind, on the FX rectangle, in kind order whatever the
// order of play. A copy of a live card takes the effects made so far as its own.
TEST_F(BattleSceneTest, TheCardsEffectsAreMadeOnFirstPlayFromTheirTemplates) {
    using FXType = CardFXController::FXType;
    const std::vector<std::string> names = {"DefaultDamage", "PoisonDamage", "FrostDamage", "FireDamage",
                                            "LightningDamage", "BloodDamage", "Boost", "Deboost", "Grave",
                                            "Death", "Revive", "Transform", "Summoning"};
    platform::ui::LayoutLibrary library(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts");
    GameObject* parent = game().engine().CreateObject("Parent");
    ui::EnsureRect(parent)->SetSizeDelta({1080, 1920});
    GameObject* card = game().engine().Instantiate(*library.FindTemplate("CardDefault"), parent);
    auto* fx = card->GetComponent<CardFXController>();
    ASSERT_NE(fx, nullptr);
    GameObject* root = card->FindChild("Transform/Canvas/FX");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(fx->fxRoot.get(), root);
    EXPECT_EQ(root->childCount(), 0) << "no effect is made with the card";
    ASSERT_EQ(fx->fxPrefabs.size(), names.size());

    fx->PlayFX(FXType::Death);
    GameObject* copy = game().engine().Instantiate(card, parent);
    for (int i = CardFXController::kFXCount - 1; i >= 0; --i) fx->PlayFX(FXType(i));
    game().Step();
    ASSERT_EQ(root->childCount(), CardFXController::kFXCount);
    const ui::Rect want = root->GetComponent<ui::RectTransform>()->rect();
    for (int i = 0; i < CardFXController::kFXCount; ++i) {
        SCOPED_TRACE(names[i]);
        ParticlePlay* play = fx->FX[i].get();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->gameObject(), root->GetChild(i));
        EXPECT_EQ(play->gameObject()->name, names[i]);
        EXPECT_TRUE(play->GetComponent<ui::ParticleEmitter>()->isPlaying());
        EXPECT_EQ(play->GetComponent<ui::RectTransform>()->rect(), want);
        EXPECT_EQ(play->transform().position(), root->transform().position());
    }

    auto* copied = copy->GetComponent<CardFXController>();
    GameObject* copiedRoot = copy->FindChild("Transform/Canvas/FX");
    EXPECT_EQ(copied->fxRoot.get(), copiedRoot);
    ASSERT_EQ(copiedRoot->childCount(), 1);
    EXPECT_EQ(copied->FX.at(size_t(FXType::Death)).get(), copiedRoot->GetChild(0)->GetComponent<ParticlePlay>());
    copied->PlayFX(FXType::DefaultDamage);
    ASSERT_EQ(copiedRoot->childCount(), 2);
    EXPECT_EQ(copiedRoot->GetChild(0)->name, "DefaultDamage");
    EXPECT_EQ(copiedRoot->GetChild(1)->GetComponent<ParticlePlay>(), copied->FX[size_t(FXType::Death)].get());
    game().engine().Destroy(parent);
    game().Step();
}

// From its second build on, a template is copied from a kept original: every template of the game
// copies into the same objects, names, fields and references as a build from its file, and the
// original stays out of every lookup.
TEST_F(BattleSceneTest, EveryTemplateCopiesIntoWhatItsFileBuilds) {
    namespace fs = std::filesystem;
    platform::ui::LayoutLibrary library(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts");
    auto& engine = game().engine();
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        auto* t = dynamic_cast<const platform::ui::LayoutTemplate*>(library.FindTemplate(name));
        ASSERT_NE(t, nullptr);
        GameObject* parent = engine.CreateObject("Parent");
        platform::ui::EnsureRect(parent)->SetSizeDelta({700, 900});
        engine.BeginBuild();
        auto fromFile = t->BuildFromDocument(parent);
        auto first = t->BuildWithErrors(parent);
        auto second = t->BuildWithErrors(parent);
        auto third = t->BuildWithErrors(parent);
        // Compared before they wake: popups take their sorting order from the shell when they wake.
        struct Wake {
            platform::engine::Engine& e;
            ~Wake() { e.EndBuild(); }
        } wake{engine};
        ASSERT_EQ(fromFile.roots.size(), 1u);
        ASSERT_EQ(third.roots.size(), 1u);
        if (t->original()) ++kept;
        for (GameObject* o : engine.FindAll(fromFile.roots.front()->name)) EXPECT_FALSE(o->shelved());
        GameObject* want = fromFile.roots.front();
        auto expectSame = [&](const platform::ui::LayoutBuildResult& built) {
            ASSERT_EQ(built.roots.size(), 1u);
            EXPECT_EQ(platform::ui::SaveLayout({built.roots.front()}), platform::ui::SaveLayout({want}));
            EXPECT_EQ(built.roots.front()->transform().localPosition, want->transform().localPosition);
        };
        expectSame(first);  // the first build is from the file too
        // A kept original was laid out once, in its own right: its copies are the build laid out.
        if (t->original()) platform::ui::LayoutPass::ForceRebuildLayoutImmediate(platform::ui::RectOf(want));
        expectSame(second);
        expectSame(third);
        engine.Destroy(parent);
    }
    game().Step();
    EXPECT_GT(kept, 20) << "most templates keep an original";
    for (GameObject* root : engine.RootObjects()) EXPECT_NE(root->name, "TemplateShelf");
}

// Every shown rectangle of a tree (anchored position, size, world corners) and every shown
// label's measure: what is hidden is laid out when it is shown.
std::string LaidOutRects(GameObject* root) {
    std::string out;
    std::function<void(GameObject*, const std::string&)> walk = [&](GameObject* o, const std::string& path) {
        if (!o->activeInHierarchy()) {
            out += path + " (hidden)\n";
            return;
        }
        if (auto* r = platform::ui::RectOf(o)) {
            char line[512];
            Vec3 c[4];
            r->GetWorldCorners(c);
            const platform::engine::Vec2 at = r->anchoredPosition();
            std::snprintf(line, sizeof line, "%s @%.9g,%.9g %.9gx%.9g [%.9g,%.9g %.9g,%.9g]", path.c_str(), at.x, at.y,
                          r->rect().width, r->rect().height, c[0].x, c[0].y, c[2].x, c[2].y);
            out += line;
            if (auto* l = o->GetComponent<platform::ui::Label>(); l && l->isActiveAndEnabled())
                out += " text " + std::to_string(l->renderedSize().x) + "x" + std::to_string(l->renderedSize().y);
            out += "\n";
        }
        for (const auto& ch : o->children()) walk(ch.get(), path + "/" + ch->name);
    };
    walk(root, "");
    return out;
}

// A copy of a kept original comes out laid out, and the layout pass leaves it alone but for what
// the game changes: for every template the shelf keeps, a copy has the very rectangles of a
// fresh build from its file laid out in full, also when its texts change before the first
// layout or after it.
TEST_F(BattleSceneTest, EveryKeptTemplateCopiesLaidOutAsAFullLayoutWould) {
    namespace fs = std::filesystem;
    namespace ui = platform::ui;
    ui::LayoutLibrary library(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts");
    auto& engine = game().engine();
    game().Step();
    auto longer = [](GameObject* root) {
        for (ui::Label* l : root->GetComponentsInChildren<ui::Label>(true)) l->text += " and a few more words to wrap";
    };
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        auto* t = dynamic_cast<const ui::LayoutTemplate*>(library.FindTemplate(name));
        ASSERT_NE(t, nullptr);
        std::vector<GameObject*> parents;
        auto parent = [&] {
            GameObject* p = engine.CreateObject("Parent");
            ui::EnsureRect(p)->SetSizeDelta({700, 900});
            parents.push_back(p);
            return p;
        };
        // Two pairs at one place, each a build from the file and a copy; the second pair's texts
        // change right after it is made, the first pair's after its first layout.
        engine.BeginBuild();
        t->BuildWithErrors(parent());  // the first build is from the file; the second keeps an original
        GameObject* fresh[2];
        GameObject* copy[2];
        for (int k = 0; k < 2; ++k) {
            auto built = t->BuildFromDocument(parent());
            ASSERT_EQ(built.roots.size(), 1u);
            fresh[k] = built.roots.front();
            copy[k] = engine.Instantiate(*t, parent());
        }
        engine.EndBuild();
        if (t->original()) {
            ++compared;
            longer(fresh[1]);
            longer(copy[1]);
            // Only the layout pass: the templates' own components need a scene to start in.
            ui::LayoutPass::RunAll();
            for (int k = 0; k < 2; ++k) EXPECT_EQ(LaidOutRects(copy[k]), LaidOutRects(fresh[k])) << "pair " << k;
            longer(fresh[0]);
            longer(copy[0]);
            ui::LayoutPass::RunAll();
            EXPECT_EQ(LaidOutRects(copy[0]), LaidOutRects(fresh[0])) << "texts changed after the first layout";
        }
        for (GameObject* p : parents) engine.Destroy(p);
    }
    game().Step();
    EXPECT_GT(compared, 20);
}

}  // namespace
}  // namespace runemarch::test
