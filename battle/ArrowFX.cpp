#include "battle/ArrowFX.h"

#include <cstddef>

#include "platform/engine/Engine.h"

namespace runemarch {

namespace engine = platform::engine;

void ArrowFX::Start() { ArrowEmissionModule = Arrow; }

void ArrowFX::Explosions() { StartCoroutine(Finish()); }

engine::Routine ArrowFX::Finish() {
    // The body may have been taken away with its module not yet read (Explosions before Start).
    if (auto* body = (ArrowEmissionModule ? ArrowEmissionModule : Arrow).get()) body->StopEmission();
    for (size_t i = 0; i < Explosion.size() && i < 2; ++i)
        if (auto* e = Explosion[i].get()) e->Play();
    co_await engine::WaitForSeconds{timer};
    engine::Destroy(gameObject());
}

void ArrowFX::DeclareFields(platform::ui::Fields<ArrowFX>& f) {
    f.Add("timer", &ArrowFX::timer)
        .Add("Arrow", &ArrowFX::Arrow)
        .Add("Explosion", &ArrowFX::Explosion)
        .Method("Explosions", &ArrowFX::Explosions);
}

}  // namespace runemarch
