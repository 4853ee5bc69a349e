/*
 * Animates currency icons from a start point to a counter and keeps the lagging numbers shown
 * meanwhile. SpawnFly creates the icons and grows them, Fly scatters each one and sends it to the
 * target, and Land updates the cached number, bursts the icon and tells the listeners. The steps
 * are chained through tween completions that hold Refs, so a destroyed controller or icon ends its
 * chain quietly. The in-flight counts are the shared state: while a kind's count is above zero its
 * getter returns the cache, otherwise the real balance.
 */
#include "app/FlyController.h"

#include <algorithm>
#include <cmath>

#include "app/AppManager.h"
#include "app/SoundManager.h"
#include "app/TopBarController.h"
#include "app/UiWidgets.h"
#include "data/PlayerData.h"
#include "platform/system/Log.h"
#include "platform/system/SharedRandom.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vec2;
using platform::engine::Vec3;
using platform::system::SharedRandom;
using platform::tween::Ease;
using platform::tween::Tween;
namespace tw = platform::tween;
namespace ui = platform::ui;

namespace {
Ref<FlyController>& Live() {
    static Ref<FlyController> instance;
    return instance;
}
float RandomBetween(float from, float to) { return from + static_cast<float>(SharedRandom::Value()) * (to - from); }
}  // namespace

FlyController* FlyController::Instance() { return Live().get(); }
void FlyController::ResetStatics() { Live().reset(); }

// The latest controller to wake becomes the live one, replacing an earlier one.
void FlyController::Awake() { Live() = this; }

void FlyController::Start() {
    ui::Canvas* canvas = GetComponentInParent<ui::Canvas>();
    // PixelPosition measures against this rectangle; without a parent canvas the object's own
    // rectangle stands in.
    rectTransform = canvas ? canvas->rectTransform() : ui::RectOf(gameObject());
}

void FlyController::OnDestroy() {
    for (auto& t : moveTween)
        if (t.IsActive()) t.Kill();
    for (auto& t : scaleTween)
        if (t.IsActive()) t.Kill();
    // Clears the reference only if it still points here, so an old controller going away does not
    // unset a newer one.
    if (Live().get() == this) Live().reset();
}

// Examples: 2 gives 5 x 0.301 = 1.5, so 2 icons; 100 gives 10; 1000 gives 15. Growth is slow
// enough that even the largest int32_t needs only 47.
int32_t FlyController::IconCount(int32_t amount) {
    if (amount <= 1) return 0;
    const double n = std::ceil(5.0 * std::log10(static_cast<double>(amount)));
    return static_cast<int32_t>(std::clamp(n, 0.0, 1000.0));
}

int32_t FlyController::GetCoinCount() {
    FlyController* f = Instance();
    return f && f->flyCoinCount > 0 ? f->coinCountCache : PlayerData::GetCoins();
}

int32_t FlyController::GetGemCount() {
    FlyController* f = Instance();
    return f && f->flyGemCount > 0 ? f->gemCountCache : PlayerData::GetGems();
}

void FlyController::SetCoinCountCache() {
    // The cache is refreshed only while no coin flies; doing it in mid-flight would make the shown
    // number jump to the new total.
    if (flyCoinCount <= 0) coinCountCache = PlayerData::GetCoins();
}

void FlyController::SetGemCountCache() {
    if (flyGemCount <= 0) gemCountCache = PlayerData::GetGems();
}

// Each landing covers an equal share of what is left, so the last one reaches the counter.
void FlyController::CalcCoinCountCache() {
    // Must run before the landing icon is taken off the count, as the divisor includes it. From
    // 100 to 110 with three icons: 10 / 3 adds 3, 7 / 2 adds 3, and 4 / 1 adds the last 4, so the
    // remainder of the integer division is never lost.
    if (flyCoinCount > 0) coinCountCache += (PlayerData::GetCoins() - coinCountCache) / flyCoinCount;
    else coinCountCache = PlayerData::GetCoins();
}

void FlyController::CalcGemCountCache() {
    if (flyGemCount > 0) gemCountCache += (PlayerData::GetGems() - gemCountCache) / flyGemCount;
    else gemCountCache = PlayerData::GetGems();
}

// Scales screen pixels to canvas units, then moves the origin to the centre. On a screen 540 wide
// with a canvas 1080 wide, x = 405 becomes 810 - 540 = 270. The screen size is held to at least 1
// to avoid dividing by zero.
Vec2 FlyController::PixelPosition(Vec3 position) const {
    const Vec3 screen = ui::MainView().WorldToScreenPoint(position);
    Vec2 canvas{1080.0f, 1920.0f};
    if (ui::RectTransform* r = rectTransform.get()) canvas = r->size();
    const float sw = static_cast<float>(std::max(1, ui::Screen::width()));
    const float sh = static_cast<float>(std::max(1, ui::Screen::height()));
    return {screen.x * canvas.x / sw - canvas.x * 0.5f, screen.y * canvas.y / sh - canvas.y * 0.5f};
}

void FlyController::SpawnFly(int32_t sortingOrder, int32_t count, GameObject* start, GameObject* finish, Prefab prefab,
                             OnFlyFinishedDelegate onLanded, float timeFactor) {
    if (prefab == Prefab::None || count <= 0) return;
    // Taken before the counts go up, while the caches may still be refreshed. The balance read
    // here is where the lag starts, so a purchase credited before this call shows at once.
    SetCoinCountCache();
    SetGemCountCache();
    const bool gem = prefab == Prefab::Gem;
    const platform::engine::Template* source = gem ? gemPrefab : coinPrefab;
    if (!source) {
        platform::system::LogWarning("FlyController: no icon template for this currency");
        return;
    }
    Vec3 target;
    if (gem) {
        flyGemCount += count;
        target = finish ? finish->transform().position() : TopBarController::GetGemPos();
    } else {
        flyCoinCount += count;
        target = finish ? finish->transform().position() : TopBarController::GetCoinPos();
    }
    const Vec3 from = start ? start->transform().position() : transform().position();
    for (int32_t i = 0; i < count; ++i) {
        GameObject* icon = platform::engine::Instantiate(*source, gameObject());
        if (!icon) continue;
        (gem ? gems : coins).emplace_back(icon);
        // Starts invisible at zero size; the grow tween below brings it to full size.
        icon->transform().localScale = {0, 0, 0};
        icon->transform().SetPosition(from);
        if (auto* canvas = icon->GetComponent<ui::Canvas>()) {
            canvas->overrideSorting = true;
            canvas->sortingOrder = sortingOrder;
        }
        distance = std::hypot(from.x - target.x, from.y - target.y);
        Ref<GameObject> ref(icon);
        Ref<FlyController> self(this);
        // The icon and the controller are both checked when the tween ends, since either may be
        // gone by then.
        scaleTween.push_back(tw::Scale(icon->transform(), 1.0f, kGrowSeconds).OnComplete([self, ref, prefab, target, onLanded, timeFactor] {
            if (self && ref) self->Fly(ref, prefab, target, onLanded, timeFactor);
        }));
    }
}

void FlyController::Fly(Ref<GameObject> icon, Prefab prefab, Vec3 target, OnFlyFinishedDelegate onLanded, float timeFactor) {
    GameObject* o = icon.get();
    if (!o) return;
    // Pop: grow and scatter a little.
    rand = RandomBetween(0.2f, 0.35f);
    scaleTween.push_back(tw::Scale(o->transform(), kPopScale, rand));
    const Vec3 offset{static_cast<float>(SharedRandom::Range(-100, 100)), static_cast<float>(SharedRandom::Range(-100, 100)), 0};
    Ref<FlyController> self(this);
    // Time grows with distance, so a distance of 10 takes between 0.75 and 1 second before
    // timeFactor. The random factor is drawn for each icon, which spreads out the landings of a
    // batch that started together.
    const float flyTime = RandomBetween(0.075f, 0.1f) * distance;
    // The move is relative: the icon drifts up to 100 units on each axis from where it stands.
    moveTween.push_back(tw::LocalMove(o->transform(), offset, rand * timeFactor)
                            .SetRelative()
                            .SetEase(Ease::Linear)
                            .OnComplete([self, icon, prefab, target, onLanded, timeFactor, flyTime] {
                                if (!self || !icon) return;
                                // Fly to the counter at constant speed.
                                self->rand = flyTime;
                                // The target is converted only when the second leg starts, with
                                // the view and canvas size of that moment. The result is used as a
                                // local position under this object, so it fits when this object
                                // sits at the canvas centre.
                                const Vec2 p = self->PixelPosition(target);
                                self->moveTween.push_back(
                                    tw::LocalMove(icon->transform(), {p.x, p.y, 0}, flyTime * timeFactor)
                                        .SetEase(Ease::Linear)
                                        .OnComplete([self, icon, prefab, onLanded] {
                                            if (self) self->Land(icon, prefab, onLanded);
                                        }));
                            }));
}

void FlyController::Land(Ref<GameObject> icon, Prefab prefab, const OnFlyFinishedDelegate& onLanded) {
    // Both caches advance on a landing of either kind; a kind with nothing in flight simply takes
    // its real balance.
    CalcCoinCountCache();
    CalcGemCountCache();
    const bool gem = prefab == Prefab::Gem;
    int32_t& flying = gem ? flyGemCount : flyCoinCount;
    if (flying > 0) --flying;
    // Tween handles pile up during a flight and are dropped together once neither kind is flying.
    if (flyCoinCount == 0 && flyGemCount == 0) {
        moveTween.clear();
        scaleTween.clear();
    }
    if (GameObject* o = icon.get()) FlyDestroy(o);
    auto& list = gem ? gems : coins;
    // The icon leaves the list at once, though its object lives on until the burst ends. Entries
    // whose object is already gone are removed too.
    std::erase_if(list, [&icon](const Ref<GameObject>& r) { return !r || r == icon; });
    SoundManager::PlaySounds(gem ? "Gem" : "Coin", 1.0f, 1.0f);
    AppManager::UpdateCurrency();
    // Called once per icon, not once per batch, and after the counts and caches are up to date.
    if (onLanded) onLanded();
}

// The fade takes 0.24 seconds and the scaling 0.25, so the icon is fully faded before it is
// destroyed. These tweens are kept out of the member lists, so FlyAllDestroy cannot kill them and
// leave the object behind.
void FlyController::Burst(GameObject* icon) {
    if (!icon) return;
    if (auto* image = icon->GetComponentInChildren<ui::Image>()) ui::Fade(*image, 0.0f, kBurstFadeSeconds);
    Ref<GameObject> ref(icon);
    tw::Scale(icon->transform(), kBurstScale, kBurstScaleSeconds).OnComplete([ref] {
        if (ref) platform::engine::Destroy(ref.get());
    });
}

void FlyController::FlyDestroy(GameObject* icon) {
    if (!icon) return;
    if (auto* anim = icon->GetComponentInChildren<SpriteAnim>()) anim->Stop();
    Burst(icon);
}

void FlyController::FlyAllDestroy(Prefab prefab) {
    // None means both kinds: the gems are handled by a nested call, then this call carries on with
    // the coins.
    if (prefab == Prefab::None) {
        FlyAllDestroy(Prefab::Gem);
        prefab = Prefab::Coin;
    }
    for (auto& t : moveTween)
        if (t.IsActive()) t.Kill();
    for (auto& t : scaleTween)
        if (t.IsActive()) t.Kill();
    moveTween.clear();
    scaleTween.clear();
    // With the counts at zero the getters return the real balances, so the update at the end shows
    // the final totals.
    flyCoinCount = 0;
    flyGemCount = 0;
    auto& list = prefab == Prefab::Gem ? gems : coins;
    for (auto& icon : list) Burst(icon.get());
    list.clear();
    AppManager::UpdateCurrency();
}

void FlyController::DeclareFields(ui::Fields<FlyController>& f) {
    // Only the two icon templates come from the layout; the other fields are filled at run time.
    f.Add("coinPrefab", &FlyController::coinPrefab).Add("gemPrefab", &FlyController::gemPrefab);
}

}  // namespace runemarch
