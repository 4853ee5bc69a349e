/*
 * Hands texture decoding to one worker thread and returns the results through callbacks run by
 * Pump. Load stamps a request with an id and the current frame and queues it; the worker moves its
 * result to `done_`; Pump delivers results whose frame has passed. The mutex guards the queue, the
 * results and the flags shared with the worker, and is released while decoding and while callbacks
 * run.
 */
#include "platform/assets/TextureLoader.h"

#include <SDL.h>

#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"

namespace runemarch::platform::assets {

TextureLoader::TextureLoader() = default;

// Queued jobs are discarded, but a decode in progress is waited for, since the worker sees `stop_`
// only after finishing it.
TextureLoader::~TextureLoader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

TextureLoader& TextureLoader::Shared() {
    static TextureLoader loader;
    return loader;
}

void TextureLoader::SetFrameClock(std::function<uint64_t()> clock) { clock_ = std::move(clock); }

uint64_t TextureLoader::CurrentFrame() const { return clock_ ? clock_() : pumpSerial_; }

uint64_t TextureLoader::Load(std::shared_ptr<const AssetBundle> bundle, std::string name, Callback callback) {
    uint64_t frame = CurrentFrame();
    std::unique_lock lock(mutex_);
    uint64_t id = ++nextId_;
    callbacks_[id] = std::move(callback);
    if (!bundle || !bundle->Contains(name)) {
        // Nothing to decode; it still completes in a later frame, as every load does.
        std::string error = bundle ? "no texture \"" + name + "\" in " + bundle->label()
                                   : "no sprite bundle is open (texture \"" + name + "\")";
        done_[id] = Done{frame, nullptr, std::move(error)};
        return id;
    }
    queue_.push_back(Job{id, generation_, frame, std::move(bundle), std::move(name)});
    // The worker starts with the first real job, so a loader that never decodes has no thread.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerMain(); });
    lock.unlock();
    wake_.notify_one();
    return id;
}

void TextureLoader::WorkerMain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) {
            // SDL keeps per-thread error text for threads it did not start; free it with the thread.
            SDL_TLSCleanup();
            return;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop; otherwise WaitIdle could see an empty queue while
        // this job is still decoding.
        busy_ = true;
        lock.unlock();

        std::string error;
        std::shared_ptr<Texture> texture = job.bundle->LoadTexture(job.name, &error);
        // Drops the bundle reference before locking, so if it was the last one the bundle is
        // destroyed without holding the mutex.
        job.bundle.reset();

        lock.lock();
        busy_ = false;
        // A Reset during the decode has raised `generation_`, so the stale result is thrown away.
        if (job.generation == generation_) done_[job.id] = Done{job.frame, std::move(texture), std::move(error)};
        if (queue_.empty()) idle_.notify_all();
    }
}

void TextureLoader::Pump() {
    uint64_t now = clock_ ? clock_() : ++pumpSerial_;
    std::vector<std::pair<uint64_t, Done>> ready;
    {
        std::lock_guard lock(mutex_);
        for (auto it = done_.begin(); it != done_.end();) {
            // The frame is that of the request, not of the decode: a load made in frame 5 and
            // decoded at once still waits for frame 6.
            if (it->second.frame < now) {
                ready.emplace_back(it->first, std::move(it->second));
                it = done_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Completions run outside the lock: a callback may start new loads.
    for (auto& [id, done] : ready) {
        auto cb = callbacks_.find(id);
        if (cb == callbacks_.end()) continue;  // dropped by Reset
        Callback callback = std::move(cb->second);
        // The entry is removed before the call because the callback may change `callbacks_`
        // through Load or Reset.
        callbacks_.erase(cb);
        if (!done.texture) system::LogWarning("Texture load failed: " + done.error);
        if (callback) callback(std::move(done.texture));
    }
}

size_t TextureLoader::pending() const {
    std::lock_guard lock(mutex_);
    return callbacks_.size();
}

void TextureLoader::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

// `nextId_` is left alone, so ids from before a reset are not handed out again.
void TextureLoader::Reset() {
    std::lock_guard lock(mutex_);
    ++generation_;
    queue_.clear();
    done_.clear();
    callbacks_.clear();
    clock_ = nullptr;
}

uint64_t Install(engine::Engine& engine) {
    TextureLoader& loader = TextureLoader::Shared();
    // Read the live engine each time: tests make and drop engines, and a dropped one must not be read.
    loader.SetFrameClock([] {
        engine::Engine* e = engine::Engine::CurrentOrNull();
        return e ? e->frameCount() : 0;
    });
    return engine.AddPhaseHandler(engine::Phase::Input, [&loader] { loader.Pump(); });
}

}  // namespace runemarch::platform::assets
