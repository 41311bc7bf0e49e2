#include "board/SplineTest.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/DebugLines.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"

namespace game {
using engine::Vector2;
using engine::Vector3;

namespace {

// The shortest text that reads back as the same float: "0.5", "1", "0.33333334".
std::string FloatText(float f) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
  // Older libc++ (the web build's) has no floating-point to_chars: the fewest digits that read back.
  std::array<char, 32> buf{};
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf.data(), buf.size(), "%.*g", digits, double(f));
    if (std::strtof(buf.data(), nullptr) == f) break;
  }
  return buf.data();
#else
  std::array<char, 32> buf{};
  auto end = std::to_chars(buf.data(), buf.data() + buf.size(), f).ptr;
  return std::string(buf.data(), end);
#endif
}

// Red reads on every background the game has.
constexpr engine::Color kProjectionColor{0.93f, 0.16f, 0.2f, 1};

}  // namespace

void SplineTest::Start() { cam = engine::Ref<engine::Camera>(engine::Camera::main()); }

float SplineTest::Fraction(Vector3 a, Vector3 b, Vector3 pointer, Vector3* projected) {
  Vector2 d = (b - a).xy().normalized();
  Vector2 q = d * Vector2::Dot((pointer - a).xy(), d);  // zero when d is
  if (projected) *projected = a + Vector3(q);
  float length = (b - a).magnitude();
  if (length == 0) return 0;
  float f = q.magnitude() / length;
  return f < 1 ? f : 1;
}

void SplineTest::Update() {
  engine::Camera* camera = cam.get();
  engine::SplineCurve* curve = computer.get();
  if (!camera || !curve || curve->pointCount() == 0) return;
  Vector3 v = camera->ScreenToWorldPoint(engine::Input::pointerPosition());
  std::vector<Vector3> points = curve->GetPoints(engine::SplineSpace::World);
  Vector3 reach;
  float f = Fraction(points.front(), points.back(), v, &reach);
  engine::DebugLines::Show(points.front(), reach, kProjectionColor);
  engine::Debug::Log(FloatText(f));
  if (engine::SplineAnchor* p = positioner.get()) p->SetPercent(f);
}

}  // namespace game
