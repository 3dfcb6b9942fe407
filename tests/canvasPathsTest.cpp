/*
 * Builds the game's canvas in a headless world and checks three things: that the listed paths lead
 * to objects with the right components, that the root's children match the list of screens, and
 * that active buttons can be tapped. The first check walks the table from expectedElements(),
 * where at() and family() put paths together and carries() turns a Kind into a component lookup.
 * The tap check shows one panel at a time, runs a frame, then asks the event system what lies at a
 * button's centre. Tests share no state, since each builds its own CanvasWorld.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/mainScript.h"
#include "platform/ui/ui.h"
#include "scene/canvas/canvasBuilder.h"
#include "scene/sceneNames.h"
#include "support/headlessWorld.h"
#include "ui/uiAnimator.h"

using namespace engine;
using namespace engine::ui;
using testing_support::HeadlessWorld;

namespace {

enum class Kind { Object, Rect, Text, Image, Slider, InputField, Button, LayoutElement, FadeGroup };

// One requirement: the object at this path must carry this kind. An object that needs two
// components takes two entries with the same path, as the notification text does for Text and
// LayoutElement.
struct Expected {
  std::string path;
  Kind kind;
};

// Object asks for no component, so it is true for whatever find() returned. The switch has no
// default; a Kind added without a case here ends at the final return and reports the component as
// missing.
bool carries(const GameObject& object, Kind kind) {
  switch (kind) {
    case Kind::Object:
      return true;
    case Kind::Rect:
      return object.getComponent<RectTransform>() != nullptr;
    case Kind::Text:
      return object.getComponent<Text>() != nullptr;
    case Kind::Image:
      return object.getComponent<Image>() != nullptr;
    case Kind::Slider:
      return object.getComponent<Slider>() != nullptr;
    case Kind::InputField:
      return object.getComponent<InputField>() != nullptr;
    case Kind::Button:
      return object.getComponent<Button>() != nullptr;
    case Kind::LayoutElement:
      return object.getComponent<LayoutElement>() != nullptr;
    case Kind::FadeGroup:
      return object.getComponent<FadeGroup>() != nullptr;
  }
  return false;
}

namespace canvas = scene::paths::canvas;

// Joins the parts without adding a separator. Some prefixes are followed by a bare name and others
// by a rest that starts with a slash, so the caller has to match the constant it uses. The result
// is a std::string, which lets callers go on appending with +.
std::string at(const char* prefix, const char* rest = "") { return std::string(prefix) + rest; }

// A numbered family: prefix + i (+ suffix) for i in [0, count).
void family(std::vector<Expected>& out, const std::string& prefix, int count, Kind kind,
            const std::string& suffix = "") {
  // The number follows the prefix directly: "TabGroup/TabBtn" with count 4 gives TabBtn0 to
  // TabBtn3, and a suffix of "/Text" turns the first into TabBtn0/Text.
  for (int i = 0; i < count; ++i) out.push_back({prefix + std::to_string(i) + suffix, kind});
}

// Every element the game looks up or drives, with the component it is used as.
std::vector<Expected> expectedElements() {
  std::vector<Expected> e = {
      {at(canvas::kNotification), Kind::Rect},
      {at(canvas::kNotification, "/Text"), Kind::Text},
      {at(canvas::kNotification, "/Text"), Kind::LayoutElement},
      {at(canvas::kNotification, "/Avatar1"), Kind::Image},
      {at(canvas::kNotification, "/Avatar2"), Kind::Image},
      {at(canvas::kInGame, "OkBtn/Btn"), Kind::Button},
      {at(canvas::kInGame, "OkBtn"), Kind::Rect},
      {at(canvas::kInGame, "LeftSideBtnsParent"), Kind::Rect},
      {at(canvas::kInGame, "PowerValDisplay"), Kind::Object},
      {at(canvas::kInGame, "PowerValDisplay/Text"), Kind::Text},
      {at(canvas::kInGame, "PowerMeters"), Kind::Rect},
      {at(canvas::kSetPower), Kind::Object},
      {at(canvas::kSetPower, "/Slider"), Kind::Slider},
      {at(canvas::kSetPower, "/Slider/Fill"), Kind::Image},
      {at(canvas::kBottomBlinkingText), Kind::Text},
      {at(canvas::kBottomBlinkingText), Kind::FadeGroup},
      {at(canvas::kInGame, "GuiBallDisplay/Image"), Kind::Image},
      {at(canvas::kInGame, "GuiScoreDisplay"), Kind::Text},
      {at(canvas::kInGame, "GuiScoreDisplay/MultiplierText"), Kind::Text},
      {at(canvas::kInGame, "RightSideText"), Kind::Text},
      {at(canvas::kInGame, "RightSideText/Title"), Kind::Text},
      {at(canvas::kSettingsGroup, "GuideBtn"), Kind::Button},
      {at(canvas::kSettingsGroup, "GuideBtn/Image"), Kind::Image},
      {at(canvas::kSettingsGroup, "GuideBtn/Text"), Kind::Text},
      {at(canvas::kSettingsGroup, "SensitivitySlider"), Kind::Slider},
      {at(canvas::kSettingsGroup, "PowderAmountSlider"), Kind::Slider},
      {at(canvas::kSettingsGroup, "MusicSlider"), Kind::Slider},
      {at(canvas::kRules, "TabGroup/TabBtn0/SelectedArrow"), Kind::Rect},
      {at(canvas::kEnterName, "NamePlayer1"), Kind::InputField},
      {at(canvas::kEnterName, "NamePlayer2"), Kind::InputField},
      {at(canvas::kEnterName, "AvatarPlayer1"), Kind::Image},
      {at(canvas::kEnterName, "AvatarPlayer2"), Kind::Image},
      {at(canvas::kEnterName, "BG"), Kind::Rect},
      {at(canvas::kSkillLevels, "/Ai0/AiSelected"), Kind::Rect},
      {at(canvas::kEnterName, "BG/Group/ChooseControlBtn"), Kind::Button},
      {at(canvas::kSkillLevels), Kind::Rect},
      {at(canvas::kEnterName, "PlayBtn"), Kind::Button},
      {at(canvas::kEnterNameSolo, "BG/Group/AvatarPlayer1"), Kind::Image},
      {at(canvas::kEnterNameSolo, "BG/Group/NamePlayer1"), Kind::InputField},
      {at(canvas::kEnterNameSolo, "Title"), Kind::Text},
      {at(canvas::kEnterNameSolo, "PlayBtn"), Kind::Button},
      {at(canvas::kSelectAvatarTitle), Kind::Text},
      {at(canvas::kSelectStrikers, "0/Selected"), Kind::Rect},
      {at(canvas::kChallengeGrid), Kind::Rect},
      {at(canvas::kChallengeGrid, "/0"), Kind::Button},
      {at(canvas::kChallengeGrid, "/0/Text"), Kind::Text},
      {at(canvas::kChallengeGrid, "/0/Lock"), Kind::Object},
      {at(canvas::kGameOver, "WinnerParent"), Kind::Rect},
      {at(canvas::kGameOver, "VsText/RackText"), Kind::Text},
      {at(canvas::kGameOverSolo, "Bg/Group/ScoreText"), Kind::Text},
      {at(canvas::kGameOverSolo, "Bg/Group/ScoreBestText"), Kind::Text},
      {at(canvas::kGameOverSolo, "Bg/Group/ScoreText/ParticleStar"), Kind::Object},
      {at(canvas::kGameOverSolo, "PlayAgainBtn"), Kind::Button},
      {at(canvas::kGameOverSolo, "NextLevelBtn"), Kind::Button},
      {at(canvas::kMessageBox, "Text"), Kind::Text},
      {at(canvas::kStatsCard, "/Text"), Kind::Object},
      {at(canvas::kStatsCard, "/History"), Kind::Object},
      {at(canvas::kStatsCard, "/HistoryBtn/Text"), Kind::Text},
      {canvas::screen("MainMenu/PlayBtn"), Kind::Button},
      {canvas::screen("ModeTypeSelect/SinglePlayerBtn"), Kind::Button},
      {canvas::screen("ModeTypeSelect/TwoPlayerBtn"), Kind::Button},
      {canvas::screen("ModeTypeSelect/ChallengesBtn"), Kind::Button},
      {canvas::screen("ModeTypeSelect/TimeTrialBtn"), Kind::Button},
      {canvas::screen("ModeTypeSelect/PracticeBtn"), Kind::Button},
  };
  // Ties the table to the enumeration: a screen that allScreens() gives needs a panel of the same
  // name under the canvas, with no entry to add by hand.
  for (const Screen screen : allScreens())
    e.push_back({canvas::screen(screenName(screen)), Kind::Rect});
  // The three message box buttons need a Text child as well as the Button itself.
  for (const char* button : {"Btn1", "Btn2", "OkBtn"}) {
    e.push_back({at(canvas::kMessageBox, "Buttons/") + button, Kind::Button});
    e.push_back({at(canvas::kMessageBox, "Buttons/") + button + "/Text", Kind::Text});
  }
  family(e, at(canvas::kInGame, "BTBBallsDisplay/"), 6, Kind::Image);
  family(e, at(canvas::kRules, "Group"), 4, Kind::Object);
  family(e, at(canvas::kRules, "TabGroup/TabBtn"), 4, Kind::Button);
  family(e, at(canvas::kSkillLevels, "/Ai"), 3, Kind::Button);
  // The avatars are listed twice because the same three objects must carry both an Image and a
  // Button.
  family(e, at(canvas::kAvatars), 3, Kind::Image);
  family(e, at(canvas::kAvatars), 3, Kind::Button);
  family(e, at(canvas::kSelectStrikers), 10, Kind::Button);
  family(e, at(canvas::kSelectStrikers), 10, Kind::Rect, "/mesh");
  family(e, at(canvas::kSoloStrikers), 10, Kind::Image);
  family(e, at(canvas::kNameStrikers), 10, Kind::Image);
  family(e, at(canvas::kGameOver), 2, Kind::Image);
  family(e, at(canvas::kGameOver), 2, Kind::Text, "/Text");
  return e;
}

// The HeadlessWorld base is constructed before this body runs, so the scene already exists when
// the canvas is built into it.
struct CanvasWorld : HeadlessWorld {
  CanvasWorld() { scene::buildCanvas(scene); }
};

}  // namespace

TEST(CanvasPaths, EveryLookedUpElementExistsWithItsComponent) {
  CanvasWorld w;
  for (const Expected& e : expectedElements()) {
    const GameObject* object = w.scene.find(e.path);
    // This has to be an ASSERT because the pointer is dereferenced next; the first missing path
    // therefore ends the test. A wrong component is only an EXPECT, so the remaining entries are
    // still checked.
    ASSERT_NE(object, nullptr) << e.path;
    EXPECT_TRUE(carries(*object, e.kind)) << e.path << " lacks component kind " << int(e.kind);
  }
}

TEST(CanvasPaths, TheCanvasIsTheRootWithOnePanelPerScreen) {
  CanvasWorld w;
  const GameObject* canvas = w.scene.find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->getComponent<Canvas>(), nullptr);
  // Compares addresses: findCanvas() must return this very component, not just some Canvas.
  EXPECT_EQ(findCanvas(w.scene), canvas->getComponent<Canvas>());
  std::vector<std::string> panels;
  for (const GameObject* child : canvas->children()) panels.push_back(child->name());
  std::vector<std::string> screens;
  for (const Screen screen : allScreens()) screens.push_back(screenName(screen));
  // Sorting both lists makes the comparison independent of sibling order while still counting
  // duplicates. A missing panel, a second panel of the same name or a direct child that is no
  // screen makes it fail.
  std::sort(panels.begin(), panels.end());
  std::sort(screens.begin(), screens.end());
  EXPECT_EQ(panels, screens);
}

namespace {

// Names a button in failure messages. The recursion stops at an object whose parent has no parent,
// so the root's name is left out: Canvas, MainMenu, PlayBtn gives "MainMenu/PlayBtn". These paths
// can't be handed back to find() as they are, since lookups here start with "Canvas".
std::string pathOf(const GameObject& object) {
  return object.parent() && object.parent()->parent()
             ? pathOf(*object.parent()) + "/" + object.name()
             : object.name();
}

}  // namespace

// Nothing covers a button, and every button lies on the screen, from 4:3 tablets to long phones.
TEST(CanvasPaths, EveryButtonOfAScreenTakesATapOnItsCentre) {
  for (const Vec2 screen : {Vec2(1280, 720), Vec2(2340, 1080), Vec2(1024, 768)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    // A fresh world for each screen size, so panels switched off and values changed for one size
    // don't carry over to the next.
    CanvasWorld w;
    w.app.setScreenSize(screen);
    gameState(w.scene).btnAnimValue = 0.0f;  // every element at home
    gameState(w.scene).bAnimateGui = false;
    GameObject& canvas = *w.scene.find("Canvas");
    // The power meter too: slid in.
    gameState(w.scene).powerMeter.animTarget = 0.0f;
    // The current value is set along with the target above. With both at 0 the meter is already at
    // its destination, and the check need not wait for the slide to play out.
    w.scene.find("Canvas/InGame/PowerMeters")->getComponent<uiAnimatorPowerMeter>()->animValue = 0;
    const EventSystem& events = canvas.getComponent<Canvas>()->events();
    for (const Screen panelShown : allScreens()) {
      const std::string name = screenName(panelShown);
      // Exactly the panels with this name stay active, so a button of another screen can't answer
      // the tap.
      for (GameObject* panel : canvas.children()) panel->setActive(panel->name() == name);
      // The frame has to come after the panel switch and before any rectangle is read, so that the
      // layout has settled for the panel now shown.
      w.frame();
      std::vector<Button*> buttons;
      w.scene.find(canvas::screen(name))->getComponentsInChildren(buttons);
      for (Button* button : buttons) {
        // The panel is active, but a button inside it may be switched off itself or sit under a
        // switched-off group. Such a button takes no taps and is skipped.
        if (!button->gameObject().activeInHierarchy()) continue;
        const std::string path = pathOf(button->gameObject());
        const RectTransform& rect = *button->rectTransform();
        // The centre is taken in the button's local space and converted to screen pixels, the
        // space handlerAt() is asked in. The answer must be this same Button: another handler on
        // top, or none at all, fails with the button's path.
        EXPECT_EQ(events.handlerAt(rect.localToScreenPoint(rect.rect().centre())), button) << path;
        // Two opposite corners are enough, because screenRect() is an upright rectangle in pixels.
        // At 1024 by 768, for example, a button reaching x = 1030 fails on its max corner even if
        // its centre can still be tapped.
        const Rect onScreen = rect.screenRect();
        EXPECT_TRUE(Rect({0, 0}, screen).contains(onScreen.min) &&
                    Rect({0, 0}, screen).contains(onScreen.max()))
            << path << " leaves the screen";
      }
    }
  }
}
