/*
 * Tracks what a source is playing by arithmetic on the app's unscaled clock and passes each change
 * to the platform backend when there is one. Play stores a start time and a length, and the
 * queries compare them with the clock, so nothing ticks. A source with no app reads time 0 and
 * notifies nobody.
 */
#include "engine/Audio.hpp"

#include <algorithm>

#include "engine/App.hpp"

namespace engine {

AudioBackend* AudioSource::backend() const { return app() ? app()->audioBackend() : nullptr; }

static double Now(const Component& c) { return c.app() ? c.app()->unscaledTime() : 0.0; }

void AudioSource::SetLoop(bool l) {
  loop_ = l;
  if (auto* b = backend()) b->Changed(*this);
}
void AudioSource::SetMute(bool m) {
  mute_ = m;
  if (auto* b = backend()) b->Changed(*this);
}
void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (auto* b = backend()) b->Changed(*this);
}

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  startedAt_ = Now(*this);
  // Copied now, so assigning another clip later does not move the end of this one.
  playingLength_ = clip->length;
  if (auto* b = backend()) b->Play(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  if (auto* b = backend()) b->Stop(*this);
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
  if (!c) return;
  double now = Now(*this);
  oneShots_.push_back({c->name, now});
  if (oneShots_.size() > 256) oneShots_.erase(oneShots_.begin());
  // The latest end wins: 3 s begun at 10, then 1 s begun at 11, stays at 13.
  oneShotUntil_ = std::max(oneShotUntil_, now + double(c->length));
  if (auto* b = backend()) b->PlayOneShot(*this, *c, volumeScale);
}

bool AudioSource::isPlaying() const {
  // The flag outlives an unlooped clip's natural end; only Stop clears it.
  if (!playing_) return false;
  if (loop_) return true;
  return Now(*this) < startedAt_ + double(playingLength_);
}

float AudioSource::playbackTime() const {
  if (!isPlaying()) return 0;
  double t = Now(*this) - startedAt_;
  if (loop_ && playingLength_ > 0) t = std::fmod(t, double(playingLength_));
  return float(t);
}

bool AudioSource::oneShotPlaying() const { return Now(*this) < oneShotUntil_; }

void AudioSource::OnEnable() {
  if (playOnAwake && !playing_) Play();
}
void AudioSource::OnDisable() {
  if (playing_) Stop();
}
void AudioSource::OnDestroy() {
  if (auto* b = backend()) b->Released(*this);
}

}  // namespace engine
