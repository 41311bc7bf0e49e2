/*
 * Holds one AdBehaviour in the current StandIns and decides whether a load fills. Use assigns over
 * the stored value, so a reference obtained earlier from Current sees the new settings.
 */
#include "sdk/AdBehaviour.hpp"

#include "engine/Random.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

AdBehaviour& Stored() { return StandIns::Current().Of<AdBehaviour>(); }

}  // namespace

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::Banner:
      return "banner";
    case AdKind::MediumRectangle:
      return "mrec";
    case AdKind::AppOpen:
      return "appOpen";
  }
  return "?";
}

NetworkBehaviour AdBehaviour::Defaults(std::string name, double paid) {
  NetworkBehaviour n;
  n.name = std::move(name);
  for (auto& f : n.formats) f.paidValue = paid;
  return n;
}

void AdBehaviour::Use(AdBehaviour behaviour) { Stored() = std::move(behaviour); }
const AdBehaviour& AdBehaviour::Current() { return Stored(); }

bool DrawFill(const FormatBehaviour& format) {
  // Fixed rates return before the draw and leave the random sequence untouched. At 0.3, a draw of
  // 0.29 fills and 0.3 does not.
  if (format.fill >= 1) return true;
  if (format.fill <= 0) return false;
  return engine::Random::value() < format.fill;
}

}  // namespace sdk
