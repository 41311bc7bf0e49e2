#pragma once
#include <array>

#include "engine/App.hpp"
#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/UI.hpp"
#include "sdk/consent/ConsentService.hpp"

namespace sdk {

// The consent form as the player sees it: a title, a short explanation, the framework's ten purposes
// with a switch each ("ConsentPurpose1".."ConsentPurpose10"), and "Accept all"
// ("ConsentAcceptAllButton"), "Reject all" ("ConsentRejectAllButton") and "Save choices"
// ("ConsentSaveButton"). It lives on a canvas of its own drawn over every other, and its scrim takes
// every touch while it is open.
class ConsentDialog : public engine::Component {
 public:
  // Builds the dialog, closed, under "ConsentCanvas"; returns the panel "ConsentDialog", which is
  // active exactly while the dialog is open. The last one built is the one a form presents.
  static engine::GameObject* Build(engine::App& app);
  // The live dialog, if one was built and its scene is still there.
  static ConsentDialog* Current();

  static const std::array<const char*, kPurposeCount>& PurposeNames();

  // Sets the switches from the stored choice and opens; `dismissed` runs in a later frame, after the
  // player's choice is stored.
  void Open(ConsentCallback dismissed);
  bool isOpen() const;

  void Toggle(int purpose);  // 1..10
  void AcceptAll();
  void RejectAll();
  void Save();

  const std::array<bool, kPurposeCount>& purposes() const { return purposes_; }

 private:
  void Choose(const std::array<bool, kPurposeCount>& purposes);
  void ShowSwitches();

  std::array<bool, kPurposeCount> purposes_{};
  std::array<engine::Ref<engine::Image>, kPurposeCount> switches_;
  engine::Ref<engine::GameObject> panel_;
  ConsentCallback dismissed_;
};

}  // namespace sdk
