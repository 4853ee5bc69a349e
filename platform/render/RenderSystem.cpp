/*
 * Ties drawing to the engine's phases: the constructor registers a callback that captures this, so
 * the destructor has to remove it by token_ before the object is gone.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/DrawListBuilder.h"

namespace runemarch::platform::render {

RenderSystem::RenderSystem(engine::Engine& engine, RenderBackend* backend) : engine_(engine), backend_(backend) {
    token_ = engine_.AddPhaseHandler(engine::Phase::Render, [this] { RenderFrame(); });
}

RenderSystem::~RenderSystem() { engine_.RemovePhaseHandler(token_); }

void RenderSystem::RenderFrame() {
    last_ = BuildDrawList();
    ++frames_;
    if (backend_) backend_->Present(last_);
}

}  // namespace runemarch::platform::render
