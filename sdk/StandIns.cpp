#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

StandIns*& Installed() {
  static StandIns* standIns = nullptr;
  return standIns;
}

}  // namespace

StandIns::~StandIns() {
  if (Installed() == this) Installed() = nullptr;
}

StandIns& StandIns::Current() {
  static StandIns own;
  StandIns* standIns = Installed();
  return standIns ? *standIns : own;
}

void StandIns::Install(StandIns* standIns) { Installed() = standIns; }

StandIns* StandIns::installed() { return Installed(); }

}  // namespace sdk
