#pragma once
// CardUIController: the look of one battle card (picture, class icon, label, HP text and
// colours, the row of ability icons, highlight glow, veil, hero and boss frames, sorting layers,
// deal-in and placement, damage bubble). It holds no rules: the card entity and state, the
// field, the attack, input and the tutorial drive it.
//
// Every reference may be empty (bare cards built in code for rule tests): each operation then
// changes only what exists, and the deal-in still ends the card's busy state.
//
// Sorting layers: each Set... call sets the card canvas's override flag and order, the sorting
// group's order (canvas + 5) and the reported SortingOrder (canvas + 10):
//   DisableOrder      override off, -800      SetOrderFrontMiddle  on, -760
//   SetOrderDefault   on, -800                SetOrderFrontMax     on, -740
//   SetOrderFrontLow  on, -780                SetOrderFront(n)     on, n
//
// Time: highlight, boss glow and veil run in real seconds (they move while the game is frozen
// by the tutorial); every other fade and move runs in scaled seconds. Each tween role keeps one
// handle; a new tween of a role kills the running one; all are killed when the view goes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class CardBase;

class CardUIController final : public platform::ui::UIBehaviour {
    RM_COMPONENT(CardUIController, "CardUIController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Vec3 = platform::engine::Vec3;
    using Tween = platform::tween::Tween;
    using Image = platform::ui::Image;
    using CanvasGroup = platform::ui::CanvasGroup;
    using Label = platform::ui::Label;
    using SpriteRef = platform::ui::SpriteRef;

    // Expanded height of one ability icon in the row, in layout units.
    static constexpr float kIconHeight = 65.0f;

    Ref<CardBase> card;
    Ref<platform::ui::Canvas> canvas;
    Ref<platform::ui::SortingGroup> sortingGroup;
    // The card's ray-cast receiver: a canvas group whose blocksRaycasts is the "on" switch.
    Ref<CanvasGroup> graphicRaycaster;
    Ref<Image> cardImage;
    Ref<Image> cardClass;
    Ref<Image> label;
    Ref<Image> cardLight;
    Ref<CanvasGroup> cardCanvas;
    Ref<CanvasGroup> hpPanel;
    Ref<CanvasGroup> block;
    Ref<CanvasGroup> damageBubble;
    Ref<CanvasGroup> typeIconsCanvas;
    Ref<Label> hpText;
    Ref<Label> damageText;
    Ref<GameObject> typeIcons;
    Ref<Image> boss;
    Ref<Image> hero;
    Ref<Image> heroHP;
    Vec3 posDefault{};
    Vec3 posDeck{};
    float scaleDefault = 1.0f;
    int32_t sortingOrder = 0;
    Tween lightTween;
    Tween iconsTween;
    Tween hpPanelTween;
    Tween cardTweenMove, cardTweenScale, cardTweenRotate;
    Tween damageBubbleTweenScale, damageBubbleTweenAlpha;
    Tween highlightTween;
    bool isHighlight = false;
    Tween blockTween;
    bool isActive = true;

    // Visibility and tapping.
    void Show();
    void ShowFast();
    void Hide();
    void HideFast();
    void ShowHP();
    void HideHP();
    void ShowIcons();
    void HideIcons();
    void SetCardActive();
    void SetCardInactive();
    void EnableHeroBG();
    void EnableHeroHP();
    void DisableHeroHP();

    // Content.
    // The picture from the sprite storage; the class icon "<AttackType>_<element|Default>".
    void SetImage(const std::string& key, GameSetting::AttackTypes attackType);
    // Null hides and clears the label.
    void SetLabel(SpriteRef sprite);
    void UpdateHPTextValue(const std::string& text);
    void UpdateHPTextColor(GlobalSetting::TextColor color);
    void UpdateHPTextColorGrey();
    void UpdateHPTextColorNormal();
    // Nothing for 0; else "-d" pops up with the sound "Damage".
    void DamageBubble(int32_t damage);

    // Ability icons: children of `typeIcons` named by their sprite name.
    void AddIcon(const std::string& name, bool animate);
    void ShowIcon(const std::string& name);
    // Every icon whose name differs (an empty name: every icon).
    void ShowButIcon(const std::string& name);
    void HideIcon(const std::string& name, bool destroy);
    void HideButIcon(const std::string& name, bool destroy);
    void DestroyIcon(const std::string& name);
    void DestroyAllIcon();

    // Placement at once (ends the card's busy state now).
    void GoToStartPosition(Vec3 p);
    // Deal-in from the deck position, tilted by `angle` degrees; ends busy when it settles.
    void GoToStartPosition(Vec3 p, float angle);
    void Highlight();
    void Unhighlight();
    // Starts the boss glow loop once; later calls do nothing while it runs.
    void EnableBoss();

    // Sorting layers (table above).
    void DisableOrder();
    void SetOrderDefault();
    void SetOrderFrontLow();
    void SetOrderFrontMiddle();
    void SetOrderFrontMax();
    void SetOrderFront(int32_t order);

    // Accessors.
    void SetCard(CardBase* value);
    CardBase* Card() const;
    Vec3 PosDefault() const { return posDefault; }
    Vec3 PosDeck() const { return posDeck; }
    void SetPosDeck(Vec3 value) { posDeck = value; }
    float ScaleDefault() const { return scaleDefault; }
    void SetScaleDefault(float value) { scaleDefault = value; }
    int32_t SortingOrder() const { return sortingOrder; }
    bool IsActive() const { return isActive; }
    bool IsHighlight() const { return isHighlight; }

    void OnDestroy() override;
    // A copy of a live card starts with no running tweens of its own.
    void OnCloned(const CloneMap& map) override;
    static void DeclareFields(platform::ui::Fields<CardUIController>& f);

private:
    void SetOrder(bool overrideSorting, int32_t canvasOrder);
    void SetRaycast(bool on);
    void SetCardAlpha(float alpha);
    // Layout height and image alpha of one icon, by its object.
    void ExpandIcon(GameObject* icon);
    void CollapseIcon(GameObject* icon, bool destroy);
    bool IsHeroInMode3() const;
    // Fades the image up, then pulses it for ever; `handle` follows the running part.
    void PulseLoop(Ref<Image> image, Tween& handle);
    std::vector<GameObject*> Icons() const;
    void KillIconTween(GameObject* icon);

    Tween cardAlphaTween_;
    std::vector<std::pair<Ref<GameObject>, Tween>> iconTweens_;
};

}  // namespace runemarch
