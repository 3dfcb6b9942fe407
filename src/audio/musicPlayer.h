#pragma once
// Keeps the background music going on its source while the music volume is above zero.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"

class musicPlayer : public engine::Behaviour<musicPlayer> {
 public:
  engine::AudioSource* thisAudioSource = nullptr;
  std::vector<std::string> musicArray;

  void awake() override;
  void start() override;
  void update() override;

 private:
  void playRandomTrack();
};
