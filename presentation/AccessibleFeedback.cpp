/*
 * Recolours the current figure's outcome lines for the colour-blind switch and shows a tick or
 * cross as a second cue. Refresh copies the stored switch into on_; Update compares that with what
 * was last applied, so a changed switch reaches the figure on the next Update. Update also picks
 * up a new figure from the manager and derives both marks from the figure's state.
 */
#include "presentation/AccessibleFeedback.hpp"

#include <algorithm>

#include "board/OneLineLevel.hpp"
#include "engine/GameObject.hpp"
#include "engine/Time.hpp"
#include "flow/OneLineManager.hpp"
#include "flow/Preferences.hpp"

namespace game {

engine::Ref<AccessibleFeedback> AccessibleFeedback::inst;

namespace {

constexpr engine::Color kOwnCross{0.937f, 0.298f, 0.349f, 1};
constexpr float kFailMarkTime = 0.4f;  // seconds

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void AccessibleFeedback::Awake() {
  inst = this;
  Refresh();
}

void AccessibleFeedback::Refresh() {
  on_ = Preferences::ColorBlindFeedback() == 1;
  if (engine::Image* c = cross.get()) c->color = on_ ? kSafeFail : kOwnCross;
}

void AccessibleFeedback::ApplyColours(OneLineLevel& figure) {
  const engine::Gradient complete = on_ ? engine::Gradient(kSafeComplete) : ownComplete_;
  const engine::Gradient fail = on_ ? engine::Gradient(kSafeFail) : ownFail_;
  // Lines that show an outcome right now take its new colour.
  for (LinePath& path : figure.paths)
    if (auto* draw = path.lineDraw.get()) {
      // Must run before the figure's gradients are replaced below: a line's outcome is recognised
      // only by its gradient equalling the figure's current one.
      if (draw->colorGradient == figure.completeLineGradient)
        draw->colorGradient = complete;
      else if (draw->colorGradient == figure.failLineGradient)
        draw->colorGradient = fail;
    }
  figure.completeLineGradient = complete;
  figure.failLineGradient = fail;
  figure.MarkOutcomeLines();
  applied_ = true;
  appliedOn_ = on_;
}

void AccessibleFeedback::Update() {
  OneLineManager* m = OneLineManager::inst.get();
  OneLineLevel* figure = m ? m->level.get() : nullptr;
  if (figure != figure_.get()) {
    figure_ = figure;
    applied_ = false;
    // The figure's own gradients are saved before ApplyColours overwrites them; switching the mode
    // off restores from these copies.
    if (figure) ownComplete_ = figure->completeLineGradient, ownFail_ = figure->failLineGradient;
  }
  if (figure && (!applied_ || appliedOn_ != on_)) ApplyColours(*figure);

  bool complete = on_ && figure && figure->allCompleted;
  bool failed = on_ && figure && !figure->allCompleted && !figure->isUpdating &&
                std::any_of(figure->paths.begin(), figure->paths.end(), [&](const LinePath& p) {
                  return p.lineDraw && p.lineDraw->colorGradient == figure->failLineGradient;
                });
  // A lift restarts within 0.1 s: the mark stays a little longer, as the broken line fades.
  if (failed) failMarkLeft_ = kFailMarkTime;
  // Each failing frame refills the time first, so a 0.02 s frame leaves 0.38 s; the clamp stops
  // the countdown at zero.
  failMarkLeft_ = std::max(0.0f, failMarkLeft_ - engine::Time::deltaTime());
  // Testing on_ again hides the cross at once when the mode goes off, even with time left.
  failed = on_ && (failed || failMarkLeft_ > 0);
  // An overlap shows its own cross; the mark stands in for it after a lift.
  if (m && m->cross && m->cross->activeInHierarchy()) failed = false;
  Show(completeMark, complete);
  Show(failMark, failed);
}

}  // namespace game
