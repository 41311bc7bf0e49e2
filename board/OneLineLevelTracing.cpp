// The stroke: one touch starts at the nearest corner, follows the nearest edge of the current corner
// and completes that edge when its last projection comes near the far corner.
#include <algorithm>

#include "board/OneLineCorner.hpp"
#include "board/OneLineHint.hpp"
#include "board/OneLineLevel.hpp"
#include "board/SmallestIndexAndValue.hpp"
#include "engine/EventSystem.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Transform.hpp"
#include "flow/OneLineManager.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// The reference must hold a live corner: it is followed without a test.
Vector2 PositionOf(const engine::Ref<OneLineCorner>& corner) { return corner->transform()->position().xy(); }

}  // namespace

void OneLineLevel::Update() {
  // Completion and both kinds of failure clear isUpdating, and UpdateRestart sets it again, so no
  // touch is read between a failure and its restart.
  if (!isUpdating) return;
  // Without a manager nothing can block play.
  if (OneLineManager* m = manager.get(); m && !m->IsPlayable()) return;
  HandleInputs();
}

void OneLineLevel::HandleInputs() {
  if (allCompleted) return;
  const int count = engine::Input::touchCount();
  if (count == 0 || count >= 2) {
    if (count == 0) {
      // No finger left: the stroke ends without a failure, and a fresh one starts from a corner, so
      // an interrupted edge can still be traced.
      EndStroke();
    } else {
      // A second finger clears the lines but keeps the start corner; the finger still down takes an
      // edge of that corner afresh and traces on.
      DrawLineReset();
      ind = -1;
    }
    if (OneLineManager* m = manager.get())
      if (engine::GameObject* hand = m->Hand.get()) hand->SetActive(false);
    return;
  }
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (IsPointerOverUIObject(touch)) return;
  engine::Camera* cam = mainCam.get();
  if (!cam) return;
  touchPoint = cam->ScreenToWorldPoint(Vector3{touch.position.x, touch.position.y, 0}).xy();
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // No distance limit: a touch anywhere starts at the nearest corner.
      CheckClosestCorner();
      if (closestCornerIndex >= 0) setCorner = corners[size_t(closestCornerIndex)];
      HintState(false);
      return;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      TracingStep();
      return;
    case engine::TouchPhase::Ended:
      if (!allCompleted) {
        isUpdating = false;
        OnUp();
      }
      return;
    case engine::TouchPhase::Canceled:
      return;
  }
}

// Each step finds the nearest corner and the nearest edge of setCorner, then does one of four
// things: picks a first edge, arrives at the far corner, extends the current line, or switches to
// another edge.
void OneLineLevel::TracingStep() {
  if (!setCorner) return;  // a stroke starts only with a touch that began on the board
  isEdge = false;
  CheckClosestCorner();
  PathsWithCorner();
  // A dead end has failed the attempt: nothing more of this step may fail it a second time.
  if (failurePending) return;

  // setPathDistances runs parallel to setPathsIndices, so the winner is a position in both, not a
  // path index. With indices {1, 4} and distances {0.8, 0.2}, nearest is 1 and the edge is that of
  // paths[4].
  setPathDistances.clear();
  for (int index : setPathsIndices)
    setPathDistances.push_back(Vector2::Distance(touchPoint, paths[size_t(index)].edge->ClosestPoint(touchPoint)));
  const int nearest = SmallestIndexAndValue(setPathDistances).first;
  if (nearest < 0) return;  // a corner without edges: not valid content
  isEdge = true;
  hitEdge = paths[size_t(setPathsIndices[size_t(nearest)])].edge;

  // This step only picks the edge, and the line follows the finger from the next one.
  // CheckPathEdge may refuse the edge, which leaves ind at -1 for another try.
  if (ind == -1) {
    CheckPathEdge(hitEdge.get());
    return;
  }

  // Arrival, tested against the projection of an earlier frame.
  if (closestCornerIndex >= 0 && nextCorner == corners[size_t(closestCornerIndex)] &&
      Vector2::Distance(PositionOf(nextCorner), linePoint) < edgeJumpDistance) {
    paths[size_t(ind)].isCompleted = true;
    lastPathIndex = ind;
    CompletePathLine(ind);
    setCorner = nextCorner;
    nextCorner = nullptr;
    ind = -1;
    // Must run before PathsWithCorner. After the last edge each edge at the corner is completed,
    // which would count as a dead end; allCompleted, set here, makes PathsWithCorner return early.
    CheckAllPaths();
    // Looks at the new corner at once, so arriving where every edge is already traced fails in
    // this same frame.
    PathsWithCorner();
    // CheckAllPaths clears setCorner on completion, so the hand stays where it is then.
    if (setCorner) MoveHandToCorner(PositionOf(setCorner));
    return;
  }

  if (!(hitEdge && ind >= 0 && IsOnPath(hitEdge.get()))) return;

  if (hitEdge == paths[size_t(ind)].edge) {
    // Kept in linePoint because the arrival test of the next step measures from it to the far
    // corner.
    linePoint = edgeCol->ClosestPoint(touchPoint);
    UpdateDrawLineForPos(linePoint);
    if (OneLineManager* m = manager.get(); m && m->isHand)
      if (engine::GameObject* hand = m->Hand.get()) {
        hand->SetActive(true);
        hand->transform()->SetPosition(Vector3{linePoint.x, linePoint.y, 0});
      }
    return;
  }

  // The finger is now nearer another edge of the current corner.
  CurrentDrawLineReset();
  // If the new edge is refused, ind still names the old one, whose line is drawn again when the
  // finger comes back nearer to it.
  CheckPathEdge(hitEdge.get());
}

bool OneLineLevel::IsPointerOverUIObject(const engine::Touch& touch) const {
  engine::EventSystem* events = engine::EventSystem::current();
  return events && !events->RaycastAll(touch.position).empty();
}

void OneLineLevel::CheckClosestCorner() {
  cornerDistances.clear();
  for (const auto& corner : corners) cornerDistances.push_back(Vector2::Distance(PositionOf(corner), touchPoint));
  closestCornerIndex = SmallestIndexAndValue(cornerDistances).first;
}

void OneLineLevel::PathsWithCorner() {
  setPathsIndices.clear();
  if (allCompleted) return;
  for (size_t i = 0; i < paths.size(); ++i) {
    LinePath& path = paths[i];
    const bool meets = path.corners[0] == setCorner || path.corners[1] == setCorner;
    if (auto* edge = path.edge.get()) edge->SetEnabled(meets);
    if (meets) setPathsIndices.push_back(int(i));
  }
  // all_of also holds for an empty list, so a corner that no edge meets counts as a dead end too.
  const bool deadEnd =
      std::all_of(setPathsIndices.begin(), setPathsIndices.end(), [&](int i) { return paths[size_t(i)].isCompleted; });
  if (deadEnd) Overlap();
}

std::pair<int, float> OneLineLevel::SmallestIndexAndValue(const std::vector<float>& floats) {
  return game::SmallestIndexAndValue(floats);
}

void OneLineLevel::CheckPathEdge(engine::EdgeCollider2D* hit) {
  int j = -1;
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i].edge == hit) {
      j = int(i);
      break;
    }
  // The edge completed last is passed over, so a finger still resting near it after arrival
  // neither restarts it nor fails on it here.
  if (j < 0 || j == lastPathIndex) return;
  LinePath& path = paths[size_t(j)];

  if (path.isCompleted) {
    // Running over a traced edge counts only near its middle.
    if (Vector2::Distance(Midpoint(path.edge->points()), touchPoint) < edgeMidpointOffset) Overlap();
    return;
  }

  // Must be set before the line is touched: the DrawLine helpers return at once while ind is
  // negative.
  ind = j;
  const Vector3 start = setCorner->transform()->localPosition;
  DrawLineAddPosition(start);
  DrawLineAddPosition(start);
  for (int k = 0; k < 2; ++k) {
    if (!(path.corners[size_t(k)] == setCorner)) {
      nextCorner = path.corners[size_t(k)];
      continue;
    }
    // Orient the edge so that points[0] lies at the corner the stroke stands on.
    if (k == 0 && path.pathReversed) {
      // pathReversed tells that points currently begin at corners[1]. The flag turns together with
      // the list, so a second visit from the same corner does not reverse it again.
      std::reverse(path.points.begin(), path.points.end());
      path.pathReversed = false;
    } else if (k == 1 && !path.pathReversed) {
      std::reverse(path.points.begin(), path.points.end());
      path.pathReversed = true;
    }
  }
  if (auto* col = edgeCol.get()) col->SetPoints(path.edge->points());
}

bool OneLineLevel::IsOnPath(const engine::EdgeCollider2D* _edge) const {
  for (const LinePath& path : paths)
    for (int k = 0; k < 2; ++k)
      if (path.corners[size_t(k)] == setCorner && path.edge == _edge) return true;
  return false;
}

// Redraws the line from the start corner to finalPos, so it shrinks when the finger moves back. It
// relies on points[0] lying at setCorner. With nearest point k = 3 the line has 4 positions:
// points 0, 1 and 2, then finalPos.
void OneLineLevel::UpdateDrawLineForPos(Vector2 finalPos) {
  if (ind < 0) return;
  LinePath& path = paths[size_t(ind)];
  std::vector<float> distances;
  distances.reserve(path.points.size());
  for (const auto& p : path.points) distances.push_back(Vector2::Distance(p->position().xy(), finalPos));
  const int k = SmallestIndexAndValue(distances).first;
  if (k < 0) return;
  engine::LineRenderer* line = path.lineDraw.get();
  // The general case would give a single position here, which is no line, so the corner itself
  // serves as the start.
  if (k == 0) {
    line->SetPositionCount(2);
    line->SetPosition(1, Vector3{finalPos.x, finalPos.y, 0});
    line->SetPosition(0, setCorner->transform()->position());
  } else {
    // The nearest point itself is left out: the line leaves the edge at the point before it.
    line->SetPositionCount(k + 1);
    for (int i = 0; i < k; ++i) line->SetPosition(i, path.points[size_t(i)]->position());
    DrawLineDynamicPosition(Vector3{finalPos.x, finalPos.y, 0});
  }
  line->gameObject()->SetActive(true);
}

void OneLineLevel::CompletePathLine(int index) {
  LinePath& path = paths[size_t(index)];
  engine::LineRenderer* line = path.lineDraw.get();
  line->gameObject()->SetActive(false);
  // The partial line ended at the last projection, short of the corner. Taking all points closes
  // that gap.
  line->SetPositionCount(int(path.points.size()));
  for (size_t i = 0; i < path.points.size(); ++i) line->SetPosition(int(i), path.points[i]->position());
  line->gameObject()->SetActive(true);
}

// Leaves ind and the completion flags alone; the caller decides which edge comes next.
void OneLineLevel::CurrentDrawLineReset() {
  if (ind < 0) return;
  LinePath& path = paths[size_t(ind)];
  path.lineDraw->gameObject()->SetActive(false);
  path.lineDraw->SetPositionCount(0);
  path.edge->SetEnabled(true);
}

void OneLineLevel::DrawLineReset() {
  for (LinePath& path : paths) {
    if (auto* edge = path.edge.get()) edge->SetEnabled(true);
    if (auto* draw = path.lineDraw.get()) {
      draw->gameObject()->SetActive(false);
      draw->SetPositionCount(0);
    }
    path.isCompleted = false;
    path.pathReversed = false;
  }
  hitEdge = nullptr;
  nextCorner = nullptr;
  isEdge = false;
  lastPathIndex = -1;
  SetLevelPositions();
}

// Grows the line by one but writes the slot before the new last one. From an empty line, two calls
// both write index 0 and leave index 1 as the moving end.
void OneLineLevel::DrawLineAddPosition(Vector3 position) {
  if (ind < 0) return;
  engine::LineRenderer* line = paths[size_t(ind)].lineDraw.get();
  const int c = line->positionCount() + 1;
  line->SetPositionCount(c);
  line->SetPosition(c == 1 ? 0 : c - 2, position);
}

void OneLineLevel::DrawLineRemoveLastPosition() {
  if (ind < 0) return;
  engine::LineRenderer* line = paths[size_t(ind)].lineDraw.get();
  line->SetPositionCount(line->positionCount() - 1);
}

void OneLineLevel::DrawLineDynamicPosition(Vector3 position) {
  if (ind < 0) return;
  engine::LineRenderer* line = paths[size_t(ind)].lineDraw.get();
  // Overwrites the last position and never adds one, so an empty line stays empty.
  if (line->positionCount() > 0) line->SetPosition(line->positionCount() - 1, position);
}

// The mean of the vertices, not the middle of the length: (0,0), (4,0), (5,0) give (3,0), while
// half the length lies at 2.5. The list must not be empty.
Vector2 OneLineLevel::Midpoint(const std::vector<Vector2>& vectors) {
  Vector2 sum{};
  for (Vector2 v : vectors) sum += v;
  return sum / float(vectors.size());
}

void OneLineLevel::HintState(bool state) {
  if (OneLineHint* h = hint.get()) h->gameObject()->SetActive(state);
}

void OneLineLevel::MoveHandToCorner(Vector2 POS) {
  OneLineManager* m = manager.get();
  if (!m || !m->isHand) return;
  if (engine::GameObject* hand = m->Hand.get()) {
    hand->SetActive(true);
    hand->transform()->SetPosition(Vector3{POS.x, POS.y, 0});
  }
}

}  // namespace game
