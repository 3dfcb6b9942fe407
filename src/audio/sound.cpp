#include "game/mainScript.h"

void mainScript::setMenuMusicVol() {
  if (musicSource) musicSource->setVolume(store().getFloat("musicVol", 0.7f));
}

void mainScript::playSoundFX(const engine::AudioClip* clip, float vol) {
  if (!soundEnabled || !clip || !audioComponent) return;
  audioComponent->setVolume(vol);
  audioComponent->playOneShot(*clip);
}

// Filled in with the interface sounds.
void mainScript::playButtonClickSound() {}
