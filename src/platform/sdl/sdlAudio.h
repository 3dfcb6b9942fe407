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

// A clip converted to `to` as it is read, so no converted copy is kept: after its end it
// starts again when it loops, otherwise it gives silence. The clip must outlive it.
class ClipStream {
 public:
  ClipStream(const AudioClip& clip, const OutputFormat& to, bool loop);
  ~ClipStream();
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;
  // The next `bytes` of PCM; silence throughout when SDL cannot convert the samples.
  void read(uint8_t* out, size_t bytes);

 private:
  // As a conversion's: SDL's resampler rounds its position at each slice put.
  static constexpr size_t kSliceFrames = ClipConversion::kSliceFrames;
  const AudioClip& clip_;
  size_t channels_, frames_ = 0, at_ = 0;
  bool loop_;
  SDL_AudioStream* stream_ = nullptr;
  std::vector<int16_t> silence_;  // fed after the end of a clip that does not loop
};

class SdlMixerAudio : public AudioDevice {
 public:
  static constexpr int kDefaultVoices = 32;
  // Longer clips (the music) play through a ClipStream: converted whole, the 60 s song would
  // hold 10.6 MB of device PCM for the session.
  static constexpr float kStreamedSeconds = 10.0f;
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
  // A channel playing a silent chunk for as long as the clip lasts, which a channel effect
  // fills from the stream; -1 when no channel is free.
  int playStreamed(const Play& play);
  static void fillFromStream(int channel, void* pcm, int bytes, void* stream);
  int channelOf(int voice) const;

  // Voices mix at half level, then the limiter brings the mix back up below full scale.
  static constexpr int kHeadroomVolume = MIX_MAX_VOLUME / 2;
  static constexpr float kCeiling = 0.9f, kReleaseSeconds = 0.15f;
  static void limit(void* self, Uint8* stream, int bytes);

  bool audioStarted_ = false, mixerOpen_ = false;
  std::unique_ptr<PeakLimiter> limiter_;
  OutputFormat format_;
  std::map<const AudioClip*, Chunk> chunks_;
  std::vector<uint8_t> silencePcm_;
  Mix_Chunk* silence_ = nullptr;
  std::vector<std::unique_ptr<ClipStream>> streams_;  // by channel, while its effect may run
  std::vector<int> channelVoice_;  // the voice each channel last started; -1 for none
  int nextVoice_ = 0;
};

}  // namespace engine::sdl
