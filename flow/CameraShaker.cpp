#include "flow/CameraShaker.hpp"

void CameraShaker::Jelly_shake() {}  // TEMP until engine/Tween.hpp has shakes
