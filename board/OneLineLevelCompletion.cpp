// The end of an attempt: the figure completes, or fails by a lift or an overlap and restarts.
#include <algorithm>

#include "board/OneLineLevel.hpp"
#include "engine/GameObject.hpp"
#include "engine/Prefs.hpp"
#include "flow/CameraShaker.hpp"
#include "flow/OneLineManager.hpp"
#include "flow/Preferences.hpp"
#include "flow/StoredKeys.hpp"
#include "presentation/FailureReason.hpp"
#include "presentation/LineFadeOut.hpp"
#include "presentation/OneLineAudio.hpp"
#include "presentation/Shop.hpp"
#include "services/Static.hpp"

namespace game {

namespace {

constexpr float kBrokenLineFade = 0.3f;  // seconds

void Shake(OneLineManager* m) {
  if (m)
    if (CameraShaker* shaker = m->shaker.get()) shaker->Jelly_shake();
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.get()) g->SetActive(active);
}

}  // namespace

void OneLineLevel::CheckAllPaths() {
  if (std::any_of(paths.begin(), paths.end(), [](const LinePath& p) { return !p.isCompleted; })) return;
  setCorner = nullptr;
  allCompleted = true;
  isUpdating = false;
  AllPathsColor(completeLineGradient);
  if (OneLineManager* m = manager.get()) m->OnCompleted();
}

void OneLineLevel::Overlap() {
  // One failure, one feedback and one restart, however many checks of the same frame see it.
  if (failurePending) return;
  failurePending = true;
  isUpdating = false;
  AllPathsColor(failLineGradient);
  OneLineManager* m = manager.get();
  if (m) SetActive(m->cross, true);
  if (OneLineAudio* audio = OneLineAudio::inst.get()) audio->PlaySoundClip(audio->fail, false, true);
  if (m) m->Vibrate(200);
  Shake(m);
  Invoke("UpdateRestart", 0.7f);
  // Past the end of the catalogue no fail event is reported.
  if (m && Preferences::Level() <= int(m->levelInfos.size()) - 1) Static::LevelFail(m->levelIndex + 1);
}

void OneLineLevel::NoteFailure(Failure why, engine::Vector2 where) {
  if (failurePending) return;
  lastFailure = why;
  failedAt = where;
  if (FailureReason* words = FailureReason::inst.get()) words->Show(*this);
}

void OneLineLevel::OnUp() {
  if (failurePending) return;
  NoteFailure(Failure::Lifted, touchPoint);
  failurePending = true;
  OneLineManager* m = manager.get();
  if (m)
    if (OneLineAudio* audio = m->sounds.get()) audio->PlaySoundClip(audio->fail, false, true);
  AllPathsColor(failLineGradient);
  // The restart clears the lines within 0.1 s; a fading copy lets the player see what broke.
  for (const LinePath& path : paths)
    if (const auto* draw = path.lineDraw.get(); draw && draw->positionCount() >= 2)
      LineFadeOut::Leave(*app(), *draw, kBrokenLineFade);
  if (m) m->Vibrate(150);
  Shake(m);
  Invoke("UpdateRestart", 0.1f);
}

void OneLineLevel::EndStroke() {
  DrawLineReset();
  setCorner = nullptr;
  ind = -1;
}

void OneLineLevel::AllPathsColor(const engine::Gradient& grad) {
  for (LinePath& path : paths)
    if (auto* draw = path.lineDraw.get()) draw->colorGradient = grad;
  MarkOutcomeLines();
}

void OneLineLevel::UpdateRestart() {
  OneLineManager* m = manager.get();
  if (m) SetActive(m->cross, false);
  EndStroke();
  failurePending = false;
  if (m && m->isShopLineColor) {
    // An absent shop or a stored index it does not have leaves the colour as it is.
    const int skin = engine::Prefs::GetInt(StoredKeys::LineColorShop, 0);
    if (Shop* shop = m->ShopeManager.get(); shop && skin >= 0 && skin < int(shop->levelLineGradient.size()))
      AllPathsColor(shop->levelLineGradient[size_t(skin)]);
  } else {
    AllPathsColor(drawLineGradient);
  }
  isUpdating = true;
}

}  // namespace game
