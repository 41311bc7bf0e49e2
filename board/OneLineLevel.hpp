#pragma once
#include <utility>
#include <vector>

#include "board/FigureFields.hpp"
#include "board/LinePath.hpp"
#include "engine/App.hpp"
#include "engine/Colliders.hpp"
#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/Input.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"

namespace game {

class OneLineCorner;
class OneLineHint;
class OneLineManager;

// The figure of one level: lays out its edges, turns the single touch into a stroke over them, and
// decides completion and failure. Set up in its first frame; reads input only while `isUpdating`.
// The editor fields a level file carries (useSpline, the offsets, radii, widths, camera sizes and
// gradients) come from FigureFields.
class OneLineLevel : public engine::Component, public FigureFields {
 public:
  // Editor fields (a fresh component's defaults).
  bool validate = false;
  engine::Ref<OneLineHint> hint;
  engine::Prefab point;         // template of one point object, made once per spline control point
  std::vector<LinePath> paths;  // order of every scan and tie-break

  // Run time.
  int ind = -1;  // edge being traced; -1 while the stroke stands at a corner
  bool allCompleted = false;
  bool isUpdating = false;

  engine::Ref<engine::EdgeCollider2D> edgeCol;  // copy of the current edge's collider points
  std::vector<engine::Ref<OneLineCorner>> corners;
  engine::Ref<engine::Camera> mainCam;
  engine::Ref<OneLineManager> manager;

  engine::Ref<OneLineCorner> setCorner;
  engine::Ref<OneLineCorner> nextCorner;
  engine::Ref<engine::EdgeCollider2D> hitEdge;
  engine::Vector2 linePoint{};
  bool isEdge = false;
  engine::Vector2 touchPoint{};
  int lastPathIndex = -1;
  int closestCornerIndex = 0;
  std::vector<int> setPathsIndices;
  std::vector<float> setPathDistances;
  std::vector<float> cornerDistances;
  bool pointsGenerated = false;
  // From a failure until its restart: a second failure in that time gives no second feedback.
  bool failurePending = false;
  // Why the last attempt failed and where (world), for the words shown beside the broken line.
  enum class Failure { None, Lifted, AlreadyDrawn, DeadEnd };
  Failure lastFailure = Failure::None;
  engine::Vector2 failedAt{};

  OneLineLevel();

  void Start() override;   // the set-up
  void Update() override;  // the frame gate
  // An edited field in the editor: lays the figure out again when `validate` is set.
  void OnValidate();

  // Set-up and layout.
  void SetLevelPositions();
  void GeneratePoints();
  void ApplyGradientsAndEdgeRadii();
  void ApplyGradientsAndEdgeRadiiShope(const engine::Material& texture, const engine::Gradient& GC);
  // Marks the figure's lines that show its completion or failure colour as drawn plain: a material's
  // own look is for the normal state. Called wherever a line's or an outcome's colours change.
  void MarkOutcomeLines();
  void ApplyCornerRadius();
  void ApplyCameraSize();
  void CallHardLevelOff();

  // Stroke tracing.
  void PathsWithCorner();
  static std::pair<int, float> SmallestIndexAndValue(const std::vector<float>& floats);
  void CheckPathEdge(engine::EdgeCollider2D* hitEdge);
  bool IsOnPath(const engine::EdgeCollider2D* _edge) const;
  void UpdateDrawLineForPos(engine::Vector2 finalPos);
  void CompletePathLine(int index);
  void CurrentDrawLineReset();
  void DrawLineReset();
  void DrawLineAddPosition(engine::Vector3 position);
  void DrawLineRemoveLastPosition();
  void DrawLineDynamicPosition(engine::Vector3 position);
  static engine::Vector2 Midpoint(const std::vector<engine::Vector2>& vectors);
  void HintState(bool state);

  // Completion, failure and reset.
  void CheckAllPaths();
  void Overlap();
  void AllPathsColor(const engine::Gradient& grad);
  void UpdateRestart();

 private:
  void HandleInputs();
  void TracingStep();
  bool IsPointerOverUIObject(const engine::Touch& touch) const;
  void CheckClosestCorner();
  void MoveHandToCorner(engine::Vector2 POS);
  void OnUp();
  void NoteFailure(Failure why, engine::Vector2 where);
  // Every line cleared and no start corner: what a restart and a frame without a single touch share.
  void EndStroke();
};

}  // namespace game
