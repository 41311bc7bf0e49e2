/*
 * Passes the engine's audio calls on to the page's onelineAudio object, which does the playing.
 * Each source is known there by a number from Key, and Gain folds mute and volume into one value.
 * No playing state is kept on this side.
 */
#include "app/web/WebAudioBackend.hpp"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(void, oneline_audio_play, (double id, const char* path, int loop, float gain), {
  Module.onelineAudio.play(id, UTF8ToString(path), loop != 0, gain);
});
EM_JS(void, oneline_audio_stop, (double id), { Module.onelineAudio.stop(id); });
EM_JS(void, oneline_audio_one_shot, (double id, const char* path, float gain, float scale), {
  Module.onelineAudio.oneShot(id, UTF8ToString(path), gain, scale);
});
EM_JS(void, oneline_audio_gain, (double id, float gain), { Module.onelineAudio.gain(id, gain); });
EM_JS(void, oneline_audio_release, (double id), { Module.onelineAudio.release(id); });
// clang-format on

namespace oneline {

// Packs index and generation into one number: index 3 and generation 7 give 3 * 4294967296 + 7 =
// 12884901895. A double holds whole numbers exactly up to 2^53, so with a 32-bit generation the
// index has to stay below 2^21 for keys to be distinct.
double WebAudioBackend::Key(const engine::AudioSource& source) {
  engine::ObjectId id = source.instanceId();
  return double(id.index) * 4294967296.0 + double(id.generation);
}

float WebAudioBackend::Gain(const engine::AudioSource& source, float scale) {
  if (source.mute()) return 0;
  // Volume 0.8 at scale 1.5 would be 1.2 and is cut to 1.
  return std::clamp(source.volume() * scale, 0.0f, 1.0f);
}

void WebAudioBackend::Play(engine::AudioSource& source) {
  // Without a clip or path there is nothing to load, and the page is not called.
  if (!source.clip || source.clip->path.empty()) return;
  oneline_audio_play(Key(source), source.clip->path.c_str(), source.loop() ? 1 : 0, Gain(source));
}

void WebAudioBackend::Stop(engine::AudioSource& source) { oneline_audio_stop(Key(source)); }

void WebAudioBackend::PlayOneShot(engine::AudioSource& source, const engine::AudioClip& clip, float volumeScale) {
  if (clip.path.empty()) return;
  // The scale is sent beside the finished gain because Changed later sends the source's gain
  // without it.
  oneline_audio_one_shot(Key(source), clip.path.c_str(), Gain(source, volumeScale), volumeScale);
}

void WebAudioBackend::Changed(engine::AudioSource& source) {
  // The gain of a one-shot is the source's gain times its own scale; the page applies the scale.
  oneline_audio_gain(Key(source), Gain(source));
}

void WebAudioBackend::Released(engine::AudioSource& source) { oneline_audio_release(Key(source)); }

}  // namespace oneline
