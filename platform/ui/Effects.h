#pragma once
// World-space visuals kept as data for the renderer: sorting groups, sprite renderers,
// particle emitters and frame animations. The engine steps emitters and animators through
// their Update; the renderer reads what they hold.
#include <string>
#include <vector>

#include "platform/ui/UIBehaviour.h"

namespace runemarch::platform::ui {

// Orders the particle and sprite children of an object together.
class SortingGroup : public UIBehaviour {
    RM_COMPONENT(SortingGroup, "SortingGroup")
public:
    int sortingOrder = 0;
    static void DeclareFields(Fields<SortingGroup>& f) { f.Add("sortingOrder", &SortingGroup::sortingOrder); }
};

// The order a renderer draws with: its nearest sorting group's, else its own.
int EffectiveSortingOrder(const Component& renderer, int ownOrder);

class SpriteRenderer : public UIBehaviour {
    RM_COMPONENT(SpriteRenderer, "SpriteRenderer")
public:
    SpriteRef sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    static void DeclareFields(Fields<SpriteRenderer>& f);
};

class ParticleEmitter : public UIBehaviour {
    RM_COMPONENT(ParticleEmitter, "ParticleEmitter")
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0, lifetime = 1;
    };
    // Settings.
    SpriteRef sprite;
    Color startColor = Color::White();
    float startSize = 0.1f;       // world units
    float startLifetime = 1;      // seconds
    float startSpeed = 1;         // world units per second
    float rateOverTime = 10;      // particles per second while emitting
    int burstCount = 0;           // particles at once when playing starts
    float duration = 1;           // seconds of emission per loop
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 200;
    int sortingOrder = 0;         // renderer order (a sorting group above overrides it)
    uint32_t seed = 1;

    void Play();
    void Stop();                  // stops emitting and clears the particles
    void StopEmission();          // stops emitting; live particles fade out by age
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    int rendererOrder() const { return EffectiveSortingOrder(*this, sortingOrder); }

    void Awake() override;
    void Update() override;
    void Simulate(float dt);
    static void DeclareFields(Fields<ParticleEmitter>& f);

private:
    float RandomUnit();
    void Emit(int count);
    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float time_ = 0, carry_ = 0;
    uint32_t rng_ = 1;
};

// Frame animations: named states, each a clip of sprites at a frame rate.
class FrameAnimator : public UIBehaviour {
    RM_COMPONENT(FrameAnimator, "FrameAnimator")
public:
    struct Clip {
        std::string name;
        std::vector<SpriteRef> frames;
        float frameRate = 12;
        bool loop = true;
        float length() const { return frameRate > 0 ? float(frames.size()) / frameRate : 0; }
    };
    std::vector<Clip> clips;
    std::string defaultState;
    float speed = 1;
    bool useUnscaledTime = false;

    void Play(const std::string& state, float normalizedTime = 0);
    void PlayState(std::string state) { Play(state); }
    const std::string& currentState() const { return state_; }
    float normalizedTime() const;  // 0..1 over one clip (grows past 1 when not looping)
    const Clip* currentClip() const;
    float currentClipLength() const { auto* c = currentClip(); return c ? c->length() : 0; }
    SpriteRef currentFrame() const;
    int frameIndex() const;

    void Awake() override;
    void Update() override;
    void Step(float dt);
    static void DeclareFields(Fields<FrameAnimator>& f);

private:
    std::string state_;
    float time_ = 0;
};

template <>
struct Codec<FrameAnimator::Clip> {
    static bool Read(const Json& j, FrameAnimator::Clip& v, LoadContext& ctx);
    static Json Write(const FrameAnimator::Clip& v, SaveContext& ctx);
};

}  // namespace runemarch::platform::ui
