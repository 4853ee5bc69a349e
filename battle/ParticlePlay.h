#pragma once
// ParticlePlay: the one player of particle effects that every effect object carries (projectiles,
// bursts, summon bolides, spell and card effects). Its owner calls PlayAll; with `disable` the
// object switches itself off `disableTime` seconds later (counted in fixed steps, so a
// deactivated object does not count), with `destroy` it is removed `destroyTime` scaled seconds
// later. Owners that keep the object stop it with StopAll and remove it with Destroy.
#include <vector>

#include "platform/ui/Effects.h"

namespace runemarch {

class ParticlePlay : public platform::ui::UIBehaviour {
    RM_COMPONENT(ParticlePlay, "ParticlePlay")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    std::vector<Ref<platform::ui::ParticleEmitter>> particleFX;
    bool disable = false;
    float disableTime = 1.0f;
    bool destroy = false;
    float destroyTime = 1.0f;
    float timer = 0.0f;

    // Restarts the switch-off count, schedules the removal, and plays every system.
    void PlayAll();
    // Stops every system; nothing once the object is gone (safe on a destroyed effect).
    void StopAll();
    // Removes the object after `time` scaled seconds (negative: at the end of this frame).
    void Destroy(float time);

    void FixedUpdate() override;
    static void DeclareFields(platform::ui::Fields<ParticlePlay>& f);
};

}  // namespace runemarch
