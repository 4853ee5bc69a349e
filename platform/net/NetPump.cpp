/*
 * Ties the HTTP client to the frame loop, asking for Current() each frame so a client set later is
 * pumped too.
 */
#include "platform/net/NetPump.h"

#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"

namespace runemarch::platform::net {

uint64_t InstallNetPump(engine::Engine& engine) {
    return engine.AddPhaseHandler(engine::Phase::Input, [] { HttpClient::Current().Pump(); });
}

}  // namespace runemarch::platform::net
