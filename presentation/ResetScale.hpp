#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"

namespace game {

class Shop;

// Pops the contents of a shop pop-up in one by one when shown, the first two times ever.
class ResetScale : public engine::Component {
 public:
  int index = 0;
  engine::Ref<Shop> shop;

  void OnEnable() override;
};

}  // namespace game
