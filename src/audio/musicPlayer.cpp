/*
 * Checks at each update whether the music source has fallen silent and, if the stored volume
 * allows, starts a randomly drawn track on it.
 */
#include "audio/musicPlayer.h"

#include "platform/gameObject.h"
#include "platform/scene.h"
#include "platform/settingsStore.h"
#include "save/storedValues.h"

void musicPlayer::awake() { musicArray = {"208", "208"}; }

void musicPlayer::start() { thisAudioSource = gameObject().getComponent<engine::AudioSource>(); }

// At volume 0 nothing new starts; a track already playing runs on, silent.
void musicPlayer::update() {
  if (!thisAudioSource || musicArray.empty()) return;
  if (saved::readFloat(scene().settings(), "musicVol", 0.7f) > 0.0f &&
      !thisAudioSource->isPlaying())
    playRandomTrack();
}

void musicPlayer::playRandomTrack() {
  // The upper bound is excluded, so two entries give index 0 or 1. The list must not be empty,
  // which update() checks first.
  const std::string& track =
      musicArray[size_t(scene().app().random().range(0, int(musicArray.size())))];
  const engine::AudioClip* clip = scene().clips().find("Musics/" + track);
  if (!clip) return;
  thisAudioSource->clip = clip;
  thisAudioSource->play();
}
