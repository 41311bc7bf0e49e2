/*
 * Runs the player's consent cycle and turns the answer into one character. Start() asks for an
 * update, a form is loaded where one is available and presented while consent is required, and its
 * dismissal leads to a verdict for FirebaseManager and another load. Callbacks hold a Ref and do
 * nothing once the component is gone. An error ends the cycle at that step.
 */
#include "services/UmpManager.hpp"

#include <initializer_list>

#include "ads/AdConsent.hpp"
#include "engine/App.hpp"
#include "engine/Prefs.hpp"
#include "engine/TextStore.hpp"
#include "services/FirebaseManager.hpp"

namespace game {

sdk::ConsentQuery UmpManager::BuildRequest() const {
  sdk::ConsentQuery query;
  query.underAgeOfConsent = false;
  query.debugRegion = sdk::ConsentRegion::EEA;
  query.testDevices = {""};
  if (isTestMode) query.testDevices.push_back(testDeviceId);
  return query;
}

void UmpManager::Start() {
  engine::Ref<UmpManager> self(this);
  sdk::ConsentService::Update(BuildRequest(), [self](const std::optional<sdk::ConsentError>& error) {
    if (UmpManager* u = self.get()) u->OnConsentInfoUpdated(error);
  });
}

void UmpManager::OnConsentInfoUpdated(const std::optional<sdk::ConsentError>& error) {
  if (error) return;
  AdConsent::Settled();
  if (sdk::ConsentService::IsFormAvailable()) LoadForm();
}

void UmpManager::LoadForm() {
  engine::Ref<UmpManager> self(this);
  sdk::ConsentPrompt::Load(
      [self](std::shared_ptr<sdk::ConsentPrompt> form, const std::optional<sdk::ConsentError>& error) {
        if (UmpManager* u = self.get()) u->OnLoadConsentForm(std::move(form), error);
      });
}

void UmpManager::OnLoadConsentForm(std::shared_ptr<sdk::ConsentPrompt> form,
                                   const std::optional<sdk::ConsentError>& error) {
  if (error) return;
  _consentForm = std::move(form);
  // This ends the loop with OnDismissForm(): a form loaded after the answer is kept but not
  // presented once consent is no longer required.
  if (sdk::ConsentService::Status() != sdk::ConsentNeed::Required) return;
  engine::Ref<UmpManager> self(this);
  _consentForm->Present([self](const std::optional<sdk::ConsentError>& dismissError) {
    if (UmpManager* u = self.get()) u->OnDismissForm(dismissError);
  });
}

char16_t UmpManager::Verdict(std::string_view purposeConsents, char16_t previous) {
  std::string_view text = purposeConsents.substr(0, 11);
  // Purposes count from 1 and the text from 0, so purpose 7 is text[6]; the length is checked
  // before the character is read.
  auto given = [&](int purpose) { return size_t(purpose - 1) < text.size() && text[purpose - 1] == '1'; };
  auto all = [&](std::initializer_list<int> purposes) {
    for (int p : purposes)
      if (!given(p)) return false;
    return true;
  };
  // "11110010110" gives '1'; "11000010110" lacks 3 and 4 and gives '0'; "1111" ends before 7 and
  // keeps the previous verdict. The wider set must be tested first, as it also satisfies the
  // narrower one.
  if (all({1, 2, 3, 4, 7, 9, 10})) return u'1';
  if (all({1, 2, 7, 9, 10})) return u'0';
  return previous;
}

void UmpManager::OnDismissForm(const std::optional<sdk::ConsentError>& error) {
  if (error) return;
  std::string purposes = engine::DefaultValues::GetString(sdk::kPurposeConsentsKey);
  // With no stored text the verdict is neither changed nor sent, but the steps below still run.
  if (!purposes.empty()) {
    ispersonlizd = Verdict(purposes, ispersonlizd);
    if (FirebaseManager* f = FirebaseManager::Instance.get()) f->SendFirebaseConsentDetail(ispersonlizd);
  }
  AdConsent::Settled();
  LoadForm();
}

bool UmpManager::PrivacyChoicesApply() { return sdk::ConsentService::PrivacyOptionsRequired(); }

// On an error the old verdict stays and OnDismissForm() returns at once. After an answer that fits
// neither purpose set the verdict remains u'\0', which FirebaseManager treats as denied.
void UmpManager::ShowPrivacyChoices() {
  engine::Ref<UmpManager> self(this);
  sdk::ConsentPrompt::ShowPrivacyOptions([self](const std::optional<sdk::ConsentError>& error) {
    UmpManager* u = self.get();
    if (!u) return;
    // The new answer stands on its own: a withdrawn consent must not keep the earlier verdict.
    if (!error) u->ispersonlizd = u'\0';
    u->OnDismissForm(error);
  });
}

void UmpManager::Restart() {
  // The consent answer is the consent record's, not a preference: the player changes it from the
  // settings' privacy choices.
  engine::Prefs::DeleteAll();
  app()->LoadScene(app()->activeSceneIndex());
}

}  // namespace game
