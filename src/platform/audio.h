#pragma once
// Audio: clips registered under resource paths, sources on scene objects, one output device.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace engine {

struct AudioClip {
  std::string path;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
  float length() const {
    return samples.empty() ? 0.0f : float(samples.size()) / float(channels * sampleRate);
  }
};

// Clips by resource path ("Sounds/rail-hit"); the content code registers generated clips.
class AudioClips {
 public:
  const AudioClip& add(AudioClip clip);
  const AudioClip* find(const std::string& path) const;
  std::vector<const AudioClip*> all() const;

 private:
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;
};

// The output. A voice is one playing clip; ids are never reused within a run.
class AudioDevice {
 public:
  struct Play {
    const AudioClip* clip;
    std::string source;  // name of the source's object
    float volume;
    bool loop;
  };
  virtual ~AudioDevice() = default;
  virtual int play(const Play& play) = 0;
  virtual void stop(int voice) = 0;
  virtual bool isPlaying(int voice) const = 0;
  virtual void setVolume(int voice, float volume) = 0;
  // Readies a clip ahead of its first play, working for about `seconds` at most; true once
  // ready, false when the time is up first. A device that plays clips as they are is always
  // ready.
  virtual bool prepare(const AudioClip& /*clip*/, double /*seconds*/) { return true; }
};

class AudioSource : public Behaviour<AudioSource> {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1.0f;
  bool loop = false;

  void play();  // restarts the source's own voice
  void stop();
  void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);  // overlapping allowed
  bool isPlaying() const;
  void setVolume(float v);
  void onDisable() override { stop(); }
  // Its sounds end with it: the clips may go with it (a scene's clips end with the scene),
  // and the device may be reading them on its own thread.
  void onDestroy() override;

 private:
  AudioDevice& device() const;
  int voice_ = -1;
  std::vector<int> oneShots_;
};

}  // namespace engine
