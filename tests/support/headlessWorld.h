#pragma once
// A scene on the headless backends, stepped frame by frame with a fixed frame time.
#include <vector>

#include "platform/headless/headlessBackend.h"
#include "platform/headless/scriptedAdvertising.h"
#include "platform/scene.h"
#include "platform/settingsStore.h"

namespace testing_support {

struct HeadlessWorld {
  engine::RecordingAudio audio;
  engine::HeadlessApp app;
  engine::SettingsStore settings = engine::SettingsStore::inMemory();
  engine::ScriptedAdvertising ads;
  engine::Scene scene{engine::Services{&audio, &app, &settings, &ads}};

  HeadlessWorld() {
    engine::setUnknownCallsFatal(scene, true);  // the tests stop at the first unknown name
    audio.setClock(&scene.time());
    ads.setClock(&scene.time());
  }

  void frame(double dt = 1.0 / 60.0, std::vector<engine::InputEvent> events = {}) {
    scene.runFrame(engine::InputFrame{dt, std::move(events)});
    scene.endFrame();
  }
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
};

}  // namespace testing_support
