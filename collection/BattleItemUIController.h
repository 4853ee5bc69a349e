#pragma once
// The battle item cells. `BattleItemUIController` shows one item definition: its picture, the
// owned count ("x3", red when none is owned), the equipped mark and, on the Craft tab, the locked
// look below the item's unlock rank. What a tap does depends on where the cell lives (ItemType).
// `BattleItemChoiceController` is an empty slot of the battle item row; its button is off except
// while the Items tab waits for the player to pick a slot.
//
// Both cells shake in choice mode: after a random start delay of up to 0.35 s, endless turns of
// 1.5 degrees left and right, 0.05 s each; StopShake ends the turn in progress (a stop during the
// start delay leaves the pending start alone: the delay checks whether shaking is still wanted).
#include <cstdint>
#include <string>

#include "data/EnumNames.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Material.h"

namespace runemarch {

class ButtonScript;
class ItemData;
class PlayerItems;

// The shake both cells share: the rect turns while `shaking`.
class ItemCellShake {
public:
    static constexpr float kMaxStartDelay = 0.35f;
    static constexpr float kAngle = 1.5f;
    static constexpr float kStepSeconds = 0.05f;

    void Start(platform::engine::Component& owner, platform::ui::RectTransform* rect);
    void Stop(platform::ui::RectTransform* rect);
    bool IsShaking() const { return shaking_; }
    platform::tween::Tween shakeTween;

private:
    platform::engine::Routine Run(platform::engine::Ref<platform::ui::RectTransform> rect, uint64_t serial);
    void Step(platform::engine::Ref<platform::ui::RectTransform> rect, int index, uint64_t serial);
    platform::engine::RoutineHandle delay_;
    bool shaking_ = false;
    uint64_t serial_ = 0;
};

class BattleItemUIController : public platform::ui::UIBehaviour {
    RM_COMPONENT(BattleItemUIController, "BattleItemUIController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    enum class ItemType : int32_t { None = 0, CraftItem = 1, BattleItem = 2, Spell = 3 };

    // Fields, in declared order (the first eleven set in the template; block, blockText, icon
    // and particles may be left out).
    Ref<platform::ui::RectTransform> mainRect;
    Ref<platform::ui::RectTransform> contentRect;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    Ref<platform::ui::Image> itemImage;
    Ref<platform::ui::Label> amountText;
    Ref<platform::engine::GameObject> icon;
    Ref<platform::engine::GameObject> block;
    Ref<platform::ui::Label> blockText;
    platform::ui::MaterialRef grayscale;
    Ref<ButtonScript> buttonScript;
    Ref<platform::ui::ParticleEmitter> particles;
    ItemData* itemData = nullptr;
    PlayerItems* playerItem = nullptr;
    int32_t count = 0;
    ItemType itemType = ItemType::None;
    std::string image;
    bool full = false;

    // A new picture hides the cell until it has loaded (with animation, through the storage's
    // flip of mainRect; without, the cell is shown at once and the picture arrives in place).
    void SetItem(ItemData* data, ItemType type, bool animation);
    // The equipped mark of an inventory cell: shown exactly while the item is in a slot.
    void UseUpdate();
    void Show();
    void Hide();
    void StartShake();
    void StopShake();
    bool IsShaking() const { return shake_.IsShaking(); }
    void OnButtonClick();
    // Whether the last SetItem showed the locked look.
    bool IsLocked() const { return locked_; }

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<BattleItemUIController>& f);

private:
    ItemCellShake shake_;
    bool locked_ = false;
};

class BattleItemChoiceController : public platform::ui::UIBehaviour {
    RM_COMPONENT(BattleItemChoiceController, "BattleItemChoiceController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    Ref<platform::ui::RectTransform> rect;
    Ref<ButtonScript> button;

    void SetButtonEnable(bool enabled);
    // Starting also enables the button; stopping disables it.
    void StartShake();
    void StopShake();
    bool IsShaking() const { return shake_.IsShaking(); }
    void OnButtonClick();

    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<BattleItemChoiceController>& f);

private:
    ItemCellShake shake_;
};

template <> struct EnumNames<BattleItemUIController::ItemType> {
    using E = BattleItemUIController::ItemType;
    static constexpr std::array<EnumEntry<E>, 4> table{
        {{E::None, "None"}, {E::CraftItem, "CraftItem"}, {E::BattleItem, "BattleItem"}, {E::Spell, "Spell"}}};
};

}  // namespace runemarch
