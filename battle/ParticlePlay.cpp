/*
 * Starts and stops a list of particle emitters and, by two flags, times how its own object ends.
 * PlayAll resets the count that FixedUpdate adds to, so a replay gets a full disableTime again.
 */
#include "battle/ParticlePlay.h"

#include "platform/engine/Engine.h"

namespace runemarch {

namespace engine = platform::engine;

void ParticlePlay::PlayAll() {
    if (disable) timer = 0.0f;
    if (destroy) engine::Destroy(gameObject(), destroyTime);
    for (const auto& system : particleFX)
        if (auto* p = system.get()) p->Play();
}

void ParticlePlay::StopAll() {
    if (!IsAlive() || !gameObject()) return;
    for (const auto& system : particleFX)
        if (auto* p = system.get()) p->Stop();
}

void ParticlePlay::Destroy(float time) {
    if (!IsAlive() || !gameObject()) return;
    engine::Destroy(gameObject(), time);
}

void ParticlePlay::FixedUpdate() {
    if (!disable) return;
    // Equality still waits: with disableTime 0, the first step passes 0 <= 0 and adds its length,
    // and the next step switches the object off.
    if (timer <= disableTime) {
        timer += engine::Time::fixedDeltaTime();
        return;
    }
    gameObject()->SetActive(false);
}

void ParticlePlay::DeclareFields(platform::ui::Fields<ParticlePlay>& f) {
    f.Add("particleFX", &ParticlePlay::particleFX)
        .Add("disable", &ParticlePlay::disable)
        .Add("disableTime", &ParticlePlay::disableTime)
        .Add("destroy", &ParticlePlay::destroy)
        .Add("destroyTime", &ParticlePlay::destroyTime)
        .Method("PlayAll", &ParticlePlay::PlayAll)
        .Method("StopAll", &ParticlePlay::StopAll);
}

}  // namespace runemarch
