#pragma once
// The card information popup's world: the menu fixture's services with the game's English texts,
// the real popup template, a level curve where an ability value x reads x + level - 1, stages
// 10, 15, 20, 25 and 31 (so rarity r tops out one below stage r), 40 experience per level, and
// makers for ability definitions and cards that the fixture owns.
#include <memory>
#include <string>
#include <vector>

#include "app/LocalizationManager.h"
#include "collection/CardDeckInfoPopUp.h"
#include "collection/CardInfoAbility.h"
#include "data/PassiveAbility.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {

class CardInfoFixture : public MenuFixture {
protected:
    using GS = GameSetting;

    void SetUp() override {
        MakeServices();
        LocalizationManager::Read("Localizations");
        LocalizationManager::AutoLanguage();
        global.maxCardLevel = 30;
        global.strengthMultiplier = 1.0f;
        global.cardStageLevel = {10, 15, 20, 25, 31};
        global.baseExpValue = 40;
        global.expMultCoefficient = 1;
        GlobalSetting::Set(&global);
        MenuLinks::getCardImage = [this](platform::ui::Image*, const std::string& id) { pictures.push_back(id); };
    }

    CardDeckInfoPopUp* OpenPopUp() {
        GameObject* o = Open("CardInfoPopUp");
        return o ? o->GetComponent<CardDeckInfoPopUp>() : nullptr;
    }
    // The rows in the effects list, strength and attack first.
    static std::vector<CardInfoAbility*> Rows(CardDeckInfoPopUp* popUp) {
        std::vector<CardInfoAbility*> out;
        for (const auto& child : popUp->effectsScroll->content->gameObject()->children())
            if (auto* row = child->GetComponent<CardInfoAbility>()) out.push_back(row);
        return out;
    }
    // Gone before the next case looks objects up by path.
    void Discard(CardDeckInfoPopUp* popUp) {
        engine().Destroy(popUp->gameObject());
        game.Step();
    }

    // A card definition of that name (one of the world's, or a new unit), with these abilities.
    CardData* Card(const std::string& name, GS::RarityType rarity, std::vector<PassiveAbility*> start,
                   std::vector<PassiveAbility*> opened, GS::CardTypes type = GS::CardTypes::Unit) {
        CardData* card = GS::FindCardData(name);
        if (!card) card = AddCard(type == GS::CardTypes::Hero ? heroes : units, name, type);
        card->cardImage = name;
        card->rarityType = rarity;
        card->startPassiveAbility = std::move(start);
        card->openPassiveAbility = std::move(opened);
        return card;
    }

    template <class T> T* Own(std::unique_ptr<T> a) {
        T* raw = a.get();
        abilities.push_back(std::move(a));
        return raw;
    }
    BuffAbilityObject* Buff(float value, GS::ValueTypes type, GS::AbilityTargetTypes target, int32_t turns, float max,
                            int32_t buffTurns = 0, GS::AbilityDamageTypes damage = GS::AbilityDamageTypes::All) {
        auto a = std::make_unique<BuffAbilityObject>();
        a->buffValue = value;
        a->buffValueTypes = type;
        a->targetType = target;
        a->turns = turns;
        a->maxBuffValue = max;
        a->buffTurns = buffTurns;
        a->buffDamageType = damage;
        return Own(std::move(a));
    }
    DebuffAbilityObject* Debuff(float value, GS::ValueTypes type, int32_t turns, int32_t debuffTurns,
                                GS::AbilityDamageTypes damage) {
        auto a = std::make_unique<DebuffAbilityObject>();
        a->debuffValue = value;
        a->debuffValueTypes = type;
        a->turns = turns;
        a->debuffTurns = debuffTurns;
        a->debuffDamageType = damage;
        return Own(std::move(a));
    }
    EffectAbilityObject* Effect(GS::DamageTypes element, int32_t damage, int32_t turns) {
        auto a = std::make_unique<EffectAbilityObject>();
        a->damageTypes = element;
        a->effectDamage = damage;
        a->effectTurns = turns;
        return Own(std::move(a));
    }
    HealAbilityObject* Heal(int32_t value, int32_t turns) {
        auto a = std::make_unique<HealAbilityObject>();
        a->healValue = value;
        a->healTurns = turns;
        return Own(std::move(a));
    }
    ResurrectionAbilityObject* Resurrection(GS::AbilityTargetTypes target, int32_t turns) {
        auto a = std::make_unique<ResurrectionAbilityObject>();
        a->target = target;
        a->resurrectionTurns = turns;
        return Own(std::move(a));
    }
    SummoningAbilityObject* Summoning(int32_t count, int32_t turns) {
        auto a = std::make_unique<SummoningAbilityObject>();
        a->summonCount = count;
        a->summonTurns = turns;
        return Own(std::move(a));
    }
    TransformationAbilityObject* Transformation(int32_t turns) {
        auto a = std::make_unique<TransformationAbilityObject>();
        a->transformationTurns = turns;
        return Own(std::move(a));
    }

    std::vector<std::unique_ptr<PassiveAbility>> abilities;
    std::vector<std::string> pictures;
};

}  // namespace runemarch::test
