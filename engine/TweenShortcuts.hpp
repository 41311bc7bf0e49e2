#pragma once
#include "engine/Color.hpp"
#include "engine/Math.hpp"
#include "engine/RotationTween.hpp"
#include "engine/ShakeTween.hpp"

namespace engine {

class Tween;
class Transform;
class Camera;
class SpriteRenderer;
class Graphic;

// Tweens of engine objects, each targeting the object it animates (so Kill, Pause and Play by
// that object reach it). A null object gives an empty handle. `snapping` writes whole numbers.
Tween MoveTo(Transform* t, Vector3 endWorld, float seconds, bool snapping = false);
Tween MoveXTo(Transform* t, float endWorldX, float seconds, bool snapping = false);
Tween MoveYTo(Transform* t, float endWorldY, float seconds, bool snapping = false);
Tween LocalMoveTo(Transform* t, Vector3 endLocal, float seconds, bool snapping = false);
Tween LocalMoveXTo(Transform* t, float endLocalX, float seconds, bool snapping = false);
Tween LocalMoveYTo(Transform* t, float endLocalY, float seconds, bool snapping = false);
Tween ScaleTo(Transform* t, Vector3 endLocalScale, float seconds);
Tween ScaleTo(Transform* t, float endUniformScale, float seconds);
Tween RotateTo(Transform* t, Vector3 endWorldEuler, float seconds, RotateMode mode = RotateMode::Fast);
Tween LocalRotateTo(Transform* t, Vector3 endLocalEuler, float seconds, RotateMode mode = RotateMode::Fast);
// Shakes the local position and puts it back at its start at the end. A float strength shakes x
// and y; a vector strength gives each axis its own.
Tween ShakePosition(Transform* t, float seconds, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween ShakePosition(Transform* t, float seconds, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);

Tween OrthoSizeTo(Camera* camera, float endSize, float seconds);

Tween FadeTo(SpriteRenderer* renderer, float endAlpha, float seconds);
Tween FadeTo(Graphic* graphic, float endAlpha, float seconds);  // UI images and texts
Tween ColorTo(SpriteRenderer* renderer, Color endColor, float seconds);
Tween ColorTo(Graphic* graphic, Color endColor, float seconds);

}  // namespace engine
