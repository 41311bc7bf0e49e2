/*
 * Fills two labels from the stored progress and from a forward scan of the manager's level list,
 * coping with the absence of either label or of the manager.
 */
#include "flow/CompletePanelInfo.hpp"

#include "flow/OneLineManager.hpp"
#include "flow/Preferences.hpp"

namespace game {

void CompletePanelInfo::OnEnable() {
  OneLineManager* m = OneLineManager::inst.get();
  // The stored progress has not advanced yet: it names the level just completed.
  if (engine::Text* t = levelText.get()) t->text = "Level " + std::to_string(Preferences::LevelNumber());
  // Uses the catalogue position, not the displayed number, which keeps growing past the
  // catalogue's end.
  if (engine::Text* t = hardText.get()) t->text = m ? HardLevelDistance(*m, Preferences::Level()) : "";
}

std::string CompletePanelInfo::HardLevelDistance(const OneLineManager& manager, int position) {
  const auto& levels = manager.levelInfos;
  if (position < 0 || position >= int(levels.size())) return "";
  // Starts one past the current level, so a hard level does not count itself: position 3 with the
  // next hard one at 5 gives 2.
  for (int i = position + 1; i < int(levels.size()); ++i) {
    if (!levels[size_t(i)].isHardLevel) continue;
    int distance = i - position;
    return distance == 1 ? "Hard level next!" : std::to_string(distance) + " levels to the next hard level";
  }
  return "";
}

}  // namespace game
