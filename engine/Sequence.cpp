/*
 * Forwards each building call to the shared SequenceCore and logs the reason when the core
 * refuses. Each call returns a copy of the handle on the same core, so calls can be chained and
 * any copy goes on building the same timeline. On a handle without a core the calls do nothing.
 */
#include "engine/Sequence.hpp"

#include <string>

#include "engine/Log.hpp"
#include "engine/SequenceCore.hpp"

namespace engine {
namespace {

// An empty reason means the request was accepted.
void Report(const char* operation, const std::string& why) {
  if (!why.empty()) Debug::LogError(std::string("Sequence.") + operation + ": " + why);
}

}  // namespace

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

// The static cast holds because the constructor accepts no other kind of core.
SequenceCore* Sequence::sequence() const { return static_cast<SequenceCore*>(core_.get()); }

Sequence Sequence::Append(const Tween& tween) {
  if (auto* s = sequence()) Report("Append", s->Append(tween.core()));
  return *this;
}

Sequence Sequence::Join(const Tween& tween) {
  if (auto* s = sequence()) Report("Join", s->Join(tween.core()));
  return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto* s = sequence()) Report("Insert", s->Insert(atSeconds, tween.core()));
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
  if (auto* s = sequence()) Report("AppendInterval", s->AppendInterval(seconds));
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = sequence()) Report("AppendCallback", s->AppendCallback(std::move(callback)));
  return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto* s = sequence()) Report("InsertCallback", s->InsertCallback(atSeconds, std::move(callback)));
  return *this;
}

}  // namespace engine
