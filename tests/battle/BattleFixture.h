#pragma once
// The battle model on the headless harness, built in code: a battle object carrying the field,
// the asset registry, the ability engine and a turn loop that is present (for its flags) but not
// started; both sides get a grid of the given row lengths (the player below, the computer above,
// slots 1.5 units apart). Cards are made from small card definitions kept by the fixture, either
// as bare objects of the five card components or from the real card template (UseCardTemplate),
// and go through SetCardData and SetCard as in a battle.
//
//   BuildGrids({3, 3, 3});
//   CardData* wolf = Define("Wolf", 10);
//   CardBase* w = Place(wolf, GT::Friend, 4);   // standing in flat slot 4, not busy
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "app/SoundManager.h"
#include "battle/AbilitiesController.h"
#include "battle/BattleComponents.h"
#include "battle/BattleTrace.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardFXController.h"
#include "battle/CardTapController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/GameController.h"
#include "data/CardData.h"
#include "data/EconomyConfig.h"
#include "data/GlobalSetting.h"
#include "data/PassiveAbility.h"
#include "platform/ui/LayoutFile.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {

class BattleFixture : public ShellFixture {
protected:
    using GameObject = platform::engine::GameObject;
    using Vec3 = platform::engine::Vec3;
    using GT = GameSetting::GroupTypes;
    using CT = GameSetting::CardTypes;
    using AT = GameSetting::AttackTypes;
    using AP = GameSetting::AttackPattern;
    using DT = GameSetting::DamageTypes;
    using RT = GameSetting::RarityType;
    using TT = GameSetting::AbilityTargetTypes;
    using AAT = GameSetting::AbilityAttackTypes;
    using ADT = GameSetting::AbilityDamageTypes;
    using VT = GameSetting::ValueTypes;
    using IT = GameSetting::InflictTypes;

    static constexpr const char* kBattleClips[] = {
        "Card_drop", "Buff", "Debuff", "Poison", "Frost", "Fire", "Lightning", "Grave", "Card_ressurection",
        "Card_destroy", "Transformation", "Summoning_ingame", "Damage"};
    static constexpr float kGap = 1.5f;
    static constexpr float kFrontY = 4.5f;  // enemy front row at +4.5, player front row at -4.5

    BattleFixture() : library(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts") {
        RegisterBattleComponents();
        ResetAll();
        AppManager::mode = 3;
        config.maxCardLevel = 30;
        config.strengthMultiplier = 1.0f;
        GlobalSetting::Set(&config);
        GameSetting::SetUnitsData(&units);
        GameSetting::SetHeroesData(&heroes);
        GameSetting::SetBossesData(&bosses);
        MakeShell();
        std::vector<platform::audio::ClipPtr> clips;
        for (const char* c : kBattleClips) clips.push_back(audio.AddClip(c, 0.1f));
        SoundManager::Instance()->SetClipsList(std::move(clips));
        SoundManager::Instance()->delay = 0.0f;  // every play is recorded
        scene = engine().CreateObject("Battle");
        field = scene->AddComponent<FieldController>();
        assets = scene->AddComponent<GameAssetsManager>();
        abilities = scene->AddComponent<AbilitiesController>();
        flow = scene->AddComponent<GameController>();
        flow->SetEnabled(false);  // the tests drive the phases themselves
        field->enemiesCardsTransform = engine().CreateObject("Enemies", scene);
        field->friendsCardsTransform = engine().CreateObject("Friends", scene);
        field->enemiesDeckPos = engine().CreateObject("EnemyDeck", scene);
        field->friendsDeckPos = engine().CreateObject("FriendDeck", scene);
        field->enemiesDeckPos->transform().SetPosition({3.5f, 7.0f, 0});
        field->friendsDeckPos->transform().SetPosition({3.5f, -7.0f, 0});
    }
    ~BattleFixture() override {
        uiPtr.reset();
        gamePtr.reset();
        ResetAll();
        AppManager::mode = 3;
        platform::ui::AssetLinks::templates = nullptr;
    }

    static void ResetAll() {
        ResetBattleModelStatics();
        ResetBattleFlowStatics();
        GlobalSetting::Reset();
        GameSetting::Reset();
    }

    // Both sides' grids: one row per entry, of that many slots.
    void BuildGrids(const std::vector<int>& rowLengths) {
        BuildGrid(field->enemiesCardsPos, GT::Enemy, rowLengths);
        BuildGrid(field->friendsCardsPos, GT::Friend, rowLengths);
    }
    void BuildGrid(Grid& grid, GT side, const std::vector<int>& rowLengths) {
        grid.clear();
        const int s = side == GT::Enemy ? 1 : -1;
        int flat = 0;
        for (size_t r = 0; r < rowLengths.size(); ++r) {
            TransformArray2D row;
            for (int c = 0; c < rowLengths[r]; ++c, ++flat) {
                GameObject* anchor =
                    engine().CreateObject((side == GT::Enemy ? "E" : "F") + std::to_string(flat), scene);
                anchor->transform().SetPosition({(c - 1) * kGap, s * (kFrontY + static_cast<float>(r) * kGap), 0});
                TransformArray slot;
                slot.transform = anchor;
                row.transformArray.push_back(slot);
            }
            grid.push_back(std::move(row));
        }
    }
    Grid& GridOf(GT side) { return side == GT::Enemy ? field->enemiesCardsPos : field->friendsCardsPos; }
    // The card standing in flat slot `flat` of a side (nullptr when free or absent).
    CardBase* At(GT side, int flat) {
        int i = 0;
        for (auto& row : GridOf(side))
            for (auto& slot : row.transformArray)
                if (i++ == flat) return slot.Card();
        return nullptr;
    }
    int FlatOf(GT side, const CardBase* card) {
        int i = 0;
        for (auto& row : GridOf(side))
            for (auto& slot : row.transformArray) {
                if (slot.Card() == card) return i;
                ++i;
            }
        return -1;
    }

    // The real card template and effect templates of the layout folder.
    void UseCardTemplate() {
        platform::ui::AssetLinks::templates = &library;
        assets->cardDefaultPrefab = library.FindTemplate("CardDefault");
        ASSERT_NE(assets->cardDefaultPrefab, nullptr);
    }

    // A card definition, registered so deck entries find it by name.
    CardData* Define(const std::string& name, int32_t strength, CT type = CT::Unit, AT attack = AT::Melee,
                     AP pattern = AP::Default) {
        auto d = std::make_unique<CardData>();
        d->cardName = name;
        d->cardImage = name + "_Image";
        d->cardType = type;
        d->attackType = attack;
        d->attackPattern = pattern;
        d->strength = strength;
        CardData* raw = d.get();
        (type == CT::Hero ? heroes : type == CT::Boss ? bosses : units).push_back(raw);
        cards.push_back(std::move(d));
        return raw;
    }
    // An ability definition kept by the fixture, added to a card definition's start list.
    template <class A>
    A* Give(CardData* card) {
        auto a = std::make_unique<A>();
        A* raw = a.get();
        card->startPassiveAbility.push_back(raw);
        abilityDefs.push_back(std::move(a));
        return raw;
    }
    BuffAbilityObject* GiveBuff(CardData* card, TT target, float value, int32_t period = 1, VT type = VT::Integer) {
        auto* b = Give<BuffAbilityObject>(card);
        b->targetType = target;
        b->buffValue = value;
        b->turns = period;
        b->buffValueTypes = type;
        return b;
    }
    EffectAbilityObject* GiveEffect(CardData* card, DT element, int32_t damage = 1, int32_t turns = 2) {
        auto* e = Give<EffectAbilityObject>(card);
        e->damageTypes = element;
        e->effectDamage = damage;
        e->effectTurns = turns;
        return e;
    }

    // A card object of the five components (or from the template), dealt nowhere yet.
    CardBase* MakeCard(CardData* def, GT side, int32_t level = 1, RT rarity = RT::R1) {
        GameObject* parent = side == GT::Enemy ? field->EnemiesCardsTransform() : field->FriendsCardsTransform();
        GameObject* o = nullptr;
        if (assets->cardDefaultPrefab) {
            o = engine().Instantiate(*assets->cardDefaultPrefab, parent);
        } else {
            o = engine().CreateObject(def->CardName(), parent);
            o->AddComponent<CardBase>();
            o->AddComponent<CardController>();
            o->AddComponent<CardUIController>();
            o->AddComponent<CardFXController>();
            o->AddComponent<CardTapController>();
        }
        CardBase* card = o->GetComponent<CardBase>();
        card->SetCardData(def, level, rarity, side);
        card->SetCard();
        return card;
    }
    // A card standing in flat slot `flat` of its side, on the field list, not busy.
    CardBase* Place(CardData* def, GT side, int flat, int32_t level = 1, RT rarity = RT::R1) {
        CardBase* card = MakeCard(def, side, level, rarity);
        int i = 0;
        for (auto& row : GridOf(side))
            for (auto& slot : row.transformArray)
                if (i++ == flat) {
                    slot.SetCard(card);
                    card->UI()->GoToStartPosition(slot.Transform()->transform().position());
                }
        field->GetCards(side)->push_back(card);
        card->SetCompleteMove(true);
        return card;
    }

    static CardController* S(CardBase* c) { return c->Cntrl(); }
    static int32_t Hp(CardBase* c) { return c->Cntrl()->hpTarget; }
    static std::vector<std::string> Names(const CardList& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r ? r->CardName() : std::string("<gone>"));
        return out;
    }

    platform::ui::LayoutLibrary library;
    GlobalConfig config;
    std::vector<std::unique_ptr<CardData>> cards;
    std::vector<CardData*> units, heroes, bosses;
    std::vector<std::unique_ptr<PassiveAbility>> abilityDefs;
    GameObject* scene = nullptr;
    FieldController* field = nullptr;
    GameAssetsManager* assets = nullptr;
    AbilitiesController* abilities = nullptr;
    GameController* flow = nullptr;  // the turn loop, for its flags
};

}  // namespace runemarch::test
