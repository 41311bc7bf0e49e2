#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.hpp"
#include "sdk/consent/ConsentService.hpp"

namespace game {

// One consent cycle per start of its scene: update the consent information, load the form, show it
// while consent is required, and hand the player's personalisation verdict to the analytics service.
class UmpManager : public engine::Component {
 public:
  bool isTestMode = false;
  std::shared_ptr<sdk::ConsentPrompt> _consentForm;
  char16_t ispersonlizd = u'\0';

  // Sent with the request when isTestMode is set; a configuration value.
  std::string testDeviceId = "5A1C0E7D3B9F4A26C8E1D07B92F4A6E3";

  void Start() override;
  void OnConsentInfoUpdated(const std::optional<sdk::ConsentError>& error);
  void LoadForm();
  void OnLoadConsentForm(std::shared_ptr<sdk::ConsentPrompt> form, const std::optional<sdk::ConsentError>& error);
  void OnDismissForm(const std::optional<sdk::ConsentError>& error);
  // Erases every stored preference (the whole integer store, in one write) and reloads the scene; the
  // consent answer stays.
  void Restart();
  // Whether the settings offer the privacy choices: where consent applies.
  static bool PrivacyChoicesApply();
  // Opens the consent form again with the stored answers; a new answer is handled as a dismissal
  // whose verdict starts afresh.
  void ShowPrivacyChoices();

  // The request sent when the scene starts.
  sdk::ConsentQuery BuildRequest() const;
  // The verdict for a purpose-consent text: '1' with purposes 1, 2, 3, 4, 7, 9 and 10 all given, '0'
  // with 1, 2, 7, 9 and 10, else the previous verdict. Only the first 11 characters count; a purpose
  // beyond the end of the text counts as not given.
  static char16_t Verdict(std::string_view purposeConsents, char16_t previous);
};

}  // namespace game
