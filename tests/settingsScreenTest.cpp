/*
 * Runs the whole game against a settings store and checks what the settings and rules screens do
 * to the game state, the store, the sound output and the picture. The world fixture brings the
 * game to its main menu; tests then act through taps, drags or direct slider calls and compare the
 * value in use with the one shown and the one stored. Restart tests build two worlds one after the
 * other on the same file, and the first has to be destroyed before the second opens it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/mainScript.h"
#include "platform/ui/ui.h"
#include "scene/content/resourcePaths.h"
#include "support/gameWorld.h"
#include "support/tempStoreFile.h"

using namespace engine;
using T = InputEvent::Type;
namespace fs = std::filesystem;

using testing_support::TempStoreFile;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Ends in a slash, so a control's name can be appended directly.
const std::string kGroup = "Canvas/Settings/BG/Group0/";

// The whole game resting on its main menu, on an in-memory store or on a real store file.
struct SettingsWorld : testing_support::GameWorld {
  // With an empty path the world keeps the store it was built with. A file's store is moved in
  // before the frames below run, because the restart tests expect the game to start from the
  // values in that file.
  explicit SettingsWorld(const std::string& storeFile = "") {
    if (!storeFile.empty()) {
      SettingsStore::OpenResult opened = SettingsStore::open(storeFile);
      EXPECT_EQ(opened.status, SettingsStore::Status::Opened);
      settings = std::move(opened.store);
    }
    frames(60);
    EXPECT_TRUE(settle());
  }

  mainScript& g() { return *game; }
  // Waits until the button animation's value equals its target exactly, for at most the given
  // number of seconds. Callers check the result, since a screen still in transition would make
  // their later checks meaningless.
  bool settle(double seconds = 3.0) {
    return runUntil([this] { return gameState(scene).btnAnimValue == game->btnAnimTarget; },
                    seconds);
  }
  // A missing path is reported as a failure but still yields (0, 0), so the test goes on instead
  // of reading an empty optional.
  Vec2 centreOf(const std::string& path) {
    const auto at = ui::screenCentreOf(scene, path);
    EXPECT_TRUE(at.has_value()) << path;
    return at.value_or(Vec2(0.0f));
  }
  // The events go in with one frame and a second frame without input follows, so the game can
  // react before the next stage of a gesture.
  void pointer(std::vector<InputEvent> events) {
    frame(kFrame, std::move(events));
    frame(kFrame);
  }
  // A finger put on the slider's middle and moved to the place of the value.
  void drag(const std::string& sliderPath, float value) {
    // The value is turned into a fraction of the slider's range and then into a position across
    // its width. On a slider from 0 to 1 drawn from x = 100 to x = 300, the value 0.25 gives t =
    // 0.25 and x = 150. As the value comes back from a screen position, callers compare it with a
    // tolerance.
    ui::Slider& s = slider(sliderPath);
    const ui::Rect r = ui::RectTransform::of(s.gameObject())->screenRect();
    const float t = (value - s.minValue) / (s.maxValue - s.minValue);
    const Vec2 from = centreOf(sliderPath);
    const Vec2 to{r.min.x + t * r.width(), from.y};
    // Press, move and release are sent separately, two frames each, so a whole drag takes six
    // frames.
    pointer({InputEvent::pointer(T::PointerDown, 0, from)});
    pointer({InputEvent::pointer(T::PointerMove, 0, to)});
    pointer({InputEvent::pointer(T::PointerUp, 0, to)});
  }
  // The path must name an object that carries a slider, because neither lookup is checked for
  // null.
  ui::Slider& slider(const std::string& path) {
    return *scene.find(path)->getComponent<ui::Slider>();
  }
  ui::Toggle& toggle(const std::string& path) {
    return *scene.find(path)->getComponent<ui::Toggle>();
  }
  // Each comparison adds 0 or 1, so the result is the number of logged plays of this clip.
  int playsOf(const std::string& clip) const {
    int n = 0;
    for (const auto& play : audio.plays()) n += play.clip == clip;
    return n;
  }
};

// Counts how often its object comes into view.
struct ShowCounter : Behaviour<ShowCounter> {
  // Attaching the component may itself count as a showing, so tests compare against an earlier
  // reading and not against zero.
  int shown = 0;
  void onEnable() override { ++shown; }
};

}  // namespace

// The neutral values catch a slider moved close to them; values outside the window stay.
TEST(SettingsScreen, SlidersSnapToTheirNeutralValueOnlyInsideTheWindow) {
  struct Case {
    std::string slider;
    float moved, expected;
    const char* key;
  };
  // The cases close in on both edges of each window. For sensitivity 0.95 and 1.07 become 1 while
  // 0.9 and 1.08 stay; for powder -0.0015 and 0.001 become 0 while -0.002 and 0.0016 stay.
  const std::vector<Case> cases = {
      {"SensitivitySlider", 0.95f, 1.0f, "sensitivityValue"},
      {"SensitivitySlider", 1.07f, 1.0f, "sensitivityValue"},
      {"SensitivitySlider", 0.9f, 0.9f, "sensitivityValue"},
      {"SensitivitySlider", 1.08f, 1.08f, "sensitivityValue"},
      {"SensitivitySlider", 1.6f, 1.6f, "sensitivityValue"},
      {"PowderAmountSlider", 0.001f, 0.0f, "powderAmountVal"},
      {"PowderAmountSlider", -0.0015f, 0.0f, "powderAmountVal"},
      {"PowderAmountSlider", -0.002f, -0.002f, "powderAmountVal"},
      {"PowderAmountSlider", 0.0016f, 0.0016f, "powderAmountVal"},
      {"PowderAmountSlider", -0.03f, -0.03f, "powderAmountVal"},
  };
  // One world serves all the cases, so each value is set on top of what the case before left
  // behind.
  SettingsWorld w;
  w.openScreen(Screen::Settings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider + " " + std::to_string(c.moved));
    ui::Slider& s = w.slider(kGroup + c.slider);
    s.setValue(c.moved);
    // The two settings live in different places: sensitivity on the main script, powder in the
    // shared game state.
    const float held = c.slider == "SensitivitySlider" ? w.g().sensitivityValue
                                                       : gameState(w.scene).powderAmountVal;
    EXPECT_EQ(held, c.expected);
    EXPECT_EQ(s.value(), c.expected) << "the slider shows the value in use";
    // The default of -99 matches no expected value, so a key that was never written fails here.
    EXPECT_EQ(w.settings.getFloat(c.key, -99.0f), c.expected);
  }
}

// Whatever calls it, the powder stays inside the slider's range, where the damping still holds
// the pieces back and every shot comes to rest.
TEST(SettingsScreen, ThePowderSetterKeepsToTheSlidersRange) {
  SettingsWorld w;
  const ui::Slider& s = w.slider(kGroup + "PowderAmountSlider");
  const struct {
    // The limits are read from the slider itself, so the test follows a change of its range.
    // Requests of 0.5 and -1 must end at the limits, while 0.01 lies inside and must pass through
    // unchanged.
    float asked, held;
  } cases[] = {{0.5f, s.maxValue}, {-1.0f, s.minValue}, {0.01f, 0.01f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // Calls the handler directly, without the slider, which would otherwise be able to limit the
    // value first.
    w.g().onPowderAmountSliderValueChange(c.asked);
    EXPECT_EQ(gameState(w.scene).powderAmountVal, c.held);
    EXPECT_EQ(w.settings.getFloat("powderAmountVal", -99.0f), c.held);
  }
  // The sum stays below one only while the slider's maximum is under 0.02; the 0.01 used above
  // gives 0.99.
  EXPECT_LT(0.98f + s.maxValue, 1.0f) << "the striker's damping factor stays below one";
}

// Steps through the whole cycle from MED over FULL, LONG and NO back to MED, and after each press
// compares the guide in use, its picture, its label and the stored number.
TEST(SettingsScreen, FourPressesOfTheGuideButtonComeBackToTheStartingGuide) {
  SettingsWorld w;
  w.openScreen(Screen::Settings);
  ui::Image& picture = *w.scene.find(kGroup + "GuideBtn/Image")->getComponent<ui::Image>();
  ui::Text& name = *w.scene.find(kGroup + "GuideBtn/Text")->getComponent<ui::Text>();
  // The expected sequence below depends on this starting point, so the test stops here if it
  // differs.
  ASSERT_EQ(w.g().guideType, mainScript::MED) << "a fresh store's guide";
  EXPECT_EQ(picture.sprite, content::paths::guide(mainScript::MED));
  EXPECT_EQ(name.text, "TYPE 1");
  const std::vector<std::pair<mainScript::GUIDE_TYPE, std::string>> presses = {
      {mainScript::FULL, "TYPE 2"},
      {mainScript::LONG, "TYPE 3"},
      {mainScript::NO, "NO GUIDE"},
      {mainScript::MED, "TYPE 1"},
  };
  for (const auto& [guide, text] : presses) {
    SCOPED_TRACE(text);
    w.tap(kGroup + "GuideBtn");
    EXPECT_EQ(w.g().guideType, guide);
    EXPECT_EQ(picture.sprite, content::paths::guide(guide));
    EXPECT_EQ(name.text, text);
    EXPECT_EQ(w.settings.getInt("guideType", -1), int(guide));
  }
}

// The decorated room lasts for the run only: the next start is in the plain room, and the
// powder is gone too.
TEST(SettingsScreen, TheRoomAndThePowderLastOnlyUntilTheNextStart) {
  // Declared outside the inner block so that the file outlives the first world and is there for
  // the second.
  TempStoreFile file;
  {
    SettingsWorld first(file.path());
    EXPECT_TRUE(first.g().room0->activeSelf());
    EXPECT_FALSE(first.g().room1->activeSelf());
    first.openScreen(Screen::Settings);
    first.tap(kGroup + "RoomToggle/Background");
    EXPECT_TRUE(gameState(first.scene).roomEnabled);
    EXPECT_TRUE(first.g().room1->activeSelf());
    EXPECT_FALSE(first.g().room0->activeSelf());
    // While the game runs, the choice does reach the store, so the plain room after a restart
    // comes from a reset at the start and not from a value left unsaved.
    EXPECT_EQ(first.settings.getInt("roomEnabled", -1), 1);
    first.drag(kGroup + "PowderAmountSlider", -0.03f);
    EXPECT_NEAR(gameState(first.scene).powderAmountVal, -0.03f, 0.001f);
    EXPECT_NEAR(first.settings.getFloat("powderAmountVal", 0.0f), -0.03f, 0.001f);
  }
  SettingsWorld second(file.path());
  EXPECT_FALSE(gameState(second.scene).roomEnabled);
  EXPECT_TRUE(second.g().room0->activeSelf());
  EXPECT_FALSE(second.g().room1->activeSelf());
  EXPECT_FALSE(second.toggle(kGroup + "RoomToggle").isOn());
  // The first run left 1 in the file, so reading 0 shows that the start also writes the reset back
  // to the store.
  EXPECT_EQ(second.settings.getInt("roomEnabled", -1), 0);
  EXPECT_EQ(gameState(second.scene).powderAmountVal, 0.0f);
  EXPECT_EQ(second.slider(kGroup + "PowderAmountSlider").value(), 0.0f);
  // With -1 as the default, a result of 0 must come from a stored value and not from a missing
  // key.
  EXPECT_EQ(second.settings.getFloat("powderAmountVal", -1.0f), 0.0f);
}

TEST(SettingsScreen, TheSoundToggleSilencesEffectsButNotTheMusic) {
  SettingsWorld w;
  w.openScreen(Screen::Settings);
  ui::Toggle& sound = w.toggle(kGroup + "SoundToggle");
  EXPECT_TRUE(sound.isOn()) << "it shows the loaded setting";
  ASSERT_TRUE(w.g().musicSource->isPlaying());

  w.tap(kGroup + "SoundToggle/Background");
  EXPECT_FALSE(gameState(w.scene).soundEnabled);
  EXPECT_EQ(w.settings.getInt("soundEnabled", -1), 0);
  // Empties the play log so that the zero counts below cover just the button press and the win
  // sound that follow.
  w.audio.clear();
  w.tap(kGroup + "GuideBtn");
  // Called directly, so the win effect can be tested without playing a game to its end.
  w.g().playGameWinSoundInvoke();
  EXPECT_EQ(w.playsOf(content::paths::kButtonClick), 0);
  EXPECT_EQ(w.playsOf(content::paths::kWin), 0);
  EXPECT_TRUE(w.g().musicSource->isPlaying());

  // The label is part of the toggle's touch area, just as the background tapped before is.
  w.tap(kGroup + "SoundToggle/Label");
  EXPECT_TRUE(gameState(w.scene).soundEnabled);
  EXPECT_EQ(w.settings.getInt("soundEnabled", -1), 1);
  w.tap(kGroup + "GuideBtn");
  // The log was last emptied before the muted presses, so a count of one means that those left no
  // trace and that tapping the toggle itself adds no click.
  EXPECT_EQ(w.playsOf(content::paths::kButtonClick), 1);
}

TEST(SettingsScreen, TheMusicSliderSetsTheStoredVolumeAndTheMusicChannel) {
  SettingsWorld w;
  ASSERT_EQ(w.playsOf(content::paths::kMusic), 1) << "a fresh store plays the music";
  EXPECT_EQ(w.audio.plays()[0].source, "music");
  EXPECT_FLOAT_EQ(w.audio.plays()[0].volume, 0.7f);
  w.openScreen(Screen::Settings);
  ui::Slider& music = w.slider(kGroup + "MusicSlider");
  EXPECT_FLOAT_EQ(music.value(), 0.7f);
  // Includes both ends of the range. No frame runs between setting the slider and the checks, so
  // the store and the music source must follow at once.
  for (const float volume : {0.25f, 0.0f, 1.0f}) {
    SCOPED_TRACE(volume);
    music.setValue(volume);
    EXPECT_EQ(w.settings.getFloat("musicVol", -1.0f), volume);
    EXPECT_EQ(w.g().musicSource->volume, volume);
  }
}

// At volume 0 no track starts; raising the slider starts one on the next frame.
TEST(SettingsScreen, TheMusicStartsOnlyOnceTheVolumeIsAboveZero) {
  TempStoreFile file;
  {
    // The store is filled and closed inside this block before the world opens the same file.
    SettingsStore::OpenResult opened = SettingsStore::open(file.path());
    opened.store.setFloat("musicVol", 0.0f);
  }
  SettingsWorld w(file.path());
  EXPECT_EQ(w.playsOf(content::paths::kMusic), 0);
  EXPECT_FALSE(w.g().musicSource->isPlaying());
  w.openScreen(Screen::Settings);
  w.drag(kGroup + "MusicSlider", 0.5f);
  // The drag's own frames give the music time to start. A count of one also shows that press, move
  // and release together start a single track.
  EXPECT_EQ(w.playsOf(content::paths::kMusic), 1);
  EXPECT_TRUE(w.g().musicSource->isPlaying());
  EXPECT_NEAR(w.g().musicSource->volume, 0.5f, 0.01f);
}

TEST(SettingsScreen, TheSettingsButtonsOpenTheScreenWithTheCameraPicture) {
  for (const Screen from : {Screen::MainMenu, Screen::Pause}) {
    SCOPED_TRACE(from);
    SettingsWorld w;
    // A new world already rests on the main menu, so only the pause screen has to be opened first.
    if (from != Screen::MainMenu) w.openScreen(from);
    ASSERT_FALSE(w.g().cameraRenderTextureUI->activeSelf());
    // The button sits directly under the main menu but one level deeper, under BG, on the pause
    // screen.
    w.tap(scene::paths::canvas::screen(screenName(from)) + (from == Screen::Pause ? "/BG/" : "/") +
          "SettingsBtn");
    // Checked before the transition settles: the camera picture must be on as soon as the tap has
    // been handled.
    EXPECT_TRUE(w.g().cameraRenderTextureUI->activeSelf());
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(gameState(w.scene).curScreen, Screen::Settings);
  }
}

TEST(RulesScreen, ATabShowsOnlyItsPageAndReplaysTheMarker) {
  SettingsWorld w;
  w.tap("Canvas/MainMenu/RulesBtn");
  ASSERT_TRUE(w.settle());
  ASSERT_EQ(gameState(w.scene).curScreen, Screen::Rules);
  mainScript& g = w.g();
  ShowCounter& marker = g.rulesSelectedTabArrowTrans->gameObject().addComponent<ShowCounter>();
  // Going down from 3 to 0 makes each tap choose a different tab from the one before, so the page
  // and the marker have to move each time.
  for (const int tab : {3, 2, 1, 0}) {
    SCOPED_TRACE(tab);
    const int shownBefore = marker.shown;
    w.tap("Canvas/Rules/BG/TabGroup/TabBtn" + std::to_string(tab));
    for (int page = 0; page < int(mainScript::kRulesPages); ++page)
      EXPECT_EQ(g.rulesGroupaArray[size_t(page)]->activeSelf(), page == tab) << page;
    // The marker is placed by making it a child of the chosen tab's button, not by setting a
    // position.
    EXPECT_EQ(g.rulesSelectedTabArrowTrans->parent(), g.rulesTabBtnsTransArray[size_t(tab)]);
    EXPECT_TRUE(g.rulesSelectedTabArrowTrans->gameObject().activeInHierarchy());
    // Exactly one more showing means the marker was hidden and shown again once, although its
    // object is reused for all tabs.
    EXPECT_EQ(marker.shown, shownBefore + 1) << "its appearing animation starts again";
    const Transform& mark = *g.rulesSelectedTabArrowTrans;
    const auto* fade = g.rulesGroupaArray[size_t(tab)]->getComponent<ui::FadeGroup>();
    // These two checks must come right after the tap, while both animations are still in their
    // first half.
    EXPECT_LT(mark.localScale().x, 0.5f) << "the marker widens from nothing";
    EXPECT_LT(fade->alpha, 0.5f) << "the page fades in";
    w.frames(60);  // the marker takes 0.1 s to settle, the page 0.3 s
    EXPECT_NEAR(mark.localScale().x, 1.0f, 0.01f);
    EXPECT_NEAR(fade->alpha, 1.0f, 0.02f);
    EXPECT_EQ(g.rulesGroupaArray[size_t(tab)]->transform().localScale(), Vec3(1.0f))
        << "the page keeps its size";
  }
}

// What the player sets on the screen's controls is what the next start shows and uses.
TEST(SettingsScreen, ChoicesMadeOnTheControlsSurviveARestart) {
  TempStoreFile file;
  {
    SettingsWorld first(file.path());
    first.tap("Canvas/MainMenu/SettingsBtn");
    ASSERT_TRUE(first.settle());
    ASSERT_EQ(gameState(first.scene).curScreen, Screen::Settings);
    // Two presses lead from MED over FULL to LONG, which a restart has to bring back as TYPE 3.
    first.tap(kGroup + "GuideBtn");
    first.tap(kGroup + "GuideBtn");
    first.tap(kGroup + "SoundToggle/Background");
    first.drag(kGroup + "SensitivitySlider", 1.6f);
    first.drag(kGroup + "MusicSlider", 0.3f);
    EXPECT_EQ(first.g().guideType, mainScript::LONG);
    EXPECT_FALSE(gameState(first.scene).soundEnabled);
  }
  SettingsWorld second(file.path());
  mainScript& g = second.g();
  EXPECT_EQ(g.guideType, mainScript::LONG);
  EXPECT_EQ(second.scene.find(kGroup + "GuideBtn/Text")->getComponent<ui::Text>()->text, "TYPE 3");
  EXPECT_NEAR(g.sensitivityValue, 1.6f, 0.02f);
  // The dragged value is only known roughly, but the slider and the value in use must agree
  // exactly.
  EXPECT_EQ(second.slider(kGroup + "SensitivitySlider").value(), g.sensitivityValue);
  EXPECT_FALSE(gameState(second.scene).soundEnabled);
  // Shown, the sound toggle reads the stored setting; its "Background" shows only while it is
  // off, and a box like the room toggle's shows under the tick either way.
  second.openScreen(Screen::Settings);
  ui::Toggle& sound = second.toggle(kGroup + "SoundToggle");
  GameObject& box = *second.scene.find(kGroup + "SoundToggle/Background");
  GameObject& tick = *second.scene.find(kGroup + "SoundToggle/Box/Checkmark");
  EXPECT_FALSE(sound.isOn());
  EXPECT_TRUE(box.activeSelf());
  EXPECT_FALSE(tick.activeSelf());
  second.tap(kGroup + "SoundToggle/Label");
  EXPECT_TRUE(sound.isOn());
  EXPECT_FALSE(box.activeSelf());
  EXPECT_TRUE(tick.activeInHierarchy());
  EXPECT_TRUE(second.scene.find(kGroup + "SoundToggle/Box")->activeInHierarchy());
  // Changes the store behind the toggle's back, then leaves the screen and returns, so that the
  // toggle is shown again and has to read the new value.
  second.settings.setInt("soundEnabled", 0);
  second.openScreen(Screen::MainMenu);
  second.openScreen(Screen::Settings);
  EXPECT_FALSE(sound.isOn()) << "the stored setting wins each time the toggle shows";
  EXPECT_TRUE(box.activeSelf());
  second.openScreen(Screen::MainMenu);
  // The drag fixes the volume only to about 0.3, so the stored number becomes the reference that
  // the source and the slider must match exactly.
  const float volume = second.settings.getFloat("musicVol", -1.0f);
  EXPECT_NEAR(volume, 0.3f, 0.01f);
  EXPECT_EQ(g.musicSource->volume, volume);
  EXPECT_EQ(second.slider(kGroup + "MusicSlider").value(), volume);
}
