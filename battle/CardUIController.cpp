/*
 * Drives what a battle card shows: its visibility, hit points, damage bubble, ability icons, glow,
 * sorting layer and its flight from the deck. Most methods follow one pattern: kill the tween that
 * owns a property, then start a new one from the current value and keep its handle, so that each
 * property has one writer at a time. Icons are found by object name in the typeIcons row, and
 * their animations are tracked in iconTweens_. The parts are references that may be empty, and the
 * methods skip those that are. Highlight and Unhighlight also change the sorting layer, so they
 * work as a pair.
 */
#include "battle/CardUIController.h"

#include "battle/BattleLayers.h"
#include <algorithm>
#include <utility>
#include <vector>

#include "app/AppManager.h"
#include "app/SoundManager.h"
#include "battle/CardBase.h"
#include "battle/CardViewLinks.h"
#include "data/AssetsManager.h"
#include "data/SpriteStorage.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace engine = platform::engine;
namespace tween = platform::tween;
namespace ui = platform::ui;
using Sequence = tween::Sequence;

namespace {
// Durations in seconds. kIconStep is one stage of an icon's animation, so a full expand or
// collapse takes two of them, 0.5 s.
constexpr float kFade = 0.15f;
constexpr float kIconsFade = 0.1f;
constexpr float kVeilFade = 0.2f;
constexpr float kGlowFade = 0.35f;
constexpr float kIconStep = 0.25f;

void SetObjectActive(const engine::Ref<ui::Image>& image, bool on) {
    if (ui::Image* i = image.get()) i->gameObject()->SetActive(on);
}
}  // namespace

// ---------------------------------------------------------------- visibility

void CardUIController::SetRaycast(bool on) {
    if (CanvasGroup* g = graphicRaycaster.get()) {
        g->blocksRaycasts = on;
        g->interactable = on;
    }
}

void CardUIController::SetCardAlpha(float alpha) {
    if (CanvasGroup* g = cardCanvas.get()) g->alpha = alpha;
}

void CardUIController::Show() {
    // Touches are switched at once and only the alpha is animated, so a card takes input while it
    // is still fading in, and Hide stops input before the card has faded out.
    SetRaycast(true);
    cardAlphaTween_.Kill();
    if (CanvasGroup* g = cardCanvas.get()) cardAlphaTween_ = ui::Fade(*g, 1.0f, kFade);
}

void CardUIController::ShowFast() {
    SetRaycast(true);
    // A fade left running would overwrite the alpha set on the next line.
    cardAlphaTween_.Kill();
    SetCardAlpha(1.0f);
}

void CardUIController::Hide() {
    SetRaycast(false);
    cardAlphaTween_.Kill();
    if (CanvasGroup* g = cardCanvas.get()) cardAlphaTween_ = ui::Fade(*g, 0.0f, kFade);
}

void CardUIController::HideFast() {
    SetRaycast(false);
    cardAlphaTween_.Kill();
    SetCardAlpha(0.0f);
}

void CardUIController::ShowHP() {
    hpPanelTween.Kill();
    if (CanvasGroup* g = hpPanel.get()) hpPanelTween = ui::Fade(*g, 1.0f, kFade);
}

void CardUIController::HideHP() {
    hpPanelTween.Kill();
    if (CanvasGroup* g = hpPanel.get()) hpPanelTween = ui::Fade(*g, 0.0f, kFade);
}

void CardUIController::ShowIcons() {
    iconsTween.Kill();
    if (CanvasGroup* g = typeIconsCanvas.get()) iconsTween = ui::Fade(*g, 1.0f, kIconsFade);
}

void CardUIController::HideIcons() {
    iconsTween.Kill();
    if (CanvasGroup* g = typeIconsCanvas.get()) iconsTween = ui::Fade(*g, 0.0f, kIconsFade);
}

void CardUIController::SetCardActive() {
    // The flag changes at once while the veil needs 0.2 s, so IsActive already gives the new
    // answer during the fade. SetUpdate(true) lets the veil move in real time, as the glow does.
    isActive = true;
    blockTween.Kill();
    if (CanvasGroup* g = block.get()) blockTween = ui::Fade(*g, 0.0f, kVeilFade).SetUpdate(true);
}

void CardUIController::SetCardInactive() {
    isActive = false;
    blockTween.Kill();
    if (CanvasGroup* g = block.get()) blockTween = ui::Fade(*g, 1.0f, kVeilFade).SetUpdate(true);
}

void CardUIController::EnableHeroBG() { SetObjectActive(hero, true); }
void CardUIController::EnableHeroHP() { SetObjectActive(heroHP, true); }
void CardUIController::DisableHeroHP() { SetObjectActive(heroHP, false); }

// ---------------------------------------------------------------- content

void CardUIController::SetImage(const std::string& key, GameSetting::AttackTypes attackType) {
    if (Image* image = cardImage.get()) SpriteStorage::GetCardImage(image, key);
    Image* icon = cardClass.get();
    if (!icon) return;
    // The icon name joins the attack type and the card's element with an underscore. When the
    // atlas has no such sprite, the icon keeps its former one.
    const std::string name = EnumToString(attackType) + "_" + cardlinks::ElementName(Card());
    if (ui::AtlasRef atlas = AssetsManager::GameIcons())
        if (SpriteRef sprite = atlas->GetSprite(name)) icon->sprite = sprite;
}

void CardUIController::SetLabel(SpriteRef sprite) {
    Image* image = label.get();
    if (!image) return;
    image->sprite = sprite;
    // A null sprite hides the label object, so no empty image is drawn.
    image->gameObject()->SetActive(sprite != nullptr);
}

void CardUIController::UpdateHPTextValue(const std::string& text) {
    if (Label* l = hpText.get()) l->SetText(text);
}

void CardUIController::UpdateHPTextColor(GlobalSetting::TextColor color) {
    if (Label* l = hpText.get()) l->color = GlobalSetting::GetColor(color);
}

void CardUIController::UpdateHPTextColorGrey() {
    // Grey comes from the vertex gradient and not from color, so switching the gradient off brings
    // back whatever color was set before.
    if (Label* l = hpText.get()) l->enableVertexGradient = true;
}

void CardUIController::UpdateHPTextColorNormal() {
    if (Label* l = hpText.get()) l->enableVertexGradient = false;
}

void CardUIController::DamageBubble(int32_t damage) {
    if (damage == 0) return;
    // Both handles belong to the previous bubble. Its fade, if left running, would pull the alpha
    // of the new one down.
    damageBubbleTweenScale.Kill();
    damageBubbleTweenAlpha.Kill();
    if (Label* l = damageText.get()) l->SetText("-" + std::to_string(damage));
    SoundManager::PlaySounds("Damage", 1.0f, 1.0f);
    CanvasGroup* bubble = damageBubble.get();
    if (!bubble) return;
    bubble->alpha = 1.0f;
    engine::Transform& t = bubble->gameObject()->transform();
    t.localScale = {0.7f, 0.7f, 1.0f};
    // Counted from the hit, the bubble waits at 0.7 until 0.25 s, reaches full size at 0.35 s and
    // is back at 0.7 by 0.5 s. The separate fade waits until 0.85 s and ends at 1.1 s, so the
    // number stays readable for a moment after the pop.
    Sequence pop = Sequence::Create();
    pop.AppendInterval(0.25f)
        .Append(tween::Scale(t, Vec3{1.0f, 1.0f, 1.0f}, 0.1f))
        .Append(tween::Scale(t, Vec3{0.7f, 0.7f, 1.0f}, 0.15f))
        .SetLink(bubble->gameObject());
    damageBubbleTweenScale = Tween(pop.id());
    // The fade begins half a second into the shrink back.
    damageBubbleTweenAlpha = ui::Fade(*bubble, 0.0f, 0.25f).SetDelay(0.25f + 0.1f + 0.5f);
}

// ---------------------------------------------------------------- ability icons

void CardUIController::AddIcon(const std::string& name, bool animate) {
    GameObject* row = typeIcons.get();
    if (!row) return;
    // A name appears once in the row: adding an ability that is already there changes nothing, not
    // even its place.
    for (int i = 0; i < row->childCount(); ++i)
        if (row->GetChild(i)->name == name) return;
    GameObject* icon = nullptr;
    if (const engine::Template* t = cardlinks::TypeIconTemplate()) icon = engine::Instantiate(*t, row);
    if (!icon) {
        // No template in this scene (code-built cards): a plain icon of the expanded height.
        icon = engine::Engine::Current().CreateObject(name, row);
        ui::EnsureRect(icon)->SetSizeDelta({kIconHeight, kIconHeight});
        icon->AddComponent<Image>()->raycastTarget = false;
        auto* element = icon->AddComponent<ui::LayoutElement>();
        element->preferredHeight_ = kIconHeight;
        element->preferredWidth_ = kIconHeight;
    }
    // The name is the key by which ShowIcon, HideIcon and DestroyIcon find this object, so a
    // templated icon has to be renamed as well.
    icon->name = name;
    icon->SetAsLastSibling();
    Image* image = icon->GetComponent<Image>();
    // A template may carry its image on a child instead of the root.
    if (!image) image = icon->GetComponentInChildren<Image>(true);
    if (image) {
        if (ui::AtlasRef atlas = AssetsManager::GameIcons())
            if (SpriteRef sprite = atlas->GetSprite(name)) image->sprite = sprite;
        if (animate) {
            // The icon takes its place in the row at once but stays invisible for 0.25 s, then
            // fades in over another 0.25 s.
            image->SetAlpha(0.0f);
            ui::Fade(*image, 1.0f, kIconStep).SetDelay(kIconStep);
        }
    }
}

void CardUIController::KillIconTween(GameObject* icon) {
    for (auto it = iconTweens_.begin(); it != iconTweens_.end();) {
        // Besides the wanted icon, this drops entries whose icon no longer exists, so the list
        // does not grow with icons long gone. erase returns the next position, which is why the
        // iterator advances only in the other branch.
        if (!it->first || it->first.get() == icon) {
            if (it->first.get() == icon) it->second.Kill();
            it = iconTweens_.erase(it);
        } else {
            ++it;
        }
    }
}

void CardUIController::ExpandIcon(GameObject* icon) {
    KillIconTween(icon);
    Ref<ui::LayoutElement> element = icon->GetComponent<ui::LayoutElement>();
    Image* image = icon->GetComponent<Image>();
    // First the height opens the gap in the row, then the image fades in. Both stages start from
    // the present values, so an icon caught halfway through a collapse opens from where it is. The
    // lambdas hold a Ref because the layout element may be gone before the tween ends.
    Sequence s = Sequence::Create();
    if (element)
        s.Append(Tween::To<float>([element] { return element ? element->preferredHeight_ : 0.0f; },
                                  [element](float h) { if (element) element->preferredHeight_ = h; }, kIconHeight,
                                  kIconStep));
    else
        s.AppendInterval(kIconStep);
    // Without a layout element the interval above fills the first stage, so this fade starts at
    // 0.25 s either way and icons expanded together stay in step.
    if (image) s.Append(ui::Fade(*image, 1.0f, kIconStep));
    s.SetLink(icon);
    iconTweens_.emplace_back(Ref<GameObject>(icon), Tween(s.id()));
}

void CardUIController::CollapseIcon(GameObject* icon, bool destroy) {
    KillIconTween(icon);
    Ref<ui::LayoutElement> element = icon->GetComponent<ui::LayoutElement>();
    Image* image = icon->GetComponent<Image>();
    Ref<GameObject> self(icon);
    // The reverse order of ExpandIcon: the image fades first, then the row closes over the gap, so
    // no visible icon is squeezed.
    Sequence s = Sequence::Create();
    if (image) s.Append(ui::Fade(*image, 0.0f, kIconStep));
    else s.AppendInterval(kIconStep);
    if (element)
        s.Append(Tween::To<float>([element] { return element ? element->preferredHeight_ : 0.0f; },
                                  [element](float h) { if (element) element->preferredHeight_ = h; }, 0.0f,
                                  kIconStep));
    else
        s.AppendInterval(kIconStep);
    // Destruction is the last step of the same sequence, at 0.5 s. An ExpandIcon before then kills
    // the sequence and with it this step, so the icon survives.
    if (destroy)
        s.AppendCallback([self] {
            if (GameObject* o = self.get()) engine::Destroy(o);
        });
    s.SetLink(icon);
    iconTweens_.emplace_back(self, Tween(s.id()));
}

std::vector<CardUIController::GameObject*> CardUIController::Icons() const {
    std::vector<GameObject*> out;
    // The pointers are copied into a separate list so that callers can start tweens or destroy
    // icons without disturbing the walk over the row. Icons already given to Destroy remain
    // children until the frame ends and are left out here.
    if (GameObject* row = typeIcons.get())
        for (int i = 0; i < row->childCount(); ++i)
            if (GameObject* c = row->GetChild(i); c && !c->destroyPending()) out.push_back(c);
    return out;
}

void CardUIController::ShowIcon(const std::string& name) {
    for (GameObject* icon : Icons())
        if (icon->name == name) ExpandIcon(icon);
}

void CardUIController::ShowButIcon(const std::string& name) {
    for (GameObject* icon : Icons())
        if (icon->name != name) ExpandIcon(icon);
}

void CardUIController::HideIcon(const std::string& name, bool destroy) {
    for (GameObject* icon : Icons())
        if (icon->name == name) CollapseIcon(icon, destroy);
}

void CardUIController::HideButIcon(const std::string& name, bool destroy) {
    for (GameObject* icon : Icons())
        if (icon->name != name) CollapseIcon(icon, destroy);
}

void CardUIController::DestroyIcon(const std::string& name) {
    for (GameObject* icon : Icons())
        if (icon->name == name) {
            // The tween goes first, so nothing animates an icon that is about to disappear.
            KillIconTween(icon);
            engine::Destroy(icon);
        }
}

void CardUIController::DestroyAllIcon() {
    for (GameObject* icon : Icons()) {
        KillIconTween(icon);
        engine::Destroy(icon);
    }
}

// ---------------------------------------------------------------- placement

void CardUIController::GoToStartPosition(Vec3 p) {
    engine::Transform& t = gameObject()->transform();
    t.SetPosition(posDeck);
    posDefault = p;
    DisableOrder();
    gameObject()->SetAsLastSibling();
    t.SetPosition(p);
    t.localScale = {scaleDefault, scaleDefault, 1.0f};
    t.localEulerAngles = {0, 0, 0};
    // This version places the card without animation, so the move is reported as complete straight
    // away.
    cardlinks::SetCompleteMove(Card(), true);
}

void CardUIController::GoToStartPosition(Vec3 p, float angle) {
    engine::Transform& t = gameObject()->transform();
    t.SetPosition(posDeck);
    posDefault = p;
    // Tweens of an earlier flight would overwrite the scale and angle set below, so all three stop
    // before the card is put into its starting pose.
    cardTweenMove.Kill();
    cardTweenRotate.Kill();
    cardTweenScale.Kill();
    DisableOrder();
    gameObject()->SetAsLastSibling();
    // The card leaves the deck at a third of its size. With scaleDefault 0.9 it starts at 0.3,
    // swells to 1.215 by 0.2 s and settles at 0.9 by 0.3 s.
    t.localScale = {scaleDefault / 3.0f, scaleDefault / 3.0f, 1.0f};
    t.localEulerAngles = {0, 0, angle};
    cardTweenMove = tween::Move(t, p, 0.25f);
    cardTweenRotate = tween::LocalRotate(t, Vec3{0, 0, 0}, 0.25f);
    // Completion hangs on the scale sequence because it ends last: move and turn take 0.25 s, the
    // scale 0.3 s. The callback holds a Ref to the card, which may be gone by then.
    Ref<CardBase> owner = card;
    Sequence grow = Sequence::Create();
    grow.Append(tween::Scale(t, Vec3{scaleDefault * 1.35f, scaleDefault * 1.35f, 1.0f}, 0.2f))
        .Append(tween::Scale(t, Vec3{scaleDefault, scaleDefault, 1.0f}, 0.1f))
        .OnComplete([owner] { cardlinks::SetCompleteMove(owner.get(), true); })
        .SetLink(gameObject());
    cardTweenScale = Tween(grow.id());
}

void CardUIController::PulseLoop(Ref<Image> image, Tween& handle) {
    Image* i = image.get();
    if (!i) return;
    Ref<CardUIController> self(this);
    // handle must be a member of this controller, since the callback writes through its address
    // later. The check of self below guards that write: once the controller is gone, so is the
    // slot.
    Tween* slot = &handle;
    // Up to full, then the pulse for ever: a pause, down to 0.6, back up.
    handle = ui::Fade(*i, 1.0f, kGlowFade).SetUpdate(true).OnComplete([self, image, slot] {
        Image* glow = image.get();
        if (!self || !glow) return;
        Sequence loop = Sequence::Create();
        loop.AppendInterval(0.5f).Append(ui::Fade(*glow, 0.6f, 0.25f)).Append(ui::Fade(*glow, 1.0f, 0.25f));
        // One round takes 1 s and repeats without end. Its handle replaces that of the finished
        // first fade, so killing the same member stops the glow at whichever stage it has reached.
        loop.SetLoops(-1).SetUpdate(true).SetLink(glow->gameObject());
        *slot = Tween(loop.id());
    });
}

void CardUIController::Highlight() {
    // This also stops a fade-out begun by Unhighlight, whose completion would otherwise switch the
    // glow off again while the card is selected.
    highlightTween.Kill();
    if (Image* glow = cardLight.get()) glow->gameObject()->SetActive(true);
    isHighlight = true;
    SetOrderFrontLow();
    PulseLoop(cardLight, highlightTween);
    if (IsHeroInMode3()) DisableHeroHP();
}

void CardUIController::Unhighlight() {
    // The endless pulse has to stop before the fade to zero, or both would write the glow's alpha.
    highlightTween.Kill();
    isHighlight = false;
    DisableOrder();
    if (Image* glow = cardLight.get()) {
        Ref<Image> ref(glow);
        highlightTween = ui::Fade(*glow, 0.0f, kGlowFade).SetUpdate(true).OnComplete([ref] {
            if (Image* g = ref.get()) g->gameObject()->SetActive(false);
        });
    }
    // The hero's hit points, hidden by Highlight in this mode, come back unless LastCardsHero
    // holds.
    if (IsHeroInMode3() && !cardlinks::LastCardsHero()) EnableHeroHP();
}

void CardUIController::EnableBoss() {
    // The pulse never ends by itself, so an active handle means the boss glow is already running,
    // and repeated calls do not restart it.
    if (lightTween.IsActive()) return;
    SetObjectActive(boss, true);
    PulseLoop(boss, lightTween);
}

bool CardUIController::IsHeroInMode3() const { return AppManager::mode == 3 && cardlinks::IsHero(Card()); }

// ---------------------------------------------------------------- sorting layers

void CardUIController::SetOrder(bool overrideSorting, int32_t canvasOrder) {
    // The value kept is the one Apply returns, which need not be the order asked for.
    sortingOrder = BattleLayers::Apply(canvas.get(), sortingGroup.get(), overrideSorting, canvasOrder);
}

// DisableOrder and SetOrderDefault pass the same order and differ in the override flag: the first
// turns the card's own sorting off, the second keeps it on.
void CardUIController::DisableOrder() { SetOrder(false, BattleLayers::kDefault); }
void CardUIController::SetOrderDefault() { SetOrder(true, BattleLayers::kDefault); }
void CardUIController::SetOrderFrontLow() { SetOrder(true, BattleLayers::kFrontLow); }
void CardUIController::SetOrderFrontMiddle() { SetOrder(true, BattleLayers::kFrontMiddle); }
void CardUIController::SetOrderFrontMax() { SetOrder(true, BattleLayers::kFrontMax); }
void CardUIController::SetOrderFront(int32_t order) { SetOrder(true, order); }

// ---------------------------------------------------------------- accessors and lifecycle

void CardUIController::SetCard(CardBase* value) { card = value; }
CardBase* CardUIController::Card() const { return card.get(); }

void CardUIController::OnCloned(const CloneMap& map) {
    UIBehaviour::OnCloned(map);
    // These handles came over with the copy and refer to the original's tweens, so they are
    // forgotten without being killed. A new Tween member needs a line here and an entry in
    // OnDestroy.
    lightTween.Clear();
    iconsTween.Clear();
    hpPanelTween.Clear();
    cardTweenMove.Clear();
    cardTweenScale.Clear();
    cardTweenRotate.Clear();
    damageBubbleTweenScale.Clear();
    damageBubbleTweenAlpha.Clear();
    highlightTween.Clear();
    blockTween.Clear();
    cardAlphaTween_.Clear();
    // The icon list is emptied for the same reason; the copy fills it again when it first expands
    // or collapses an icon.
    iconTweens_.clear();
}

void CardUIController::OnDestroy() {
    for (Tween* t : {&hpPanelTween, &iconsTween, &cardTweenMove, &cardTweenScale, &cardTweenRotate,
                     &damageBubbleTweenScale, &damageBubbleTweenAlpha, &highlightTween, &blockTween, &lightTween,
                     &cardAlphaTween_})
        t->Kill();
    // Icon tweens live outside the named members, so they are stopped separately.
    for (auto& [icon, t] : iconTweens_) t.Kill();
}

void CardUIController::DeclareFields(ui::Fields<CardUIController>& f) {
    // Only the scene references and scaleDefault are declared; tween handles and flags such as
    // isHighlight are run-time state and stay out.
    f.Add("canvas", &CardUIController::canvas)
        .Add("sortingGroup", &CardUIController::sortingGroup)
        .Add("graphicRaycaster", &CardUIController::graphicRaycaster)
        .Add("cardImage", &CardUIController::cardImage)
        .Add("cardClass", &CardUIController::cardClass)
        .Add("label", &CardUIController::label)
        .Add("cardLight", &CardUIController::cardLight)
        .Add("cardCanvas", &CardUIController::cardCanvas)
        .Add("hpPanel", &CardUIController::hpPanel)
        .Add("block", &CardUIController::block)
        .Add("damageBubble", &CardUIController::damageBubble)
        .Add("typeIconsCanvas", &CardUIController::typeIconsCanvas)
        .Add("hpText", &CardUIController::hpText)
        .Add("damageText", &CardUIController::damageText)
        .Add("typeIcons", &CardUIController::typeIcons)
        .Add("boss", &CardUIController::boss)
        .Add("hero", &CardUIController::hero)
        .Add("heroHP", &CardUIController::heroHP)
        .Add("scaleDefault", &CardUIController::scaleDefault);
}

}  // namespace runemarch
