#pragma once
// Loads bundle textures without stalling a frame: PNGs are decoded on one worker thread, and each
// request completes on the main thread, in request order, in a frame after the one that asked
// (Pump, run by the engine's input phase once Install has been called). Load and Pump belong to the
// main thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/assets/Texture.h"

namespace runemarch::platform::engine {
class Engine;
}

namespace runemarch::platform::assets {

class AssetBundle;

class TextureLoader {
public:
    using Callback = std::function<void(std::shared_ptr<Texture>)>;

    TextureLoader();
    ~TextureLoader();
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    // The loader the game uses.
    static TextureLoader& Shared();

    // Starts a load of `name` from `bundle` and returns its request id. A null bundle or an unknown
    // name still completes later, with a null texture; the callback never runs inside this call.
    uint64_t Load(std::shared_ptr<const AssetBundle> bundle, std::string name, Callback callback);

    // Completes every finished request that was made before the current frame.
    void Pump();

    // Requests not yet completed.
    size_t pending() const;
    // Blocks until the worker has decoded everything queued so far (tests and tools).
    void WaitIdle();
    // Drops every request without completing it (test fixtures, shutdown).
    void Reset();

    // Frame numbering used to keep completions out of the frame that asked. Without a clock each
    // Pump counts as a new frame.
    void SetFrameClock(std::function<uint64_t()> clock);

private:
    struct Job {
        uint64_t id = 0;
        uint64_t generation = 0;
        uint64_t frame = 0;
        std::shared_ptr<const AssetBundle> bundle;
        std::string name;
    };
    struct Done {
        uint64_t frame = 0;
        std::shared_ptr<Texture> texture;
        std::string error;
    };

    uint64_t CurrentFrame() const;
    void WorkerMain();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::map<uint64_t, Done> done_;
    std::map<uint64_t, Callback> callbacks_;  // main thread only
    bool busy_ = false;
    bool stop_ = false;
    uint64_t generation_ = 0;
    uint64_t nextId_ = 0;
    uint64_t pumpSerial_ = 0;
    std::function<uint64_t()> clock_;
    std::thread worker_;
};

// Runs the shared loader's Pump in the engine's input phase and numbers its frames by the engine's
// frame count. Returns the phase handler's token.
uint64_t Install(engine::Engine& engine);

}  // namespace runemarch::platform::assets
