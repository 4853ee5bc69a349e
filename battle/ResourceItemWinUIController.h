#pragma once
// The victory popup's loot cell: the loot tile with a pop-in. When the cell first runs its icon
// rectangle is shrunk to nothing; StartAnimation(d) waits d scaled seconds, then grows the icon
// back with a back-out ease over 0.7 s, fades the amount in from 0.3 s into that, shows the
// amount's object when the growth ends, and switches the appear effect on at once.
#include "app/ResourceItemUIController.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace runemarch {

class ResourceItemWinUIController : public ResourceItemUIController {
    RM_COMPONENT(ResourceItemWinUIController, "ResourceItemWinUIController")
public:
    static constexpr float kGrowSeconds = 0.7f;
    static constexpr float kAmountAt = 0.3f;
    static constexpr float kAmountSeconds = 0.2f;

    Ref<platform::engine::GameObject> ApperFx;
    platform::tween::Sequence startAnimation;

    // Starts the pop-in after `delay` scaled seconds (a negative delay counts as none).
    void StartAnimation(float delay);
    platform::engine::Routine EffectCoroutine(float delay);

    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<ResourceItemWinUIController>& f);
};

}  // namespace runemarch
