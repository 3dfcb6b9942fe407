#include "platform/sdl/sdlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/quietStderr.h"

namespace engine::sdl {

// SDL_AudioCVT rather than an audio stream: in SDL 2.26 a stream's flush drops the
// resampler's tail, cutting a short clip by a sizeable part.
std::vector<uint8_t> convertClip(const AudioClip& clip, const OutputFormat& to) {
  SDL_AudioCVT cvt;
  if (clip.samples.empty() ||
      SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip.channels), clip.sampleRate, to.format,
                        Uint8(to.channels), to.frequency) < 0)
    return {};
  cvt.len = int(clip.samples.size() * sizeof(int16_t));
  std::vector<uint8_t> out(size_t(cvt.len) * size_t(cvt.len_mult));
  std::memcpy(out.data(), clip.samples.data(), size_t(cvt.len));
  cvt.buf = out.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return {};
  out.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  return out;
}

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(std::string& error, int voices) {
  std::unique_ptr<SdlMixerAudio> a(new SdlMixerAudio());
  {
    QuietStderr quiet;
    a->audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    a->mixerOpen_ = a->audioStarted_ && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  if (!a->mixerOpen_) {
    error = SDL_GetError();
    return nullptr;
  }
  // The device may have granted another format than the one asked for.
  Mix_QuerySpec(&a->format_.frequency, &a->format_.format, &a->format_.channels);
  a->channelVoice_.assign(size_t(Mix_AllocateChannels(voices)), -1);
  if (a->format_.format == AUDIO_S16SYS) {
    a->limiter_ = std::make_unique<PeakLimiter>(float(MIX_MAX_VOLUME) / kHeadroomVolume, kCeiling,
                                                kReleaseSeconds, a->format_.frequency);
    Mix_MasterVolume(kHeadroomVolume);
    Mix_SetPostMix(limit, a.get());
  }
  return a;
}

// On the audio thread, which alone touches the limiter once it is set.
void SdlMixerAudio::limit(void* self, Uint8* stream, int bytes) {
  const SdlMixerAudio& a = *static_cast<const SdlMixerAudio*>(self);
  const size_t channels = size_t(std::max(1, a.format_.channels));
  a.limiter_->process(reinterpret_cast<int16_t*>(stream),
                      size_t(bytes) / (sizeof(int16_t) * channels), int(channels));
}

SdlMixerAudio::~SdlMixerAudio() {
  if (mixerOpen_) {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
  }
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Converted once per clip; the path and length guard against a new clip at a freed address.
Mix_Chunk* SdlMixerAudio::chunkFor(const AudioClip& clip) {
  Chunk& c = chunks_[&clip];
  if (c.chunk && c.path == clip.path && c.sampleCount == clip.samples.size()) return c.chunk;
  if (c.chunk) Mix_FreeChunk(c.chunk);
  c.path = clip.path;
  c.sampleCount = clip.samples.size();
  c.pcm = convertClip(clip, format_);
  c.chunk = c.pcm.empty() ? nullptr : Mix_QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
  return c.chunk;
}

int SdlMixerAudio::channelOf(int voice) const {
  auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
  return voice < 0 || it == channelVoice_.end() ? -1 : int(it - channelVoice_.begin());
}

int SdlMixerAudio::play(const Play& p) {
  const int voice = nextVoice_++;
  Mix_Chunk* chunk = p.clip ? chunkFor(*p.clip) : nullptr;
  const int channel = chunk ? Mix_PlayChannel(-1, chunk, p.loop ? -1 : 0) : -1;
  if (channel < 0 || channel >= int(channelVoice_.size())) return voice;
  channelVoice_[size_t(channel)] = voice;
  setVolume(voice, p.volume);
  return voice;
}

void SdlMixerAudio::stop(int voice) {
  const int channel = channelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelVoice_[size_t(channel)] = -1;
}

// A channel that finished and was reused reports its new voice, never the old one.
bool SdlMixerAudio::isPlaying(int voice) const {
  const int channel = channelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudio::setVolume(int voice, float volume) {
  const int channel = channelOf(voice);
  if (channel >= 0)
    Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace engine::sdl
