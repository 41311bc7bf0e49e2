/*
 * Keeps a stored count of shows: at 0 and 1 it is raised and the pop-in is requested, and from 2
 * on nothing happens.
 */
#include "presentation/ResetScale.hpp"

#include "engine/Prefs.hpp"
#include "flow/StoredKeys.hpp"
#include "presentation/Shop.hpp"

namespace game {

void ResetScale::OnEnable() {
  int shown = engine::Prefs::GetInt(StoredKeys::IsFirst, 0);
  if (shown > 1) return;
  engine::Prefs::SetInt(StoredKeys::IsFirst, shown + 1);
  if (Shop* s = shop.get()) s->ScaleChildrenWithDelay(index);
}

}  // namespace game
