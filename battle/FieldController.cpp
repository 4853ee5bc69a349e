/*
 * Keeps the battlefield's record: for each side a deck, a cache, a list of cards on the desk and a
 * grid of slots, with queries over them. Free-slot calls claim a place in the grid, attack
 * patterns are mostly resolved from the grid, and the filters and veils work on the desk lists.
 * Claiming a slot does not touch the desk lists; the two are separate records that callers must
 * keep in step. Entries are references that may have gone empty, so each walk skips those. The
 * random engine for looks and the reset of the battle's statics live here too.
 */
#include "battle/ItemAbilityController.h"
#include "battle/ItemController.h"
#include "battle/FieldController.h"

#include <string>

#include "app/AppManager.h"
#include "battle/AbilitiesController.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardUIController.h"
#include "battle/GameAssetsManager.h"

namespace runemarch {
namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are initialised.
Ref<FieldController>& Instance() {
    static Ref<FieldController> instance;
    return instance;
}

// The fixed seed makes each run start with the same sequence until Seed is called.
std::mt19937& LooksEngine() {
    static std::mt19937 engine(BattleLooks::kDefaultSeed);
    return engine;
}

// Destroyed cards leave empty references in the list, so its size is not the number of cards: 5
// entries of which 2 are gone count as 3.
int32_t LiveCount(const CardList& list) {
    int32_t n = 0;
    for (const auto& r : list)
        if (r) ++n;
    return n;
}

// Builds a new list in the source's order without the empty references. `keep` can therefore use
// its card without a null test.
template <class Pred>
CardList Filter(const CardList& cards, Pred&& keep) {
    CardList out;
    for (const auto& r : cards)
        if (CardBase* c = r.get(); c && keep(c)) out.push_back(c);
    return out;
}

// Expects a live card. One without a controller counts as alive.
bool IsDead(CardBase* c) {
    CardController* s = c->Cntrl();
    return s && s->isDead();
}

}  // namespace

// ------------------------------------------------------------------ shared statics

std::mt19937& BattleLooks::Random() { return LooksEngine(); }

// The result lies from `min` up to but not including `max`, and `min` must not exceed `max`. Each
// draw advances the engine shared with Random(), so an added call shifts all later values.
float BattleLooks::Range(float min, float max) {
    std::uniform_real_distribution<float> d(min, max);
    return d(LooksEngine());
}

void BattleLooks::Seed(uint32_t seed) { LooksEngine().seed(seed); }

void BattleLooks::ResetStatics() { Seed(kDefaultSeed); }

// Besides dropping the live instances this puts the looks engine back to its default seed, so a
// battle begun afterwards draws the same looks again.
void ResetBattleModelStatics() {
    FieldController::ResetStatics();
    GameAssetsManager::ResetStatics();
    AbilitiesController::ResetStatics();
    BattleLooks::ResetStatics();
    ItemController::ResetStatics();
    ItemAbilityController::ResetStatics();
}

// ------------------------------------------------------------------ slots

CardBase* TransformArray::Card() const { return card.get(); }
// Null frees the slot. The slot also reads as free by itself once its card is destroyed, because
// it keeps only a reference.
void TransformArray::SetCard(CardBase* value) { card = value; }

FieldController* FieldController::instance() { return Instance().get(); }

void FieldController::Awake() { Instance() = this; }

// The tween and the summon batch are stopped first, so neither can act on a field that is gone.
// The instance is cleared only if no newer field has replaced it.
void FieldController::OnDestroy() {
    deckTween.Kill();
    StopSummonBatch();
    if (Instance().get() == this) Instance().reset();
}

void FieldController::ResetStatics() { Instance().reset(); }

void FieldController::DeclareFields(platform::ui::Fields<FieldController>& f) {
    f.Add("enemiesDeckText", &FieldController::enemiesDeckText)
        .Add("friendsDeckText", &FieldController::friendsDeckText)
        .Add("enemiesDeckPos", &FieldController::enemiesDeckPos)
        .Add("friendsDeckPos", &FieldController::friendsDeckPos)
        .Add("enemiesCardsPos", &FieldController::enemiesCardsPos)
        .Add("friendsCardsPos", &FieldController::friendsCardsPos)
        .Add("enemiesCardsTransform", &FieldController::enemiesCardsTransform)
        .Add("friendsCardsTransform", &FieldController::friendsCardsTransform)
        .Add("blockGiveFriendCard", &FieldController::blockGiveFriendCard);
}

int32_t FieldController::HeroSlot(int32_t mode) { return mode == 3 ? 4 : 0; }

// -1 means that the mode has no boss slot, so test the result before using it as an index.
int32_t FieldController::BossSlot(int32_t mode) {
    if (mode == 2) return 0;
    if (mode == 3) return 1;
    return -1;
}

// In mode 2 the pattern search leaves out row 0: a target standing there is hit alone, and a
// column attack from a lower row does not reach it.
int32_t FieldController::FirstSearchedRow(int32_t mode) { return mode == 2 ? 1 : 0; }

// Returns the field's own list, not a copy, so changes through the pointer change the field. Any
// group other than Enemy or Friend gives null; the cache, grid and desk getters follow the same
// rule.
CardList* FieldController::GetDeck(GroupTypes group) {
    if (group == GroupTypes::Enemy) return &enemiesCardsInDeck;
    if (group == GroupTypes::Friend) return &friendsCardsInDeck;
    return nullptr;
}

CardList* FieldController::GetCache(GroupTypes group) {
    if (group == GroupTypes::Enemy) return &enemiesCardsOnCache;
    if (group == GroupTypes::Friend) return &friendsCardsOnCache;
    return nullptr;
}

Grid* FieldController::GetGrid(GroupTypes group) {
    if (group == GroupTypes::Enemy) return &enemiesCardsPos;
    if (group == GroupTypes::Friend) return &friendsCardsPos;
    return nullptr;
}

// ------------------------------------------------------------------ counters

void FieldController::UpdateEnemiesCount() {
    if (Label* l = enemiesDeckText.get()) l->SetText(std::to_string(EnemiesCardsInDeckCount()));
}

void FieldController::UpdateFriendsCount() {
    if (Label* l = friendsDeckText.get()) l->SetText(std::to_string(FriendsCardsInDeckCount()));
}

void FieldController::UpdateCount(GroupTypes group) {
    if (group == GroupTypes::Enemy) UpdateEnemiesCount();
    else if (group == GroupTypes::Friend) UpdateFriendsCount();
}

int32_t FieldController::EnemiesCardsInDeckCount() const { return LiveCount(enemiesCardsInDeck); }
int32_t FieldController::FriendsCardsInDeckCount() const { return LiveCount(friendsCardsInDeck); }
int32_t FieldController::EnemiesCardsOnDeskCount() const { return LiveCount(enemiesCardsOnDesk); }
int32_t FieldController::FriendsCardsOnDeskCount() const { return LiveCount(friendsCardsOnDesk); }

// ------------------------------------------------------------------ free slots

GameObject* FieldController::FindFreePosition(Grid& grid, CardBase* card, int32_t id) {
    TransformArray* chosen = nullptr;
    // `id` is a wish for a slot counted row by row from 0: with rows of three, id 4 is row 1,
    // column 1. An occupied or non-existent slot leaves `chosen` null, and the search below takes
    // the first free one. 0 means no wish, which also tries slot 0 first.
    if (id != 0) {
        int32_t flat = 0;
        for (auto& row : grid) {
            for (auto& slot : row.transformArray) {
                if (flat == id && !slot.Card()) chosen = &slot;
                ++flat;
            }
        }
    }
    for (auto& row : grid) {
        // Stops the walk in two cases: the wished slot was free, or the inner loop found one in
        // the previous row, since its break leaves only that row.
        if (chosen) break;
        for (auto& slot : row.transformArray)
            if (!slot.Card()) {
                chosen = &slot;
                break;
            }
    }
    if (!chosen) return nullptr;
    // Without a card this is only a look: nothing is reserved, and the next call can return the
    // same place.
    if (card) chosen->SetCard(card);
    return chosen->Transform();
}

GameObject* FieldController::GetFreePosition(GroupTypes group, CardBase* card, int32_t id) {
    Grid* g = GetGrid(group);
    return g ? FindFreePosition(*g, card, id) : nullptr;
}

int32_t FieldController::FindFreePositionCount(const Grid& grid) {
    int32_t n = 0;
    for (const auto& row : grid)
        for (const auto& slot : row.transformArray)
            if (!slot.Card()) ++n;
    return n;
}

int32_t FieldController::GetFreePositionCount(GroupTypes group) {
    Grid* g = GetGrid(group);
    return g ? FindFreePositionCount(*g) : 0;
}

TransformArray* FieldController::FindSlot(Grid& grid, const CardBase* card) {
    // Without this test a null card would match the first empty slot.
    if (!card) return nullptr;
    for (auto& row : grid)
        for (auto& slot : row.transformArray)
            if (slot.Card() == card) return &slot;
    return nullptr;
}

// ------------------------------------------------------------------ card queries

CardList* FieldController::GetCards(GroupTypes group) {
    if (group == GroupTypes::Enemy) return &enemiesCardsOnDesk;
    if (group == GroupTypes::Friend) return &friendsCardsOnDesk;
    return nullptr;
}

CardList FieldController::GetCardsByCompleteMove(GroupTypes group, bool completeMove) {
    // GetCards gives null for All, so both sides are joined here, enemies first.
    if (group == GroupTypes::All) {
        CardList out = FindCardsCompleteMove(enemiesCardsOnDesk, completeMove);
        for (auto& c : FindCardsCompleteMove(friendsCardsOnDesk, completeMove)) out.push_back(c);
        return out;
    }
    CardList* cards = GetCards(group);
    return cards ? FindCardsCompleteMove(*cards, completeMove) : CardList{};
}

CardList FieldController::GetCardsIsAlive(bool isAlive, GroupTypes group) {
    CardList* cards = GetCards(group);
    return cards ? FindCardsIsAlive(*cards, isAlive) : CardList{};
}

CardList FieldController::GetCards(GroupTypes group, AttackTypes attackTypes) {
    CardList* cards = GetCards(group);
    return cards ? FindCardsByAttackTypes(*cards, attackTypes) : CardList{};
}

CardList FieldController::GetCards(GroupTypes group, AttackPattern attackPattern) {
    CardList* cards = GetCards(group);
    return cards ? FindCardsWithAttackPattern(*cards, attackPattern) : CardList{};
}

CardList FieldController::GetCards(GroupTypes group, CardTypes cardType) {
    CardList* cards = GetCards(group);
    return cards ? FindCardsWithType(*cards, cardType) : CardList{};
}

CardList FieldController::FindCardsCompleteMove(const CardList& cards, bool completeMove) {
    return Filter(cards, [completeMove](CardBase* c) { return c->CompleteMove() != completeMove; });
}

CardList FieldController::FindCardsByAttackTypes(const CardList& cards, AttackTypes attackTypes) {
    return Filter(cards, [attackTypes](CardBase* c) { return c->AttackType() == attackTypes; });
}

// The comparison flips the dead flag: with `isAlive` true a living card gives false != true and is
// kept, with false only the dead are kept.
CardList FieldController::FindCardsIsAlive(const CardList& cards, bool isAlive) {
    return Filter(cards, [isAlive](CardBase* c) { return IsDead(c) != isAlive; });
}

CardList FieldController::FindCardsWithAttackPattern(const CardList& cards, AttackPattern attackPattern) {
    return Filter(cards, [attackPattern](CardBase* c) { return c->AttackPattern() == attackPattern; });
}

CardList FieldController::FindCardsWithType(const CardList& cards, CardTypes cardType) {
    return Filter(cards, [cardType](CardBase* c) { return c->CardType() == cardType; });
}

// Only the card type is tested, so a dead card that is still on the desk list counts as standing.
// An empty desk gives true.
bool FieldController::LastCardsBosses() {
    for (const auto& r : enemiesCardsOnDesk)
        if (CardBase* c = r.get(); c && c->CardType() != CardTypes::Boss) return false;
    return true;
}

// As on the enemy side, an empty desk gives true, and one live reference to a card of another type
// is enough for false.
bool FieldController::LastCardsHero() {
    for (const auto& r : friendsCardsOnDesk)
        if (CardBase* c = r.get(); c && c->CardType() != CardTypes::Hero) return false;
    return true;
}

// ------------------------------------------------------------------ target sets

CardList FieldController::GetCardsByAttackPattern(CardBase* attackCard, CardBase* targetCard) {
    // With no attacker there is no pattern to read, so only the target is hit.
    if (!attackCard) return targetCard ? CardList{targetCard} : CardList{};
    return GetCardsByAttackPattern(attackCard->AttackPattern(), targetCard);
}

CardList FieldController::GetCardsByAttackPattern(AttackPattern attackPattern, CardBase* targetCard) {
    if (!targetCard) return {};
    // The grid is that of the target's side, whoever attacks. Every group other than Enemy reads
    // the friends' grid.
    const Grid& grid = targetCard->GroupTypes() == GroupTypes::Enemy ? enemiesCardsPos : friendsCardsPos;
    return FindCardsByAttackPattern(grid, attackPattern, targetCard);
}

CardList FieldController::FindCardsByAttackPattern(const Grid& grid, AttackPattern attackPattern, CardBase* card) {
    if (!card) return {};
    // The target goes in first, and for all patterns but Random it stays at the front of the
    // result.
    CardList out{card};
    // Keeps a card from being listed twice if it is met again while the row and the column are
    // gathered.
    auto addUnique = [&out](CardBase* c) {
        for (const auto& r : out)
            if (r.get() == c) return;
        out.push_back(c);
    };
    switch (attackPattern) {
        case AttackPattern::All:
            for (const auto& row : grid)
                for (const auto& slot : row.transformArray)
                    if (CardBase* c = slot.Card(); c && c != card) out.push_back(c);
            return out;
        // No draw is made here: the result is every live card on the target's side, in desk order,
        // dead ones included. Because it comes from the desk list, the target is not necessarily
        // first.
        case AttackPattern::Random: {
            CardList* side = GetCards(card->GroupTypes());
            return side ? Filter(*side, [](CardBase*) { return true; }) : out;
        }
        case AttackPattern::Cross:
        case AttackPattern::LineVertical:
        case AttackPattern::LineHorizontal:
            break;
        default:
            return out;
    }
    // Locate the target from the first searched row of the layout mode.
    const size_t first = static_cast<size_t>(FirstSearchedRow(AppManager::mode));
    // `row` equal to the number of rows means not found. The outer loop tests the same value, so
    // it ends as soon as the inner loop has set a real row.
    size_t row = grid.size(), column = 0;
    for (size_t r = first; r < grid.size() && row == grid.size(); ++r)
        for (size_t c = 0; c < grid[r].transformArray.size(); ++c)
            if (grid[r].transformArray[c].Card() == card) {
                row = r;
                column = c;
                break;
            }
    if (row == grid.size()) return out;  // outside the searched rows: the target alone
    // Cross passes both tests, each line pattern only one. On a full 3 by 3 grid with the target
    // in the centre, Cross gives the target, its 2 row neighbours and 2 column neighbours, 5
    // cards; in mode 2 row 0 is skipped and 4 remain.
    if (attackPattern != AttackPattern::LineVertical)
        for (const auto& slot : grid[row].transformArray)
            if (CardBase* c = slot.Card(); c && c != card) addUnique(c);
    // Rows may differ in length, so each is checked for having this column before it is read.
    if (attackPattern != AttackPattern::LineHorizontal)
        for (size_t r = first; r < grid.size(); ++r)
            if (column < grid[r].transformArray.size())
                if (CardBase* c = grid[r].transformArray[column].Card(); c && c != card) addUnique(c);
    return out;
}

// ------------------------------------------------------------------ veils

namespace {

// Calls SetCardActive or SetCardInactive on the cards that `pick` chooses, and leaves the others
// as they are. `pick` gets a live card and its view, never null; a card without a view is skipped.
// Each reference is read only at its turn, so a card destroyed by an earlier view call is passed
// over.
template <class Pred>
void Veil(const CardList& cards, bool active, Pred&& pick) {
    const CardList copy = cards;  // a view call may change the field
    for (const auto& r : copy) {
        CardBase* c = r.get();
        if (!c) continue;
        CardUIController* u = c->UI();
        if (!u || !pick(c, u)) continue;
        if (active) u->SetCardActive();
        else u->SetCardInactive();
    }
}

}  // namespace

// Asks only the veiled cards, so a view that is already active is not told again.
void FieldController::SetAllFriendsActive() {
    Veil(friendsCardsOnDesk, true, [](CardBase*, CardUIController* u) { return !u->IsActive(); });
}

void FieldController::SetAllFriendsInactive() {
    Veil(friendsCardsOnDesk, false, [](CardBase*, CardUIController* u) { return u->IsActive(); });
}

// A friend without a controller cannot be judged and stays as it is. This only adds veils: a
// damaged card veiled earlier stays veiled until SetAllFriendsActive.
void FieldController::SetFullHpFriendsInactive() {
    Veil(friendsCardsOnDesk, false, [](CardBase* c, CardUIController* u) {
        return u->IsActive() && c->Cntrl() && !c->Cntrl()->isHaveDamage();
    });
}

// There is no test for being active here, so an already veiled dead card gets the call again.
void FieldController::SetDeadFriendsInactive() {
    Veil(friendsCardsOnDesk, false, [](CardBase* c, CardUIController*) { return IsDead(c); });
}

// Both numbers go unchanged to the card's own state, which decides whether the buff counts.
void FieldController::SetUnderBuffFriendsInactive(int32_t buff, int32_t moves) {
    Veil(friendsCardsOnDesk, false, [buff, moves](CardBase* c, CardUIController*) {
        return c->Cntrl() && c->Cntrl()->isThisBuff(buff, moves);
    });
}

// Depends on the highlights being set beforehand; with none set, every friend that has a view is
// veiled.
void FieldController::SetUnhighlightFriendsInactive() {
    Veil(friendsCardsOnDesk, false, [](CardBase*, CardUIController* u) { return !u->IsHighlight(); });
}

void FieldController::SetAllEnemiesActive() {
    Veil(enemiesCardsOnDesk, true, [](CardBase*, CardUIController* u) { return !u->IsActive(); });
}

void FieldController::SetAllEnemiesInactive() {
    Veil(enemiesCardsOnDesk, false, [](CardBase*, CardUIController* u) { return u->IsActive(); });
}

// Other enemies keep the state they had, so bring the side to a known state first if only the
// bosses are to be veiled.
void FieldController::SetBossEnemiesInactive() {
    Veil(enemiesCardsOnDesk, false, [](CardBase* c, CardUIController*) { return c->CardType() == CardTypes::Boss; });
}

}  // namespace runemarch
