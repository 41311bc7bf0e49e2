#pragma once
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
// that object reach it). A null object gives an empty handle. Rotations turn the short way.
Tween MoveTo(Transform* t, Vector3 endWorld, float seconds);
Tween LocalMoveTo(Transform* t, Vector3 endLocal, float seconds);
Tween LocalMoveXTo(Transform* t, float endLocalX, float seconds);
Tween ScaleTo(Transform* t, Vector3 endLocalScale, float seconds);
Tween ScaleTo(Transform* t, float endUniformScale, float seconds);
Tween RotateTo(Transform* t, Vector3 endWorldEuler, float seconds);
Tween LocalRotateTo(Transform* t, Vector3 endLocalEuler, float seconds);
// Shakes the local position in x and y and puts it back at its start at the end.
Tween ShakePosition(Transform* t, float seconds, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);

Tween OrthoSizeTo(Camera* camera, float endSize, float seconds);

Tween FadeTo(SpriteRenderer* renderer, float endAlpha, float seconds);
Tween FadeTo(Graphic* graphic, float endAlpha, float seconds);  // UI images and texts

}  // namespace engine
