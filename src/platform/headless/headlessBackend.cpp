/*
 * Simulates playback by bookkeeping alone: a play is logged and given a voice whose end time is
 * worked out at once, and isPlaying() compares that end with the game clock. Without a clock the
 * time stays at 0, so a clip of positive length plays until it is stopped.
 */
#include "platform/headless/headlessBackend.h"

#include <algorithm>
#include <limits>

#include "platform/gameTime.h"

namespace engine {

double RecordingAudio::now() const { return time_ ? time_->time() : 0.0; }

int RecordingAudio::play(const Play& p) {
  plays_.push_back({p.clip ? p.clip->path : std::string(), p.source, p.volume, now(), p.loop});
  const double length = p.clip ? p.clip->length() : 0.0;
  const double end = p.loop ? std::numeric_limits<double>::infinity() : now() + length;
  voices_.push_back({nextVoice_, end, p.volume});
  return nextVoice_++;
}

void RecordingAudio::stop(int voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool RecordingAudio::isPlaying(int voice) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.id == voice && now() < v.end; });
}

// Counts calls by clip path: with prepareCalls_ at 3, the first two return false and the third
// true.
bool RecordingAudio::prepare(const AudioClip& clip, double) {
  return ++prepares_[clip.path] >= prepareCalls_;
}

bool RecordingAudio::prepared(const std::string& clip) const {
  const auto it = prepares_.find(clip);
  return it != prepares_.end() && it->second >= prepareCalls_;
}

void RecordingAudio::setVolume(int voice, float volume) {
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

}  // namespace engine
