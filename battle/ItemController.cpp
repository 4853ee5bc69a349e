/*
 * Keeps the item bar as two arrays indexed by slot, the views and their uses left, plus the index
 * of the armed slot. SetItems fills both arrays, CheckAvailableTargets records the armed slot, and
 * the veiling and spending steps then find their item through ArmedItem. SpendItem therefore has
 * to run before ResetAvailableTargets, which clears that index. Veils are put on the bar's own
 * views here and on the cards through the FieldController.
 */
#include "battle/ItemController.h"

#include <algorithm>
#include <map>
#include <string>

#include "battle/CardBase.h"
#include "battle/FieldController.h"
#include "battle/ItemAbilityController.h"
#include "battle/ItemBase.h"
#include "battle/GameAssetsManager.h"
#include "data/GameSetting.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"

namespace runemarch {

namespace engine = platform::engine;

namespace {
// The function-local static is built on first use, so access doesn't depend on the initialization
// order of other statics.
Ref<ItemController>& Live() {
    static Ref<ItemController> live;
    return live;
}
}  // namespace

ItemController* ItemController::instance() { return Live().get(); }
void ItemController::ResetStatics() {
    Live().reset();
}

// A bar that wakes later replaces the earlier one as the live instance.
void ItemController::Awake() { Live() = this; }

void ItemController::Start() { build_ = StartCoroutine(BuildAfterFirstFrame()); }

// The profile, the configuration and the sprite storage are all in place once the first frame
// of the battle scene has run.
engine::Routine ItemController::BuildAfterFirstFrame() {
    co_await engine::WaitForEndOfFrame();
    SetItems();
}

void ItemController::OnDestroy() {
    // A build still waiting for the end of the frame must not resume on a destroyed bar.
    if (build_.IsRunning()) StopCoroutine(build_);
    // Clears the reference only if it is still this bar, so a newer bar that has taken over stays
    // registered.
    if (Live().get() == this) Live().reset();
}

void ItemController::DeclareFields(platform::ui::Fields<ItemController>& f) {
    f.Add("itemsRect", &ItemController::itemsRect).Add("itemsPos", &ItemController::itemsPos);
}

// ---------------------------------------------------------------------------------------------
// Building

void ItemController::SetItems() {
    // Every slot is emptied first, because the loop below skips slots and would otherwise leave
    // old views in them.
    for (Ref<ItemBase>& r : items) {
        if (ItemBase* old = r.get()) engine::Engine::Current().Destroy(old->gameObject());
        r.reset();
    }
    amount.fill(0);
    spellActive = false;
    lastID = -1;
    const engine::Template* prefab = GameAssetsManager::ItemDefaultPrefab();
    GameObject* parent = itemsRect.get() ? itemsRect.get() : gameObject();
    const auto& deck = PlayerData::BattleItemsDeck();
    // Owned uses not yet given to an earlier slot, per item name.
    std::map<std::string, int32_t, std::less<>> left;
    // Deck entries past the fourth are ignored, and a shorter deck leaves the remaining slots
    // empty.
    const int32_t slots = std::min<int32_t>(kSlots, static_cast<int32_t>(deck.size()));
    for (int32_t i = 0; i < slots; ++i) {
        const std::string& name = deck[static_cast<size_t>(i)];
        if (name.empty()) continue;
        ItemData* data = GameSetting::ItemData(name);
        if (!data) {
            platform::system::LogWarning("ItemController: slot " + std::to_string(i) + " holds unknown item " + name);
            continue;
        }
        // The profile is read once per name, at its first slot. Later slots with that name
        // continue from the remainder, and a missing or negative count becomes 0.
        if (!left.contains(name)) {
            const PlayerItems* owned = PlayerData::GetItem(name);
            left[name] = owned ? std::max(owned->Count(), 0) : 0;
        }
        // With 5 owned and a capacity of 3, the first slot gets 3, a second slot of the same name
        // gets 2 and a third gets 0. The inner max keeps the upper bound from falling below the
        // lower one, which std::clamp requires.
        const int32_t uses = std::clamp(left[name], 0, std::max(data->MaxBattleCapacity(), 0));
        left[name] -= uses;
        amount[static_cast<size_t>(i)] = uses;
        if (uses <= 0) continue;
        // Checked only when a slot really needs a view, so a bar with nothing to show logs no
        // warning.
        if (!prefab) {
            platform::system::LogWarning("ItemController: the battle scene has no item template; the bar stays empty");
            break;
        }
        GameObject* o = engine::Engine::Current().Instantiate(*prefab, parent);
        ItemBase* view = o ? o->GetComponent<ItemBase>() : nullptr;
        if (!view) {
            if (o) engine::Engine::Current().Destroy(o);
            continue;
        }
        GameObject* anchor = static_cast<size_t>(i) < itemsPos.size() ? itemsPos[static_cast<size_t>(i)].get() : nullptr;
        // Position and scale go in before SetItem, which places the view from them. A slot without
        // an anchor uses the parent's position.
        view->SetPosDefault(anchor ? anchor->transform().position() : parent->transform().position());
        view->SetScaleDefault(kItemScale);
        view->SetItem(data);
        // The ID is the slot index, which a tap later hands back to CheckAvailableTargets.
        view->SetID(i);
        items[static_cast<size_t>(i)] = view;
    }
    UpdateText();
}

void ItemController::UpdateText() {
    for (size_t i = 0; i < items.size(); ++i)
        if (ItemBase* view = items[i].get()) view->SetTextCount(amount[i]);
}

// ---------------------------------------------------------------------------------------------
// Arming and veils

ItemBase* ItemController::ArmedItem() const {
    // A lastID of -1 means nothing is armed, and the range check keeps it from indexing the array.
    if (lastID < 0 || lastID >= kSlots) return nullptr;
    return items[static_cast<size_t>(lastID)].get();
}

void ItemController::CheckAvailableTargets(int32_t id) {
    // A bad or empty slot leaves the current arming unchanged.
    if (id < 0 || id >= kSlots || !items[static_cast<size_t>(id)]) return;
    if (ItemAbilityController* spell = ItemAbilityController::instance()) {
        spell->item = items[static_cast<size_t>(id)];
        // Drops any card chosen earlier, so the newly armed item starts without a target.
        spell->card.reset();
    }
    spellActive = true;
    // Must be set before InactiveTargets, which looks up the armed item by this index.
    lastID = id;
    InactiveTargets();
}

void ItemController::InactiveTargets() {
    // Spares only highlighted views, so the armed item has to be highlighted before arming. Tap
    // does it in that order.
    SetUnhighlightInactive();
    ItemBase* armed = ArmedItem();
    FieldController* field = FieldController::instance();
    if (!armed || !field) return;
    if (armed->ItemType() == GameSetting::ItemTypes::Attack) {
        field->SetAllFriendsInactive();
    } else {
        SetFriendsInactive();
        field->SetAllEnemiesInactive();
    }
}

void ItemController::SetFriendsInactive() {
    ItemBase* armed = ArmedItem();
    const ItemDefence* d = armed ? armed->ItemDefence() : nullptr;
    FieldController* field = FieldController::instance();
    if (!d || !field) return;
    field->SetDeadFriendsInactive();
    // A heal that also cleanses is not a pure heal: a friend at full health may still need the
    // cleansing. With a heal of 5 and nothing else, full-health friends are veiled; add
    // RemovePoison and they stay open.
    const bool cleanses = d->RemovePoison() || d->RemoveFrost() || d->RemoveFire() || d->RemoveLightning();
    if (d->HealValue() > 0 && d->BuffValue() == 0 && d->ImmortalMoves() == 0 && d->ImmunityMoves() == 0 && !cleanses)
        field->SetFullHpFriendsInactive();
    if (d->BuffValue() > 0) field->SetUnderBuffFriendsInactive(d->BuffValue(), d->BuffMoves());
}

void ItemController::ResetAvailableTargets() {
    if (ItemAbilityController* spell = ItemAbilityController::instance()) {
        spell->item.reset();
        spell->card.reset();
    }
    spellActive = false;
    // Runs while lastID is still set, because ActiveTargets asks for the armed item to decide
    // whether the enemies need unveiling.
    ActiveTargets();
    lastID = -1;
}

void ItemController::ActiveTargets() {
    // Views already active are skipped, so their veil fade isn't started again.
    for (Ref<ItemBase>& r : items)
        if (ItemBase* view = r.get(); view && !view->IsActive()) view->SetCardActive();
    FieldController* field = FieldController::instance();
    if (!field) return;
    field->SetAllFriendsActive();
    ItemBase* armed = ArmedItem();
    // Arming veils the enemies only for items that aren't attacks, so after an attack item there
    // is nothing to lift from them here.
    if (armed && armed->ItemType() == GameSetting::ItemTypes::Defence) field->SetAllEnemiesActive();
}

void ItemController::SetUnhighlightInactive() {
    for (Ref<ItemBase>& r : items)
        if (ItemBase* view = r.get(); view && !view->IsHighlight() && view->IsActive()) view->SetCardInactive();
}

// ---------------------------------------------------------------------------------------------
// Spending

bool ItemController::SpendItem() {
    ItemBase* armed = ArmedItem();
    if (!armed) return false;
    // A reference into the array, so the decrement below changes the stored count. The bar's count
    // is tested before the profile is asked, and a slot at 0 therefore takes nothing from the
    // profile.
    int32_t& uses = amount[static_cast<size_t>(lastID)];
    // The bar never spends what the battle did not give, nor what the profile no longer holds.
    if (uses <= 0 || !PlayerData::SpendItems(armed->ItemData() ? armed->ItemData()->ItemName() : "", 1)) {
        platform::system::LogWarning("ItemController: slot " + std::to_string(lastID) + " has no use to spend");
        return false;
    }
    --uses;
    // The view is hidden, not destroyed, so the slot still resolves through ArmedItem until the
    // bar is disarmed.
    if (uses <= 0) armed->Hide();
    UpdateText();
    return true;
}

// ---------------------------------------------------------------------------------------------
// On the live bar

void ItemController::SetAllActive() {
    ItemController* bar = instance();
    if (!bar) return;
    for (Ref<ItemBase>& r : bar->items)
        if (ItemBase* view = r.get(); view && !view->IsActive()) view->SetCardActive();
}

// Unlike SetUnhighlightInactive, this veils a highlighted item as well.
void ItemController::SetAllInactive() {
    ItemController* bar = instance();
    if (!bar) return;
    for (Ref<ItemBase>& r : bar->items)
        if (ItemBase* view = r.get(); view && view->IsActive()) view->SetCardInactive();
}

// Changes the flag alone; the armed slot and the veils stay as they are.
void ItemController::SetSpellActive(bool value) {
    if (ItemController* bar = instance()) bar->spellActive = value;
}

bool ItemController::SpellActive() {
    ItemController* bar = instance();
    return bar && bar->spellActive;
}

}  // namespace runemarch
