#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

// A picture by name; the drawing backend knows how to paint each name.
struct Sprite {
  std::string name;
  Vector2 pixelSize{100, 100};
  float pixelsPerUnit = 100;
  bool operator==(const Sprite&) const = default;
  bool empty() const { return name.empty(); }
};

// A polyline in world space (or local, when useWorldSpace is off), coloured along its length.
class LineRenderer : public Component {
 public:
  int positionCount() const { return int(positions_.size()); }
  void SetPositionCount(int n) { positions_.resize(size_t(n < 0 ? 0 : n)); }
  Vector3 GetPosition(int i) const { return positions_.at(size_t(i)); }
  void SetPosition(int i, Vector3 p) { positions_.at(size_t(i)) = p; }
  void SetPositions(const std::vector<Vector3>& p) { positions_ = p; }
  const std::vector<Vector3>& positions() const { return positions_; }

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Gradient colorGradient;
  Material material;
  // Drawn solid in its colours, without its material's own look (dashes, a glow, a rainbow's hues).
  bool plain = false;
  bool useWorldSpace = true;
  int sortingOrder = 0;
  // A casing drawn under the line, `outlineWidth` world units beyond it on each side: it keeps the
  // line apart from whatever lies behind. None while transparent.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;

 private:
  std::vector<Vector3> positions_;
};

class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color = Color::white();
  Vector2 size{1, 1};  // world units at scale 1
  int sortingOrder = 0;
};

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.95f, 0.96f, 0.98f, 1};
  bool isMain = true;
  // Where the view lands: the camera's position shows at `viewCentre` (screen pixels, y up; the
  // screen's middle while unset), and `viewScale` shows that much more world than the orthographic
  // size says. A layout sets them; the size and its tweens stay as authored.
  std::optional<Vector2> viewCentre;
  float viewScale = 1;

  static Camera* main();
  float aspect() const;
  float PixelsPerUnit() const;  // screen pixels per world unit
  Vector2 ViewCentre() const;   // screen pixels
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
};

// A particle effect simulated in game time; the backend draws `particles()`.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector2 position, velocity;
    float age = 0, lifetime = 1, size = 0.2f, rotation = 0, spin = 0;
    Color color;
  };
  Color startColor = Color::white();
  std::vector<Color> palette;  // when set, each particle takes one of these instead
  float startLifetime = 1.0f;
  float startSpeed = 3.0f;
  float startSize = 0.2f;
  float gravity = 0.0f;
  float emissionRate = 0;  // particles per second while playing
  int burstCount = 30;     // emitted at Play
  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = true;
  float spread = 360.0f;  // degrees around `direction`
  float direction = 90.0f;
  Vector2 boxSize{};  // emission area around the object

  void Play();
  void Stop();
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Emit(int count);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0, emitDebt_ = 0;
};

}  // namespace engine
