#pragma once
// ArrowFX: the small component on a projectile template. The projectile's own animation calls
// Explosions when it lands: the body stops emitting, the first two explosion systems play, and
// `timer` scaled seconds later the projectile's object is removed.
#include <vector>

#include "platform/ui/Effects.h"

namespace runemarch {

class ArrowFX : public platform::ui::UIBehaviour {
    RM_COMPONENT(ArrowFX, "ArrowFX")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    float timer = 0.5f;
    Ref<platform::ui::ParticleEmitter> Arrow;
    // Taken from `Arrow` when the component first runs (the emitter itself stands for its module).
    Ref<platform::ui::ParticleEmitter> ArrowEmissionModule;
    std::vector<Ref<platform::ui::ParticleEmitter>> Explosion;

    // Called by the projectile's animation (or a FrameAnimator event, or the flight's end).
    void Explosions();
    platform::engine::Routine Finish();

    void Start() override;
    static void DeclareFields(platform::ui::Fields<ArrowFX>& f);
};

}  // namespace runemarch
