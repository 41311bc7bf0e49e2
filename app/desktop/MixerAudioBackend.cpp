/*
 * Turns the engine's audio calls into SDL_mixer channel operations. Channels fall into two ranges:
 * the low, reserved ones are handed out one per source and kept until Released, while the rest
 * serve one-shots, which the mixer places itself. Play and PlayOneShot both get their samples
 * through Load, whose cache owns the chunks until the destructor. Sources are known by a packed
 * id, not by pointer, so the maps hold no reference to them. Changed applies a source's volume
 * again to its own channel and to its one-shots still sounding.
 */
#include "app/desktop/MixerAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/QuietSoundOpen.hpp"
#include "engine/Log.hpp"

namespace oneline {

namespace {
constexpr int kSourceChannels = 16;   // reserved, one per source
constexpr int kOneShotChannels = 16;  // shared; grows when every one is busy
}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* c) const {
  if (c) Mix_FreeChunk(c);
}

engine::Expected<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::Open() {
  using R = engine::Expected<std::unique_ptr<MixerAudioBackend>>;
  // Lives until Open returns, so the sound library's own messages stay quiet while the device is
  // being opened.
  QuietSoundOpen quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return R::Error(std::string("SDL audio: ") + SDL_GetError());
  // 44.1 kHz, signed 16-bit, stereo; a buffer of 1024 sample frames is about 23 ms of sound.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The text is copied before the subsystem shuts down, which could replace the error it came
    // from.
    std::string error = std::string("SDL_mixer: cannot open the audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return R::Error(error);
  }
  // Made only after both SDL audio and the mixer have opened, so the destructor has both to undo.
  std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
  b->allocated_ = Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
  b->reserved_ = Mix_ReserveChannels(kSourceChannels);
  b->channelTaken_.assign(size_t(b->reserved_), false);
  return R(std::move(b));
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  chunks_.clear();  // chunks go before the device
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The index fills the high half and the generation the low one: index 3, generation 2 gives
// 0x300000002. A reused index with a new generation is thus a different source.
uint64_t MixerAudioBackend::Key(const engine::AudioSource& source) {
  engine::ObjectId id = source.instanceId();
  return (uint64_t(id.index) << 32) | id.generation;
}

Mix_Chunk* MixerAudioBackend::Load(const engine::AudioClip& clip) {
  if (clip.path.empty()) return nullptr;
  auto it = chunks_.find(clip.path);
  if (it != chunks_.end()) return it->second.get();
  Chunk chunk(Mix_LoadWAV(clip.path.c_str()));
  if (!chunk) {
    lastLoadError_ = clip.path;
    engine::Debug::LogError("audio clip \"" + clip.name + "\": cannot load " + clip.path + ": " + Mix_GetError());
  }
  // Taken before the move empties `chunk`; it stays valid as long as the cache entry.
  Mix_Chunk* raw = chunk.get();
  chunks_.emplace(clip.path, std::move(chunk));
  return raw;
}

int MixerAudioBackend::Volume(const engine::AudioSource& source, float scale) {
  if (source.mute()) return 0;
  float v = std::clamp(source.volume() * scale, 0.0f, 1.0f);
  // Volume 0.5 at scale 0.5 gives 0.25, which is 32 of the mixer's 128.
  return int(std::lround(v * MIX_MAX_VOLUME));
}

int MixerAudioBackend::ChannelFor(const engine::AudioSource& source) {
  uint64_t key = Key(source);
  if (auto it = channels_.find(key); it != channels_.end()) return it->second;
  auto free = std::find(channelTaken_.begin(), channelTaken_.end(), false);
  if (free == channelTaken_.end()) {
    // More sources than reserved channels: reserve more, taking them from the shared ones.
    int want = reserved_ + kSourceChannels;
    // With 16 reserved and 32 allocated, the 17th source wants 32 reserved and so 48 allocated,
    // which leaves 16 for one-shots. The source then gets channel 16.
    if (allocated_ < want + kOneShotChannels) allocated_ = Mix_AllocateChannels(want + kOneShotChannels);
    reserved_ = Mix_ReserveChannels(want);
    channelTaken_.resize(size_t(reserved_), false);
    free = std::find(channelTaken_.begin(), channelTaken_.end(), false);
    if (free == channelTaken_.end()) return -1;
  }
  *free = true;
  // The position in channelTaken_ is the channel number, since reserved channels are numbered from
  // 0.
  int channel = int(free - channelTaken_.begin());
  channels_[key] = channel;
  return channel;
}

void MixerAudioBackend::Play(engine::AudioSource& source) {
  if (!source.clip) return;
  Mix_Chunk* chunk = Load(*source.clip);
  int channel = ChannelFor(source);
  if (!chunk || channel < 0) return;
  // Playing on the source's own channel replaces whatever it played, from the clip's start.
  Mix_HaltChannel(channel);
  Mix_Volume(channel, Volume(source));
  // The mixer counts repeats after the first play: -1 loops until halted, 0 plays once.
  Mix_PlayChannel(channel, chunk, source.loop() ? -1 : 0);
}

void MixerAudioBackend::Stop(engine::AudioSource& source) {
  if (auto it = channels_.find(Key(source)); it != channels_.end()) Mix_HaltChannel(it->second);
}

// A channel may have gone on to another sound since the entry was made, so it must still be
// playing the same chunk to count.
void MixerAudioBackend::DropFinishedOneShots() {
  std::erase_if(oneShots_,
                [](const OneShot& o) { return !Mix_Playing(o.channel) || Mix_GetChunk(o.channel) != o.chunk; });
}

void MixerAudioBackend::PlayOneShot(engine::AudioSource& source, const engine::AudioClip& clip, float volumeScale) {
  Mix_Chunk* chunk = Load(clip);
  if (!chunk) return;
  DropFinishedOneShots();
  // -1 picks a free channel outside the reserved range; a negative result means all of those are
  // busy.
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    allocated_ = Mix_AllocateChannels(allocated_ + kOneShotChannels);
    channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;
  }
  Mix_Volume(channel, Volume(source, volumeScale));
  oneShots_.push_back({Key(source), channel, volumeScale, chunk});
}

void MixerAudioBackend::Changed(engine::AudioSource& source) {
  uint64_t key = Key(source);
  if (auto it = channels_.find(key); it != channels_.end()) Mix_Volume(it->second, Volume(source));
  DropFinishedOneShots();
  for (const OneShot& o : oneShots_)
    if (o.source == key) Mix_Volume(o.channel, Volume(source, o.scale));
}

void MixerAudioBackend::Released(engine::AudioSource& source) {
  uint64_t key = Key(source);
  if (auto it = channels_.find(key); it != channels_.end()) {
    // Halted before the channel is given back, so its next owner does not inherit a sound.
    Mix_HaltChannel(it->second);
    channelTaken_[size_t(it->second)] = false;
    channels_.erase(it);
  }
  // One-shots sound on after their source is gone, as a finished effect should; they just stop
  // following it.
  std::erase_if(oneShots_, [key](const OneShot& o) { return o.source == key; });
}

int MixerAudioBackend::ChannelOf(const engine::AudioSource& source) const {
  auto it = channels_.find(Key(source));
  return it == channels_.end() ? -1 : it->second;
}

// The test for a negative channel matters: to the mixer, -1 means all channels, not none.
bool MixerAudioBackend::ChannelPlaying(int channel) const { return channel >= 0 && Mix_Playing(channel) != 0; }

// Passing -1 as the volume asks for the current one without changing it.
int MixerAudioBackend::ChannelVolume(int channel) const { return channel >= 0 ? Mix_Volume(channel, -1) : 0; }

std::vector<int> MixerAudioBackend::OneShotChannels(const engine::AudioSource& source) {
  DropFinishedOneShots();
  std::vector<int> out;
  for (const OneShot& o : oneShots_)
    if (o.source == Key(source)) out.push_back(o.channel);
  return out;
}

}  // namespace oneline
