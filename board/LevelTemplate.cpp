/*
 * Turns a level record into the scene objects of a figure in two stages: LevelTemplateProblems
 * checks the record, then BuildFigure creates the root and its children. MakeLevelPrefab joins
 * both in a callable that repeats the check on each call, while MakeLevelTemplate also checks up
 * front, so a bad record is reported before anything is instantiated. The build helpers index
 * corners without bounds checks and rely on that validation having passed.
 */
#include "board/LevelTemplate.hpp"

#include "board/LevelGraph.hpp"
#include "board/OneLineCorner.hpp"
#include "board/OneLineHint.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/Colliders.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/Spline.hpp"

namespace game {

using engine::App;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The corner dots take kHintLineOrder + 1, so a new line kind that belongs under them must stay at
// or below the hint's order.
constexpr int kLevelLineOrder = 0;
constexpr int kDrawLineOrder = 1;
constexpr int kHintLineOrder = 2;
constexpr float kHintAlpha = 0.55f;

// `position` is local to `parent`. It equals the figure's coordinates because the root, "Points"
// and "Hint" objects keep the default position; moving one of them would shift what hangs under
// it.
GameObject* Child(App& app, const std::string& name, GameObject* parent, Vector2 position = {}) {
  GameObject* go = app.CreateGameObject(name, parent);
  go->transform()->localPosition = Vector3(position);
  return go;
}

engine::LineRenderer* AddLine(GameObject* go, int order) {
  auto* line = go->AddComponent<engine::LineRenderer>();
  line->sortingOrder = order;
  return line;
}

engine::SplineCurve* AddSpline(GameObject* go, const std::vector<Vector2>& controlPoints) {
  auto* spline = go->AddComponent<engine::SplineCurve>();
  std::vector<Vector3> world(controlPoints.begin(), controlPoints.end());
  spline->SetPoints(world);
  return spline;
}

// The hint draws in the figure's line colour, lighter, over the drawn lines.
engine::Gradient HintGradient(const engine::Gradient& g) {
  // Only alpha is scaled: a key of 1 becomes 0.55 and a key of 0.5 becomes 0.275. Key times stay,
  // so a fade along the line keeps its shape.
  std::vector<engine::GradientAlphaKey> alphas;
  for (const auto& k : g.alphaKeys()) alphas.push_back({k.alpha * kHintAlpha, k.time});
  return engine::Gradient(g.colorKeys(), alphas);
}

void BuildHint(App& app, const LevelFile& file, GameObject* root, OneLineLevel& level) {
  const LevelHint& h = *file.hint;
  GameObject* go = Child(app, "Hint", root);
  // Switched off before the component is added, because OneLineHint collects its route on enable
  // and the points and spline are attached only further down.
  go->SetActive(false);
  auto* hint = go->AddComponent<OneLineHint>();
  hint->speed = h.speed;
  hint->waitTime = h.waitTime;
  hint->jumpFactor = h.jumpFactor;
  hint->useSpline = h.useSpline;
  auto* line = AddLine(go, kHintLineOrder);
  line->startWidth = line->endWidth = file.drawLineWidth * 0.6f;
  line->colorGradient = HintGradient(file.drawLineGradient);
  hint->line = line;
  for (size_t k = 0; k < h.points.size(); ++k)
    hint->points.push_back(Child(app, "Hint Point " + std::to_string(k), go, h.points[k])->transform());
  if (!h.spline.empty()) hint->splineComp = AddSpline(Child(app, "Hint Spline", go), h.spline);
  level.hint = hint;
}

// The edge's objects hang directly under the root, so that every world position the layout reads
// walks as few parents as possible.
LinePath BuildPath(App& app, const LevelFile& file, size_t index, GameObject* root,
                   const std::vector<OneLineCorner*>& corners) {
  const LevelPath& p = file.paths[index];
  const std::string name = " " + std::to_string(index);
  LinePath path;
  if (file.useSpline) {
    // The figure makes the point objects from its point template, under the spline's parent.
    path.splineComputer = AddSpline(Child(app, "Spline" + name, root), p.points);
  } else {
    GameObject* parent = Child(app, "Points" + name, root);
    // Child order is the drawing order: OneLineLevel counts these children and reads point k with
    // GetChild(k), so nothing but points may be added under this parent.
    for (size_t k = 0; k < p.points.size(); ++k) Child(app, "Point " + std::to_string(k), parent, p.points[k]);
    path.pointParent = parent->transform();
  }
  path.corners = {corners[size_t(p.corners[0])], corners[size_t(p.corners[1])]};
  GameObject* edge = Child(app, "Edge" + name, root);
  path.edge = edge->AddComponent<engine::EdgeCollider2D>();
  path.lineLevel = AddLine(edge, kLevelLineOrder);
  GameObject* draw = Child(app, "Draw Line" + name, root);
  draw->SetActive(false);
  path.lineDraw = AddLine(draw, kDrawLineOrder);
  return path;
}

GameObject* BuildFigure(App& app, const LevelFile& file) {
  GameObject* root = app.CreateGameObject(file.name.empty() ? "Level" : "Level " + file.name);
  auto* level = root->AddComponent<OneLineLevel>();
  // Assigns just the FigureFields part of the component, such as widths and gradients; the object
  // references are filled in below as the objects are made.
  static_cast<FigureFields&>(*level) = file;
  // OneLineLevel::GeneratePoints instantiates this once per spline control point; without it, a
  // spline figure gets no point objects.
  level->point = [](App& a) { return a.CreateGameObject("Point"); };

  std::vector<OneLineCorner*> corners;
  // Corners come before edges because BuildPath looks them up by index, so `corners` must keep the
  // record's order.
  for (size_t i = 0; i < file.corners.size(); ++i) {
    const LevelCorner& c = file.corners[i];
    GameObject* go = Child(app, "Corner " + std::to_string(i), root, c.position);
    go->AddComponent<engine::CircleCollider2D>()->radius = c.radius;
    auto* corner = go->AddComponent<OneLineCorner>();
    corner->overrideCollider = c.overrideCollider;
    // A dot marks the corner above the lines, so the player sees where strokes start and turn; its
    // light rim keeps it visible on dark backgrounds.
    auto* dot = go->AddComponent<engine::SpriteRenderer>();
    dot->sprite.name = "corner";
    dot->color = {0.2f, 0.22f, 0.33f, 1};
    dot->size = {file.levelLineWidth * 2.2f, file.levelLineWidth * 2.2f};
    dot->sortingOrder = kHintLineOrder + 1;
    corners.push_back(corner);
    level->corners.push_back(corner);
  }
  for (size_t i = 0; i < file.paths.size(); ++i) level->paths.push_back(BuildPath(app, file, i, root, corners));
  auto* edgeCol = Child(app, "Edge Col", root)->AddComponent<engine::EdgeCollider2D>();
  edgeCol->edgeRadius = 0;
  level->edgeCol = edgeCol;
  if (file.hint) BuildHint(app, file, root, *level);
  return root;
}

}  // namespace

// Collects every problem rather than stopping at the first. Edge problems come first, then unused
// corners, end points and the hint; callers that report a single line take the front one, so this
// order decides which message is seen.
std::vector<std::string> LevelTemplateProblems(const LevelFile& level) {
  std::vector<std::string> problems;
  const int cornerCount = int(level.corners.size());
  std::vector<int> degree(level.corners.size(), 0);
  bool structural = true;
  for (size_t e = 0; e < level.paths.size(); ++e) {
    const LevelPath& p = level.paths[e];
    const std::string name = "edge " + std::to_string(e);
    bool inRange = true;
    for (int c : p.corners)
      if (c < 0 || c >= cornerCount) {
        problems.push_back(name + ": corner index " + std::to_string(c) + " is out of range (the level has " +
                           std::to_string(cornerCount) + " corners)");
        inRange = false;
      }
    if (inRange && p.corners[0] == p.corners[1])
      problems.push_back(name + ": needs two distinct corners; both are " + std::to_string(p.corners[0]));
    if (p.points.size() < 2)
      problems.push_back(name + ": has " + std::to_string(p.points.size()) + " points; an edge needs at least 2");
    if (!inRange || p.points.size() < 2) structural = false;
    // An edge with a bad index counts for neither corner. With 3 corners, an edge {0, 7} reports
    // index 7, and corner 0 is also listed as unused unless another edge reaches it.
    if (inRange)
      for (int c : p.corners) ++degree[size_t(c)];
  }
  for (size_t c = 0; c < degree.size(); ++c)
    if (degree[c] == 0) problems.push_back("corner " + std::to_string(c) + ": belongs to no edge");
  // The end point check compares an edge's first and last points with its corners, so it needs
  // valid indices and enough points on every edge; one malformed edge skips it for the whole
  // level.
  if (structural)
    for (auto& line : LevelGraph::CheckEndpoints(level)) problems.push_back(std::move(line));
  if (level.hint && level.hint->Route(level.useSpline).empty())
    problems.push_back(std::string("hint: plays its \"") +
                       (level.hint->PlaysSpline(level.useSpline) ? "spline" : "points") + "\" route, which is empty");
  return problems;
}

engine::Expected<engine::Prefab> MakeLevelTemplate(std::shared_ptr<const LevelFile> level,
                                                   std::string_view sourceName) {
  using R = engine::Expected<engine::Prefab>;
  // Rejected here because the check below dereferences the record.
  if (!level) return R::Error(std::string(sourceName) + ": no level");
  auto problems = LevelTemplateProblems(*level);
  if (!problems.empty()) return R::Error(std::string(sourceName) + ": " + problems.front());
  return MakeLevelPrefab(std::move(level));
}

engine::Expected<engine::Prefab> LoadLevelTemplate(const std::filesystem::path& path) {
  auto file = LoadLevelFile(path);
  if (!file) return engine::Expected<engine::Prefab>::Error(file.error());
  return MakeLevelTemplate(std::make_shared<const LevelFile>(std::move(*file)), path.string());
}

// The callable shares ownership of the record, so it can run long after the caller has let go of
// it, and more than once. Checking comes before the first object is created, so a refused record
// leaves no partial figure behind.
engine::Prefab MakeLevelPrefab(std::shared_ptr<const LevelFile> level) {
  return [level = std::move(level)](App& app) -> GameObject* {
    if (!level) return nullptr;
    auto problems = LevelTemplateProblems(*level);
    if (!problems.empty()) {
      engine::Debug::LogError("level " + (level->name.empty() ? std::string("(unnamed)") : level->name) + ": " +
                              problems.front());
      return nullptr;
    }
    return BuildFigure(app, *level);
  };
}

}  // namespace game
