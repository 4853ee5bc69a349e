/*
 * Builds tweens that drive a Transform's position, scale and Euler angles. The plain shortcuts
 * wrap a getter and a setter around a pointer to the transform and link the tween to its object.
 * Rotations go through EulerTween, which can redirect the end angles when the tween starts.
 * Punches and shakes go through OffsetPathTween, which is given a function producing a list of
 * offsets that ends in zero. Building a rotation, punch or shake needs a current TweenManager;
 * without one an error is logged and an empty handle is returned.
 */
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace runemarch::platform::tween {

using engine::Transform;
using engine::Vec3;

namespace {

// The getters and setters hold a bare Transform pointer, so the link is what ends the tween before
// that pointer dangles. A new shortcut must go through here or set the link itself.
Tween Linked(Tween t, Transform& target) { return t.SetLink(target.gameObject()); }

// Brings an angle into (-180, 180]. fmod leaves it strictly between -360 and 360, so one
// correction is enough: 190 becomes -170, -190 becomes 170, and -180 becomes 180.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Tween EulerTween(std::function<Vec3()> get, std::function<void(Vec3)> set, Transform& target, Vec3 end,
                 float duration, RotateMode mode) {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        detail::LogNoEngine();
        return {};
    }
    // The core is built by hand here because the startup hook has to be set on it before the
    // manager takes it over.
    auto core = std::make_unique<detail::Tweener<Vec3>>(m, std::move(get), std::move(set), end);
    if (mode == RotateMode::Fast) {
        // The hook is stored in the very tweener it points to, and moving the unique_ptr later
        // does not move that object, so the pointer stays valid.
        detail::Tweener<Vec3>* raw = core.get();
        core->adjustStartup = [raw](Vec3& start, Vec3& e) {
            // The flag is read when the hook runs, so a SetRelative made after this function has
            // returned still counts.
            if (raw->relative) return;  // a relative turn is meant as given
            // Each end angle is rebuilt from the start plus the shortest difference, and may leave
            // the 0 to 360 range. From 350 to 10 the difference -340 wraps to 20, so the tween
            // runs to 370 instead of turning back through 180.
            e = {start.x + WrapDegrees(e.x - start.x), start.y + WrapDegrees(e.y - start.y),
                 start.z + WrapDegrees(e.z - start.z)};
        };
    }
    return Linked(Tween::Adopt(m, std::move(core), duration), target);
}

int Swings(float duration, int vibrato) {
    // The limits are applied before the cast because converting a double too large for int is
    // undefined. A negative vibrato or duration counts as 0. With vibrato 10, half a second gives
    // 5 swings, and 0.1 seconds gives 1, raised to 2.
    const double n = static_cast<double>(std::max(0, vibrato)) * std::max(0.0f, duration);
    return n < 2.0 ? 2 : (n > 1000.0 ? 1000 : static_cast<int>(n));
}

}  // namespace

Tween Move(Transform& target, Vec3 end, float duration) {
    // The lambdas copy this pointer, so they do not refer to the parameter after the function has
    // returned.
    Transform* t = &target;
    return Linked(Tween::To<Vec3>([t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, end, duration),
                  target);
}

Tween MoveX(Transform& target, float end, float duration) {
    Transform* t = &target;
    return Linked(Tween::To<float>([t] { return t->position().x; },
                                   [t](float x) {
                                       // The position is read afresh on every write and only x is
                                       // replaced, so a MoveY or other motion on the same
                                       // transform can run at the same time.
                                       Vec3 p = t->position();
                                       p.x = x;
                                       t->SetPosition(p);
                                   },
                                   end, duration),
                  target);
}

Tween MoveY(Transform& target, float end, float duration) {
    Transform* t = &target;
    return Linked(Tween::To<float>([t] { return t->position().y; },
                                   [t](float y) {
                                       Vec3 p = t->position();
                                       p.y = y;
                                       t->SetPosition(p);
                                   },
                                   end, duration),
                  target);
}

Tween LocalMove(Transform& target, Vec3 end, float duration) {
    Transform* t = &target;
    return Linked(Tween::To<Vec3>([t] { return t->localPosition; }, [t](Vec3 v) { t->localPosition = v; }, end,
                                  duration),
                  target);
}

Tween LocalMoveX(Transform& target, float end, float duration) {
    Transform* t = &target;
    // Only this one component is written, so tweens on the other axes are left alone.
    return Linked(Tween::To<float>([t] { return t->localPosition.x; }, [t](float v) { t->localPosition.x = v; }, end,
                                   duration),
                  target);
}

Tween LocalMoveY(Transform& target, float end, float duration) {
    Transform* t = &target;
    return Linked(Tween::To<float>([t] { return t->localPosition.y; }, [t](float v) { t->localPosition.y = v; }, end,
                                   duration),
                  target);
}

Tween Scale(Transform& target, Vec3 end, float duration) {
    Transform* t = &target;
    return Linked(Tween::To<Vec3>([t] { return t->localScale; }, [t](Vec3 v) { t->localScale = v; }, end, duration),
                  target);
}

// Every axis heads for the same value, so a scale that starts uneven ends up even.
Tween Scale(Transform& target, float end, float duration) { return Scale(target, Vec3{end, end, end}, duration); }

Tween ScaleX(Transform& target, float end, float duration) {
    Transform* t = &target;
    return Linked(Tween::To<float>([t] { return t->localScale.x; }, [t](float v) { t->localScale.x = v; }, end,
                                   duration),
                  target);
}

Tween ScaleY(Transform& target, float end, float duration) {
    Transform* t = &target;
    return Linked(Tween::To<float>([t] { return t->localScale.y; }, [t](float v) { t->localScale.y = v; }, end,
                                   duration),
                  target);
}

Tween Rotate(Transform& target, Vec3 end, float duration, RotateMode mode) {
    Transform* t = &target;
    // Goes through the world accessors, while LocalRotate writes the local angles directly; the
    // choice between the shortest way and the angles as given is shared in EulerTween.
    return EulerTween([t] { return t->eulerAngles(); }, [t](Vec3 v) { t->SetEulerAngles(v); }, target, end, duration,
                      mode);
}

Tween LocalRotate(Transform& target, Vec3 end, float duration, RotateMode mode) {
    Transform* t = &target;
    return EulerTween([t] { return t->localEulerAngles; }, [t](Vec3 v) { t->localEulerAngles = v; }, target, end,
                      duration, mode);
}

// ---------------------------------------------------------------- punch and shake

std::vector<Vec3> PunchPath(Vec3 punch, float duration, int vibrato, float elasticity) {
    // Above 1 the backward swings could outgrow the forward ones, and below 0 they would not turn
    // back at all.
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const int n = Swings(duration, vibrato);
    std::vector<Vec3> path;
    path.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        // Falls in equal steps from 1 to 1/n. A punch of 8 with n = 4 and elasticity 0.5 gives the
        // offsets 8, -3, 4, -1 and then 0.
        const float decay = static_cast<float>(n - i) / static_cast<float>(n);
        path.push_back(i % 2 == 0 ? punch * decay : punch * (-decay * elasticity));
    }
    // The closing zero offset brings the value back to where it started, so it must stay the last
    // waypoint.
    path.push_back(Vec3{});
    return path;
}

std::vector<Vec3> ShakePath(Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                            TweenManager& random) {
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    const int n = Swings(duration, vibrato);
    std::vector<Vec3> path;
    path.reserve(static_cast<size_t>(n) + 1);
    float angle = random.RandomRange(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        const float f = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        // A zero z strength draws no random number, so it also changes which numbers the following
        // swings get from the manager.
        const float z = strength.z != 0.0f ? random.RandomRange(-1.0f, 1.0f) * strength.z : 0.0f;
        // x and y share one angle and so lie on an ellipse set by the strengths, while z is drawn
        // independently.
        path.push_back(Vec3{std::cos(angle * kDegToRad) * strength.x, std::sin(angle * kDegToRad) * strength.y, z} * f);
        // Half a turn plus or minus the randomness. At 0 the shake goes back and forth on one
        // line; at 90 the next direction lies 90 to 270 degrees further on.
        angle += 180.0f + random.RandomRange(-randomness, randomness);
    }
    path.push_back(Vec3{});
    return path;
}

Tween OffsetPathTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, engine::GameObject* link,
                      float duration, std::function<std::vector<Vec3>()> makePath) {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        detail::LogNoEngine();
        return {};
    }
    auto core = std::make_unique<detail::OffsetPathTweener>(m, std::move(getter), std::move(setter), Vec3{});
    // The function is handed over without being called, so no path exists yet when this returns.
    core->makePath = std::move(makePath);
    Tween t = Tween::Adopt(m, std::move(core), duration);
    // The waypoints already carry the decay, so the progress is passed on unbent.
    t.SetEase(Ease::Linear);
    // A null link is accepted and leaves the tween unlinked; the caller must then keep whatever
    // the accessors use alive.
    if (link) t.SetLink(link);
    return t;
}

namespace {

std::function<std::vector<Vec3>()> Punch(Vec3 punch, float duration, int vibrato, float elasticity) {
    // Everything is captured by value and nothing is random, so each call yields the same path.
    return [=] { return PunchPath(punch, duration, vibrato, elasticity); };
}

std::function<std::vector<Vec3>()> Shake(TweenManager* m, Vec3 strength, float duration, int vibrato,
                                         float randomness, bool fadeOut) {
    // Each call draws new random numbers and so yields a different path. The closure keeps the
    // manager's pointer, so the manager has to outlive it.
    return [=] { return ShakePath(strength, duration, vibrato, randomness, fadeOut, *m); };
}

}  // namespace

Tween PunchPosition(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &target;
    return OffsetPathTween([t] { return t->localPosition; }, [t](Vec3 v) { t->localPosition = v; },
                           target.gameObject(), duration, Punch(punch, duration, vibrato, elasticity));
}

Tween PunchScale(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &target;
    // The punch is an offset and not a target: 0.2 on a scale of 1 peaks near 1.2.
    return OffsetPathTween([t] { return t->localScale; }, [t](Vec3 v) { t->localScale = v; }, target.gameObject(),
                           duration, Punch(punch, duration, vibrato, elasticity));
}

Tween PunchRotation(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* t = &target;
    return OffsetPathTween([t] { return t->localEulerAngles; }, [t](Vec3 v) { t->localEulerAngles = v; },
                           target.gameObject(), duration, Punch(punch, duration, vibrato, elasticity));
}

Tween ShakePosition(Transform& target, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    // The manager is fetched here, ahead of OffsetPathTween, because the path function
    // dereferences it for its random numbers.
    TweenManager* m = TweenManager::Current();
    if (!m) {
        detail::LogNoEngine();
        return {};
    }
    Transform* t = &target;
    return OffsetPathTween([t] { return t->localPosition; }, [t](Vec3 v) { t->localPosition = v; },
                           target.gameObject(), duration, Shake(m, strength, duration, vibrato, randomness, fadeOut));
}

Tween ShakePosition(Transform& target, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // With z at 0 the path leaves depth alone.
    return ShakePosition(target, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween ShakeRotation(Transform& target, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        detail::LogNoEngine();
        return {};
    }
    Transform* t = &target;
    // To shake about z alone, pass a strength with x and y at 0; each swing then takes a random
    // angle within the z strength, without a fixed change of sign.
    return OffsetPathTween([t] { return t->localEulerAngles; }, [t](Vec3 v) { t->localEulerAngles = v; },
                           target.gameObject(), duration, Shake(m, strength, duration, vibrato, randomness, fadeOut));
}

Tween ShakeScale(Transform& target, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        detail::LogNoEngine();
        return {};
    }
    Transform* t = &target;
    // Equal strengths do not scale evenly, because x, y and z get different factors in each swing.
    return OffsetPathTween([t] { return t->localScale; }, [t](Vec3 v) { t->localScale = v; }, target.gameObject(),
                           duration, Shake(m, strength, duration, vibrato, randomness, fadeOut));
}

}  // namespace runemarch::platform::tween
