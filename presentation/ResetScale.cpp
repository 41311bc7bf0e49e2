#include "presentation/ResetScale.hpp"

#include "engine/PlayerPrefs.hpp"
#include "presentation/Shop.hpp"

void ResetScale::OnEnable() {
  int shown = engine::PlayerPrefs::GetInt("IsFirst", 0);
  if (shown > 1) return;
  engine::PlayerPrefs::SetInt("IsFirst", shown + 1);
  if (Shop* s = shop.get()) s->ScaleChildrenWithDelay(index);
}
