#pragma once

namespace game {

// Where consent is required and not yet given, no ad network starts, requests, shows or pays for
// anything. The networks start once the consent form has been answered or consent is found not
// required, with personalised ads only where the player gave the personalisation purposes.
class AdConsent {
 public:
  AdConsent() = delete;

  static bool CanRequestAds();
  // Consent not required, or the stored answer gives purposes 1, 2, 3, 4, 7, 9 and 10.
  static bool Personalised();
  // Hands the personalisation answer to every network.
  static void ApplyToNetworks();
  // The consent cycle has an answer, or found that none is needed: the networks that waited start,
  // and every network serves by the answer from now on.
  static void Settled();
};

}  // namespace game
