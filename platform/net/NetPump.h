#pragma once
// Delivers the current HTTP client's finished non-blocking requests once per frame, in the
// engine's input phase, so their callbacks run on the main thread between other game callbacks.
#include <cstdint>

namespace runemarch::platform::engine { class Engine; }

namespace runemarch::platform::net {

// Returns the phase-handler token (for Engine::RemovePhaseHandler).
uint64_t InstallNetPump(engine::Engine& engine);

}  // namespace runemarch::platform::net
