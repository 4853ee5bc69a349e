/*
 * Drives the inventory item cells and the empty slot cells, and the shake they share. SetItem is
 * the entry point of an item cell: it compares pictures to tell a new item from a refresh, then
 * sets the locked look, amount and colour, and OnButtonClick later sends taps on by the stored
 * itemType. The shake runs as a delayed coroutine followed by tweens that restart each other, and
 * a serial number raised by both start and stop lets outdated callbacks drop out. Owners must stop
 * the shake when destroyed.
 */
#include "collection/BattleItemUIController.h"

#include "app/UiWidgets.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "collection/InventoryCraftController.h"
#include "collection/InventorySpellController.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/SpriteStorage.h"
#include "platform/system/SharedRandom.h"
#include "platform/tween/TransformTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vec3;
namespace ui = platform::ui;

// ------------------------------------------------------------------ shake

void ItemCellShake::Start(platform::engine::Component& owner, ui::RectTransform* rect) {
    // Clears any earlier shake first, so two tween chains never turn the same rect. The serial
    // then rises a second time below, and only the newest number is handed to the coroutine.
    Stop(rect);
    shaking_ = true;
    const uint64_t serial = ++serial_;
    delay_ = owner.StartCoroutine(Run(Ref<ui::RectTransform>(rect), serial));
}

platform::engine::Routine ItemCellShake::Run(Ref<ui::RectTransform> rect, uint64_t serial) {
    // The random wait puts neighbouring cells out of step with each other. IsShaking already
    // returns true while this wait runs.
    co_await platform::engine::WaitForSeconds(platform::system::SharedRandom::Range(0.0f, kMaxStartDelay));
    // A stop (or a newer start) during the delay wins over this start.
    if (!shaking_ || serial != serial_ || !rect) co_return;
    Step(rect, 0, serial);
}

// Plays one turn and, on completion, calls itself with the next index: 0 to 1.5 degrees, back to
// 0, to -1.5, back to 0, then index 3 wraps to 0. A round takes 4 x 0.05 = 0.2 s and repeats until
// the serial changes or the rect is gone.
void ItemCellShake::Step(Ref<ui::RectTransform> rect, int index, uint64_t serial) {
    static constexpr float kTurns[] = {kAngle, 0.0f, -kAngle, 0.0f};
    ui::RectTransform* r = rect.get();
    if (!r || !shaking_ || serial != serial_) return;
    const Vec3 e = r->localEulerAngles();
    // Only z is animated; x and y are read again at each step, so a tilt set by other code is
    // kept.
    shakeTween = platform::tween::LocalRotate(r->transform(), Vec3{e.x, e.y, kTurns[index]}, kStepSeconds)
                     .SetEase(platform::tween::Ease::Linear)
                     .OnComplete([this, rect, index, serial] { Step(rect, (index + 1) % 4, serial); });
}

// The flag and serial change before the tween is killed, so a completion callback that still
// arrives finds itself outdated and starts no further turn. A null rect skips only the
// straightening.
void ItemCellShake::Stop(ui::RectTransform* rect) {
    shaking_ = false;
    ++serial_;
    if (shakeTween.IsActive()) shakeTween.Kill();
    // A cell stopped mid-turn stands straight again rather than staying tilted.
    if (rect) {
        const Vec3 e = rect->localEulerAngles();
        rect->SetLocalEulerAngles({e.x, e.y, 0.0f});
    }
}

// ------------------------------------------------------------------ item cell

void BattleItemUIController::Awake() {
    // The template may leave the grey look out; the renderer knows a material by its name.
    if (!grayscale) grayscale = std::make_shared<ui::Material>("Grayscale", "Grayscale");
}

namespace {
// A cell made under a hidden page is set before it wakes: the grey look is made on first use too.
const ui::MaterialRef& GreyLook(ui::MaterialRef& grayscale) {
    // The reference writes into the cell's own field, so the material is made once and reused at
    // the next locked SetItem.
    if (!grayscale) grayscale = std::make_shared<ui::Material>("Grayscale", "Grayscale");
    return grayscale;
}
}  // namespace

// The tween callback holds a plain pointer to shake_, so the chain has to end before this cell
// goes. The rect is not straightened, hence null.
void BattleItemUIController::OnDestroy() { shake_.Stop(nullptr); }

void BattleItemUIController::Show() {
    if (ui::CanvasGroup* g = canvasGroup.get()) {
        g->alpha = 1.0f;
        g->blocksRaycasts = true;
    }
}

// The object stays active and keeps its layout place; switching raycasts off along with alpha
// keeps an invisible cell from taking taps.
void BattleItemUIController::Hide() {
    if (ui::CanvasGroup* g = canvasGroup.get()) {
        g->alpha = 0.0f;
        g->blocksRaycasts = false;
    }
}

void BattleItemUIController::SetItem(ItemData* data, ItemType type, bool animation) {
    if (!data) return;
    itemType = type;
    // The picture decides the path: a different one replaces the stored item and reloads, while
    // the same one keeps the stored item and only refreshes the state below.
    if (data->ItemImage() != image) {
        full = true;
        image = data->ItemImage();
        Hide();
        itemData = data;
        // The picture may arrive after the cell is destroyed, so the callback checks a Ref instead
        // of using this directly.
        Ref<BattleItemUIController> self(this);
        auto show = [self] {
            if (self) self->Show();
        };
        if (animation) {
            SpriteStorage::GetCardImage(itemImage.get(), image, mainRect.get(), show, false);
        } else {
            // Without the flip the storage has no midpoint to call back from: the cell shows now
            // and the picture replaces the item back when it arrives.
            SpriteStorage::GetCardImage(itemImage.get(), image, nullptr, nullptr, false);
            Show();
        }
    } else {
        full = false;
    }
    // Covers a first call whose picture name is empty: it equals the initial empty image, so the
    // branch above did not store the item.
    if (!itemData) itemData = data;
    playerItem = PlayerData::GetItem(itemData->ItemName());

    ui::Label* amount = amountText.get();
    ButtonScript* button = buttonScript.get();
    // Only craft cells lock. With RankUnlock 5, a player of rank 4 sees "Rank 5" and a dead
    // button; at rank 5 the cell is open.
    locked_ = itemType == ItemType::CraftItem && PlayerData::PlayerRank() < itemData->RankUnlock();
    if (locked_) {
        if (ui::Image* img = itemImage.get()) img->material = GreyLook(grayscale);
        if (button) button->SetEnabled(false);
        if (amount) amount->gameObject()->SetActive(false);
        if (GameObject* overlay = block.get()) {
            overlay->SetActive(true);
            if (ui::Label* text = blockText.get()) text->SetText("Rank " + std::to_string(itemData->RankUnlock()));
        }
        return;
    }
    // A disabled button marks a cell that was locked before, so the grey material and hidden
    // amount are undone only then.
    if (button && !button->IsEnabled()) {
        if (ui::Image* img = itemImage.get()) img->material = nullptr;
        button->SetEnabled(true);
        if (amount) amount->gameObject()->SetActive(true);
    }
    if (GameObject* overlay = block.get()) overlay->SetActive(false);
    if (!amount) return;
    if (!playerItem) {
        amount->color = GlobalSetting::GetColor(GlobalSetting::TextColor::Red);
        return;
    }
    // A new picture takes its count silently. On a refresh, a count going from 3 to 4, or from 4
    // to 3, plays the particles before the label changes.
    if (full) {
        count = playerItem->Count();
    } else if (count != playerItem->Count()) {
        count = playerItem->Count();
        if (ui::ParticleEmitter* effect = particles.get()) {
            effect->gameObject()->SetActive(true);
            effect->Play();
        }
    }
    amount->color = GlobalSetting::GetColor(GlobalSetting::TextColor::White);
    std::string text = "x";  // appended: GCC 12 warns falsely about "x" + std::to_string
    text += std::to_string(count);
    amount->SetText(text);
}

void BattleItemUIController::UseUpdate() {
    if (itemType != ItemType::BattleItem || !itemData) return;
    if (GameObject* mark = icon.get()) mark->SetActive(PlayerData::BattleItemsInDeck(itemData->ItemName()));
}

// The shake turns contentRect, while the picture flip is given mainRect, so the two effects have
// separate targets.
void BattleItemUIController::StartShake() { shake_.Start(*this, contentRect.get()); }
void BattleItemUIController::StopShake() { shake_.Stop(contentRect.get()); }

// Each target is looked up at tap time; if that page has no instance, the tap does nothing. A
// battle item also passes the cell itself, so the receiver knows which one was tapped.
void BattleItemUIController::OnButtonClick() {
    switch (itemType) {
        case ItemType::Spell:
            if (DungeonInfoPopUpController* level = DungeonInfoPopUpController::instance.get()) level->OnSpellClick(itemData);
            break;
        case ItemType::BattleItem:
            if (InventorySpellController* items = InventorySpellController::instance.get()) items->OnItemClick(itemData, this);
            break;
        case ItemType::CraftItem:
            if (InventoryCraftController* craft = InventoryCraftController::instance.get()) craft->ShowCraftInfo(itemData);
            break;
        case ItemType::None:
            break;
    }
}

void BattleItemUIController::DeclareFields(ui::Fields<BattleItemUIController>& f) {
    f.Add("mainRect", &BattleItemUIController::mainRect)
        .Add("contentRect", &BattleItemUIController::contentRect)
        .Add("canvasGroup", &BattleItemUIController::canvasGroup)
        .Add("itemImage", &BattleItemUIController::itemImage)
        .Add("amountText", &BattleItemUIController::amountText)
        .Add("icon", &BattleItemUIController::icon)
        .Add("block", &BattleItemUIController::block)
        .Add("blockText", &BattleItemUIController::blockText)
        .Add("grayscale", &BattleItemUIController::grayscale)
        .Add("buttonScript", &BattleItemUIController::buttonScript)
        .Add("particles", &BattleItemUIController::particles)
        .Method("OnButtonClick", &BattleItemUIController::OnButtonClick)
        .Method("Show", &BattleItemUIController::Show)
        .Method("Hide", &BattleItemUIController::Hide);
}

// ------------------------------------------------------------------ empty slot cell

void BattleItemChoiceController::Start() {
    // Only choice mode makes an empty slot tappable (unless it already began shaking).
    if (!shake_.IsShaking()) SetButtonEnable(false);
}

void BattleItemChoiceController::OnDestroy() { shake_.Stop(nullptr); }

void BattleItemChoiceController::SetButtonEnable(bool enabled) {
    if (ButtonScript* b = button.get()) b->SetEnabled(enabled);
}

// The shaking flag is set at once, before the random delay, which is what Start checks to leave an
// already enabled button on.
void BattleItemChoiceController::StartShake() {
    SetButtonEnable(true);
    shake_.Start(*this, rect.get());
}

void BattleItemChoiceController::StopShake() {
    SetButtonEnable(false);
    shake_.Stop(rect.get());
}

// Passes the slot and no item, which selects the overload for empty slots.
void BattleItemChoiceController::OnButtonClick() {
    if (InventorySpellController* items = InventorySpellController::instance.get()) items->OnItemClick(this);
}

void BattleItemChoiceController::DeclareFields(ui::Fields<BattleItemChoiceController>& f) {
    f.Add("rect", &BattleItemChoiceController::rect)
        .Add("button", &BattleItemChoiceController::button)
        .Method("OnButtonClick", &BattleItemChoiceController::OnButtonClick);
}

}  // namespace runemarch
