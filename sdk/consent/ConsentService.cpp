/*
 * Works out the consent status from a stored record, the configured region and whether an update
 * has finished. The choice itself lives in the default preference values, while the region, the
 * last query and the test switches live in State. Update and Load answer through Later.
 * ConsentPrompt opens the ConsentDialog, whose answer comes back through StoreChoice and from then
 * on decides Status and CanRequestAds.
 */
#include "sdk/consent/ConsentService.hpp"

#include <set>
#include <utility>

#include "engine/App.hpp"
#include "engine/MainThreadQueue.hpp"
#include "engine/TextStore.hpp"
#include "sdk/StandIns.hpp"
#include "sdk/consent/ConsentDialog.hpp"

namespace sdk {
namespace {

struct State {
  ConsentRegion region = ConsentRegion::EEA;
  ConsentQuery query;
  bool updated = false;  // the status is not yet determined until the first update
  int updates = 0;
  bool formAvailable = true;
  std::set<ConsentService::Step> failing;
};

State& S() { return StandIns::Current().Of<State>(); }

// Later, on the main thread: through the running app's queue, in place without one.
void Later(std::function<void()> work) {
  if (engine::App::HasCurrent())
    engine::App::Current().mainThread()->Post(std::move(work));
  else
    work();
}

// Codes 1 to 3 follow the steps, and ShowPrivacyOptions uses 4 for its own refusal. The final
// return is reached only by a value outside the enum.
ConsentError ErrorFor(ConsentService::Step step) {
  switch (step) {
    case ConsentService::Step::Update:
      return {1, "consent information could not be updated"};
    case ConsentService::Step::Load:
      return {2, "the consent form could not be loaded"};
    case ConsentService::Step::Show:
      return {3, "the consent form could not be shown"};
  }
  return {0, "unknown"};
}

}  // namespace

void ConsentService::Configure(ConsentRegion region) { S().region = region; }
ConsentRegion ConsentService::region() { return S().region; }

void ConsentService::Update(const ConsentQuery& query, ConsentCallback done) {
  State& s = S();
  s.query = query;
  ++s.updates;
  // The outcome is fixed at the time of the call, so a SetFailure made before the callback runs
  // does not change it. The query and the count are recorded even for an update that fails.
  bool fail = fails(Step::Update);
  Later([done = std::move(done), fail] {
    // A failed update leaves the updated flag as it was, so an earlier success still counts.
    if (fail) return done(ErrorFor(Step::Update));
    S().updated = true;
    done(std::nullopt);
  });
}

bool ConsentService::IsFormAvailable() { return S().formAvailable; }

ConsentNeed ConsentService::Status() {
  const State& s = S();
  // The order of the checks matters: before the first successful update even a stored choice reads
  // as not yet determined, and afterwards a stored choice outranks the region.
  if (!s.updated) return ConsentNeed::NotYetDetermined;
  if (engine::DefaultValues::HasKey(kPurposeConsentsKey)) return ConsentNeed::Obtained;
  return s.region == ConsentRegion::EEA ? ConsentNeed::Required : ConsentNeed::NotRequired;
}

// Does not look at the updated flag, so with a stored choice this is true even while Status still
// says not yet determined.
bool ConsentService::CanRequestAds() {
  return engine::DefaultValues::HasKey(kPurposeConsentsKey) || S().region == ConsentRegion::Other;
}

bool ConsentService::PrivacyOptionsRequired() { return S().region == ConsentRegion::EEA; }

const ConsentQuery& ConsentService::lastQuery() { return S().query; }
int ConsentService::updates() { return S().updates; }

void ConsentService::StoreChoice(const std::array<bool, kPurposeCount>& purposes) {
  std::string text;
  // Position i stands for purpose i + 1: with only purposes 1 and 3 allowed the text is
  // "1010000000".
  for (bool p : purposes) text += p ? '1' : '0';
  engine::DefaultValues::SetStrings(
      {{kPurposeConsentsKey, text}, {kGdprAppliesKey, S().region == ConsentRegion::EEA ? "1" : "0"}});
}

std::array<bool, kPurposeCount> ConsentService::StoredPurposes() {
  std::string text = engine::DefaultValues::GetString(kPurposeConsentsKey);
  std::array<bool, kPurposeCount> out{};
  // A text that is too short leaves the remaining purposes off, surplus characters are ignored,
  // and anything but '1' reads as off.
  for (size_t i = 0; i < out.size() && i < text.size(); ++i) out[i] = text[i] == '1';
  return out;
}

// Passing false also writes a record, so a full refusal counts as an answer given, not as a
// question still open.
void ConsentService::AnswerAhead(bool acceptAll) {
  std::array<bool, kPurposeCount> purposes;
  purposes.fill(acceptAll);
  StoreChoice(purposes);
}

void ConsentService::SetFailure(Step step, bool fail) {
  if (fail)
    S().failing.insert(step);
  else
    S().failing.erase(step);
}

bool ConsentService::fails(Step step) { return S().failing.count(step) > 0; }
void ConsentService::SetFormAvailable(bool available) { S().formAvailable = available; }

// ---- ConsentPrompt ----

void ConsentPrompt::Load(Loaded done) {
  bool fail = ConsentService::fails(ConsentService::Step::Load);
  Later([done = std::move(done), fail] {
    if (fail) return done(nullptr, ErrorFor(ConsentService::Step::Load));
    done(std::make_shared<ConsentPrompt>(), std::nullopt);
  });
}

void ConsentPrompt::ShowPrivacyOptions(ConsentCallback dismissed) {
  if (!ConsentService::PrivacyOptionsRequired()) {
    Later([dismissed = std::move(dismissed)] { dismissed(ConsentError{4, "privacy options are not required here"}); });
    return;
  }
  // A local form is enough: Present hands the callback to the dialog or to Later, and neither
  // keeps a reference to the form.
  ConsentPrompt form;
  form.Present(std::move(dismissed));
}

void ConsentPrompt::Present(ConsentCallback dismissed) {
  if (ConsentService::fails(ConsentService::Step::Show)) {
    Later([dismissed = std::move(dismissed)] { dismissed(ErrorFor(ConsentService::Step::Show)); });
    return;
  }
  // A dialog that is still live is reused; otherwise one is built on demand, which needs a running
  // app. Without either, the caller gets the Show error.
  ConsentDialog* dialog = ConsentDialog::Current();
  if (!dialog && engine::App::HasCurrent()) {
    ConsentDialog::Build(engine::App::Current());
    dialog = ConsentDialog::Current();
  }
  if (!dialog) {
    Later([dismissed = std::move(dismissed)] { dismissed(ErrorFor(ConsentService::Step::Show)); });
    return;
  }
  // Counts only presentations that reach the dialog, not those that ended in an error above.
  ++presented_;
  dialog->Open(std::move(dismissed));
}

}  // namespace sdk
