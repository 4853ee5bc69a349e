#pragma once
// FieldController: the battle field of both sides and every question about where cards are.
//
// Each side has a grid of card slots (rows of anchors placed in the battle scene), a deck pile,
// and three lists: the deck (cards not yet dealt; index 0 is dealt next), the field (cards dealt
// onto the grid, graves included, in order of arrival) and the cache (cards taken off the field,
// kept for a revive, in order of removal). A card is in at most one list of its side; a field
// card holds exactly one slot until it is removed; a hero never leaves the field.
//
// Layout: the scene sets `enemiesCardsPos` / `friendsCardsPos` as a list of rows, each row a list
// of the paths of its slot anchors: "friendsCardsPos": [["Field/F0", "Field/F1"], ["Field/F2"]].
// Rows may differ in length. A slot's flat index counts row by row.
//
// Queries return new lists (so callers may walk them while the field changes), except GetCards
// (group) and the deck accessors, which are the live lists. A group other than Friend or Enemy
// gives nullptr / an empty list / 0; only GetCardsByCompleteMove accepts All (enemy cards first).
// Every walk skips destroyed cards.
//
// Layout modes (AppManager::mode 1, 2, 3): the hero's fixed slot (flat 0, 0, 4), the boss's
// (none, 0, 1) and the first row the line patterns search (0, 1, 0).
//
// Card objects come from GameAssetsManager::CardDefaultPrefab; a scene without one (rule tests)
// gets bare objects of the five card components, which play the same rules unseen.
//
// Moving cards (FieldDealing.cpp): deck building, dealing with the one dealing lock
// (GameController::GivesCards, sides one after the other, 0.15 s a card), hero and boss placement
// at the end of the first frame, removal, deck <-> cache, and summon batches.
//
// Summon batches: the summons of one end of move gather for 0.2 s, then the batch closes, takes
// the free slots it can and its bolides fly. A summon made after its batch closed (or for the
// other side) waits for the next batch, which starts as soon as the flying one has landed;
// GameController::SummonAnimation stays true until no batch flies or waits. Each batch is counted
// once, against its own size.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "data/DeckCard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/Label.h"

namespace runemarch {

class CardData;

// One slot: its anchor in the scene and the card standing in it (empty while free).
struct TransformArray {
    Ref<GameObject> transform;
    Ref<CardBase> card;

    GameObject* Transform() const { return transform.get(); }
    CardBase* Card() const;
    void SetCard(CardBase* value);
};

// One row of slots.
struct TransformArray2D {
    std::vector<::runemarch::TransformArray> transformArray;
    std::vector<::runemarch::TransformArray>& TransformArray() { return transformArray; }
    const std::vector<::runemarch::TransformArray>& TransformArray() const { return transformArray; }
};

// A side's grid, row by row.
using Grid = std::vector<TransformArray2D>;

// After a tree copy, slot handles point into the copy.
inline void RemapValue(TransformArray& s, const platform::engine::Component::CloneMap& m) {
    s.transform = m.Remap(s.transform);
    s.card = m.Remap(s.card);
}
inline void RemapValue(TransformArray2D& row, const platform::engine::Component::CloneMap& m) {
    for (auto& s : row.transformArray) RemapValue(s, m);
}

class FieldController : public platform::engine::Component {
    RM_COMPONENT(FieldController, "FieldController")
public:
    using Routine = platform::engine::Routine;
    using RoutineHandle = platform::engine::RoutineHandle;
    using Label = platform::ui::Label;

    // Delay between two dealt cards, in scaled seconds.
    static constexpr float kDealStep = 0.15f;
    // How long a summon batch gathers before it closes.
    static constexpr float kSummonGather = 0.2f;
    // A removed summoned card is destroyed this much later.
    static constexpr float kSummonDestroyDelay = 2.5f;
    // Canvas order of the summon burst and bolide (above the cards).
    static constexpr int32_t kSummonSortingOrder = -790;

    static FieldController* instance();

    // Fields, in declared order.
    Ref<Label> enemiesDeckText, friendsDeckText;
    Ref<GameObject> enemiesDeckPos, friendsDeckPos;
    Grid enemiesCardsPos, friendsCardsPos;
    Ref<GameObject> enemiesCardsTransform, friendsCardsTransform;
    CardList enemiesCardsInDeck, friendsCardsInDeck;
    CardList enemiesCardsOnDesk, friendsCardsOnDesk;
    CardList enemiesCardsOnCache, friendsCardsOnCache;
    bool blockGiveFriendCard = false;
    RoutineHandle giveEnemiesHero, giveEnemiesCard, giveFriendCard, giveFriendHero;
    platform::tween::Tween deckTween;
    std::vector<Ref<GameObject>> summonCard;
    CardList summonCardBase;
    std::vector<Vec2> summonCardPosition;
    int32_t freePosCount = -1;
    int32_t summonCompleteCount = 0;
    RoutineHandle summonAnimation;

    FieldController() = default;
    FieldController(const FieldController&) = default;

    // --- access ---
    GameObject* EnemiesDeckPos() const { return enemiesDeckPos.get(); }
    GameObject* FriendsDeckPos() const { return friendsDeckPos.get(); }
    GameObject* EnemiesCardsTransform() const { return enemiesCardsTransform.get(); }
    GameObject* FriendsCardsTransform() const { return friendsCardsTransform.get(); }
    CardList& EnemiesCardsInDeck() { return enemiesCardsInDeck; }
    CardList& FriendsCardsInDeck() { return friendsCardsInDeck; }
    bool BlockGiveFriendCard() const { return blockGiveFriendCard; }
    void SetBlockGiveFriendCard(bool value) { blockGiveFriendCard = value; }
    // The side's deck, field and cache lists (nullptr for any group but Friend or Enemy).
    CardList* GetDeck(GroupTypes group);
    CardList* GetCache(GroupTypes group);
    Grid* GetGrid(GroupTypes group);

    // --- counters ---
    // The side's deck count, in decimal, into its deck label.
    void UpdateEnemiesCount();
    void UpdateFriendsCount();
    // Live cards in each list (destroyed cards are not counted).
    int32_t EnemiesCardsInDeckCount() const;
    int32_t FriendsCardsInDeckCount() const;
    int32_t EnemiesCardsOnDeskCount() const;
    int32_t FriendsCardsOnDeskCount() const;

    // --- free slots ---
    // Slot of flat index `id` when it is free (id 0 skips this), else the first free slot in
    // row-major order; a given card is recorded there. The slot's anchor, or nullptr when full.
    static GameObject* FindFreePosition(Grid& grid, CardBase* card, int32_t id);
    GameObject* GetFreePosition(GroupTypes group, CardBase* card, int32_t id);
    // Slots with no live card.
    static int32_t FindFreePositionCount(const Grid& grid);
    int32_t GetFreePositionCount(GroupTypes group);
    // The slot holding the card, or nullptr.
    static TransformArray* FindSlot(Grid& grid, const CardBase* card);

    // --- card queries ---
    // The side's live field list itself.
    CardList* GetCards(GroupTypes group);
    // Field cards whose CompleteMove differs from the argument: true gives the busy cards.
    // All: the enemy side's then the player side's.
    CardList GetCardsByCompleteMove(GroupTypes group, bool completeMove);
    // Field cards whose `dead` flag differs from isAlive: true gives the living cards.
    CardList GetCardsIsAlive(bool isAlive, GroupTypes group);
    CardList GetCards(GroupTypes group, AttackTypes attackTypes);
    CardList GetCards(GroupTypes group, AttackPattern attackPattern);
    CardList GetCards(GroupTypes group, CardTypes cardType);
    static CardList FindCardsCompleteMove(const CardList& cards, bool completeMove);
    static CardList FindCardsByAttackTypes(const CardList& cards, AttackTypes attackTypes);
    static CardList FindCardsIsAlive(const CardList& cards, bool isAlive);
    static CardList FindCardsWithAttackPattern(const CardList& cards, AttackPattern attackPattern);
    static CardList FindCardsWithType(const CardList& cards, CardTypes cardType);
    // No enemy field card is anything but a Boss (true for an empty field too).
    bool LastCardsBosses();
    // No player field card is anything but a Hero.
    bool LastCardsHero();

    // --- target sets (the caller removes heroes and bosses and trims Random) ---
    CardList GetCardsByAttackPattern(CardBase* attackCard, CardBase* targetCard);
    CardList GetCardsByAttackPattern(AttackPattern attackPattern, CardBase* targetCard);
    CardList FindCardsByAttackPattern(const Grid& grid, AttackPattern attackPattern, CardBase* card);

    // --- veils ---
    void SetAllFriendsActive();
    void SetAllFriendsInactive();
    void SetFullHpFriendsInactive();
    void SetDeadFriendsInactive();
    void SetUnderBuffFriendsInactive(int32_t buff, int32_t moves);
    void SetUnhighlightFriendsInactive();
    void SetAllEnemiesActive();
    void SetAllEnemiesInactive();
    void SetBossEnemiesInactive();

    // --- layout-mode rules ---
    // Fixed slot of the player's hero / the enemy boss (flat index; -1: none, dealt like others).
    static int32_t HeroSlot(int32_t mode);
    static int32_t BossSlot(int32_t mode);
    // First row searched by the line patterns.
    static int32_t FirstSearchedRow(int32_t mode);

    // --- decks (FieldDealing.cpp) ---
    // Enemy: each entry Count times; player: once per entry. Shuffled when rnd. Missing
    // definitions are skipped. Sets the side's built flag on the game controller.
    void SetEnemiesCards(const std::vector<DeckCard>& deckCards, bool rnd);
    void SetEnemyCard(const DeckCard& deckCard);
    void SetFriendsCards(const std::vector<DeckCard>& deckCards, bool rnd);
    void SetFriendsCard(const DeckCard& deckCard);

    // --- dealing ---
    // Starts dealing when the deck is not empty, the grid has a free slot and no dealing of that
    // side runs; otherwise nothing (the handed-out flag stays as it was).
    void GiveEnemiesCards(float wait);
    void GiveFriendsCards(float wait);
    Routine GiveEnemyCard(float wait);
    Routine GiveFriendCard(float wait);
    Routine GiveEnemiesHero();
    Routine GiveFriendHero();
    // The pile scales to 1.2 in 0.1 s and back in 0.1 s (a running pulse is killed first).
    void DeckAnim(GroupTypes group);

    // --- removal, revive moves ---
    // Frees the card's slot and takes it off the field list: a summoned card is destroyed 2.5 s
    // later, any other goes to the cache. A card in no slot of that side: nothing.
    void CleanPosition(CardBase* card, GroupTypes group);
    void DeckToCache(GroupTypes group);
    void CacheToDeck(GroupTypes group);

    // --- summons ---
    // Adds a summon (at the summoner's level and rarity) to the gathering batch; a missing
    // definition adds nothing. See the batch rule above.
    void SummoningCard(CardData* cardData, int32_t level, RarityType rarity, Vec2 position, GroupTypes group);
    Routine SummonAnimation(GroupTypes group);
    void SummonAnimationFX(int32_t number, GroupTypes group, bool full);
    // Flight time of a summon's bolide: sqrt(distance) / 3 / part seconds.
    static float AttackTime(Vec3 posStart, Vec3 posFinish, float part);
    // Summons waiting for the next batch.
    size_t PendingSummonCount() const { return pendingSummons_.size(); }

    void Awake() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<FieldController>& f);

private:
    struct PendingSummon {
        Ref<GameObject> object;
        Ref<CardBase> card;
        Vec2 position;
        GroupTypes group;
    };
    GameObject* MakeCard(CardData* cardData, int32_t level, RarityType rarity, GroupTypes group);
    bool DealingRuns(GroupTypes group) const;
    void UpdateCount(GroupTypes group);
    Routine DealSide(GroupTypes group, float wait);
    Routine PlaceFixed(GroupTypes group);
    Routine SummonFlight(Ref<CardBase> card, Ref<GameObject> bolide, Ref<GameObject> burst, Vec3 destination,
                         GroupTypes group, bool full, float duration);
    void SummonLanded(CardBase* card, GameObject* bolide, GameObject* burst, Vec3 destination, GroupTypes group,
                      bool full);
    void StartNextBatch();
    void StopSummonBatch();

    // The batch under way: whether one runs, its side, whether it closed (took its slots), its size.
    bool batchActive_ = false;
    GroupTypes batchGroup_ = GroupTypes::Enemy;
    bool batchClosed_ = false;
    size_t batchSize_ = 0;
    std::vector<PendingSummon> pendingSummons_;
};

}  // namespace runemarch

namespace runemarch::platform::ui {

// A slot in a layout file: the path of its anchor.
template <>
struct Codec<::runemarch::TransformArray> {
    static bool Read(const Json& j, ::runemarch::TransformArray& v, LoadContext& ctx) {
        v.card.reset();
        return Codec<Ref<GameObject>>::Read(j, v.transform, ctx);
    }
    static Json Write(const ::runemarch::TransformArray& v, SaveContext& ctx) {
        return Codec<Ref<GameObject>>::Write(v.transform, ctx);
    }
};
// A row: a list of slot anchor paths.
template <>
struct Codec<::runemarch::TransformArray2D> {
    static bool Read(const Json& j, ::runemarch::TransformArray2D& v, LoadContext& ctx) {
        return Codec<std::vector<::runemarch::TransformArray>>::Read(j, v.transformArray, ctx);
    }
    static Json Write(const ::runemarch::TransformArray2D& v, SaveContext& ctx) {
        return Codec<std::vector<::runemarch::TransformArray>>::Write(v.transformArray, ctx);
    }
};

}  // namespace runemarch::platform::ui
