/*
 * Sets up the figure in its first frame and lays it out. Start takes the line colour from the
 * catalogue entry, then applies colours, radii, layout and camera size, and opens input at once
 * or, on a hard level, after a delay. SetLevelPositions turns each path's child transforms or
 * spline control points into one list of world points, which feeds both the level line and the
 * edge collider. Colour changes end in MarkOutcomeLines, which works from the gradients the lines
 * hold at that moment.
 */
#include "board/OneLineLevel.hpp"

#include "ads/GadsmeAdsManager.hpp"
#include "board/OneLineCorner.hpp"
#include "board/SmallestIndexAndValue.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Spline.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "flow/OneLineManager.hpp"
#include "flow/Preferences.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

OneLineLevel::OneLineLevel() {
  // Invoke finds these methods by string, so the names here must match the ones passed to it.
  RegisterMethod("UpdateRestart", [this] { UpdateRestart(); });
  RegisterMethod("CallHardLevelOff", [this] { CallHardLevelOff(); });
}

namespace {

const LevelInfo* CurrentEntry(const OneLineManager* m) {
  // An index outside the catalogue gives null; Start then keeps the level's own gradient and takes
  // the path without an intro.
  if (!m || m->levelIndex < 0 || m->levelIndex >= int(m->levelInfos.size())) return nullptr;
  return &m->levelInfos[size_t(m->levelIndex)];
}

}  // namespace

void OneLineLevel::Start() {
  const LevelInfo* entry = CurrentEntry(OneLineManager::inst.get());
  // Must come before ApplyGradientsAndEdgeRadii, which paints the drawn lines with this gradient;
  // UpdateRestart reads it again later.
  if (entry) drawLineGradient = entry->drawLineColor;
  mainCam = engine::Camera::main();
  manager = OneLineManager::inst;
  ApplyGradientsAndEdgeRadii();
  ApplyCornerRadius();
  SetLevelPositions();
  ApplyCameraSize();
  if (entry && entry->isHardLevel) {
    // Input stays off during the intro; the restart turns it on.
    Invoke("CallHardLevelOff", 3);
    // Resets `ind` through EndStroke and sets `isUpdating`, so this branch can return without
    // doing either.
    Invoke("UpdateRestart", 3);
    return;
  }
  ind = -1;
  isUpdating = true;
}

void OneLineLevel::OnValidate() {
  if (validate) SetLevelPositions();
}

void OneLineLevel::SetLevelPositions() {
  std::vector<Vector2> list;
  std::vector<Vector3> levelPositions;
  // Runs once per figure, so a repeated layout moves the existing point objects instead of
  // instantiating more.
  if (useSpline && !pointsGenerated) {
    GeneratePoints();
    pointsGenerated = true;
  }
  for (LinePath& path : paths) {
    engine::Transform* pointParent = path.pointParent.get();
    engine::SplineCurve* spline = path.splineComputer.get();
    // A missing parent gives zero slots, so the loop below never reaches GetChild on null.
    if (!useSpline) path.points.assign(size_t(pointParent ? pointParent->childCount() : 0), nullptr);
    engine::LineRenderer* level = path.lineLevel.get();
    if (level) {
      level->startWidth = levelLineWidth;
      level->endWidth = levelLineWidth;
      if (auto* draw = path.lineDraw.get()) {
        draw->startWidth = drawLineWidth;
        draw->endWidth = drawLineWidth;
      }
    }
    const int n = int(path.points.size());
    list.clear();
    list.reserve(size_t(n));
    levelPositions.clear();
    levelPositions.reserve(size_t(n));
    for (int k = 0; k < n; ++k) {
      engine::Transform* p = nullptr;
      if (useSpline) {
        p = path.points[size_t(k)].get();
        if (p && spline) p->SetPosition(spline->GetPointPosition(k));
      } else {
        p = pointParent->GetChild(k);
        path.points[size_t(k)] = p;
      }
      // A missing point counts as the world origin, which keeps the later indices in step with the
      // slots.
      const Vector3 world = p ? p->position() : Vector3{};
      levelPositions.push_back(world);
      list.push_back(world.xy());
    }
    // The level line gets one position per point, all at once.
    if (level) level->SetPositions(levelPositions);
    // Only the collider's list is shortened; the level line already has the full points. With
    // points (0, 0) and (2, 0) and an edgeOffset of 0.25, the collider runs from (0.25, 0) to
    // (1.75, 0).
    if (n >= 2) {
      // Pull the collider's ends inward; the second end is pulled toward the moved first one.
      Vector2 d = (list[1] - list[0]).normalized();
      list[0] = list[0] + d * edgeOffset;
      d = (list[size_t(n - 2)] - list[size_t(n - 1)]).normalized();
      list[size_t(n - 1)] = list[size_t(n - 1)] + d * edgeOffset;
    }
    if (auto* edge = path.edge.get()) edge->SetPoints(list);
  }
}

// Makes one slot per control point, so slot k matches control point k in the layout. A path
// without a spline ends with no points; without a template its slots stay null.
void OneLineLevel::GeneratePoints() {
  for (LinePath& path : paths) {
    engine::SplineCurve* spline = path.splineComputer.get();
    path.points.assign(size_t(spline ? spline->pointCount() : 0), nullptr);
    if (!spline) continue;
    engine::GameObject* parent = nullptr;
    if (engine::Transform* up = spline->transform()->parent()) parent = up->gameObject();
    for (auto& slot : path.points) {
      if (slot) continue;
      if (!point) {
        engine::Debug::LogError("OneLineLevel: no point template to make the spline points of " + gameObject()->name);
        break;
      }
      if (engine::GameObject* copy = app()->Instantiate(point, Vector3{}, parent)) slot = copy->transform();
    }
  }
}

void OneLineLevel::ApplyGradientsAndEdgeRadii() {
  for (LinePath& path : paths) {
    if (auto* level = path.lineLevel.get()) level->colorGradient = levelLineGradient;
    if (auto* draw = path.lineDraw.get()) draw->colorGradient = drawLineGradient;
    if (auto* edge = path.edge.get()) edge->edgeRadius = edgeRadius;
  }
  MarkOutcomeLines();
}

// Sets the flag both ways, so a line repainted in its normal colour loses it again. It has to run
// after the gradients are assigned.
void OneLineLevel::MarkOutcomeLines() {
  for (engine::LineRenderer* line : gameObject()->GetComponentsInChildren<engine::LineRenderer>(true))
    line->plain = line->colorGradient == completeLineGradient || line->colorGradient == failLineGradient;
}

// Leaves `drawLineGradient` untouched, so a restart with `isShopLineColor` off paints the level's
// own colour back.
void OneLineLevel::ApplyGradientsAndEdgeRadiiShope(const engine::Material& texture, const engine::Gradient& GC) {
  for (LinePath& path : paths) {
    if (auto* draw = path.lineDraw.get()) {
      draw->material = texture;
      draw->colorGradient = GC;
    }
  }
  MarkOutcomeLines();
}

void OneLineLevel::ApplyCornerRadius() {
  // Zero or less means the corners keep the radius they already have.
  if (cornerRadius <= 0) return;
  for (auto& corner : corners)
    if (corner) corner->SetRadius(cornerRadius);
}

void OneLineLevel::ApplyCameraSize() {
  engine::Camera* cam = mainCam.get();
  if (!cam) return;
  if (Preferences::ReducedMotion() == 1)
    cam->orthographicSize = cameraSize;  // no zoom: the camera takes its size at once
  else
    engine::OrthoSizeTo(cam, cameraSize, 0.3f).SetEase(engine::Ease::OutBack);
}

void OneLineLevel::CallHardLevelOff() {
  if (OneLineManager* m = manager.get())
    if (engine::GameObject* intro = m->hardLevelAnimation.get()) intro->SetActive(false);
  if (GadsmeAdsManager* ads = GadsmeAdsManager::intance.get()) ads->ShowGadsMeAd();
}

}  // namespace game
