#pragma once
// The audio device over SDL_mixer: each voice is one mixer channel while it plays.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/peakLimiter.h"

namespace engine::sdl {

struct OutputFormat {
  int frequency = 44100;
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 2;
};

// A clip's samples as raw PCM in `to`; empty when SDL cannot convert them.
std::vector<uint8_t> convertClip(const AudioClip& clip, const OutputFormat& to);

class SdlMixerAudio : public AudioDevice {
 public:
  static constexpr int kDefaultVoices = 32;
  // Null with SDL's reason in `error` when no output device opens.
  static std::unique_ptr<SdlMixerAudio> open(std::string& error, int voices = kDefaultVoices);
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  int play(const Play& play) override;  // a voice that never plays when all channels are busy
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;

 private:
  struct Chunk {
    std::string path;
    size_t sampleCount = 0;
    std::vector<uint8_t> pcm;  // the mixer reads it in place
    Mix_Chunk* chunk = nullptr;
  };
  SdlMixerAudio() = default;
  Mix_Chunk* chunkFor(const AudioClip& clip);
  int channelOf(int voice) const;

  // Voices mix at half level, then the limiter brings the mix back up below full scale.
  static constexpr int kHeadroomVolume = MIX_MAX_VOLUME / 2;
  static constexpr float kCeiling = 0.9f, kReleaseSeconds = 0.15f;
  static void limit(void* self, Uint8* stream, int bytes);

  bool audioStarted_ = false, mixerOpen_ = false;
  std::unique_ptr<PeakLimiter> limiter_;
  OutputFormat format_;
  std::map<const AudioClip*, Chunk> chunks_;
  std::vector<int> channelVoice_;  // the voice each channel last started; -1 for none
  int nextVoice_ = 0;
};

}  // namespace engine::sdl
