#include "platform/ui/Effects.h"

#include <algorithm>
#include <cmath>

namespace runemarch::platform::ui {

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
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleEmitter::Emit(int count) {
    Vec3 origin = transform().position();
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        float a = RandomUnit() * 6.2831853f;
        particles_.push_back({origin, {std::cos(a) * startSpeed, std::sin(a) * startSpeed, 0}, 0, startLifetime});
    }
}

void ParticleEmitter::Play() {
    rng_ = seed ? seed : 1;
    playing_ = emitting_ = true;
    time_ = carry_ = 0;
    Emit(burstCount);
}

void ParticleEmitter::Stop() {
    playing_ = emitting_ = false;
    particles_.clear();
}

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
    for (const auto& c : clips)
        if (c.name == state_) return &c;
    return nullptr;
}

void FrameAnimator::Play(const std::string& state, float normalized) {
    state_ = state;
    const Clip* c = currentClip();
    time_ = c ? normalized * c->length() : 0;
}

float FrameAnimator::normalizedTime() const {
    const Clip* c = currentClip();
    float len = c ? c->length() : 0;
    return len > 0 ? time_ / len : 0;
}

int FrameAnimator::frameIndex() const {
    const Clip* c = currentClip();
    if (!c || c->frames.empty()) return -1;
    int n = int(c->frames.size());
    int i = int(std::floor(time_ * c->frameRate));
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

void FrameAnimator::Step(float dt) {
    const Clip* c = currentClip();
    if (!c) return;
    time_ += dt * speed;
    float len = c->length();
    if (c->loop && len > 0) time_ = std::fmod(time_, len);
}

bool Codec<FrameAnimator::Clip>::Read(const Json& j, FrameAnimator::Clip& v, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a clip {\"name\", \"frames\", \"frameRate\", \"loop\"}");
        return false;
    }
    bool ok = true;
    if (j.contains("name")) ok = Codec<std::string>::Read(j["name"], v.name, ctx) && ok;
    if (j.contains("frames")) ok = Codec<std::vector<SpriteRef>>::Read(j["frames"], v.frames, ctx) && ok;
    if (j.contains("frameRate")) ok = Codec<float>::Read(j["frameRate"], v.frameRate, ctx) && ok;
    if (j.contains("loop")) ok = Codec<bool>::Read(j["loop"], v.loop, ctx) && ok;
    return ok;
}

Json Codec<FrameAnimator::Clip>::Write(const FrameAnimator::Clip& v, SaveContext& ctx) {
    return {{"name", v.name}, {"frames", Codec<std::vector<SpriteRef>>::Write(v.frames, ctx)},
            {"frameRate", v.frameRate}, {"loop", v.loop}};
}

void FrameAnimator::DeclareFields(Fields<FrameAnimator>& f) {
    f.Add("clips", &FrameAnimator::clips)
        .Add("defaultState", &FrameAnimator::defaultState)
        .Add("speed", &FrameAnimator::speed)
        .Add("useUnscaledTime", &FrameAnimator::useUnscaledTime)
        .Method("Play", &FrameAnimator::PlayState);
}

}  // namespace runemarch::platform::ui
