/*
 * Builds the sketch pad from three independent parts: a backdrop with camera and text, a freehand
 * shape fed by SplineDrawer, and a fixed guide curve with a marker moved by SplineTest. The
 * builders only create objects and connect references; the components do the work afterwards.
 * SketchCurvePoints supplies the guide's geometry.
 */
#include "scenes/SketchScene.hpp"

#include "board/SplineDrawer.hpp"
#include "board/SplineTest.hpp"
#include "engine/Rendering.hpp"
#include "engine/Spline.hpp"
#include "scenes/Game.hpp"
#include "scenes/Palette.hpp"
#include "scenes/UiBuilder.hpp"

using namespace game;

namespace oneline {
using engine::GameObject;
using engine::Vector3;

namespace {

// Number of segments in the drawn guide line; the loop in BuildGuide includes both ends, so it
// yields 65 points.
constexpr int kGuideSamples = 64;

// Uses two canvases because the picture must lie behind the world and the text must not: order -10
// puts the background under the curves, order 0 keeps the title and hint out of that back layer.
void BuildBackdrop(engine::App& app) {
  auto* cam = app.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
  cam->orthographicSize = 10;
  cam->backgroundColor = palette::background;

  // Canvases below order 0 are drawn behind the world.
  GameObject* back = ui::Canvas(app, "SketchBackCanvas", -10);
  ui::Picture(ui::Stretch(back, "SketchBackground"), "bg_5", engine::Color::white());

  GameObject* canvas = ui::Canvas(app, "SketchCanvas", 0);
  GameObject* title = ui::Rect(canvas, "SketchTitle", {0.5f, 1.0f}, {0, -150}, {960, 130});
  ui::Label(title, "Sketch pad", 100, palette::text, true);
  GameObject* hint = ui::Rect(canvas, "SketchHint", {0.5f, 1.0f}, {0, -260}, {960, 80});
  ui::Label(hint, "Move to draw; the dot follows the curve", 44, palette::textMuted);
}

// The shape and its drawer live on separate objects, so the drawer needs the reference set here to
// find the outline it edits.
engine::ShapeOutline* BuildFreehandShape(engine::App& app) {
  auto* shape = app.CreateGameObject("SketchShape")->AddComponent<engine::ShapeOutline>();
  shape->color = palette::primary;
  shape->edgeWidth = 0.2f;
  // Two points, as a new open shape has; the drawer moves the first and replaces the second.
  shape->spline().InsertPointAt(0, {0, 0, 0});
  shape->spline().InsertPointAt(1, {0.25f, 0, 0});
  // Rebuilt after both points are in, so the outline reflects the complete starting spline.
  shape->Rebuild();
  auto* drawer = app.CreateGameObject("SplineDrawer")->AddComponent<SplineDrawer>();
  drawer->shapeController = engine::Ref<engine::ShapeOutline>(shape);
  return shape;
}

// The same SplineCurve serves the visible line, the marker's anchor and the follower, so the dot
// travels on the curve the player sees.
void BuildGuide(engine::App& app) {
  GameObject* curveObject = app.CreateGameObject("SketchCurve");
  auto* curve = curveObject->AddComponent<engine::SplineCurve>();
  curve->SetPoints(SketchCurvePoints());
  auto* line = curveObject->AddComponent<engine::LineRenderer>();
  std::vector<Vector3> samples;
  // The cast to double avoids integer division, which would give 0 for every i below 64. Sample 16
  // lies at 0.25 and sample 64 exactly at 1, the curve's end.
  for (int i = 0; i <= kGuideSamples; ++i) samples.push_back(curve->EvaluatePosition(double(i) / kGuideSamples));
  line->SetPositions(samples);
  line->startWidth = line->endWidth = 0.14f;
  line->colorGradient = engine::Gradient(palette::levelLine);
  // Below the marker's order of 10, so the dot is drawn over the line.
  line->sortingOrder = -1;

  GameObject* marker = app.CreateGameObject("SketchMarker");
  auto* dot = marker->AddComponent<engine::SpriteRenderer>();
  dot->sprite.name = "dot";
  dot->size = {0.7f, 0.7f};
  dot->color = palette::accent;
  dot->sortingOrder = 10;
  auto* anchor = marker->AddComponent<engine::SplineAnchor>();
  anchor->spline = engine::Ref<engine::SplineCurve>(curve);

  auto* follower = app.CreateGameObject("SplineTest")->AddComponent<SplineTest>();
  follower->computer = engine::Ref<engine::SplineCurve>(curve);
  follower->positioner = engine::Ref<engine::SplineAnchor>(anchor);
}

}  // namespace

// The list is built on the first call and kept for the whole run, so callers may hold the
// reference.
const std::vector<Vector3>& SketchCurvePoints() {
  static const std::vector<Vector3> points{{-4, -5, 0}, {-1.5f, -3.5f, 0}, {1.5f, -6.5f, 0}, {4, -5, 0}};
  return points;
}

void BuildSketchScene(engine::App& app, Game&) {
  BuildBackdrop(app);
  BuildFreehandShape(app);
  BuildGuide(app);
}

}  // namespace oneline
