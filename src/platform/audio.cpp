/*
 * Stores clips at stable addresses and plays them through the scene's device. A source tracks one
 * restartable voice apart from its overlapping one-shots, and the two are stopped by different
 * rules.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/gameObject.h"
#include "platform/scene.h"

namespace engine {

const AudioClip& AudioClips::add(AudioClip clip) {
  auto& slot = clips_[clip.path];
  // Replacing keeps the address, so sources holding it play the new samples.
  if (slot) {
    *slot = std::move(clip);
  } else {
    slot = std::make_unique<AudioClip>(std::move(clip));
  }
  return *slot;
}

const AudioClip* AudioClips::find(const std::string& path) const {
  auto it = clips_.find(path);
  return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<const AudioClip*> AudioClips::all() const {
  std::vector<const AudioClip*> out;
  for (const auto& [path, clip] : clips_) out.push_back(clip.get());
  return out;
}

AudioDevice& AudioSource::device() const { return scene().audio(); }

void AudioSource::play() {
  // The old voice ends even when no clip is set.
  stop();
  if (!clip) return;
  voice_ = device().play({clip, gameObject().name(), volume, loop});
}

void AudioSource::stop() {
  // One-shots are left running here; only onDestroy cuts them off.
  if (voice_ >= 0) device().stop(voice_);
  voice_ = -1;
}

void AudioSource::onDestroy() {
  stop();
  for (int v : oneShots_) device().stop(v);
  oneShots_.clear();
}

void AudioSource::playOneShot(const AudioClip& shot, float volumeScale) {
  // Finished voices are dropped first, or the list would grow with every shot.
  std::erase_if(oneShots_, [&](int v) { return !device().isPlaying(v); });
  oneShots_.push_back(device().play({&shot, gameObject().name(), volume * volumeScale, false}));
}

// One-shots count too, which playRailHit relies on to find its channel idle.
bool AudioSource::isPlaying() const {
  if (voice_ >= 0 && device().isPlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](int v) { return device().isPlaying(v); });
}

void AudioSource::setVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  // Only the source's own voice changes; one-shots keep their starting volume.
  if (voice_ >= 0) device().setVolume(voice_, volume);
}

}  // namespace engine
