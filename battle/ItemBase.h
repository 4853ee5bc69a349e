#pragma once
// ItemBase: the look of one battle item on the item bar (its picture, uses-left count, highlight
// glow, veil, cast effect and sorting layers). It holds no rules: the bar arms and spends it, the
// spell flies from it. Sorting and timing follow the card view:
//   DisableOrder      override off, -800      SetOrderFrontMiddle  on, -760
//   SetOrderDefault   on, -800                SetOrderFrontMax     on, -740
//   SetOrderFrontLow  on, -780                SetOrderFront(n)     on, n
// each with the sorting group at canvas + 5 and the reported SortingOrder at canvas + 10.
// Highlight and veil run in real seconds, the show and hide fades in scaled seconds; each tween
// role keeps one handle and all are killed when the view goes. Every reference may be empty.
#include <cstdint>
#include <string>

#include "data/GameSetting.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class ItemData;
class ItemAttack;
class ItemDefence;
class ItemTapController;
class ParticlePlay;

class ItemBase : public platform::ui::UIBehaviour {
    RM_COMPONENT(ItemBase, "ItemBase")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using Vec3 = platform::engine::Vec3;
    using Tween = platform::tween::Tween;
    using CanvasGroup = platform::ui::CanvasGroup;

    // Fields, in declared order.
    ::runemarch::ItemData* itemData = nullptr;
    ::runemarch::ItemAttack* itemAttack = nullptr;
    ::runemarch::ItemDefence* itemDefence = nullptr;
    GameSetting::ItemTypes itemType = GameSetting::ItemTypes::Attack;
    std::string itemName;
    std::string itemImage;
    Ref<platform::ui::Canvas> canvas;
    Ref<platform::ui::SortingGroup> sortingGroup;
    // The item's ray-cast receiver: a canvas group whose blocksRaycasts is the "on" switch.
    Ref<CanvasGroup> graphicRaycaster;
    Ref<platform::ui::Image> image;
    Ref<platform::ui::Image> itemLight;
    Ref<CanvasGroup> itemCanvas;
    Ref<CanvasGroup> block;
    Ref<platform::ui::Label> textCount;
    Ref<ParticlePlay> FX;
    Vec3 posDefault{};
    float scaleDefault = 1.0f;
    int32_t sortingOrder = 0;
    int32_t id = -1;
    Ref<ItemTapController> tap;
    Tween highlightTween;
    bool isHighlight = false;
    Tween blockTween;
    bool isActive = true;

    // Keeps the definition (a null one changes nothing), shows its picture (kept in the sprite
    // cache while the bar lives), places the view and readies its touch target.
    void SetItem(::runemarch::ItemData* data);
    // Named after the item, at posDefault (world), scale (scaleDefault, scaleDefault, 1), no rotation.
    void GoToStartPosition();
    // "x" and n.
    void SetTextCount(int32_t n);
    void Highlight();
    void Unhighlight();
    // Taps on or off, the whole item fades to 1 or 0 in 0.15 s.
    void Show();
    void Hide();
    // The veil off or on (0.2 s, real time).
    void SetCardActive();
    void SetCardInactive();
    // The item's cast effect: its object on and every system played.
    void PlayFX();

    void DisableOrder();
    void SetOrderDefault();
    void SetOrderFrontLow();
    void SetOrderFrontMiddle();
    void SetOrderFrontMax();
    void SetOrderFront(int32_t order);

    ::runemarch::ItemData* ItemData() const { return itemData; }
    ::runemarch::ItemAttack* ItemAttack() const { return itemAttack; }
    ::runemarch::ItemDefence* ItemDefence() const { return itemDefence; }
    GameSetting::ItemTypes ItemType() const { return itemType; }
    Vec3 PosDefault() const { return posDefault; }
    void SetPosDefault(Vec3 value) { posDefault = value; }
    float ScaleDefault() const { return scaleDefault; }
    void SetScaleDefault(float value) { scaleDefault = value; }
    int32_t ID() const { return id; }
    void SetID(int32_t value) { id = value; }
    int32_t SortingOrder() const { return sortingOrder; }
    bool IsHighlight() const { return isHighlight; }
    bool IsActive() const { return isActive; }

    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;
    static void DeclareFields(platform::ui::Fields<ItemBase>& f);

private:
    void SetOrder(bool overrideSorting, int32_t canvasOrder);
    void SetRaycast(bool on);
    Tween alphaTween_;
};

}  // namespace runemarch
