#pragma once
#include <vector>

#include "board/OneLineLevel.hpp"
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"

namespace game {

// The board is the part of the screen between the top bar and the bottom controls and ads. The
// figure is fitted into it on every screen shape: the camera keeps the figure's authored view whole
// (its width on screens taller than 9:16, its height on wider ones), shows more only when the figure
// would reach under a control, and puts the figure's middle in the board's middle. The camera's
// sizes and their tweens stay as authored: the fit is a scale over them. The outcome marks go where
// they cover no corner, the in-game billboard between the bottom controls and the banner strip.
class BoardLayout : public engine::Component {
 public:
  static constexpr float kAuthoredAspect = 9.0f / 16.0f;

  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> topBar;              // the board starts below it
  engine::Ref<engine::RectTransform> bottomBar;           // and ends above it
  float bannerStrip = 100;                                // canvas units at the bottom kept for the banner
  float margin = 24;                                      // canvas units between the board and what bounds it
  engine::Ref<engine::Transform> billboard;               // the in-game placement, fitted under the bottom bar
  engine::Vector2 billboardSize{4.4f, 1.3f};              // its authored world size
  std::vector<engine::Ref<engine::RectTransform>> marks;  // placed off every corner

  struct Fit {
    float pixelsPerUnit = 1;
    engine::Vector2 viewCentre;  // where the camera's rest position lands, screen pixels
  };
  // The figure's bounds (world) fitted into `board` (screen pixels) at camera size `cameraSize`.
  static Fit FitFigure(engine::Vector2 screen, engine::Rect board, engine::Rect bounds, float cameraSize,
                       engine::Vector2 cameraRest);
  // Corners with their dots and edges with their lines, in world units; empty for an empty figure.
  static engine::Rect FigureBounds(const OneLineLevel& figure);
  // Each corner's dot as a screen circle: centre and radius in pixels.
  static std::vector<engine::Vector3> CornerCircles(const OneLineLevel& figure, const engine::Camera& camera);
  // The figure's lines as a row of screen circles along each edge, as wide as the widest line.
  static std::vector<engine::Vector3> LineCircles(const OneLineLevel& figure, const engine::Camera& camera);
  // A centre for a mark of `size` pixels inside `board` that covers none of `circles`, as near
  // `preferred` as can be; `fallback` when nowhere is free.
  static engine::Vector2 FreeSpot(engine::Rect board, engine::Vector2 size, const std::vector<engine::Vector3>& circles,
                                  engine::Vector2 preferred, engine::Vector2 fallback);

  void Start() override;
  void Update() override;
  // Lays the board out now for the figure on show.
  void Apply();
  engine::Rect board() const { return board_; }

 private:
  engine::Rect Board(float k) const;
  void PlaceBillboard(float k, float ppu);
  void PlaceMarks(const OneLineLevel* figure);

  engine::Rect board_;
  engine::Vector2 rest_;
  bool restTaken_ = false;
  // What the last layout was made for: redone when any of it changes.
  engine::Vector2 screen_{-1, -1};
  engine::Ref<OneLineLevel> figure_;
  float cameraSize_ = -1;
  engine::Rect bounds_;
};

}  // namespace game
