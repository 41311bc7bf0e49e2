#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"

namespace game {

// The device-memory gate: switches the direct network ("AdsStop") and the mediation network
// ("MaxAdStop") off for good on devices with little memory. One live instance, kept across scene loads.
class AdsIds : public engine::Component {
 public:
  static engine::Ref<AdsIds> instance;

  static constexpr int kDirectOffAtOrBelowMb = 1024;
  static constexpr int kMediationOffAtOrBelowMb = 2060;

  void Awake() override;
  // Writes the gates for a device of `megabytes`; only ever writes 1. An unknown size (0) writes
  // nothing.
  static void ApplyMemoryGate(int megabytes);
};

}  // namespace game
