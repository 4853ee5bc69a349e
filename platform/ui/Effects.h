#pragma once
// World-space visuals kept as data for the renderer: sorting groups, sprite renderers,
// particle emitters and frame animations. The engine steps emitters and animators through
// their Update; the renderer reads what they hold.
#include <string>
#include <vector>

#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UiEvent.h"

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
//
// Animation events: a clip may name events at a frame (its start) or at a normalized time (0 the
// clip's start, 1 its end). An event calls the method of that name, declared without an argument
// in the field table of a component on the animator's object (a projectile's clip calls its
// effect's `Explosions`), on every component that has one, then raises onEvent with the name.
// onClipEnd is raised with the clip's name each time the clip reaches its end (every loop of a
// looping clip, once for a clip that holds its last frame). Both run in the animator's own time
// (its speed; scaled or unscaled time), in time order within a step, only while it runs forward.
// - Each event fires once per pass over its time; a step that ends within a microsecond of it
//   counts as reaching it, and the start of a clip (Play, or a loop beginning) counts too.
// - Nothing more fires once the object is given to Destroy or deactivated, or once a handler
//   plays another state: the rest of that step's events are dropped.
// - A step that spans many loops of a very short clip runs at most a hundred of them in full.
class FrameAnimator : public UIBehaviour {
    RM_COMPONENT(FrameAnimator, "FrameAnimator")
public:
    struct Event {
        std::string name;
        int frame = -1;             // at the start of this frame; when negative, normalizedTime says
        float normalizedTime = 0;
    };
    struct Clip {
        std::string name;
        std::vector<SpriteRef> frames;
        float frameRate = 12;
        bool loop = true;
        std::vector<Event> events{};
        float length() const { return frameRate > 0 ? float(frames.size()) / frameRate : 0; }
        // Seconds into the clip at which an event fires.
        double EventTime(const Event& e) const;
    };
    std::vector<Clip> clips;
    std::string defaultState;
    float speed = 1;
    bool useUnscaledTime = false;
    UiEvent<std::string> onEvent;    // the event's name
    UiEvent<std::string> onClipEnd;  // the clip's name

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
    bool Halted(uint32_t serial) const;
    // Fires the events whose times fall in (from, to], or [from, to] when `inclusive`; false
    // when a handler halted the animator.
    bool FireEvents(const Clip& clip, double from, double to, bool inclusive, uint32_t serial);
    bool FireEvent(const std::string& name, uint32_t serial);
    bool FireClipEnd(const Clip& clip, uint32_t serial);

    std::string state_;
    double time_ = 0;
    bool atStart_ = false;     // the next step also fires what sits exactly at time_
    bool endReached_ = false;  // a clip that does not loop reported its end
    uint32_t playSerial_ = 0;  // changes with every Play
    double clipLength_ = 0;    // of the clip being stepped
};

template <>
struct Codec<FrameAnimator::Event> {
    static bool Read(const Json& j, FrameAnimator::Event& v, LoadContext& ctx);
    static Json Write(const FrameAnimator::Event& v, SaveContext& ctx);
};

template <>
struct Codec<FrameAnimator::Clip> {
    static bool Read(const Json& j, FrameAnimator::Clip& v, LoadContext& ctx);
    static Json Write(const FrameAnimator::Clip& v, SaveContext& ctx);
};

}  // namespace runemarch::platform::ui
