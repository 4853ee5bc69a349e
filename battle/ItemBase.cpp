/*
 * Each change of look here first kills the tween held for its role and then starts a new fade, so
 * the latest call wins over one still running. SetItem takes the definition in and places the
 * view, after which highlight, veil and visibility change independently through three separate
 * handles. The state flags change at once while the picture catches up. Layer changes all pass
 * through SetOrder, which records the order that was applied.
 */
#include "battle/ItemBase.h"

#include "battle/BattleLayers.h"
#include "battle/ItemTapController.h"
#include "battle/ParticlePlay.h"
#include "data/ItemData.h"
#include "data/SpriteStorage.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace engine = platform::engine;
namespace tween = platform::tween;
namespace ui = platform::ui;
using Sequence = tween::Sequence;

namespace {
constexpr float kFade = 0.15f;
constexpr float kVeilFade = 0.2f;
constexpr float kGlowFade = 0.35f;
}  // namespace

// The default position and scale must be set before this call, because GoToStartPosition reads
// them here.
void ItemBase::SetItem(::runemarch::ItemData* data) {
    if (!data) return;
    itemData = data;
    itemName = data->ItemName();
    itemImage = data->ItemImage();
    itemType = data->ItemTypes();
    // The casts are unchecked, so the type reported by the definition must match its real class.
    // At most one of the two pointers is set, and SetFriendsInactive in the bar relies on a null
    // ItemDefence for other types.
    itemAttack = itemType == GameSetting::ItemTypes::Attack ? static_cast<::runemarch::ItemAttack*>(data) : nullptr;
    itemDefence = itemType == GameSetting::ItemTypes::Defence ? static_cast<::runemarch::ItemDefence*>(data) : nullptr;
    // The picture stays cached while the bar (the view's parent) lives.
    engine::GameObject* holder = gameObject()->parent() ? gameObject()->parent() : gameObject();
    SpriteStorage::GetCardImageToCache(itemImage, holder);
    if (ui::Image* i = image.get()) SpriteStorage::GetCardImage(i, itemImage, nullptr, nullptr, false);
    // Runs after itemName is filled, since the object takes its name from it.
    GoToStartPosition();
    tap = gameObject()->GetComponent<ItemTapController>();
    if (ItemTapController* t = tap.get()) t->SetButton();
}

void ItemBase::GoToStartPosition() {
    gameObject()->name = itemName;
    engine::Transform& t = transform();
    t.SetPosition(posDefault);
    t.localScale = Vec3{scaleDefault, scaleDefault, 1.0f};
    t.localEulerAngles = Vec3{0, 0, 0};
}

void ItemBase::SetTextCount(int32_t n) {
    if (ui::Label* l = textCount.get()) l->SetText("x" + std::to_string(n));
}

// ---------------------------------------------------------------- highlight, veil, visibility

void ItemBase::Highlight() {
    // Stops a fade-out left by Unhighlight, whose completion would otherwise switch the glow
    // object off under the new highlight.
    highlightTween.Kill();
    ui::Image* glow = itemLight.get();
    if (glow) glow->gameObject()->SetActive(true);
    // The flag and the layer are set even without a glow picture, because tapping and veiling
    // depend on the flag.
    isHighlight = true;
    SetOrderFrontLow();
    if (!glow) return;
    // The callback runs after the fade, when the view or the glow may be gone, so it holds
    // references it can test instead of raw pointers.
    Ref<ItemBase> self(this);
    Ref<ui::Image> ref(glow);
    // Up to full, then the pulse for ever: a pause, down to 0.6, back up.
    highlightTween = ui::Fade(*glow, 1.0f, kGlowFade).SetUpdate(true).OnComplete([self, ref] {
        ui::Image* g = ref.get();
        if (!self || !g) return;
        Sequence loop = Sequence::Create();
        loop.AppendInterval(0.5f).Append(ui::Fade(*g, 0.6f, 0.25f)).Append(ui::Fade(*g, 1.0f, 0.25f));
        // One cycle lasts 0.5 + 0.25 + 0.25 = 1 second. The link ends the endless loop together
        // with the glow object.
        loop.SetLoops(-1).SetUpdate(true).SetLink(g->gameObject());
        // The loop replaces the finished fade in the same handle, so a single Kill stops whichever
        // phase is running.
        self->highlightTween = Tween(loop.id());
    });
}

void ItemBase::Unhighlight() {
    highlightTween.Kill();
    isHighlight = false;
    DisableOrder();
    if (ui::Image* glow = itemLight.get()) {
        Ref<ui::Image> ref(glow);
        // The glow object stays on until the fade ends, otherwise it would vanish at once.
        highlightTween = ui::Fade(*glow, 0.0f, kGlowFade).SetUpdate(true).OnComplete([ref] {
            if (ui::Image* g = ref.get()) g->gameObject()->SetActive(false);
        });
    }
}

void ItemBase::SetRaycast(bool on) {
    if (CanvasGroup* g = graphicRaycaster.get()) {
        g->blocksRaycasts = on;
        g->interactable = on;
    }
}

void ItemBase::Show() {
    SetRaycast(true);
    alphaTween_.Kill();
    if (CanvasGroup* g = itemCanvas.get()) alphaTween_ = ui::Fade(*g, 1.0f, kFade);
}

void ItemBase::Hide() {
    // Touches stop before the fade begins, so a disappearing item can't be tapped.
    SetRaycast(false);
    alphaTween_.Kill();
    if (CanvasGroup* g = itemCanvas.get()) alphaTween_ = ui::Fade(*g, 0.0f, kFade);
}

void ItemBase::SetCardActive() {
    // Taps read this flag, so the item accepts them immediately, not after the veil has cleared.
    isActive = true;
    blockTween.Kill();
    if (CanvasGroup* g = block.get()) blockTween = ui::Fade(*g, 0.0f, kVeilFade).SetUpdate(true);
}

void ItemBase::SetCardInactive() {
    isActive = false;
    blockTween.Kill();
    if (CanvasGroup* g = block.get()) blockTween = ui::Fade(*g, 1.0f, kVeilFade).SetUpdate(true);
}

void ItemBase::PlayFX() {
    ParticlePlay* p = FX.get();
    if (!p) return;
    p->gameObject()->SetActive(true);
    p->PlayAll();
}

// ---------------------------------------------------------------- sorting

void ItemBase::SetOrder(bool overrideSorting, int32_t canvasOrder) {
    // The stored value is what Apply returns, not the order passed in. For kFrontLow, -780 on the
    // canvas is reported as -770.
    sortingOrder = BattleLayers::Apply(canvas.get(), sortingGroup.get(), overrideSorting, canvasOrder);
}

void ItemBase::DisableOrder() { SetOrder(false, BattleLayers::kDefault); }
void ItemBase::SetOrderDefault() { SetOrder(true, BattleLayers::kDefault); }
void ItemBase::SetOrderFrontLow() { SetOrder(true, BattleLayers::kFrontLow); }
void ItemBase::SetOrderFrontMiddle() { SetOrder(true, BattleLayers::kFrontMiddle); }
void ItemBase::SetOrderFrontMax() { SetOrder(true, BattleLayers::kFrontMax); }
void ItemBase::SetOrderFront(int32_t order) { SetOrder(true, order); }

// ---------------------------------------------------------------- lifetime

void ItemBase::OnDestroy() {
    highlightTween.Kill();
    blockTween.Kill();
    alphaTween_.Kill();
}

void ItemBase::OnCloned(const CloneMap& map) {
    UIBehaviour::OnCloned(map);
    // The copied handles still refer to the source view's tweens. Clear only forgets them, whereas
    // Kill would stop the source's animations.
    highlightTween.Clear();
    blockTween.Clear();
    alphaTween_.Clear();
}

void ItemBase::DeclareFields(ui::Fields<ItemBase>& f) {
    f.Add("canvas", &ItemBase::canvas)
        .Add("sortingGroup", &ItemBase::sortingGroup)
        .Add("graphicRaycaster", &ItemBase::graphicRaycaster)
        .Add("image", &ItemBase::image)
        .Add("itemLight", &ItemBase::itemLight)
        .Add("itemCanvas", &ItemBase::itemCanvas)
        .Add("block", &ItemBase::block)
        .Add("textCount", &ItemBase::textCount)
        .Add("FX", &ItemBase::FX)
        .Add("sortingOrder", &ItemBase::sortingOrder);
}

}  // namespace runemarch
