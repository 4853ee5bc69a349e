// The battle card's look and effects on the headless harness: sorting layers, deal-in and
// placement (which end the card's busy state), icons, the damage bubble, highlight and boss glow
// in real time, and the elemental overlay's dissolve. Bare cards (no template children) must
// take every call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleComponents.h"
#include "battle/CardBase.h"
#include "battle/CardFXController.h"
#include "battle/CardUIController.h"
#include "battle/ParticlePlay.h"
#include "platform/system/Log.h"
#include "platform/ui/LayoutFile.h"
#include "platform/ui/LayoutGroups.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::engine::Vec3;
namespace ui = platform::ui;

// Builds a card by hand under a headless canvas, calls its view and effect components directly,
// then advances the clock and reads back alpha, scale, order and children. A test must call
// BareCard or DressedCard before it touches base, view or fx: those calls fill the pointers, and a
// later call points them at the newer card. Scaled effects are driven by AdvanceSeconds, those
// that ignore the time scale by AdvanceRealSeconds, and Step lets pending destruction finish.
// CardEffectsTest adds parsed effect templates on top, to check that effect objects are made on
// demand.
class CardViewTest : public ShellFixture {
protected:
    CardViewTest() {
        RegisterBattleComponents();
        MakeShell();
        std::vector<platform::audio::ClipPtr> clips;
        for (const char* c : {"Damage", "Card_select", "Card_deselect"}) clips.push_back(audio.AddClip(c, 0.2f));
        // The list is handed over after MakeShell and before a card exists; the damage test later
        // counts plays of the Damage clip by the name given here.
        SoundManager::Instance()->SetClipsList(std::move(clips));
        canvas = engine().CreateObject("Canvas");
        ui::EnsureRect(canvas);
        canvas->AddComponent<ui::Canvas>();
    }

    // A card object with only its entity and views, as the rule tests build them.
    GameObject* BareCard(const char* name = "Bare") {
        // The card hangs directly under the shared canvas, so another child of that canvas is its
        // sibling. The placement test relies on this when it compares sibling indexes.
        GameObject* o = engine().CreateObject(name, canvas);
        ui::EnsureRect(o);
        // These are the fixture's own pointers. A second card made in one test replaces them, and
        // the first is then reached only through the object returned for it.
        base = o->AddComponent<CardBase>();
        view = o->AddComponent<CardUIController>();
        fx = o->AddComponent<CardFXController>();
        // This link lets the view report to the entity: the tests call GoToStartPosition on the
        // view and read the end of the busy state from base.
        view->SetCard(base);
        return o;
    }

    // A card with the parts the view animates: canvas, sorting group, glow, boss glow, icon row,
    // damage bubble and the overlay.
    GameObject* DressedCard() {
        GameObject* o = BareCard("Dressed");
        GameObject* c = Child(o, "Canvas");
        view->canvas = c->AddComponent<ui::Canvas>();
        view->sortingGroup = c->AddComponent<ui::SortingGroup>();
        view->cardCanvas = c->AddComponent<ui::CanvasGroup>();
        // The raycast receiver is a second CanvasGroup, on the card root, apart from cardCanvas on
        // the child. Hide switches blocksRaycasts on this one and fades the other, so the two can
        // be checked separately.
        view->graphicRaycaster = o->AddComponent<ui::CanvasGroup>();
        view->cardLight = Child(c, "Light")->AddComponent<ui::Image>();
        // The light starts transparent and inactive, so the highlight test can tell that Highlight
        // switched the object on and that Unhighlight switched it off again after the fade.
        view->cardLight->SetAlpha(0);
        view->cardLight->gameObject()->SetActive(false);
        view->boss = Child(c, "Boss")->AddComponent<ui::Image>();
        view->boss->SetAlpha(0);
        GameObject* row = Child(c, "TypeIcons");
        row->AddComponent<ui::VerticalLayoutGroup>();
        view->typeIcons = row;
        GameObject* bubble = Child(c, "DamageBubble");
        view->damageBubble = bubble->AddComponent<ui::CanvasGroup>();
        // The bubble starts hidden, so an alpha still at 0 after DamageBubble(0) shows that the
        // call left it alone.
        view->damageBubble->alpha = 0;
        view->damageText = Child(bubble, "Text")->AddComponent<ui::Label>();
        GameObject* overlay = Child(c, "Effect");
        fx->cardEffect = overlay;
        fx->cardEffectImage = overlay->AddComponent<ui::Image>();
        // Both fields refer to the one image, so the overlay's picture and its material sit on the
        // same component.
        fx->cardEffectUI = fx->cardEffectImage;
        // The overlay stays off until SetEffectImage switches it on, which the dissolve test
        // checks first.
        overlay->SetActive(false);
        return o;
    }

    // Creates a new object on each call and never looks up an existing one, even when the parent
    // already has a child of that name. The caller does not own the result; tests remove objects
    // through engine().Destroy.
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* o = engine().CreateObject(name, parent);
        ui::EnsureRect(o);
        return o;
    }

    // The names of an object's children that are not on their way out.
    static std::vector<std::string> LiveChildNames(const GameObject* parent) {
        // Destroy only marks an object, and it stays among the children until a later step.
        // Leaving marked ones out lets a test check the names right after a removal.
        std::vector<std::string> out;
        for (int i = 0; i < parent->childCount(); ++i)
            if (!parent->GetChild(i)->destroyPending()) out.push_back(parent->GetChild(i)->name);
        return out;
    }
    std::vector<std::string> IconNames() const { return LiveChildNames(view->typeIcons.get()); }
    // The index counts raw children, including those waiting for destruction, while IconNames
    // leaves them out. The two agree only when no removal is pending. The child must exist and
    // carry a LayoutElement, as neither is checked.
    float IconHeight(int index) const {
        return view->typeIcons->GetChild(index)->GetComponent<ui::LayoutElement>()->preferredHeight_;
    }

    GameObject* canvas = nullptr;
    // Null until BareCard or DressedCard has run. The components belong to the engine's objects,
    // not to the fixture.
    CardBase* base = nullptr;
    CardUIController* view = nullptr;
    CardFXController* fx = nullptr;
};

// Three numbers move together: the sorting group sits 5 above the canvas and the reported order 10
// above it. Front low, for example, gives canvas -780, group -775 and SortingOrder() -770. Later
// tests compare against the reported value.
TEST_F(CardViewTest, EachSortingLayerSetsCanvasGroupAndReportedOrder) {
    DressedCard();
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing and
        // take the view as an argument.
        void (*apply)(CardUIController&);
        // The word override is special only after a member function's declarator, so it is a legal
        // field name here.
        bool override;
        int canvasOrder;
    };
    const Case cases[] = {
        {"disabled", [](CardUIController& v) { v.DisableOrder(); }, false, -800},
        {"default", [](CardUIController& v) { v.SetOrderDefault(); }, true, -800},
        {"front low", [](CardUIController& v) { v.SetOrderFrontLow(); }, true, -780},
        {"front middle", [](CardUIController& v) { v.SetOrderFrontMiddle(); }, true, -760},
        {"front max", [](CardUIController& v) { v.SetOrderFrontMax(); }, true, -740},
        {"explicit -500", [](CardUIController& v) { v.SetOrderFront(-500); }, true, -500},
        {"tutorial 5100", [](CardUIController& v) { v.SetOrderFront(5100); }, true, 5100},
    };
    // The cases run in sequence on one card, so each call has to replace the order left by the
    // case before it. The first two share order -800 and differ only in overrideSorting.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply(*view);
        EXPECT_EQ(view->canvas->overrideSorting, c.override);
        EXPECT_EQ(view->canvas->sortingOrder, c.canvasOrder);
        EXPECT_EQ(view->sortingGroup->sortingOrder, c.canvasOrder + 5);
        EXPECT_EQ(view->SortingOrder(), c.canvasOrder + 10);
    }
}

// The long run of calls has no checks of its own: it passes if each one returns although the
// animated parts are null. The second half then shows that the deal-in works on the transform
// alone.
TEST_F(CardViewTest, BareCardTakesEveryCallAndItsDealInEndsBusy) {
    GameObject* card = BareCard();
    // These two values matter later: the deal-in starts at this deck position and ends at scale
    // 0.9. Both must be set before GoToStartPosition.
    view->SetPosDeck({-3, -6, 0});
    view->SetScaleDefault(0.9f);
    view->Show();
    view->HideFast();
    view->ShowHP();
    view->HideIcons();
    view->SetCardInactive();
    view->SetCardActive();
    view->EnableHeroBG();
    view->EnableHeroHP();
    view->DisableHeroHP();
    view->SetImage("Rat_Default", GameSetting::AttackTypes::Melee);
    view->SetLabel(nullptr);
    view->UpdateHPTextValue("5");
    view->UpdateHPTextColor(GlobalSetting::TextColor::Red);
    view->UpdateHPTextColorGrey();
    view->AddIcon("Buff", true);
    // The name given is the icon to leave alone, so an empty name makes no exception.
    view->ShowButIcon("");
    view->HideButIcon("", true);
    view->DestroyAllIcon();
    view->DamageBubble(3);
    view->Highlight();
    view->Unhighlight();
    view->EnableBoss();
    fx->PlayFX(CardFXController::FXType::Death);
    fx->SetEffectImage(GameSetting::DamageTypes::Fire);
    fx->SetEffectImageDead();
    fx->ResetEffectUI();

    // None of the calls above may end the busy state; otherwise the true value checked after the
    // flight would prove nothing.
    EXPECT_FALSE(base->CompleteMove());
    // The overload with an angle starts a flight. In the same call the card jumps to the deck
    // position, shrinks to 0.3 and turns to -30 degrees, all before a frame has passed.
    view->GoToStartPosition({1.5f, 2.0f, 0}, -30);
    EXPECT_EQ(card->transform().position(), (Vec3{-3, -6, 0}));
    EXPECT_FLOAT_EQ(card->transform().localScale.x, 0.3f);
    EXPECT_FLOAT_EQ(card->transform().localEulerAngles.z, -30);
    // The two samples bracket the landing: still busy at 0.15 s, done by 0.35 s in total.
    game.AdvanceSeconds(0.15);
    EXPECT_FALSE(base->CompleteMove()) << "still flying in";
    game.AdvanceSeconds(0.2);
    EXPECT_TRUE(base->CompleteMove());
    EXPECT_EQ(view->PosDefault(), (Vec3{1.5f, 2.0f, 0}));
    const Vec3 p = card->transform().position();
    EXPECT_NEAR(p.x, 1.5f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(card->transform().localScale.x, 0.9f);
    EXPECT_NEAR(card->transform().localEulerAngles.z, 0.0f, 1e-3f);
}

TEST_F(CardViewTest, PlacementAtOnceEndsBusyAndDrawsOverSiblings) {
    GameObject* card = BareCard();
    // Other is made after the card under the same parent and so comes later among the siblings.
    // The index check holds only if placement moves the card past it.
    GameObject* other = Child(canvas, "Other");
    view->SetScaleDefault(0.6f);
    view->SetOrderFrontMax();
    // Without an angle the card is placed within the call. No step runs between here and the
    // checks, so a placement that needed a frame would fail them.
    view->GoToStartPosition({2, -1, 0});
    EXPECT_TRUE(base->CompleteMove());
    EXPECT_GT(card->GetSiblingIndex(), other->GetSiblingIndex());
    EXPECT_EQ(card->transform().position(), (Vec3{2, -1, 0}));
    EXPECT_EQ(card->transform().localScale, (Vec3{0.6f, 0.6f, 1}));
    // Front max would report -740 + 10 = -730; the default layer reports -800 + 10 = -790.
    EXPECT_EQ(view->SortingOrder(), -790) << "placement drops a raised layer";
}

TEST_F(CardViewTest, IconsAreAddedOnceAndExpandOrCollapseByName) {
    DressedCard();
    const std::string own = CardBase::SelfResurrectionIcon();
    view->AddIcon("Buff", false);
    view->AddIcon(own, false);
    view->AddIcon("Heal_Allies", true);
    // The second Buff comes with a different flag and is still ignored: the name alone decides
    // whether an icon is already there.
    view->AddIcon("Buff", true);
    EXPECT_EQ(IconNames(), (std::vector<std::string>{"Buff", own, "Heal_Allies"}));

    // With false the icons are only collapsed to height 0 and their objects stay, so ShowButIcon
    // can expand the same three again.
    view->HideButIcon("", false);
    game.AdvanceSeconds(0.55);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(IconHeight(i), 0.0f);

    view->ShowButIcon("");
    game.AdvanceSeconds(0.55);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(IconHeight(i), CardUIController::kIconHeight);
    EXPECT_FLOAT_EQ(view->typeIcons->GetChild(2)->GetComponent<ui::Image>()->alpha(), 1.0f);

    // With true the other icons are destroyed once collapsed. At 0.3 s all three still exist;
    // after 0.6 s and one step only the excepted one is left.
    view->HideButIcon(own, true);
    game.AdvanceSeconds(0.3);
    EXPECT_EQ(IconNames().size(), 3u) << "fade first, shrink next, then go";
    game.AdvanceSeconds(0.3);
    // The step takes the destroyed icons out of the row for good. Without it, raw index 0 in
    // IconHeight could still be the collapsed Buff instead of the icon that was kept.
    game.Step();
    EXPECT_EQ(IconNames(), (std::vector<std::string>{own}));
    EXPECT_FLOAT_EQ(IconHeight(0), CardUIController::kIconHeight);

    view->DestroyIcon(own);
    game.Step();
    EXPECT_TRUE(IconNames().empty());
}

TEST_F(CardViewTest, DamageBubbleShowsTheLossWithItsSoundAndNothingForZero) {
    DressedCard();
    view->DamageBubble(0);
    game.Step();
    EXPECT_EQ(Played("Damage"), 0);
    EXPECT_FLOAT_EQ(view->damageBubble->alpha, 0.0f);

    view->DamageBubble(7);
    EXPECT_EQ(view->damageText->text, "-7");
    EXPECT_FLOAT_EQ(view->damageBubble->alpha, 1.0f);
    // The bubble pops from 0.7 up to about 1.0 by 0.35 s, and by 1.35 s it is hidden and back at
    // 0.7, ready for the next hit to start from the same size.
    EXPECT_FLOAT_EQ(view->damageBubble->gameObject()->transform().localScale.x, 0.7f);
    EXPECT_EQ(Played("Damage"), 1);
    game.AdvanceSeconds(0.35);
    EXPECT_NEAR(view->damageBubble->gameObject()->transform().localScale.x, 1.0f, 0.02f);
    game.AdvanceSeconds(1.0);
    EXPECT_FLOAT_EQ(view->damageBubble->alpha, 0.0f);
    EXPECT_FLOAT_EQ(view->damageBubble->gameObject()->transform().localScale.x, 0.7f);
}

TEST_F(CardViewTest, HighlightPulsesInRealTimeAndRestartsFromTheCurrentGlow) {
    DressedCard();
    engine().SetTimeScale(0);  // the tutorial's freeze: the glow still moves
    view->Highlight();
    EXPECT_TRUE(view->IsHighlight());
    EXPECT_TRUE(view->cardLight->gameObject()->activeSelf());
    // Highlight raises the card to front low: -780 on the canvas, reported as -770.
    EXPECT_EQ(view->SortingOrder(), -770);
    // Half of the 0.35 s rise. The bounds of 0.2 and 0.95 are wide, so the check needs a glow on
    // its way up but no particular easing curve.
    game.AdvanceRealSeconds(0.175);
    const float half = view->cardLight->alpha();
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.95f);
    view->Highlight();
    game.Step();
    EXPECT_GE(view->cardLight->alpha(), half) << "a second highlight fades on from where the glow is";
    // Up in 0.35 s, a pause of 0.5 s, down to 0.6 in 0.25 s.
    game.AdvanceRealSeconds(0.35 + 0.5 + 0.25 - 2 * TestGame::kFrame);
    // The wait adds up to 1.1 s from the restart, less two frames. One of them was already spent
    // by the Step after the second Highlight, so the sample falls at the low point or just before
    // it.
    EXPECT_NEAR(view->cardLight->alpha(), 0.6f, 0.05f) << "the pulse dips to 0.6";
    game.AdvanceRealSeconds(0.25);
    EXPECT_NEAR(view->cardLight->alpha(), 1.0f, 0.05f);

    // The flag and the sorting order change within the call, while the glow needs time to fade.
    // The light object may go inactive only after that, or the fade would be cut off.
    view->Unhighlight();
    EXPECT_FALSE(view->IsHighlight());
    EXPECT_EQ(view->SortingOrder(), -790);
    game.AdvanceRealSeconds(0.4);
    EXPECT_FLOAT_EQ(view->cardLight->alpha(), 0.0f);
    EXPECT_FALSE(view->cardLight->gameObject()->activeSelf());
}

TEST_F(CardViewTest, BossGlowStartsOnce) {
    DressedCard();
    view->EnableBoss();
    // The tween's id serves as its identity: a restarted glow would get a new id, even if it
    // looked the same on screen.
    const auto first = view->lightTween.id();
    game.AdvanceRealSeconds(0.2);
    view->EnableBoss();
    EXPECT_EQ(view->lightTween.id(), first);
    game.AdvanceRealSeconds(0.3);
    // The id is read afresh because, after 0.5 s in total, the tween first stored may have given
    // way to the loop. From here on, the loop is what a further EnableBoss must not replace.
    const auto loop = view->lightTween.id();
    EXPECT_TRUE(view->lightTween.IsActive());
    view->EnableBoss();
    EXPECT_EQ(view->lightTween.id(), loop) << "the running loop is kept";
    EXPECT_NEAR(view->boss->alpha(), 1.0f, 0.05f);
}

TEST_F(CardViewTest, ACopyOfALiveCardLeavesTheOriginalsTweensAlone) {
    GameObject* card = DressedCard();
    view->Highlight();
    view->DamageBubble(4);
    // The copy is taken while both tweens run. If it kept the original's tween handles, its
    // teardown would stop animations it does not own. The fixture's view still points at the
    // original, since Instantiate does not touch it.
    GameObject* copy = engine().Instantiate(card, canvas);
    auto* copyView = copy->GetComponent<CardUIController>();
    EXPECT_FALSE(copyView->highlightTween.IsActive());
    engine().Destroy(copy);
    // Destroy takes effect during this step, so only now has the copy's teardown run and the
    // original's tweens can be checked.
    game.Step();
    EXPECT_TRUE(view->highlightTween.IsActive()) << "the copy's end kills none of the original's tweens";
    EXPECT_TRUE(view->damageBubbleTweenAlpha.IsActive());
}

TEST_F(CardViewTest, VeilFollowsActivationInRealTime) {
    DressedCard();
    // DressedCard leaves the veil out, so this test adds its own, starting transparent.
    view->block = Child(view->canvas->gameObject(), "Block")->AddComponent<ui::CanvasGroup>();
    view->block->alpha = 0;
    engine().SetTimeScale(0);
    // IsActive turns false within the call, before the veil has faded in. The way back is checked
    // only after its 0.25 s.
    view->SetCardInactive();
    EXPECT_FALSE(view->IsActive());
    game.AdvanceRealSeconds(0.25);
    EXPECT_FLOAT_EQ(view->block->alpha, 1.0f);
    view->SetCardActive();
    game.AdvanceRealSeconds(0.25);
    EXPECT_TRUE(view->IsActive());
    EXPECT_FLOAT_EQ(view->block->alpha, 0.0f);
}

TEST_F(CardViewTest, HideTurnsTheRaycastReceiverOffAndFades) {
    DressedCard();
    // Raycasts go off at once, so a card that is still fading takes no more input. ShowFast
    // restores both values without a step.
    view->Hide();
    EXPECT_FALSE(view->graphicRaycaster->blocksRaycasts);
    game.AdvanceSeconds(0.2);
    EXPECT_FLOAT_EQ(view->cardCanvas->alpha, 0.0f);
    view->ShowFast();
    EXPECT_TRUE(view->graphicRaycaster->blocksRaycasts);
    EXPECT_FLOAT_EQ(view->cardCanvas->alpha, 1.0f);
}

TEST_F(CardViewTest, OverlayDissolvesByTheShareLeftAndSwitchesOffWhenGone) {
    DressedCard();
    fx->SetEffectImage(GameSetting::DamageTypes::Frost);
    EXPECT_TRUE(fx->cardEffect->activeSelf());
    game.AdvanceSeconds(0.55);
    EXPECT_FLOAT_EQ(fx->DissolveFactor(), 0.0f);
    EXPECT_FLOAT_EQ(fx->cardEffectImage->material->GetFloat(CardFXController::kDissolve), 0.0f);

    // The first argument is the share of the effect that is left, and the dissolve factor is 1
    // minus it: 0.5 left gives 0.5, and 0 left gives 1, which is fully dissolved.
    fx->UpdateEffect(0.5f, 0.5f);
    game.AdvanceSeconds(0.55);
    EXPECT_FLOAT_EQ(fx->DissolveFactor(), 0.5f);
    EXPECT_TRUE(fx->cardEffect->activeSelf()) << "half an effect left keeps the overlay half shown";

    fx->UpdateEffect(0.0f, 0.5f);
    // Partway through the last dissolve the overlay must still be on. Switching it off as soon as
    // the share reaches 0 would hide the animation.
    game.AdvanceSeconds(0.25);
    EXPECT_TRUE(fx->cardEffect->activeSelf());
    game.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(fx->DissolveFactor(), 1.0f);
    EXPECT_FALSE(fx->cardEffect->activeSelf());
}

TEST_F(CardViewTest, PlayFXActivatesThatKindOnly) {
    GameObject* card = DressedCard();
    // FX is indexed by kind, so it needs a slot for each kind before the loop assigns them by
    // number.
    fx->FX.resize(CardFXController::kFXCount);
    std::vector<GameObject*> effects;
    for (int i = 0; i < CardFXController::kFXCount; ++i) {
        GameObject* e = Child(card, ("FX" + std::to_string(i)).c_str());
        auto* emitter = e->AddComponent<ui::ParticleEmitter>();
        // Switching the object on must not start the emitter by itself; otherwise isPlaying at the
        // end would not prove that PlayFX reached the player.
        emitter->playOnAwake = false;
        auto* play = e->AddComponent<ParticlePlay>();
        play->particleFX = {emitter};
        fx->FX[i] = play;
        e->SetActive(false);
        effects.push_back(e);
    }
    fx->PlayFX(CardFXController::FXType::FrostDamage);
    // FrostDamage is kind 2, so only the third object may be active.
    for (int i = 0; i < CardFXController::kFXCount; ++i) EXPECT_EQ(effects[i]->activeSelf(), i == 2) << i;
    EXPECT_TRUE(effects[2]->GetComponent<ui::ParticleEmitter>()->isPlaying());
}

// The card's effects as its template names them: each kind a one-object template, inactive, its
// player on it. `withPlayer` false: a broken template whose root cannot play.
class CardEffectsTest : public CardViewTest {
protected:
    // The order must match FXType: the templates are pushed in this order and later picked by the
    // kind's number. Swapping two names would make PlayFX build the wrong effect.
    static constexpr const char* kNames[CardFXController::kFXCount] = {
        "DefaultDamage", "PoisonDamage", "FrostDamage", "FireDamage", "LightningDamage", "BloodDamage", "Boost",
        "Deboost", "Grave", "Death", "Revive", "Transform", "Summoning"};

    GameObject* CardWithEffectTemplates(bool withPlayer = true) {
        GameObject* card = DressedCard();
        // Child creates, so this Canvas is a new object beside the one that view->canvas sits on.
        fx->fxRoot = Child(Child(card, "Canvas"), "FX");
        for (const char* name : kNames) {
            std::string text = std::string(R"({"name": ")") + name + R"(", "rect": {"size": [260, 340]}, "active": false,
                "components": [{"type": "ParticleEmitter", "playOnAwake": false, "burstCount": 4})";
            // The text so far leaves the components array open, so the player can be appended here
            // or left out; the closing brackets follow in either case. The player refers to its
            // emitter by the name of the root object.
            if (withPlayer)
                text += std::string(R"(, {"type": "ParticlePlay", "particleFX": [")") + name + R"("], "disable": true})";
            text += "]}";
            std::vector<std::string> errors;
            templates.push_back(ui::ParseLayout(text, std::string(name) + ".json", name, errors));
            EXPECT_TRUE(errors.empty()) << name;
            // The card gets a raw pointer, so the template lives only as long as the shared
            // pointer in templates. Each call starts with a new, empty fxPrefabs while templates
            // keeps growing, which is why back() is used and not an index.
            fx->fxPrefabs.push_back(templates.back().get());
        }
        return card;
    }

    std::vector<std::string> EffectNames() const { return LiveChildNames(fx->fxRoot.get()); }

    std::vector<std::shared_ptr<ui::LayoutTemplate>> templates;
};

TEST_F(CardEffectsTest, EachKindIsMadeOnItsFirstPlayAndSitsInKindOrder) {
    using FX = CardFXController::FXType;
    CardWithEffectTemplates();
    EXPECT_TRUE(EffectNames().empty()) << "nothing made with the card";

    fx->PlayFX(FX::Death);
    ParticlePlay* death = fx->FX[size_t(FX::Death)].get();
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->gameObject()->name, "Death") << "named as the card's other lookups know it, no (Clone)";
    EXPECT_TRUE(death->gameObject()->activeInHierarchy());
    EXPECT_TRUE(death->GetComponent<ui::ParticleEmitter>()->isPlaying());
    EXPECT_EQ(death->particleFX.at(0).get(), death->GetComponent<ui::ParticleEmitter>()) << "plays its own emitter";

    // Kinds made later still draw in kind order, before and after the ones made already.
    fx->PlayFX(FX::Summoning);
    fx->PlayFX(FX::DefaultDamage);
    fx->PlayFX(FX::Grave);
    // The plays came as Death (9), Summoning (12), DefaultDamage (0) and Grave (8), yet the
    // children stand by kind number: 0, 8, 9, 12.
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"DefaultDamage", "Grave", "Death", "Summoning"}));

    // A second play of a kind replays the same object, even after it switched itself off.
    game.AdvanceSeconds(2.0);
    EXPECT_FALSE(death->gameObject()->activeSelf());
    fx->PlayFX(FX::Death);
    EXPECT_EQ(fx->FX[size_t(FX::Death)].get(), death);
    EXPECT_TRUE(death->gameObject()->activeSelf());
    EXPECT_EQ(EffectNames().size(), 4u);
}

TEST_F(CardEffectsTest, NoEffectIsMadeWithoutItsTemplateOrPlayerOrOnADyingCard) {
    using FX = CardFXController::FXType;
    {
        SCOPED_TRACE("a kind the card names no template for");
        CardWithEffectTemplates();
        // Two ways of having no template: a null entry for Boost, and a list cut to 10 entries,
        // which leaves Summoning, number 12, beyond its end. PlayFX has to check both the size and
        // the entry.
        fx->fxPrefabs[size_t(FX::Boost)] = nullptr;
        fx->fxPrefabs.resize(size_t(FX::Death) + 1);
        fx->PlayFX(FX::Boost);
        fx->PlayFX(FX::Summoning);
        EXPECT_TRUE(EffectNames().empty());
    }
    {
        SCOPED_TRACE("a template whose root has no player");
        platform::system::LogCapture log;
        CardWithEffectTemplates(false);
        fx->PlayFX(FX::Revive);
        EXPECT_TRUE(log.Contains("CardFXController: the effect template 'Revive' has no ParticlePlay on its root"));
        EXPECT_TRUE(EffectNames().empty()) << "the half-made effect goes";
        // The failed effect leaves no slot behind either, so a later play cannot pick up a
        // half-made object.
        EXPECT_EQ(fx->FX.size(), 0u);
    }
    {
        SCOPED_TRACE("a card given to Destroy");
        GameObject* card = CardWithEffectTemplates();
        // The card is only marked here and its fxRoot can still be read. PlayFX in the same frame
        // must not hang a new child on it.
        engine().Destroy(card);
        fx->PlayFX(FX::Death);
        EXPECT_TRUE(EffectNames().empty());
        game.Step();
    }
}

}  // namespace
}  // namespace runemarch::test
