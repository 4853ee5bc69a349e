// FieldController: the operations that move cards (decks, dealing, hero and boss placement,
// removal, deck <-> cache, summon batches).
#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppManager.h"
#include "app/SoundManager.h"
#include "battle/BattleTrace.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardFXController.h"
#include "battle/CardTapController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/GameController.h"
#include "battle/ParticlePlay.h"
#include "data/CardData.h"
#include "data/RandomExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"

namespace runemarch {
namespace {

using platform::engine::Routine;
using platform::engine::WaitForEndOfFrame;
using platform::engine::WaitForFixedUpdate;
using platform::engine::WaitForSeconds;

// A missing object gives the zero vector, so an anchor the scene leaves out puts things at the
// origin and callers need no null test.
Vec3 PositionOf(GameObject* o) { return o ? o->transform().position() : Vec3{}; }

// The first live card of a list; empty handles in front are dropped on the way.
CardBase* Front(CardList& list) {
    while (!list.empty() && !list.front()) list.erase(list.begin());
    // The loop ends on an empty list or on a live card at index 0, so a caller that gets a card
    // may erase begin() and be sure it takes that very card out.
    return list.empty() ? nullptr : list.front().get();
}

// Takes out every entry of the card and keeps the order of the rest. A card that is not in the
// list changes nothing.
void Remove(CardList& list, const CardBase* card) {
    std::erase_if(list, [card](const Ref<CardBase>& r) { return r.get() == card; });
}

// Effects above the cards: every canvas and sorting group of the object draws at `order`.
void SetSorting(GameObject* o, int32_t order) {
    if (!o) return;
    for (auto* c : o->GetComponentsInChildren<platform::ui::Canvas>(true)) {
        c->overrideSorting = true;
        c->sortingOrder = order;
    }
    for (auto* g : o->GetComponentsInChildren<platform::ui::SortingGroup>(true)) g->sortingOrder = order;
}

// Accepts a null object and one without ParticlePlay, because the summon burst exists only when
// the scene has a template for it.
void PlayParticles(GameObject* o) {
    if (o)
        if (auto* p = o->GetComponent<ParticlePlay>()) p->PlayAll();
}

// Like the two helpers below, this treats every group but Enemy as the player's side, so callers
// must pass Enemy or Friend.
bool HandedOut(GameController* gc, GroupTypes group) {
    return group == GroupTypes::Enemy ? gc->HandedOutEnemiesCards() : gc->HandedOutFriendsCards();
}

void SetHandedOut(GameController* gc, GroupTypes group, bool value) {
    if (group == GroupTypes::Enemy) gc->SetHandedOutEnemiesCards(value);
    else gc->SetHandedOutFriendsCards(value);
}

// On the game controller, SetEnemiesCards() and SetFriendsCards() without an argument read the
// built flags. SetSetEnemiesCards and SetSetFriendsCards write them.
bool DeckBuilt(GameController* gc, GroupTypes group) {
    return group == GroupTypes::Enemy ? gc->SetEnemiesCards() : gc->SetFriendsCards();
}

}  // namespace

// ------------------------------------------------------------------ decks

GameObject* FieldController::MakeCard(CardData* cardData, int32_t level, RarityType rarity, GroupTypes group) {
    // Makes one hidden card under its side's parent and puts it in no list; placing it in a deck
    // or a summon batch is the caller's work. cardData must not be null, since the bare-card
    // branch reads its name, and a group other than Enemy counts as the player's.
    GameObject* parent = group == GroupTypes::Enemy ? enemiesCardsTransform.get() : friendsCardsTransform.get();
    GameObject* object = nullptr;
    if (const platform::engine::Template* t = GameAssetsManager::CardDefaultPrefab()) {
        object = platform::engine::Instantiate(*t, parent);
    } else {
        // No card template in the scene (rule tests): a bare card of the five components.
        object = platform::engine::Engine::Current().CreateObject(cardData->CardName(), parent);
        object->AddComponent<CardBase>();
        object->AddComponent<CardController>();
        object->AddComponent<CardUIController>();
        object->AddComponent<CardFXController>();
        object->AddComponent<CardTapController>();
    }
    CardBase* card = object ? object->GetComponent<CardBase>() : nullptr;
    // The half-made object is destroyed before the null return, so a bad template leaves nothing
    // in the scene and callers simply add no card.
    if (!card) {
        platform::system::LogError("FieldController: the card template has no CardBase");
        if (object) platform::engine::Destroy(object);
        return nullptr;
    }
    card->SetCardData(cardData, level, rarity, group);
    card->SetCard();
    // The pile's position is stored in the card now. SummonAnimationFX reads it back through
    // PosDeck() when a summon finds no free slot and has to fly to the pile.
    if (CardUIController* u = card->UI()) {
        u->HideFast();
        u->SetPosDeck(PositionOf(group == GroupTypes::Enemy ? enemiesDeckPos.get() : friendsDeckPos.get()));
    }
    return object;
}

// An entry with Count 3 makes three separate card objects, and a Count of 0 or less makes none.
// The deck is not cleared first, so new cards join those already there and a shuffle mixes them
// all.
void FieldController::SetEnemiesCards(const std::vector<DeckCard>& deckCards, bool rnd) {
    for (const DeckCard& entry : deckCards)
        for (int32_t i = 0; i < entry.Count(); ++i) SetEnemyCard(entry);
    if (rnd) RandomExtensions::ShuffleList(enemiesCardsInDeck);
    UpdateEnemiesCount();
    // The flag is raised last because DealSide waits for it before it draws; raised earlier,
    // dealing could start on a deck that is not complete or not yet shuffled.
    if (GameController* gc = GameController::instance()) gc->SetSetEnemiesCards(true);
}

// Adds a single copy and does not look at Count. It touches neither the deck label nor the built
// flag, so code that calls it directly has to refresh the label itself.
void FieldController::SetEnemyCard(const DeckCard& deckCard) {
    CardData* definition = GameSetting::FindCardData(deckCard.Name());
    if (!definition) return;
    if (GameObject* o = MakeCard(definition, deckCard.Level(), deckCard.RarityType(), GroupTypes::Enemy))
        enemiesCardsInDeck.push_back(o->GetComponent<CardBase>());
}

// Count is not read for the player: an entry with Count 3 still gives one card.
void FieldController::SetFriendsCards(const std::vector<DeckCard>& deckCards, bool rnd) {
    for (const DeckCard& entry : deckCards) SetFriendsCard(entry);
    if (rnd) RandomExtensions::ShuffleList(friendsCardsInDeck);
    UpdateFriendsCount();
    if (GameController* gc = GameController::instance()) gc->SetSetFriendsCards(true);
}

void FieldController::SetFriendsCard(const DeckCard& deckCard) {
    CardData* definition = GameSetting::FindCardData(deckCard.Name());
    if (!definition) return;
    GameObject* o = MakeCard(definition, deckCard.Level(), deckCard.RarityType(), GroupTypes::Friend);
    if (!o) return;
    CardBase* card = o->GetComponent<CardBase>();
    if (CardTapController* t = card->Tap()) t->SetExperienceForInfoDialog(deckCard.Exp());
    friendsCardsInDeck.push_back(card);
}

// ------------------------------------------------------------------ dealing

bool FieldController::DealingRuns(GroupTypes group) const {
    return group == GroupTypes::Enemy ? giveEnemiesCard.IsRunning() : giveFriendCard.IsRunning();
}

void FieldController::GiveEnemiesCards(float wait) {
    // The deck count covers live cards only, so a deck of nothing but destroyed handles counts as
    // 0 and starts no dealing. The last test keeps a second call from starting another routine
    // over the same deck and grid.
    if (EnemiesCardsInDeckCount() == 0 || GetFreePositionCount(GroupTypes::Enemy) == 0 || DealingRuns(GroupTypes::Enemy))
        return;
    giveEnemiesCard = StartCoroutine(GiveEnemyCard(wait));
}

void FieldController::GiveFriendsCards(float wait) {
    if (FriendsCardsInDeckCount() == 0 || GetFreePositionCount(GroupTypes::Friend) == 0 || DealingRuns(GroupTypes::Friend))
        return;
    giveFriendCard = StartCoroutine(GiveFriendCard(wait));
}

Routine FieldController::GiveEnemyCard(float wait) { return DealSide(GroupTypes::Enemy, wait); }

Routine FieldController::GiveFriendCard(float wait) { return DealSide(GroupTypes::Friend, wait); }

Routine FieldController::DealSide(GroupTypes group, float wait) {
    // Both sides run this same routine. The handed-out flag has to be cleared at the start: the
    // release loop at the end leaves as soon as it reads true, so a value left from an earlier
    // dealing would end it before the lock was given back.
    const bool enemy = group == GroupTypes::Enemy;
    // 1. Not yet handed out; the fixed hero or boss is placed beside the dealing.
    if (GameController* gc = GameController::instance()) SetHandedOut(gc, group, false);
    if (enemy) {
        // Mode 1 has no boss slot (BossSlot gives -1), so there the boss stays in the deck and is
        // dealt like any other card. The player's hero is placed in every mode.
        if (AppManager::mode != 1) giveEnemiesHero = StartCoroutine(GiveEnemiesHero());
    } else {
        giveFriendHero = StartCoroutine(GiveFriendHero());
    }
    // 2-3. The other side's dealing first, and this side's deck built.
    while (GameController::instance() && GameController::instance()->GivesCards()) co_await WaitForFixedUpdate();
    while (GameController::instance() && !DeckBuilt(GameController::instance(), group)) co_await WaitForFixedUpdate();
    // 4. The lock.
    if (GameController* gc = GameController::instance()) gc->SetGivesCards(true);
    // The end of frame and the wait come before the first draw, which leaves the hero or boss
    // placement started above its turn at the end of the first frame. The loop below fills free
    // slots from the front of the grid and could otherwise take the fixed slot.
    co_await WaitForEndOfFrame();
    co_await WaitForSeconds(wait);

    // 5. Deal onto the first free slots, one card every 0.15 s.
    CardList& deck = enemy ? enemiesCardsInDeck : friendsCardsInDeck;
    CardList& field = enemy ? enemiesCardsOnDesk : friendsCardsOnDesk;
    Grid& grid = enemy ? enemiesCardsPos : friendsCardsPos;
    // The block stops only the player's side and is tested before each card, so setting it during
    // a deal lets the card in hand finish and stops the next. However the loop ends, control goes
    // on to the release step, which frees the lock.
    while (!(!enemy && blockGiveFriendCard) && FindFreePositionCount(grid) > 0) {
        CardBase* card = Front(deck);
        if (!card) break;
        deck.erase(deck.begin());
        field.push_back(card);
        // Id 0 asks for the first free slot in row order and records the card there. The free
        // count was tested in this same pass with no wait since, so a slot is there to be found.
        GameObject* slot = FindFreePosition(grid, card, 0);
        if (CardUIController* u = card->UI()) {
            u->Show();
            u->GoToStartPosition(PositionOf(slot), enemy ? 30.0f : -30.0f);
        } else {
            // Without a UI there is no flight to complete the move. The flag must be set here, or
            // the release loop would count the card as busy and hold the lock for good.
            card->SetCompleteMove(true);
        }
        SoundManager::PlaySounds("Card_drop", BattleLooks::Range(1.5f, 3.0f), 1.0f);
        DeckAnim(group);
        UpdateCount(group);
        BattleTrace::RecordWith(BattleTrace::Deal, [card, group] {
            return std::string(group == GroupTypes::Enemy ? "Enemy " : "Friend ") + card->CardName();
        });
        // The pause follows the last card too, so five cards keep the loop going for about 0.75 s
        // (5 x 0.15).
        co_await WaitForSeconds(kDealStep);
    }

    // 6. Release once this side's cards have landed.
    while (true) {
        co_await WaitForFixedUpdate();
        GameController* gc = GameController::instance();
        // After the lock is released below, the next pass finds GivesCards false and leaves here.
        // A game controller that has gone away also ends the wait.
        if (!gc || !gc->GivesCards() || HandedOut(gc, group)) break;
        // Passing true returns the cards still moving, so an empty list means that every card on
        // this side's field has landed, not just those dealt in this run.
        if (GetCardsByCompleteMove(group, true).empty()) {
            gc->SetGivesCards(false);
            SetHandedOut(gc, group, true);
        }
    }
    if (enemy) giveEnemiesCard = {};
    else giveFriendCard = {};
}

Routine FieldController::GiveEnemiesHero() { return PlaceFixed(GroupTypes::Enemy); }

Routine FieldController::GiveFriendHero() { return PlaceFixed(GroupTypes::Friend); }

Routine FieldController::PlaceFixed(GroupTypes group) {
    const bool enemy = group == GroupTypes::Enemy;
    co_await WaitForEndOfFrame();
    CardList& deck = enemy ? enemiesCardsInDeck : friendsCardsInDeck;
    CardList& field = enemy ? enemiesCardsOnDesk : friendsCardsOnDesk;
    Grid& grid = enemy ? enemiesCardsPos : friendsCardsPos;
    const CardTypes wanted = enemy ? CardTypes::Boss : CardTypes::Hero;
    // Front drops empty handles only at the head of the deck. Others may remain further back,
    // which is why the search below tests each handle before reading its type.
    if (Front(deck) && FindFreePositionCount(grid) > 0) {
        auto it = std::find_if(deck.begin(), deck.end(), [wanted](const Ref<CardBase>& r) {
            return r && r->CardType() == wanted;
        });
        // With no hero or boss in the deck nothing is placed, as in a later dealing when the hero
        // already stands on the field.
        if (it != deck.end()) {
            // The pointer is taken before the erase, which invalidates the iterator.
            CardBase* card = it->get();
            deck.erase(it);
            field.push_back(card);
            // In mode 3 the boss asks for flat slot 1 and the hero for slot 4; if that slot is
            // taken, FindFreePosition falls back to the first free one. A boss slot of -1 is
            // raised to 0, which simply means the first free slot.
            const int32_t id = enemy ? std::max(BossSlot(AppManager::mode), 0) : HeroSlot(AppManager::mode);
            GameObject* slot = FindFreePosition(grid, card, id);
            if (CardUIController* u = card->UI()) {
                u->ShowFast();
                u->GoToStartPosition(PositionOf(slot));
            } else {
                card->SetCompleteMove(true);
            }
            UpdateCount(group);
            BattleTrace::RecordWith(BattleTrace::Deal, [card, enemy] {
                return std::string(enemy ? "Enemy " : "Friend ") + card->CardName();
            });
        }
    }
    if (enemy) giveEnemiesHero = {};
    else giveFriendHero = {};
}

void FieldController::DeckAnim(GroupTypes group) {
    // A pulse lasts 0.2 s but cards are dealt every 0.15 s, so during a deal the former pulse is
    // still running when the next begins. Killing it keeps two sequences from driving the same
    // scale.
    deckTween.Kill();
    GameObject* pile = group == GroupTypes::Enemy ? enemiesDeckPos.get()
                       : group == GroupTypes::Friend ? friendsDeckPos.get()
                                                     : nullptr;
    if (!pile) return;
    namespace tw = platform::tween;
    tw::Sequence pulse = tw::Sequence::Create();
    pulse.Append(tw::Scale(pile->transform(), 1.2f, 0.1f)).Append(tw::Scale(pile->transform(), 1.0f, 0.1f)).SetLink(pile);
    deckTween = tw::Tween(pulse.id());
}

// ------------------------------------------------------------------ removal, revive moves

void FieldController::CleanPosition(CardBase* card, GroupTypes group) {
    Grid* grid = GetGrid(group);
    if (!grid || !card) return;
    TransformArray* slot = FindSlot(*grid, card);
    // A card that holds no slot of this side is not on its field: nothing to take off.
    if (!slot) return;
    CardController* state = card->Cntrl();
    // A summoned card never reaches the cache, so CacheToDeck cannot bring it back. A card without
    // a CardController is treated as an ordinary one and cached.
    if (state && state->GetSummon()) platform::engine::Destroy(card->gameObject(), kSummonDestroyDelay);
    else GetCache(group)->push_back(card);
    // A summoned card lives on for another 2.5 s, so it has to leave the list at once or queries
    // would go on returning it as a field card.
    Remove(*GetCards(group), card);
    // The slot is freed now as well, so dealing can fill it while the removed summon is still
    // waiting to be destroyed.
    slot->SetCard(nullptr);
}

void FieldController::DeckToCache(GroupTypes group) {
    CardList* deck = GetDeck(group);
    if (!deck) return;
    CardList* cache = GetCache(group);
    // The order is kept and destroyed cards are dropped on the way. The label is refreshed
    // afterwards, since the deck is now empty.
    for (const auto& r : *deck)
        if (r) cache->push_back(r);
    deck->clear();
    UpdateCount(group);
}

void FieldController::CacheToDeck(GroupTypes group) {
    CardList* cache = GetCache(group);
    if (!cache) return;
    CardList* deck = GetDeck(group);
    // Cached cards go behind those still in the deck, in the order they were removed, so the
    // remaining deck is dealt first.
    for (const auto& r : *cache)
        if (r) deck->push_back(r);
    cache->clear();
    UpdateCount(group);
}

// ------------------------------------------------------------------ summons

float FieldController::AttackTime(Vec3 posStart, Vec3 posFinish, float part) {
    // With part 1 a distance of 9 takes 3 / 3 = 1 s and a distance of 36 takes 2 s, so four times
    // the way takes twice the time. A part of 2 halves these times. part must not be 0.
    return std::sqrt(Vec3::Distance(posStart, posFinish)) / 3.0f / part;
}

void FieldController::SummoningCard(CardData* cardData, int32_t level, RarityType rarity, Vec2 position,
                                    GroupTypes group) {
    // Other groups are turned away here because MakeCard would take them for the player's side.
    if (!cardData || (group != GroupTypes::Enemy && group != GroupTypes::Friend)) return;
    GameObject* object = MakeCard(cardData, level, rarity, group);
    if (!object) return;
    CardBase* card = object->GetComponent<CardBase>();
    // This mark is what makes CleanPosition destroy the card later instead of caching it.
    if (CardController* s = card->Cntrl()) s->SetSummon(true);
    BattleTrace::RecordWith(BattleTrace::Summon, [card, group] {
        return std::string(group == GroupTypes::Enemy ? "Enemy " : "Friend ") + card->CardName();
    });
    // For one side, summons at 0.0 s and 0.1 s share a batch that closes at 0.2 s, while one at
    // 0.3 s finds it closed and waits in pendingSummons_.
    if (batchActive_ && (batchClosed_ || batchGroup_ != group)) {
        // The batch under way has taken its slots (or is the other side's): the next batch.
        pendingSummons_.push_back({object, card, position, group});
        return;
    }
    // The three lists run in parallel: index i is the same summon in each, so they must always be
    // filled and cleared together.
    summonCard.push_back(object);
    summonCardBase.push_back(card);
    summonCardPosition.push_back(position);
    // A summon that joins an open batch does not restart the gathering time.
    if (batchActive_) return;
    batchActive_ = true;
    batchClosed_ = false;
    batchGroup_ = group;
    if (GameController* gc = GameController::instance()) gc->SetSummonAnimation(true);
    summonAnimation = StartCoroutine(SummonAnimation(group));
}

Routine FieldController::SummonAnimation(GroupTypes group) {
    co_await WaitForSeconds(kSummonGather);
    batchClosed_ = true;
    // The size is fixed here, and SummonLanded compares its count of landings with it to know when
    // the batch is over.
    batchSize_ = summonCardBase.size();
    // -1 means not counted yet. The slots are counted only when the batch closes, so cards that
    // came or went while it gathered are taken into account.
    if (freePosCount == -1) freePosCount = GetFreePositionCount(group);
    CardList& field = *GetCards(group);
    for (size_t i = 0; i < batchSize_; ++i) {
        bool full = false;
        // With two free slots and three live summons the count goes 2, 1, 0: the first two go to
        // the field and the third to the deck. A summon destroyed while gathering uses up no slot.
        if (freePosCount > 0 && summonCardBase[i]) {
            --freePosCount;
            field.push_back(summonCardBase[i]);
            full = true;
        }
        SummonAnimationFX(static_cast<int32_t>(i), group, full);
    }
    if (batchSize_ == 0) StartNextBatch();
    summonAnimation = {};
}

void FieldController::SummonAnimationFX(int32_t number, GroupTypes group, bool full) {
    const size_t i = static_cast<size_t>(number);
    if (i >= summonCardBase.size()) return;
    CardBase* card = summonCardBase[i].get();
    if (!card) {
        // Destroyed before its flight: it counts as landed.
        SummonLanded(nullptr, nullptr, nullptr, Vec3{}, group, false);
        return;
    }
    const Vec3 start{summonCardPosition[i].x, summonCardPosition[i].y, 0.0f};
    Vec3 destination;
    GameObject* burst = nullptr;
    // Asking for the position also records the card in the slot, so the place is held during the
    // flight and no dealing can take it.
    GameObject* slot = full ? GetFreePosition(group, card, 0) : nullptr;
    if (full && !slot) {
        // The slot counted for it was taken meanwhile: it goes to the pile instead.
        Remove(*GetCards(group), card);
        full = false;
    }
    if (full) {
        destination = PositionOf(slot);
        if (const platform::engine::Template* t = GameAssetsManager::SummonFX()) {
            // The burst is set at the slot now, but its particles are played only when the card
            // lands.
            burst = platform::engine::Instantiate(*t, gameObject());
            burst->transform().SetPosition(destination);
            SetSorting(burst, kSummonSortingOrder);
        }
    } else {
        destination = card->UI() ? card->UI()->PosDeck()
                                 : PositionOf(group == GroupTypes::Enemy ? enemiesDeckPos.get() : friendsDeckPos.get());
    }
    // The same duration drives the bolide's tween and the wait in SummonFlight, so the card
    // appears just as the bolide arrives.
    const float duration = AttackTime(start, destination, 1.0f);
    GameObject* bolide = nullptr;
    if (const platform::engine::Template* t = GameAssetsManager::SummonBolide()) {
        bolide = platform::engine::Instantiate(*t, gameObject());
        bolide->transform().SetPosition(start);
        SetSorting(bolide, kSummonSortingOrder);
        PlayParticles(bolide);
        platform::tween::Move(bolide->transform(), destination, duration).SetEase(platform::tween::Ease::Linear);
    }
    // The flight runs even when there is no bolide template, because the landing it leads to
    // places the card and counts it for the batch.
    StartCoroutine(SummonFlight(card, bolide, burst, destination, group, full, duration));
}

Routine FieldController::SummonFlight(Ref<CardBase> card, Ref<GameObject> bolide, Ref<GameObject> burst,
                                      Vec3 destination, GroupTypes group, bool full, float duration) {
    // The handles are held by value across the wait. A card destroyed in flight then reads as null
    // afterwards, and SummonLanded still gets its call.
    co_await WaitForSeconds(duration);
    SummonLanded(card.get(), bolide.get(), burst.get(), destination, group, full);
}

void FieldController::SummonLanded(CardBase* card, GameObject* bolide, GameObject* burst, Vec3 destination,
                                   GroupTypes group, bool full) {
    if (card) {
        if (full) {
            PlayParticles(burst);
            if (CardUIController* u = card->UI()) {
                u->GoToStartPosition(destination);
                u->Show();
            } else {
                card->SetCompleteMove(true);
            }
        } else {
            // Each summon without a slot goes to the very front, so of two such summons the one
            // that lands last is dealt first.
            CardList* deck = GetDeck(group);
            deck->insert(deck->begin(), card);  // dealt next
            DeckAnim(group);
            UpdateEnemiesCount();
            UpdateFriendsCount();
        }
    }
    // This stands outside the card test, so the bolide is cleared away even if its card was
    // destroyed in flight.
    if (bolide) {
        if (auto* p = bolide->GetComponent<ParticlePlay>()) {
            p->StopAll();
            p->Destroy(0.5f);
        } else {
            platform::engine::Destroy(bolide, 0.5f);
        }
    }
    // Every summon is counted, whether it reached a slot, the deck or was destroyed. In a batch of
    // three the first two landings return below and the third starts the next batch.
    ++summonCompleteCount;
    if (static_cast<size_t>(summonCompleteCount) < batchSize_) return;
    StartNextBatch();
}

void FieldController::StartNextBatch() {
    // Back to the not-counted mark, so the next batch counts the free slots afresh instead of
    // using what this one left over.
    freePosCount = -1;
    summonCompleteCount = 0;
    batchSize_ = 0;
    summonCard.clear();
    summonCardBase.clear();
    summonCardPosition.clear();
    batchClosed_ = false;
    // Summons made while the last batch flew form the next one (those of its first summon's side).
    std::erase_if(pendingSummons_, [](const PendingSummon& p) { return !p.card; });
    if (pendingSummons_.empty()) {
        batchActive_ = false;
        if (GameController* gc = GameController::instance()) gc->SetSummonAnimation(false);
        return;
    }
    // If Enemy, Friend, Enemy are waiting, both enemy summons form this batch and the friend one
    // stays pending for the batch after. Order within a side is kept.
    batchGroup_ = pendingSummons_.front().group;
    std::vector<PendingSummon> later;
    for (PendingSummon& p : pendingSummons_) {
        if (p.group != batchGroup_) {
            later.push_back(p);
            continue;
        }
        summonCard.push_back(p.object);
        summonCardBase.push_back(p.card);
        summonCardPosition.push_back(p.position);
    }
    pendingSummons_ = std::move(later);
    batchActive_ = true;
    // This batch gathers for 0.2 s like any other, and as it is marked open, new summons of its
    // side can still join it.
    summonAnimation = StartCoroutine(SummonAnimation(batchGroup_));
}

// Stops only the gathering routine. Flights already started, the batch fields and the pending list
// are left as they are.
void FieldController::StopSummonBatch() {
    if (summonAnimation.IsRunning()) StopCoroutine(summonAnimation);
    summonAnimation = {};
}

}  // namespace runemarch
