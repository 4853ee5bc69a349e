#pragma once
// The currency fly animation: after a coin or gem purchase a number of icons pop up at the bought
// item, scatter, and fly one after another to the top bar's counter. While they fly the counter
// shows a lagging number that covers an equal share of the remaining difference at each landing
// and reaches the new total with the last one.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIBehaviour.h"

namespace runemarch {

class FlyController : public platform::ui::UIBehaviour {
    RM_COMPONENT(FlyController, "FlyController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Vec2 = platform::engine::Vec2;
    using Vec3 = platform::engine::Vec3;

    enum class Prefab : int32_t { None = 0, Gem = 1, Coin = 2 };
    using OnFlyFinishedDelegate = std::function<void()>;

    static constexpr float kGrowSeconds = 0.05f;
    static constexpr float kPopScale = 1.5f;
    static constexpr float kBurstFadeSeconds = 0.24f;
    static constexpr float kBurstScaleSeconds = 0.25f;
    static constexpr float kBurstScale = 2.0f;

    static FlyController* Instance();

    // Fields, in declared order.
    const platform::engine::Template* coinPrefab = nullptr;
    const platform::engine::Template* gemPrefab = nullptr;
    int32_t coinCountCache = 0;
    int32_t gemCountCache = 0;
    int32_t flyCoinCount = 0;
    int32_t flyGemCount = 0;
    float distance = 0;
    float rand = 0;
    std::vector<Ref<GameObject>> coins;
    std::vector<Ref<GameObject>> gems;
    std::vector<platform::tween::Tween> moveTween;
    std::vector<platform::tween::Tween> scaleTween;
    Ref<platform::ui::RectTransform> rectTransform;

    // How many icons a purchase of `amount` flies: 5 x log10 of it, rounded up; nothing for an
    // amount of one or less (a logarithm of zero has no whole value).
    static int32_t IconCount(int32_t amount);

    // Flies `count` icons from `start` to `finish` (none: the top bar's counter of the kind).
    void SpawnFly(int32_t sortingOrder, int32_t count, GameObject* start, GameObject* finish, Prefab prefab,
                  OnFlyFinishedDelegate onLanded = nullptr, float timeFactor = 1.0f);
    void FlyAllDestroy(Prefab prefab);
    void FlyDestroy(GameObject* icon);

    // The numbers to show: the counter itself when none of the kind flies (or no animator lives).
    static int32_t GetCoinCount();
    static int32_t GetGemCount();
    void SetCoinCountCache();
    void SetGemCountCache();
    void CalcCoinCountCache();
    void CalcGemCountCache();
    // A scene position in the animator's canvas (origin at its centre).
    Vec2 PixelPosition(Vec3 position) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<FlyController>& f);

private:
    void Fly(Ref<GameObject> icon, Prefab prefab, Vec3 target, OnFlyFinishedDelegate onLanded, float timeFactor);
    void Land(Ref<GameObject> icon, Prefab prefab, const OnFlyFinishedDelegate& onLanded);
    static void Burst(GameObject* icon);
};

}  // namespace runemarch
