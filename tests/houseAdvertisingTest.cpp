// The house advertisement: its card over the Canvas, the game paused beneath it, the close
// button only after the countdown, and presses on the card going nowhere else.
#include <gtest/gtest.h>

#include "platform/headless/headlessBackend.h"
#include "platform/scene.h"
#include "platform/settingsStore.h"
#include "platform/ui/ui.h"
#include "startup/houseAdvertising.h"

namespace {

namespace ui = engine::ui;
using T = engine::InputEvent::Type;

// The scene takes the addresses of the four members above it, so they must be declared before it:
// they are built first and destroyed after it.
struct HouseWorld {
  engine::RecordingAudio audio;
  engine::HeadlessApp app;
  engine::SettingsStore settings = engine::SettingsStore::inMemory();
  startup::HouseAdvertising house;
  engine::Scene scene{engine::Services{&audio, &app, &settings, &house}};
  int clicksBeneath = 0;

  HouseWorld() {
    audio.setClock(&scene.time());
    engine::GameObject& canvas = scene.createObject(ui::Canvas::kObjectName);
    canvas.addComponent<ui::Canvas>();
    // A full-screen button beneath, as a results screen would have.
    engine::GameObject& beneath = ui::createElement(canvas, "Beneath");
    ui::RectTransform::of(beneath)->stretch();
    beneath.addComponent<ui::Image>();
    beneath.addComponent<ui::Button>().onClick.add([this] { ++clicksBeneath; });
  }
  void frame(std::vector<engine::InputEvent> events = {}) {
    scene.runFrame(engine::InputFrame{1.0 / 60.0, std::move(events)});
    scene.endFrame();
  }
  // The product is cut to whole frames: 0.6 s runs 36 of them, 3.0 s runs 180.
  void seconds(double s) {
    for (int i = 0; i < int(s * 60.0); ++i) frame();
  }
  // Press and release go into separate frames, so a tap moves the scene on by two frames.
  void tap(engine::Vec2 at) {
    for (T type : {T::PointerDown, T::PointerUp}) {
      engine::InputEvent e;
      e.type = type;
      e.position = at;
      frame({e});
    }
  }
  // Looked up afresh on each call, so a closed card gives null and not a stale pointer.
  engine::GameObject* card() const { return scene.find(startup::HouseAdvertising::kCardPath); }
};

TEST(HouseAdvertising, TheCardPausesTheGameTakesEveryPressAndClosesAfterItsCountdown) {
  HouseWorld w;
  auto ad = w.house.createInterstitial("");
  ad->loadAd();
  w.frame();
  EXPECT_FALSE(ad->isLoaded());
  w.seconds(0.6);
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  // Showing uses the loaded advertisement up at once, before a frame has run.
  EXPECT_FALSE(ad->isLoaded());
  w.frame();
  ASSERT_NE(w.card(), nullptr);
  EXPECT_EQ(w.scene.time().timeScale(), 0.0f);
  EXPECT_FALSE(w.card()->find("Panel/CloseBtn")->activeSelf());

  w.tap({20.0f, 20.0f});  // on the dimmed backdrop, over the button beneath
  EXPECT_EQ(w.clicksBeneath, 0);
  EXPECT_NE(w.card(), nullptr);

  // Game time stands still here, so the countdown can only pass if it runs on unscaled time.
  w.seconds(3.0);
  ASSERT_TRUE(w.card()->find("Panel/CloseBtn")->activeSelf());
  w.tap(*ui::screenCentreOf(w.scene,
                            std::string(startup::HouseAdvertising::kCardPath) + "/Panel/CloseBtn"));
  w.frame();
  EXPECT_EQ(w.card(), nullptr);
  EXPECT_FALSE(w.house.showing());
  EXPECT_EQ(w.scene.time().timeScale(), 1.0f);
  // A press on the close button must not count as a press on the advertisement itself.
  EXPECT_TRUE(w.app.openedUrls().empty());
  // The same point as before now reaches the button beneath, which shows that the card alone had
  // held the press back.
  w.tap({20.0f, 20.0f});
  EXPECT_EQ(w.clicksBeneath, 1);
}

TEST(HouseAdvertising, AGamePausedBeforeTheCardStaysPausedAfterIt) {
  HouseWorld w;
  // With a scale of 0 beforehand, a card that simply set 1 on closing would wrongly start the game
  // again.
  w.scene.time().setTimeScale(0.0f);
  auto ad = w.house.createInterstitial("");
  ad->loadAd();
  w.seconds(0.6);
  ad->show();
  w.seconds(3.2);
  w.house.close(w.scene);
  EXPECT_EQ(w.scene.time().timeScale(), 0.0f);
}

}  // namespace
