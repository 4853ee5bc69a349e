#pragma once
// Runs drawing in the engine's render phase: builds the frame's draw list from the scene and
// hands it to the backend in use. The last list is kept, so a screenshot can draw it again
// off-screen.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/render/RenderBackend.h"

namespace runemarch::platform::render {

class RenderSystem {
public:
    // Installs the render phase; removed again on destruction. A null backend builds lists only.
    explicit RenderSystem(engine::Engine& engine, RenderBackend* backend = nullptr);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }
    const DrawList& lastList() const { return last_; }
    uint64_t framesBuilt() const { return frames_; }

    // Builds and presents one frame now (the render phase calls it).
    void RenderFrame();

private:
    engine::Engine& engine_;
    RenderBackend* backend_;
    uint64_t token_ = 0;
    uint64_t frames_ = 0;
    DrawList last_;
};

}  // namespace runemarch::platform::render
