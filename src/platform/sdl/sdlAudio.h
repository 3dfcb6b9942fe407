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

// A clip's samples as raw PCM in `to`, a slice of frames per step, so a long clip can be
// converted over several frames. The clip must outlive it.
class ClipConversion {
 public:
  static constexpr size_t kSliceFrames = 16384;
  ClipConversion(const AudioClip& clip, const OutputFormat& to);
  ~ClipConversion();
  ClipConversion(const ClipConversion&) = delete;
  ClipConversion& operator=(const ClipConversion&) = delete;
  // True once the whole clip is converted (or found not to convert).
  bool step(size_t frames = kSliceFrames);
  // Once done: the PCM, empty when SDL cannot convert the samples.
  std::vector<uint8_t> take() { return std::move(out_); }

 private:
  void drain();
  const AudioClip& clip_;
  size_t channels_, frames_ = 0, at_ = 0, wanted_ = 0;
  SDL_AudioStream* stream_ = nullptr;
  std::vector<uint8_t> out_;
};

// All at once.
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
  bool prepare(const AudioClip& clip, double seconds) override;

 private:
  struct Chunk {
    std::string path;
    size_t sampleCount = 0;
    std::vector<uint8_t> pcm;  // the mixer reads it in place
    Mix_Chunk* chunk = nullptr;
    std::unique_ptr<ClipConversion> conversion;  // until the chunk is made
  };
  SdlMixerAudio() = default;
  Chunk& entryFor(const AudioClip& clip);
  // Goes on converting for about `seconds`; true once the chunk is made (or cannot be).
  bool convert(Chunk& c, double seconds);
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
