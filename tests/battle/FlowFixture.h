#pragma once
// The battle's rule objects on the headless harness, built in code: a field of two 3 x 3 grids
// (player below, computer above, slots 1.5 units apart, the two front rows 9 units apart), the
// attack resolution, the opponent, the ability engine, and a turn loop that is present (for its
// flags and the camera) but not started. Cards are bare: entity, state, view and effects, with
// stats set directly, standing in a slot of their side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/AIController.h"
#include "battle/AbilitiesController.h"
#include "battle/AttackController.h"
#include "battle/BattleComponents.h"
#include "battle/BattleTrace.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardFXController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/GameController.h"
#include "data/AbilityRecords.h"
#include "data/PassiveAbility.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {

class FlowFixture : public ShellFixture {
protected:
    using GameObject = platform::engine::GameObject;
    using Vec3 = platform::engine::Vec3;
    using GT = GameSetting::GroupTypes;
    using CT = GameSetting::CardTypes;
    using AT = GameSetting::AttackTypes;
    using AP = GameSetting::AttackPattern;
    using DT = GameSetting::DamageTypes;
    using IT = GameSetting::InflictTypes;

    static constexpr float kRowGap = 1.5f;
    static constexpr float kFrontY = 4.5f;  // enemy front row at +4.5, player front row at -4.5

    FlowFixture() {
        RegisterBattleComponents();
        ResetBattleModelStatics();
        ResetBattleFlowStatics();
        AppManager::mode = 3;
        shell = MakeShell();
        std::vector<platform::audio::ClipPtr> clips;
        for (const char* c : {"Damage", "Mellee_attack", "Range_attack", "Card_destroy", "Buff", "Debuff", "Poison",
                              "Frost", "Fire", "Lightning", "Grave", "Card_ressurection", "Summoning_ingame",
                              "Transformation", "Card_drop", "Card_select", "Card_deselect"})
            clips.push_back(audio.AddClip(c, 0.2f));
        SoundManager::Instance()->SetClipsList(std::move(clips));
        scene = engine().CreateObject("Battle");
        field = scene->AddComponent<FieldController>();
        assets = scene->AddComponent<GameAssetsManager>();
        abilities = scene->AddComponent<AbilitiesController>();
        attack = scene->AddComponent<AttackController>();
        ai = scene->AddComponent<AIController>();
        game = scene->AddComponent<GameController>();
        game->SetEnabled(false);  // the rule tests drive the phases themselves
        field->enemiesCardsTransform = engine().CreateObject("Enemies", scene);
        field->friendsCardsTransform = engine().CreateObject("Friends", scene);
        field->enemiesDeckPos = engine().CreateObject("EnemyDeck", scene);
        field->friendsDeckPos = engine().CreateObject("FriendDeck", scene);
        field->enemiesDeckPos->transform().SetPosition({3.5f, 7.0f, 0});
        field->friendsDeckPos->transform().SetPosition({3.5f, -7.0f, 0});
        BuildGrid(field->enemiesCardsPos, +1);
        BuildGrid(field->friendsCardsPos, -1);
    }
    ~FlowFixture() override {
        uiPtr.reset();
        gamePtr.reset();
        ResetBattleFlowStatics();
        ResetBattleModelStatics();
        AppManager::mode = 3;
    }

    void BuildGrid(Grid& grid, int side) {
        for (int r = 0; r < 3; ++r) {
            TransformArray2D row;
            for (int c = 0; c < 3; ++c) {
                GameObject* anchor = engine().CreateObject("Slot" + std::to_string(side) + std::to_string(r * 3 + c), scene);
                anchor->transform().SetPosition({(c - 1) * kRowGap, side * (kFrontY + r * kRowGap), 0});
                TransformArray slot;
                slot.transform = anchor;
                row.transformArray.push_back(slot);
            }
            grid.push_back(std::move(row));
        }
    }

    static Vec3 SlotPosition(GT side, int flat) {
        const int s = side == GT::Enemy ? 1 : -1;
        return {(flat % 3 - 1) * kRowGap, s * (kFrontY + (flat / 3) * kRowGap), 0};
    }

    // A card standing in slot `flat` of its side, alive with `hp`, not busy.
    CardBase* AddCard(GT side, const std::string& name, int32_t hp, int flat, AT attackType = AT::Melee,
                      AP pattern = AP::Default, CT type = CT::Unit) {
        GameObject* parent = side == GT::Enemy ? field->EnemiesCardsTransform() : field->FriendsCardsTransform();
        GameObject* o = engine().CreateObject(name, parent);
        auto* base = o->AddComponent<CardBase>();
        auto* state = o->AddComponent<CardController>();
        auto* view = o->AddComponent<CardUIController>();
        auto* fx = o->AddComponent<CardFXController>();
        base->cntrl = state;
        base->ui = view;
        base->fx = fx;
        view->SetCard(base);
        base->groupTypes = side;
        base->cardName = name;
        base->cardType = type;
        base->attackType = attackType;
        base->attackPattern = pattern;
        base->strength = hp;
        base->maxResurrectionCount = -1;
        base->level = 1;
        state->hp = hp;
        state->hpTarget = hp;
        Grid& grid = side == GT::Enemy ? field->enemiesCardsPos : field->friendsCardsPos;
        grid[static_cast<size_t>(flat / 3)].transformArray[static_cast<size_t>(flat % 3)].SetCard(base);
        const Vec3 p = SlotPosition(side, flat);
        view->posDefault = p;
        view->scaleDefault = 1.0f;
        o->transform().SetPosition(p);
        base->SetCompleteMove(true);
        field->GetCards(side)->push_back(base);
        return base;
    }

    // Ability records built from definitions kept by the fixture.
    void GiveEffect(CardBase* card, DT element, int32_t damage, int32_t turns, IT inflict = IT::Default) {
        auto d = std::make_unique<EffectAbilityObject>();
        d->effectDamage = damage;
        d->effectTurns = turns;
        d->effectTypes = inflict;
        d->damageTypes = element;
        card->effectAbility = std::make_unique<EffectAbility>(*d, 0);
        definitions.push_back(std::move(d));
    }
    void GiveSelfBuff(CardBase* card, IT inflict, float value) {
        auto d = std::make_unique<BuffAbilityObject>();
        d->targetType = GameSetting::AbilityTargetTypes::Self;
        d->inflictType = inflict;
        d->buffValue = value;
        d->turns = 1;
        card->buffAbility = std::make_unique<BuffAbility>(*d, 0);
        definitions.push_back(std::move(d));
    }

    int32_t Hp(CardBase* card) const { return card->Cntrl()->hpTarget; }
    bool IsDead(CardBase* card) const { return card->Cntrl()->dead; }

    // Chooses attacker and target as the computer does and starts the attack.
    void Strike(CardBase* attacker, CardBase* target) {
        attack->attackCard = attacker;
        attack->targetCard = target;
        game->SetAttackAnimation(true);
        attack->StartAttack();
    }
    // Steps until the attack is back and no card is busy (at most 10 s of game time).
    bool SettleAttack() {
        return game_().StepUntil([this] { return !game->AttackAnimation() && NoneBusy(); }, 600);
    }
    bool NoneBusy() { return field->GetCardsByCompleteMove(GT::All, true).empty(); }
    TestGame& game_() { return *gamePtr; }

    AppManager* shell = nullptr;
    GameObject* scene = nullptr;
    FieldController* field = nullptr;
    GameAssetsManager* assets = nullptr;
    AbilitiesController* abilities = nullptr;
    AttackController* attack = nullptr;
    AIController* ai = nullptr;
    GameController* game = nullptr;
    std::vector<std::unique_ptr<PassiveAbility>> definitions;
};

}  // namespace runemarch::test
