/*
 * Maps between world units and screen pixels for an orthographic camera, and simulates particles
 * on the frame clock. Both point conversions use the same centre and pixels-per-unit factor, so in
 * x and y they undo each other. Play resets the clock and fires a burst; Update then ages the
 * living particles and emits more while playing.
 */
#include "engine/Rendering.hpp"

#include <cmath>
#include <random>

#include "engine/App.hpp"
#include "engine/Random.hpp"
#include "engine/Time.hpp"

namespace engine {

Camera* Camera::main() { return App::HasCurrent() ? App::Current().mainCamera() : nullptr; }

float Camera::aspect() const {
  Vector2 s = app() ? app()->screenSize() : Vector2{1080, 1920};
  return s.y > 0 ? s.x / s.y : 1.0f;
}

// The screen's height spans twice the scaled half-height: 1920 pixels at size 5 and scale 1 give
// 1920 / 10 = 192. A half-height of zero or less gives 1 instead of dividing by it.
float Camera::PixelsPerUnit() const {
  Vector2 s = app() ? app()->screenSize() : Vector2{1080, 1920};
  float half = orthographicSize * viewScale;
  return half > 0 ? s.y / (2 * half) : 1.0f;
}

Vector2 Camera::ViewCentre() const {
  if (viewCentre) return *viewCentre;
  Vector2 s = app() ? app()->screenSize() : Vector2{1080, 1920};
  return s * 0.5f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 c = transform()->position();
  Vector2 centre = ViewCentre();
  float ppu = PixelsPerUnit();
  return {c.x + (screen.x - centre.x) / ppu, c.y + (screen.y - centre.y) / ppu, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 c = transform()->position();
  Vector2 centre = ViewCentre();
  float ppu = PixelsPerUnit();
  return {centre.x + (world.x - c.x) * ppu, centre.y + (world.y - c.y) * ppu, 0};
}

// Effects draw from their own stream, so the game's draws stay reproducible.
static float Uniform(float a, float b) { return UniformFloat(Random::Effects(), a, b); }

void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Vector2 origin = transform()->position().xy();
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin + Vector2{Uniform(-0.5f, 0.5f) * boxSize.x, Uniform(-0.5f, 0.5f) * boxSize.y};
    float angle = (direction + Uniform(-spread / 2, spread / 2)) * math::Deg2Rad;
    float speed = startSpeed * Uniform(0.5f, 1.0f);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = startLifetime * Uniform(0.7f, 1.0f);
    p.size = startSize * Uniform(0.6f, 1.2f);
    p.rotation = Uniform(0, 360);
    p.spin = Uniform(-360, 360);
    p.color = palette.empty() ? startColor : palette[size_t(UniformInt(Random::Effects(), 0, int(palette.size())))];
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime();
  // Living particles move before new ones are emitted, so a new one leaves this call at its birth
  // position with age 0.
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // After Stop, the particles already out keep moving until their lifetimes end.
  if (!playing_) return;
  elapsed_ += dt;
  if (emissionRate > 0) {
    // Carries the fraction of a particle over: at 30 per second and frames of 1/60 s the debt
    // grows by 0.5, so one is emitted every second frame.
    emitDebt_ += emissionRate * dt;
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
  }
  if (!looping && elapsed_ >= duration) playing_ = false;
}

}  // namespace engine
