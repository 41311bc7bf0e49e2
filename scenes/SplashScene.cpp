/*
 * Lays out the splash screen: services first, then a camera, one canvas with background, logo,
 * title, subtitle and spinner, and finally the OneLineSplash object. The objects are only
 * configured here; TweenScale, UpdateRotate and OneLineSplash act on them once the scene runs.
 */
#include "scenes/SplashScene.hpp"

#include "engine/Rendering.hpp"
#include "flow/OneLineSplash.hpp"
#include "presentation/TweenScale.hpp"
#include "presentation/UpdateRotate.hpp"
#include "scenes/Game.hpp"
#include "scenes/Palette.hpp"
#include "scenes/ServicesBuilder.hpp"
#include "scenes/UiBuilder.hpp"

using namespace game;

namespace oneline {

void BuildSplashScene(engine::App& app, Game& game) {
  BuildServices(app, game);
  engine::GameObject* camera = app.CreateGameObject("Main Camera");
  auto* cam = camera->AddComponent<engine::Camera>();
  cam->orthographicSize = 10;
  cam->backgroundColor = palette::primary;

  engine::GameObject* canvas = ui::Canvas(app, "Canvas", 0);
  engine::GameObject* bg = ui::Stretch(canvas, "SplashBackground");
  ui::Picture(bg, "bg_splash", engine::Color::white());
  engine::GameObject* logo = ui::Rect(canvas, "SplashLogo", {0.5f, 0.5f}, {0, 220}, {420, 420});
  ui::Picture(logo, "logo", engine::Color::white());
  // The logo grows in with a little overshoot; the spinner turns until the play scene loads.
  logo->transform()->localScale = {0.7f, 0.7f, 1};
  // Takes the logo from the 0.7 scale set above to full size in 0.6 seconds. OutBack passes the
  // target before settling, so the logo is briefly larger than its 420-unit box.
  auto* pop = logo->AddComponent<TweenScale>();
  pop->scaleTo = {1, 1, 1};
  pop->scaleTime = 0.6f;
  pop->easeType = engine::Ease::OutBack;
  engine::GameObject* title = ui::Rect(canvas, "SplashTitle", {0.5f, 0.5f}, {0, -90}, {900, 160});
  ui::Label(title, "One Line", 130, engine::Color::white(), true);
  engine::GameObject* sub = ui::Rect(canvas, "SplashSubtitle", {0.5f, 0.5f}, {0, -210}, {900, 90});
  ui::Label(sub, "one stroke, every line", 54, {1, 1, 1, 0.8f});
  // Anchored to the bottom edge, unlike the centred logo and texts, so it stays 260 units above
  // that edge whatever the canvas height.
  engine::GameObject* spinner = ui::Rect(canvas, "SplashSpinner", {0.5f, 0.0f}, {0, 260}, {110, 110});
  ui::Picture(spinner, "spinner", {1, 1, 1, 0.9f});
  auto* turn = spinner->AddComponent<UpdateRotate>();
  turn->isRotating = true;
  turn->rotationSpeed = {0, 0, -6};

  engine::GameObject* splash = app.CreateGameObject("OneLineSplash");
  splash->AddComponent<OneLineSplash>();
}

}  // namespace oneline
