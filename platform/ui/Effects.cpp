/*
 * Steps particle emitters and frame animators by the frame's delta time, works out draw order, and
 * reads and writes animation clips as JSON. An emitter ages its particles before it adds new ones,
 * so a step frees room under the cap first. An animator's Play chooses the state and bumps a
 * serial; Step then moves the time and fires events and clip ends, whose handlers may replay,
 * change clips or destroy objects. So Step works on copies and checks the serial after each
 * handler, dropping the rest of the walk when it no longer matches.
 */
#include "platform/ui/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/system/Log.h"

namespace runemarch::platform::ui {

// The search starts at the renderer's own object and climbs through its parents. A disabled group
// is passed over and the search goes on above it.
int EffectiveSortingOrder(const Component& renderer, int ownOrder) {
    for (GameObject* o = renderer.gameObject(); o; o = o->parent())
        if (auto* g = o->GetComponent<SortingGroup>(); g && g->enabled()) return g->sortingOrder;
    return ownOrder;
}

void SpriteRenderer::DeclareFields(Fields<SpriteRenderer>& f) {
    f.Add("sprite", &SpriteRenderer::sprite)
        .Add("color", &SpriteRenderer::color)
        .Add("sortingOrder", &SpriteRenderer::sortingOrder)
        .Add("flipX", &SpriteRenderer::flipX)
        .Add("flipY", &SpriteRenderer::flipY);
}

// ------------------------------------------------------------------ particles

float ParticleEmitter::RandomUnit() {
    rng_ = rng_ * 1664525u + 1013904223u;  // deterministic per emitter
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleEmitter::Emit(int count) {
    Vec3 origin = transform().position();
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // One random number gives a direction in the XY plane: 0.25 becomes a quarter turn, so the
        // particle moves along +y at startSpeed.
        float a = RandomUnit() * 6.2831853f;
        particles_.push_back({origin, {std::cos(a) * startSpeed, std::sin(a) * startSpeed, 0}, 0, startLifetime});
    }
}

void ParticleEmitter::Play() {
    // Restarting the generator makes each Play with the same seed draw the same directions; a seed
    // of 0 counts as 1. Particles still alive from before are kept and count towards the cap.
    rng_ = seed ? seed : 1;
    playing_ = emitting_ = true;
    time_ = carry_ = 0;
    Emit(burstCount);
}

void ParticleEmitter::Stop() {
    playing_ = emitting_ = false;
    particles_.clear();
}

// playing_ stays true until Simulate finds that the last particle has gone.
void ParticleEmitter::StopEmission() { emitting_ = false; }

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Update() { Simulate(engine::Time::deltaTime()); }

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) {
        if (particles_.empty()) playing_ = false;
        return;
    }
    time_ += dt;
    // The fraction of a particle left over is carried on, so slow rates still emit: at 10 per
    // second and steps of 0.016 s carry_ grows by 0.16, the seventh step reaches 1.12, emits one
    // and keeps 0.12.
    carry_ += rateOverTime * dt;
    int n = int(carry_);
    carry_ -= float(n);
    Emit(n);
    if (!looping && time_ >= duration) emitting_ = false;
}

void ParticleEmitter::DeclareFields(Fields<ParticleEmitter>& f) {
    f.Add("sprite", &ParticleEmitter::sprite)
        .Add("startColor", &ParticleEmitter::startColor)
        .Add("startSize", &ParticleEmitter::startSize)
        .Add("startLifetime", &ParticleEmitter::startLifetime)
        .Add("startSpeed", &ParticleEmitter::startSpeed)
        .Add("rateOverTime", &ParticleEmitter::rateOverTime)
        .Add("burstCount", &ParticleEmitter::burstCount)
        .Add("duration", &ParticleEmitter::duration)
        .Add("looping", &ParticleEmitter::looping)
        .Add("playOnAwake", &ParticleEmitter::playOnAwake)
        .Add("maxParticles", &ParticleEmitter::maxParticles)
        .Add("sortingOrder", &ParticleEmitter::sortingOrder)
        .Add("seed", &ParticleEmitter::seed)
        .Method("Play", &ParticleEmitter::Play)
        .Method("Stop", &ParticleEmitter::Stop);
}

// ------------------------------------------------------------------ frame animations

const FrameAnimator::Clip* FrameAnimator::currentClip() const {
    // The first clip of a repeated name wins. The pointer goes into clips, so it must not be kept
    // across a change to that vector.
    for (const auto& c : clips)
        if (c.name == state_) return &c;
    return nullptr;
}

void FrameAnimator::Play(const std::string& state, float normalized) {
    state_ = state;
    const Clip* c = currentClip();
    // Turns the fraction into seconds: 0.5 in a clip of 6 frames at 12 per second (0.5 s) starts
    // at 0.25. An unknown state is still stored, at time 0, and Step does nothing for it.
    time_ = c ? double(normalized) * c->length() : 0;
    atStart_ = true;
    endReached_ = false;
    ++playSerial_;
}

float FrameAnimator::normalizedTime() const {
    const Clip* c = currentClip();
    float len = c ? c->length() : 0;
    return len > 0 ? float(time_ / len) : 0;
}

int FrameAnimator::frameIndex() const {
    const Clip* c = currentClip();
    if (!c || c->frames.empty()) return -1;
    int n = int(c->frames.size());
    int i = int(std::floor(float(time_) * c->frameRate));
    // The time can be below 0, for instance after Play with a negative start, so the looping case
    // wraps twice: index -1 of 6 frames gives 5. A clip that doesn't loop holds its first or last
    // frame.
    return c->loop ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
}

SpriteRef FrameAnimator::currentFrame() const {
    const Clip* c = currentClip();
    int i = frameIndex();
    return c && i >= 0 ? c->frames[size_t(i)] : nullptr;
}

void FrameAnimator::Awake() {
    if (state_.empty() && !defaultState.empty()) Play(defaultState);
}

void FrameAnimator::Update() { Step(useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime()); }

namespace {
// Frame times add up in binary: an event on a frame boundary is reached by the step that ends on it.
constexpr double kEventEpsilon = 1e-6;
constexpr int kMaxLoopsPerStep = 100;
}  // namespace

namespace {
// Takes the length as a parameter because Step's copy of the clip has no frames, so its own
// length() would be 0. Frame 3 at 12 per second fires at 0.25 s.
double EventTimeIn(const FrameAnimator::Event& e, float frameRate, double length) {
    if (e.frame >= 0) return frameRate > 0 ? double(e.frame) / frameRate : 0.0;
    return double(std::clamp(e.normalizedTime, 0.0f, 1.0f)) * length;
}
}  // namespace

double FrameAnimator::Clip::EventTime(const Event& e) const { return EventTimeIn(e, frameRate, length()); }

bool FrameAnimator::Halted(uint32_t serial) const {
    const GameObject* o = gameObject();
    return !IsAlive() || destroyPending() || !o || o->destroyPending() || !o->activeInHierarchy() ||
           playSerial_ != serial;
}

bool FrameAnimator::FireEvent(const std::string& name, uint32_t serial) {
    if (Halted(serial)) return false;
    bool received = false;
    // Handles: a receiver may destroy its neighbours.
    std::vector<Ref<Component>> receivers;
    for (Component* c : gameObject()->GetComponents<Component>()) receivers.emplace_back(c);
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c) continue;
        const FieldTable* table = FieldsOf(c->TypeName());
        const MethodEntry* m = table ? table->FindMethod(name) : nullptr;
        if (!m || m->arg != ArgKind::None) continue;
        received = true;
        m->invoke(*c, CallArg{});
        if (Halted(serial)) return false;
    }
    if (!received && onEvent.ListenerCount() == 0)
        system::LogWarning("FrameAnimator: '" + gameObject()->name + "' has no receiver for the animation event '" +
                           name + "'");
    onEvent.Invoke(name);
    return !Halted(serial);
}

bool FrameAnimator::FireEvents(const Clip& clip, double from, double to, bool inclusive, uint32_t serial) {
    if (clip.events.empty()) return true;
    // In time order; events at the same time in the order the clip lists them.
    std::vector<std::pair<double, const Event*>> due;
    for (const Event& e : clip.events) {
        const double t = EventTimeIn(e, clip.frameRate, clipLength_);
        // Both ends of the window are shifted by the same epsilon, so neighbouring steps neither
        // miss nor repeat an event. With one at 0.25, a step ending at 0.2499999 fires it, and the
        // next step, starting there, leaves it out.
        const bool after = inclusive ? t + kEventEpsilon >= from : t > from + kEventEpsilon;
        if (after && t <= to + kEventEpsilon) due.emplace_back(t, &e);
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Names are copied: a handler may change the clips.
    std::vector<std::string> names;
    for (auto& d : due) names.push_back(d.second->name);
    for (const std::string& n : names)
        if (!FireEvent(n, serial)) return false;
    return true;
}

bool FrameAnimator::FireClipEnd(const Clip& clip, uint32_t serial) {
    if (Halted(serial)) return false;
    onClipEnd.Invoke(std::string(clip.name));
    return !Halted(serial);
}

void FrameAnimator::Step(float dt) {
    const Clip* c = currentClip();
    if (!c) return;
    const double advance = double(dt) * speed;
    const double len = c->length();
    const bool inclusive = atStart_;
    // Zero and backward steps fire nothing and leave atStart_ as it is, so an animator played at
    // speed 0 still fires its start events when it first moves forward.
    if (!(advance > 0)) {
        time_ += advance;
        if (c->loop && len > 0) {
            time_ = std::fmod(time_, len);
            // fmod keeps the sign: -0.1 in a 0.5 s clip becomes 0.4.
            if (time_ < 0) time_ += len;
        }
        return;
    }
    atStart_ = false;
    if (c->events.empty() && onClipEnd.ListenerCount() == 0) {
        // Nothing to report: the plain step.
        time_ += advance;
        if (c->loop && len > 0) time_ = std::fmod(time_, len);
        return;
    }
    const uint32_t serial = playSerial_;
    // What the walk needs, copied (frames left out): a handler may change the clips or the state.
    Clip clip;
    clip.name = c->name;
    clip.frameRate = c->frameRate;
    clip.loop = c->loop;
    clip.events = c->events;
    clipLength_ = len;
    double from = time_;
    double to = time_ + advance;
    // A looping clip of zero length goes this way too, since the loop below would make no progress
    // by subtracting 0.
    if (!clip.loop || !(len > 0)) {
        // Set before the handlers run, so they read the time reached, and a Play from one of them
        // isn't overwritten afterwards.
        time_ = to;
        if (!FireEvents(clip, from, to, inclusive, serial)) return;
        if (!endReached_ && to + kEventEpsilon >= len) {
            // Set before the handler, since a Play in it clears the flag for the new state.
            endReached_ = true;
            FireClipEnd(clip, serial);
        }
        return;
    }
    // A looping clip: each loop's events, its end, then the next loop from its start.
    bool first = inclusive;
    // With length 0.5, time 0.4 and an advance of 0.7, to is 1.1. The passes are 0.4 to 0.5, 0 to
    // 0.5 and 0 to 0.1, with two clip ends, and time_ finishes at 0.1.
    for (int loops = 0;; ++loops) {
        if (to + kEventEpsilon < len) {
            time_ = to;
            FireEvents(clip, from, to, first, serial);
            return;
        }
        time_ = 0;
        if (!FireEvents(clip, from, len, first, serial)) return;
        if (!FireClipEnd(clip, serial)) return;
        // The epsilon lets to lie just under len here, so the difference is kept from going below
        // 0.
        to = std::max(0.0, to - len);
        from = 0;
        first = true;
        if (loops + 1 >= kMaxLoopsPerStep) to = std::fmod(to, len);  // the rest of the loops are skipped
    }
}

bool Codec<FrameAnimator::Event>::Read(const Json& j, FrameAnimator::Event& v, LoadContext& ctx) {
    // The == refuses both keys together as well as neither: exactly one must be given.
    if (!j.is_object() || !j.contains("name") || (j.contains("frame") == j.contains("normalizedTime"))) {
        ctx.Error("expected an event {\"name\", and \"frame\" or \"normalizedTime\"}");
        return false;
    }
    bool ok = Codec<std::string>::Read(j["name"], v.name, ctx);
    if (j.contains("frame")) {
        ok = Codec<int>::Read(j["frame"], v.frame, ctx) && ok;
        if (ok && v.frame < 0) {
            ctx.Error("frame must be 0 or more");
            ok = false;
        }
    } else {
        // -1 marks the event as timed by normalizedTime, whatever v held before.
        v.frame = -1;
        ok = Codec<float>::Read(j["normalizedTime"], v.normalizedTime, ctx) && ok;
        if (ok && !(v.normalizedTime >= 0 && v.normalizedTime <= 1)) {
            ctx.Error("normalizedTime must be between 0 and 1");
            ok = false;
        }
    }
    return ok;
}

Json Codec<FrameAnimator::Event>::Write(const FrameAnimator::Event& v, SaveContext&) {
    if (v.frame >= 0) return {{"name", v.name}, {"frame", v.frame}};
    return {{"name", v.name}, {"normalizedTime", v.normalizedTime}};
}

bool Codec<FrameAnimator::Clip>::Read(const Json& j, FrameAnimator::Clip& v, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a clip {\"name\", \"frames\", \"frameRate\", \"loop\", \"events\"}");
        return false;
    }
    bool ok = true;
    // Absent keys leave v's values as they were, and a failure doesn't stop the reads after it, so
    // one load reports all the bad keys.
    if (j.contains("name")) ok = Codec<std::string>::Read(j["name"], v.name, ctx) && ok;
    if (j.contains("frames")) ok = Codec<std::vector<SpriteRef>>::Read(j["frames"], v.frames, ctx) && ok;
    if (j.contains("frameRate")) ok = Codec<float>::Read(j["frameRate"], v.frameRate, ctx) && ok;
    if (j.contains("loop")) ok = Codec<bool>::Read(j["loop"], v.loop, ctx) && ok;
    if (j.contains("events")) ok = Codec<std::vector<FrameAnimator::Event>>::Read(j["events"], v.events, ctx) && ok;
    return ok;
}

Json Codec<FrameAnimator::Clip>::Write(const FrameAnimator::Clip& v, SaveContext& ctx) {
    Json out = {{"name", v.name}, {"frames", Codec<std::vector<SpriteRef>>::Write(v.frames, ctx)},
                {"frameRate", v.frameRate}, {"loop", v.loop}};
    if (!v.events.empty()) out["events"] = Codec<std::vector<FrameAnimator::Event>>::Write(v.events, ctx);
    return out;
}

void FrameAnimator::DeclareFields(Fields<FrameAnimator>& f) {
    // The name "Play" is bound to PlayState because Play's default second argument isn't part of
    // its function type; such a call starts at the clip's beginning.
    f.Add("clips", &FrameAnimator::clips)
        .Add("defaultState", &FrameAnimator::defaultState)
        .Add("speed", &FrameAnimator::speed)
        .Add("useUnscaledTime", &FrameAnimator::useUnscaledTime)
        .Add("onEvent", &FrameAnimator::onEvent)
        .Add("onClipEnd", &FrameAnimator::onClipEnd)
        .Method("Play", &FrameAnimator::PlayState);
}

}  // namespace runemarch::platform::ui
