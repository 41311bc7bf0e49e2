#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// Where the player is, as far as consent rules go.
enum class ConsentRegion { Unset, EEA, Other };

// What the service knows about the player's consent: 0 not yet determined, 1 not required, 2 required,
// 3 obtained.
enum class ConsentNeed { NotYetDetermined = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentError {
  int code = 0;
  std::string message;
};
using ConsentCallback = std::function<void(const std::optional<ConsentError>&)>;

struct ConsentQuery {
  bool underAgeOfConsent = false;
  ConsentRegion debugRegion = ConsentRegion::Unset;
  std::vector<std::string> testDevices;
};

// Keys of the device's standard consent record (Transparency and Consent Framework, version 2), kept
// in the app's default preference values (engine::DefaultValues).
inline constexpr const char* kPurposeConsentsKey = "IABTCF_PurposeConsents";
inline constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
inline constexpr int kPurposeCount = 10;

// Stand-in for the consent-form SDK. The region comes from settings (consent.geography): in the EEA
// consent is required while no choice is stored, elsewhere it is not required. A stored choice makes it
// obtained. Every callback runs on the main thread in a later frame.
class ConsentService {
 public:
  ConsentService() = delete;

  static void Configure(ConsentRegion region);
  static ConsentRegion region();

  static void Update(const ConsentQuery& query, ConsentCallback done);
  static bool IsFormAvailable();
  static ConsentNeed Status();
  // Whether ads may be requested: a choice is stored, or consent is not required where the player
  // is. The stand-in knows the region from the start, as the SDK knows it from its last answer.
  static bool CanRequestAds();
  // Whether the player must be able to reopen the form from the app's settings (where consent applies).
  static bool PrivacyOptionsRequired();
  static const ConsentQuery& lastQuery();
  static int updates();

  // Stores a choice as the form does: one '0' or '1' per purpose, and whether the rules apply here;
  // both keys in one write, so the record is never found half stored.
  static void StoreChoice(const std::array<bool, kPurposeCount>& purposes);
  // The purposes of the stored choice (all off when none is stored).
  static std::array<bool, kPurposeCount> StoredPurposes();
  // Answers ahead, as the player would have (the headless runner's --consent).
  static void AnswerAhead(bool acceptAll);

  // Test hooks: the step that fails with an error, and whether a form is available.
  enum class Step { Update, Load, Show };
  static void SetFailure(Step step, bool fails);
  static bool fails(Step step);
  static void SetFormAvailable(bool available);
};

// A loaded consent form. Presenting it shows the consent dialog; the callback runs once the player has
// made a choice (stored before the callback runs).
class ConsentPrompt {
 public:
  using Loaded = std::function<void(std::shared_ptr<ConsentPrompt>, const std::optional<ConsentError>&)>;
  static void Load(Loaded done);
  // Opens the form again with the stored answers, from the app's settings; the callback runs once the
  // player has chosen anew (stored before it runs), or at once with an error where consent does not apply.
  static void ShowPrivacyOptions(ConsentCallback dismissed);

  void Present(ConsentCallback dismissed);
  int presented() const { return presented_; }

 private:
  int presented_ = 0;
};

}  // namespace sdk
