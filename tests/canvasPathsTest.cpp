#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/mainScript.h"
#include "platform/ui/ui.h"
#include "scene/canvas/canvasBuilder.h"
#include "support/headlessWorld.h"
#include "ui/uiAnimator.h"

using namespace engine;
using namespace engine::ui;
using testing_support::HeadlessWorld;

namespace {

enum class Kind { Object, Rect, Text, Image, Slider, InputField, Button, LayoutElement, FadeGroup };

struct Expected {
  std::string path;
  Kind kind;
};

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

// A numbered family: prefix + i (+ suffix) for i in [0, count).
void family(std::vector<Expected>& out, const std::string& prefix, int count, Kind kind,
            const std::string& suffix = "") {
  for (int i = 0; i < count; ++i) out.push_back({prefix + std::to_string(i) + suffix, kind});
}

// Every element the game looks up or drives, with the component it is used as.
std::vector<Expected> expectedElements() {
  std::vector<Expected> e = {
      {"Canvas/InGame/NotificationParent/Notification", Kind::Rect},
      {"Canvas/InGame/NotificationParent/Notification/Text", Kind::Text},
      {"Canvas/InGame/NotificationParent/Notification/Text", Kind::LayoutElement},
      {"Canvas/InGame/NotificationParent/Notification/Avatar1", Kind::Image},
      {"Canvas/InGame/NotificationParent/Notification/Avatar2", Kind::Image},
      {"Canvas/InGame/OkBtn/Btn", Kind::Button},
      {"Canvas/InGame/OkBtn", Kind::Rect},
      {"Canvas/InGame/LeftSideBtnsParent", Kind::Rect},
      {"Canvas/InGame/PowerValDisplay", Kind::Object},
      {"Canvas/InGame/PowerValDisplay/Text", Kind::Text},
      {"Canvas/InGame/PowerMeters", Kind::Rect},
      {"Canvas/InGame/PowerMeters/Parent/SetPower", Kind::Object},
      {"Canvas/InGame/PowerMeters/Parent/SetPower/Slider", Kind::Slider},
      {"Canvas/InGame/PowerMeters/Parent/SetPower/Slider/Fill", Kind::Image},
      {"Canvas/InGame/BottomBlinkingText", Kind::Text},
      {"Canvas/InGame/BottomBlinkingText", Kind::FadeGroup},
      {"Canvas/InGame/GuiBallDisplay/Image", Kind::Image},
      {"Canvas/InGame/GuiScoreDisplay", Kind::Text},
      {"Canvas/InGame/GuiScoreDisplay/MultiplierText", Kind::Text},
      {"Canvas/InGame/RightSideText", Kind::Text},
      {"Canvas/InGame/RightSideText/Title", Kind::Text},
      {"Canvas/Settings/BG/Group0/GuideBtn", Kind::Button},
      {"Canvas/Settings/BG/Group0/GuideBtn/Image", Kind::Image},
      {"Canvas/Settings/BG/Group0/GuideBtn/Text", Kind::Text},
      {"Canvas/Settings/BG/Group0/SensitivitySlider", Kind::Slider},
      {"Canvas/Settings/BG/Group0/PowderAmountSlider", Kind::Slider},
      {"Canvas/Settings/BG/Group0/MusicSlider", Kind::Slider},
      {"Canvas/Rules/BG/TabGroup/TabBtn0/SelectedArrow", Kind::Rect},
      {"Canvas/EnterName/NamePlayer1", Kind::InputField},
      {"Canvas/EnterName/NamePlayer2", Kind::InputField},
      {"Canvas/EnterName/AvatarPlayer1", Kind::Image},
      {"Canvas/EnterName/AvatarPlayer2", Kind::Image},
      {"Canvas/EnterName/BG", Kind::Rect},
      {"Canvas/EnterName/BG/Group/ForSinglePlayer/Ai0/AiSelected", Kind::Rect},
      {"Canvas/EnterName/BG/Group/ChooseControlBtn", Kind::Button},
      {"Canvas/EnterName/BG/Group/ForSinglePlayer", Kind::Rect},
      {"Canvas/EnterName/PlayBtn", Kind::Button},
      {"Canvas/EnterNameSolo/BG/Group/AvatarPlayer1", Kind::Image},
      {"Canvas/EnterNameSolo/BG/Group/NamePlayer1", Kind::InputField},
      {"Canvas/EnterNameSolo/Title", Kind::Text},
      {"Canvas/EnterNameSolo/PlayBtn", Kind::Button},
      {"Canvas/SelectAvatar/Title", Kind::Text},
      {"Canvas/SelectStriker/Strikers/0/Selected", Kind::Rect},
      {"Canvas/SelectChallenge/BG/Group/Content", Kind::Rect},
      {"Canvas/SelectChallenge/BG/Group/Content/0", Kind::Button},
      {"Canvas/SelectChallenge/BG/Group/Content/0/Text", Kind::Text},
      {"Canvas/SelectChallenge/BG/Group/Content/0/Lock", Kind::Object},
      {"Canvas/GameOver/Bg/Group/WinnerParent", Kind::Rect},
      {"Canvas/GameOver/Bg/Group/VsText/RackText", Kind::Text},
      {"Canvas/GameOverSolo/Bg/Group/ScoreText", Kind::Text},
      {"Canvas/GameOverSolo/Bg/Group/ScoreBestText", Kind::Text},
      {"Canvas/GameOverSolo/Bg/Group/ScoreText/ParticleStar", Kind::Object},
      {"Canvas/GameOverSolo/PlayAgainBtn", Kind::Button},
      {"Canvas/GameOverSolo/NextLevelBtn", Kind::Button},
      {"Canvas/MessageBox/BG/Text", Kind::Text},
      {"Canvas/MainMenu/PlayBtn", Kind::Button},
      {"Canvas/ModeTypeSelect/SinglePlayerBtn", Kind::Button},
      {"Canvas/ModeTypeSelect/TwoPlayerBtn", Kind::Button},
      {"Canvas/ModeTypeSelect/ChallengesBtn", Kind::Button},
      {"Canvas/ModeTypeSelect/TimeTrialBtn", Kind::Button},
      {"Canvas/ModeTypeSelect/PracticeBtn", Kind::Button},
  };
  for (const char* name : mainScript::screensNameStringsArray)
    e.push_back({std::string("Canvas/") + name, Kind::Rect});
  for (const char* button : {"Btn1", "Btn2", "OkBtn"}) {
    e.push_back({std::string("Canvas/MessageBox/BG/Buttons/") + button, Kind::Button});
    e.push_back({std::string("Canvas/MessageBox/BG/Buttons/") + button + "/Text", Kind::Text});
  }
  family(e, "Canvas/InGame/BTBBallsDisplay/", 6, Kind::Image);
  family(e, "Canvas/Rules/BG/Group", 4, Kind::Object);
  family(e, "Canvas/Rules/BG/TabGroup/TabBtn", 4, Kind::Button);
  family(e, "Canvas/EnterName/BG/Group/ForSinglePlayer/Ai", 3, Kind::Button);
  family(e, "Canvas/SelectAvatar/Avatars/", 3, Kind::Image);
  family(e, "Canvas/SelectAvatar/Avatars/", 3, Kind::Button);
  family(e, "Canvas/SelectStriker/Strikers/", 10, Kind::Button);
  family(e, "Canvas/SelectStriker/Strikers/", 10, Kind::Rect, "/mesh");
  family(e, "Canvas/EnterNameSolo/BG/Group/SelectCueBtn/Strikers/", 10, Kind::Image);
  family(e, "Canvas/EnterName/SelectStrikerBtn/Strikers/", 10, Kind::Image);
  family(e, "Canvas/GameOver/Bg/Group/", 2, Kind::Image);
  family(e, "Canvas/GameOver/Bg/Group/", 2, Kind::Text, "/Text");
  return e;
}

struct CanvasWorld : HeadlessWorld {
  CanvasWorld() { scene::buildCanvas(scene); }
};

}  // namespace

TEST(CanvasPaths, EveryLookedUpElementExistsWithItsComponent) {
  CanvasWorld w;
  for (const Expected& e : expectedElements()) {
    const GameObject* object = w.scene.find(e.path);
    ASSERT_NE(object, nullptr) << e.path;
    EXPECT_TRUE(carries(*object, e.kind)) << e.path << " lacks component kind " << int(e.kind);
  }
}

TEST(CanvasPaths, TheCanvasIsTheRootWithOnePanelPerScreen) {
  CanvasWorld w;
  const GameObject* canvas = w.scene.find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->getComponent<Canvas>(), nullptr);
  EXPECT_EQ(findCanvas(w.scene), canvas->getComponent<Canvas>());
  std::vector<std::string> panels;
  for (const GameObject* child : canvas->children()) panels.push_back(child->name());
  std::vector<std::string> screens(mainScript::screensNameStringsArray.begin(),
                                   mainScript::screensNameStringsArray.end());
  std::sort(panels.begin(), panels.end());
  std::sort(screens.begin(), screens.end());
  EXPECT_EQ(panels, screens);
}

namespace {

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
    CanvasWorld w;
    w.app.setScreenSize(screen);
    gameState(w.scene).btnAnimValue = 0.0f;  // every element at home
    gameState(w.scene).bAnimateGui = false;
    GameObject& canvas = *w.scene.find("Canvas");
    // The power meter too: slid in.
    gameState(w.scene).powerMeter.animTarget = 0.0f;
    w.scene.find("Canvas/InGame/PowerMeters")->getComponent<uiAnimatorPowerMeter>()->animValue = 0;
    const EventSystem& events = canvas.getComponent<Canvas>()->events();
    for (const char* name : mainScript::screensNameStringsArray) {
      for (GameObject* panel : canvas.children()) panel->setActive(panel->name() == name);
      w.frame();
      std::vector<Button*> buttons;
      w.scene.find(std::string("Canvas/") + name)->getComponentsInChildren(buttons);
      for (Button* button : buttons) {
        if (!button->gameObject().activeInHierarchy()) continue;
        const std::string path = pathOf(button->gameObject());
        const RectTransform& rect = *button->rectTransform();
        EXPECT_EQ(events.handlerAt(rect.localToScreenPoint(rect.rect().centre())), button) << path;
        const Rect onScreen = rect.screenRect();
        EXPECT_TRUE(Rect({0, 0}, screen).contains(onScreen.min) &&
                    Rect({0, 0}, screen).contains(onScreen.max()))
            << path << " leaves the screen";
      }
    }
  }
}
