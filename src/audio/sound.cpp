/*
 * Applies the stored music volume and plays sound effects through the one audio component in the
 * game state, which stays unused while sound is off.
 */
#include "game/mainScript.h"
#include "save/storedValues.h"

void mainScript::setMenuMusicVol() {
  if (musicSource) musicSource->setVolume(saved::readFloat(store(), "musicVol", 0.7f));
}

void mainScript::onMusicSliderValueChange(float val) {
  // Stored first, because setMenuMusicVol reads the volume back from the store.
  store().setFloat("musicVol", val);
  setMenuMusicVol();
}

void mainScript::playSoundFX(const engine::AudioClip* clip, float vol) {
  GameState& state = gameState(scene());
  if (!state.soundEnabled || !clip || !state.audioComponent) return;
  state.audioComponent->setVolume(vol);
  state.audioComponent->playOneShot(*clip);
}

void mainScript::playRandomSoundFX(std::span<const engine::AudioClip* const> clips, float vol) {
  // An empty set would leave no valid index to draw.
  if (clips.empty()) return;
  playSoundFX(clips[size_t(scene().app().random().range(0, int(clips.size())))], vol);
}

void mainScript::playButtonClickSound() { playSoundFX(buttonClickSound, 1.0f); }

void mainScript::playGameWinSoundInvoke() { playSoundFX(gameWinSound, 1.0f); }
