#pragma once
// Shortcut tweens for an object's Transform. Each is linked to the transform's object, so it
// dies silently when the object is destroyed. Punches and shakes work on the local values and end
// exactly where they started; a camera shake is ShakePosition on the camera's transform.
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"

namespace runemarch::platform::tween {

enum class RotateMode {
    Fast,           // each angle takes the shortest way (at most 180 degrees)
    FastBeyond360,  // the angles are tweened as given (a -360 turn turns once)
};

// World position, and its single axes.
Tween Move(engine::Transform& target, engine::Vec3 end, float duration);
Tween MoveX(engine::Transform& target, float end, float duration);
Tween MoveY(engine::Transform& target, float end, float duration);
// Local position.
Tween LocalMove(engine::Transform& target, engine::Vec3 end, float duration);
Tween LocalMoveX(engine::Transform& target, float end, float duration);
Tween LocalMoveY(engine::Transform& target, float end, float duration);
// Local scale.
Tween Scale(engine::Transform& target, engine::Vec3 end, float duration);
Tween Scale(engine::Transform& target, float end, float duration);
Tween ScaleX(engine::Transform& target, float end, float duration);
Tween ScaleY(engine::Transform& target, float end, float duration);
// Euler angles in degrees: world and local.
Tween Rotate(engine::Transform& target, engine::Vec3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(engine::Transform& target, engine::Vec3 end, float duration, RotateMode mode = RotateMode::Fast);

// A punch towards `punch` and back, swinging `vibrato` times a second (at least once out and
// once back); elasticity 0 swings only between the start and the punch, 1 as far the other way.
Tween PunchPosition(engine::Transform& target, engine::Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(engine::Transform& target, engine::Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchRotation(engine::Transform& target, engine::Vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

// A shake of up to `strength` on each axis, changing direction `vibrato` times a second by about
// the opposite way, give or take `randomness` degrees (0 to 180); with fadeOut it dies down to
// nothing. A single strength shakes x and y only (the camera looks down z).
Tween ShakePosition(engine::Transform& target, float duration, engine::Vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakePosition(engine::Transform& target, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeRotation(engine::Transform& target, float duration, engine::Vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(engine::Transform& target, float duration, engine::Vec3 strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);

// The waypoint offsets of a punch and of a shake (for tests and for UI shortcuts of other values).
std::vector<engine::Vec3> PunchPath(engine::Vec3 punch, float duration, int vibrato, float elasticity);
std::vector<engine::Vec3> ShakePath(engine::Vec3 strength, float duration, int vibrato, float randomness,
                                    bool fadeOut, TweenManager& random);

// A punch or shake of any Vec3 through a getter and a setter, linked to `link`.
Tween OffsetPathTween(std::function<engine::Vec3()> getter, std::function<void(engine::Vec3)> setter,
                      engine::GameObject* link, float duration,
                      std::function<std::vector<engine::Vec3>()> makePath);

}  // namespace runemarch::platform::tween
