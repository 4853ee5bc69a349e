#pragma once
// ItemController: the battle's item bar. One frame after the battle scene starts it builds up to
// four item views from the profile's battle item slots (slot i at itemsPos[i]; an empty slot, an
// unknown id or a slot with no use left gets no view) and counts the uses left in this battle:
// the owned count, capped by the item's battle capacity. Slots that repeat an item name share
// its owned count: a later slot gets only the uses the earlier ones left, so every cast is paid.
//
// Arming: a tap on an item (ItemTapController) highlights it, hands it to the spell controller
// and veils what it may not target: the other items; for an attack item every friend card; for
// a defence item every enemy card, the graves, for a pure heal the undamaged cards, for a buff
// the cards already under that very spell buff. While an item is armed (SpellActive) card taps
// cast it (CardTapController -> ItemAbilityController::SetCard). SpendItem takes one use: from
// the bar and from the profile (stored); an item with no use left hides.
//
// One live instance, set when it wakes and cleared when it is destroyed. The static calls work
// on that instance and do nothing (SpellActive: false) without one.
//
// Layout fields: itemsRect (object path: the views' parent), itemsPos (list of four object paths).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/UIBehaviour.h"

namespace runemarch {

class ItemBase;
class ItemData;

class ItemController : public platform::ui::UIBehaviour {
    RM_COMPONENT(ItemController, "ItemController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    static constexpr int kSlots = 4;
    // The bar shows its items at half their template size.
    static constexpr float kItemScale = 0.5f;

    static ItemController* instance();

    // Fields, in declared order.
    Ref<GameObject> itemsRect;
    std::vector<Ref<GameObject>> itemsPos;
    bool spellActive = false;
    int32_t lastID = -1;
    std::array<int32_t, kSlots> amount{};
    std::array<Ref<ItemBase>, kSlots> items{};

    ItemController() = default;
    ItemController(const ItemController&) = default;

    // Builds the bar from PlayerData::BattleItemsDeck (views of an earlier build are removed).
    void SetItems();
    // Each present item shows its uses left.
    void UpdateText();
    // Arms the item of that slot (an empty slot: nothing).
    void CheckAvailableTargets(int32_t id);
    void InactiveTargets();
    // Disarms: no item and no card for the spell, every veil lifted, lastID -1.
    void ResetAvailableTargets();
    // Every item and every friend card unveiled; for an armed defence item the enemies too.
    void ActiveTargets();
    // One use of the armed item, from the bar and the profile. False (nothing spent) when the
    // armed slot holds no item, has no use left, or the profile no longer owns the item.
    bool SpendItem();
    void SetUnhighlightInactive();
    void SetFriendsInactive();
    // The armed item's view, or nullptr.
    ItemBase* ArmedItem() const;

    // On the live bar; nothing without one.
    static void SetAllActive();
    static void SetAllInactive();
    static void SetSpellActive(bool value);
    static bool SpellActive();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<ItemController>& f);

private:
    platform::engine::Routine BuildAfterFirstFrame();
    platform::engine::RoutineHandle build_;
};

}  // namespace runemarch
