/*
 * Checks the message box prompts, the notification banner and the bottom blinking hint by running
 * the game without a renderer, frame by frame. MenuWorld brings the game to rest on the main menu,
 * and BannerWorld adds the in-game panel and a counter of finished banners. The tests ask the
 * controller for a box or a banner, step frames, then read both the scene objects and the shared
 * gameState. Callbacks travel by name, so a test registers its function under that name before the
 * answer is given. A box opens through an animated screen switch, so its objects are read only
 * after waiting for the MessageBox screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/mainScript.h"
#include "scene/canvas/canvasBuilder.h"
#include "support/gameWorld.h"
#include "ui/messageBoxScript.h"
#include "ui/messages.h"
#include "ui/notificationScript.h"

using engine::GameObject;
using testing_support::GameWorld;
namespace ui = engine::ui;

namespace {

constexpr const char* kButtons = "Canvas/MessageBox/BG/Buttons/";

// The game on its main menu, with nothing moving.
struct MenuWorld : GameWorld {
  MenuWorld() {
    // Until the start-up builds the interface itself.
    if (!scene.find("Canvas")) {
      // The message components are attached to objects of the canvas, so the canvas has to be
      // built first.
      scene::buildCanvas(scene);
      attachMessageComponents(scene);
    }
    settle();
  }
  void settle() {
    // The time condition matters because an interface that is not animating in the first second
    // may simply not have begun to move in yet. The ten seconds only bound the wait.
    runUntil([this] { return !gameState(scene).bAnimateGui && scene.time().time() > 1.0; }, 10.0);
  }
  GameObject& object(const std::string& path) {
    GameObject* o = scene.find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // A button's caption may sit on a child object, so the search goes down from the button, while
  // message() reads the component on the named object itself.
  std::string label(const std::string& button) {
    return object(kButtons + button).getComponentInChildren<ui::Text>()->text;
  }
  std::string message() {
    return object("Canvas/MessageBox/BG/Text").getComponent<ui::Text>()->text;
  }
};

}  // namespace

// ---- Message box and prompts -------------------------------------------------------------

TEST(MessageBox, OkBoxShowsOneButtonWhoseCallbackRunsAfterTheWayBackIsAsked) {
  MenuWorld w;
  int called = 0;
  // The box is given only this name, so the function must be registered before the answer. The
  // check inside it proves the order: the return to the main menu is already pending when the
  // callback runs, which lets a callback replace that target with its own.
  w.game->registerCall("testOkCallback", [&] {
    ++called;
    EXPECT_EQ(w.game->screenToGoAfterMenuAnim, Screen::MainMenu) << "the way back was asked first";
  });
  w.game->messageBoxOk("THIS AVTAR IS ALREADY CHOSEN BY YOUR OPPONENT. PLEASE CHOOSE ANOTHER ONE.",
                       "testOkCallback");
  ASSERT_TRUE(w.showsScreen(Screen::MessageBox));
  EXPECT_TRUE(w.object(std::string(kButtons) + "OkBtn").activeSelf());
  EXPECT_FALSE(w.object(std::string(kButtons) + "Btn1").activeSelf());
  EXPECT_FALSE(w.object(std::string(kButtons) + "Btn2").activeSelf());
  EXPECT_EQ(w.message(),
            "THIS AVTAR IS ALREADY CHOSEN BY YOUR OPPONENT. PLEASE CHOOSE ANOTHER ONE.");

  w.game->messageBoxOnCancel();
  EXPECT_EQ(called, 0) << "a delayed call, not a direct one";
  w.frame();
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(w.showsScreen(Screen::MainMenu));
  EXPECT_EQ(called, 1);
}

TEST(MessageBox, PromptsShowTheirTextsAndLabels) {
  // The field yes holds the name of the callback behind the second button, not its label; the
  // label is YES in each row. cancelLabel is the caption of the first button.
  struct Case {
    std::function<void(mainScript&)> ask;
    const char* text;
    const char* yes;
    const char* cancelLabel;
  };
  const Case cases[] = {
      {[](mainScript& g) { g.askResetStats(); }, "Are you sure you want to reset the Stats?",
       "callbackResetStats", "CANCEL"},
      {[](mainScript& g) { g.askRestartGame(); },
       "ARE YOU SURE YOU WANT TO RESTART THE GAME? GAME PROGRESS WILL BE LOST.", "callbackRestart",
       "CANCEL"},
      {[](mainScript& g) { g.askQuitGame(); }, "ARE YOU SURE YOU WANT TO LEAVE THE GAME PLAY?",
       "callbackQuit", "CANCEL"},
      {[](mainScript& g) { g.askResetGame(); },
       "ALL YOUR PROGRESS AND SETTINGS WILL BE RESET. ARE YOU SURE YOU WANT TO DO "
       "THIS?\n(REQUIRES RESTART)",
       "callbackResetGame", "CANCEL"},
      {[](mainScript& g) {
         // Callbacks and labels pair up by position: callbackQuit belongs to NO on Btn1 and
         // soloModesNextRack to YES on Btn2.
         g.messageBoxCancelYes("YOU COMPLETED THE PRACTICE RACK.\nDO YOU WANT TO PLAY AGAIN?",
                               "callbackQuit", "soloModesNextRack", {"NO", "YES"});
       },
       "YOU COMPLETED THE PRACTICE RACK.\nDO YOU WANT TO PLAY AGAIN?", "soloModesNextRack", "NO"},
      {[](mainScript& g) { g.askResetStats(); }, "Are you sure you want to reset the Stats?",
       "callbackResetStats", "CANCEL"},  // after the practice prompt: its labels do not stick
  };
  // One world serves the whole table, so a label or callback left over from one prompt would show
  // up in the next row.
  MenuWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    c.ask(*w.game);
    EXPECT_EQ(gameState(w.scene).messageBox.msgConfirmCallback2, c.yes);
    ASSERT_TRUE(w.showsScreen(Screen::MessageBox));
    EXPECT_EQ(w.message(), c.text);
    EXPECT_TRUE(w.object(std::string(kButtons) + "Btn1").activeSelf());
    EXPECT_TRUE(w.object(std::string(kButtons) + "Btn2").activeSelf());
    EXPECT_FALSE(w.object(std::string(kButtons) + "OkBtn").activeSelf());
    EXPECT_EQ(w.label("Btn1"), c.cancelLabel);
    EXPECT_EQ(w.label("Btn2"), "YES");
    // Leave by the back key's action without running anything.
    gameState(w.scene).messageBox.msgConfirmCallback1.clear();
    w.game->messageBoxOnCancel();
    // The next row has to start from the main menu; with the box still up, its wait for the
    // MessageBox screen would prove nothing.
    ASSERT_TRUE(w.showsScreen(Screen::MainMenu));
  }
}

TEST(MessageBox, YesOnTheStatsPromptZeroesThemAndReturnsWhereThePromptCameFrom) {
  MenuWorld w;
  gameState(w.scene).totalGamesPlayed = 8;
  gameState(w.scene).ttBestScore = 120;
  // The prompt is opened from the statistics screen rather than the main menu, so that a return to
  // the caller can be told from a fixed return to the menu.
  w.game->switchScreen(Screen::Stats);
  ASSERT_TRUE(w.showsScreen(Screen::Stats));
  w.game->askResetStats();
  ASSERT_TRUE(w.showsScreen(Screen::MessageBox));
  EXPECT_EQ(gameState(w.scene).totalGamesPlayed, 8) << "nothing happens before the answer";
  w.game->messageBoxOnYes();
  ASSERT_TRUE(w.showsScreen(Screen::Stats));
  EXPECT_EQ(gameState(w.scene).totalGamesPlayed, 0);
  EXPECT_EQ(gameState(w.scene).ttBestScore, 0);
  // The default of -1 separates a stored 0 from a key that was never written, so this shows the
  // reset reached the saved settings and not just the state in memory.
  EXPECT_EQ(w.settings.getInt("ttBestScore", -1), 0);
}

TEST(MessageBox, CancelRunsOnlyTheFirstCallbackAndACallbackThatSwitchesScreensWins) {
  MenuWorld w;
  std::vector<std::string> ran;
  w.game->registerCall("testFirst", [&] { ran.push_back("first"); });
  // This callback starts a switch of its own. It runs after the box has asked for the way back, so
  // its target replaces the main menu and the second half of the test ends on Settings.
  w.game->registerCall("testToSettings", [&] {
    ran.push_back("settings");
    w.game->switchScreen(Screen::Settings);
  });
  w.game->messageBoxCancelYes("?", "testFirst", "testToSettings", {"CANCEL", "YES"});
  ASSERT_TRUE(w.showsScreen(Screen::MessageBox));
  w.game->messageBoxOnCancel();
  ASSERT_TRUE(w.showsScreen(Screen::MainMenu));
  EXPECT_EQ(ran, std::vector<std::string>{"first"});

  w.game->messageBoxCancelYes("?", "testFirst", "testToSettings", {"CANCEL", "YES"});
  ASSERT_TRUE(w.showsScreen(Screen::MessageBox));
  w.game->messageBoxOnYes();
  ASSERT_TRUE(w.showsScreen(Screen::Settings));
  // Only "settings" was added by the second box, so answering YES does not run the first callback
  // as well.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "settings"}));
}

TEST(MessageBox, CloseGameQuitsTheApplication) {
  MenuWorld w;
  EXPECT_FALSE(w.app.quitRequested());
  w.game->callbackCloseGame();
  EXPECT_TRUE(w.app.quitRequested());
}

// ---- Notification banner -----------------------------------------------------------------

namespace {

// The in-game panel on show, and a count of the banner's completion reports.
struct BannerWorld : MenuWorld {
  notificationScript* banner = nullptr;
  int completions = 0;

  BannerWorld() {
    object("Canvas/InGame").setActive(true);
    banner = game->notifScriptComp;
    // With the toss done, the end of a banner is not taken for the end of the opening
    // announcement. The next two flags then pick which follow-up call a finished banner schedules.
    game->tossDone = true;
    game->scheduleGameCompleteAfterNotif = false;
    game->scheduleAiModeBasedCallAfterNotif = true;
    // Stands in for the computer's turn, the one completion consumer with no other effect here.
    game->registerCall("aiModeBasedCall", [this] {
      // The flag is set again after each report, so that a second, unwanted report would also be
      // counted rather than pass unseen.
      ++completions;
      game->scheduleAiModeBasedCallAfterNotif = true;
    });
  }
  bool bannerUp() const { return banner->gameObject().activeSelf(); }
  float y() const { return banner->rectTransform->anchoredPosition.y; }
  // Steps whole frames until the given game time has passed; the 1e-9 keeps rounding in the summed
  // time from costing one more frame. It must not be called with the time scale at 0, because game
  // time would stand still and the loop would not end.
  void runFor(double seconds) {
    const double end = scene.time().time() + seconds;
    while (scene.time().time() < end - 1e-9) frame();
  }
  // Press and release go into two separate frames, so a tap also moves the banner's animation on
  // by two frames.
  void tap() {
    engine::InputEvent e;
    e.position = {2.0f, 2.0f};
    e.type = engine::InputEvent::Type::PointerDown;
    frame(1.0 / 60.0, {e});
    e.type = engine::InputEvent::Type::PointerUp;
    frame(1.0 / 60.0, {e});
  }
};

}  // namespace

TEST(Notification, SlidesInStaysForItsTimeInGameTimeAndReportsOnceWhenGone) {
  BannerWorld w;
  ASSERT_FALSE(w.bannerUp());
  ASSERT_NE(w.banner->targetPosY, 0.0f) << "the banner has an authored place";
  w.game->showNotification("Queen needs cover.", 3.0f);
  EXPECT_TRUE(w.bannerUp());
  EXPECT_EQ(gameState(w.scene).notification.notifText, "Queen needs cover.");
  EXPECT_FLOAT_EQ(w.y(), 0.0f) << "starts away";
  w.runFor(1.0);
  // notifAnimValue runs from 1 (away, y at 0) to 0 (in place, y at targetPosY). Below 0.01 the
  // slide is all but finished, which fits the 2 percent allowed for y.
  EXPECT_LT(w.banner->notifAnimValue, 0.01f);
  EXPECT_NEAR(w.y(), w.banner->targetPosY, std::abs(w.banner->targetPosY) * 0.02f);
  EXPECT_EQ(w.banner->notifTextComp->text, "Queen needs cover.");

  // Frozen game time for longer than the 3 second stay would close the banner if its timer ran on
  // real time. frames() is used here since runFor() counts game time.
  w.scene.time().setTimeScale(0.0f);
  w.frames(600);  // ten seconds of real time
  w.scene.time().setTimeScale(1.0f);
  w.runFor(1.9);  // game time 2.9 since the show
  EXPECT_TRUE(w.bannerUp());
  EXPECT_EQ(w.completions, 0);

  // This brings the total to 3.9 seconds of game time: the 3 second stay ends and 0.9 seconds
  // remain for sliding out.
  w.runFor(1.0);
  EXPECT_FALSE(w.bannerUp());
  EXPECT_TRUE(gameState(w.scene).notification.notifText.empty());
  EXPECT_EQ(w.completions, 1);
  w.runFor(3.0);
  EXPECT_EQ(w.completions, 1);
}

// The second banner starts at 0.7 s and is due at 2.7 s. The check at 1.7 s lies past the first
// one's end at 1.0 s, so a timer left running would have closed the banner by then. At 3.7 s
// exactly one report has come, for the second.
TEST(Notification, ANewNotificationRestartsTheBannerAndTheReplacedOneIsNotReported) {
  BannerWorld w;
  w.game->showNotification("Adam to Play", 1.0f);
  w.runFor(0.7);
  w.game->showNotification("Queen covered by Adam", 2.0f);
  EXPECT_FLOAT_EQ(w.banner->notifAnimValue, 1.0f);
  EXPECT_FLOAT_EQ(w.y(), 0.0f);
  w.runFor(1.0);  // past the first one's time
  EXPECT_TRUE(w.bannerUp());
  EXPECT_EQ(w.completions, 0);
  EXPECT_EQ(w.banner->notifTextComp->text, "Queen covered by Adam");
  w.runFor(2.0);
  EXPECT_FALSE(w.bannerUp());
  EXPECT_EQ(w.completions, 1);
}

TEST(Notification, ATapDismissesOnlyABannerThatHasSlidIn) {
  BannerWorld w;
  w.game->showNotification("FOUL!\nStriker Pocketed", 10.0f);
  w.frame();
  // Guards the premise of the next step: after one frame the banner is still on its way in. A
  // notifAnimTarget of 0 means coming in or staying, 1 means going out.
  ASSERT_GE(w.banner->notifAnimValue, 0.15f);
  w.tap();
  EXPECT_EQ(w.banner->notifAnimTarget, 0.0f) << "a tap while it slides in does nothing";
  w.runFor(1.0);
  EXPECT_TRUE(w.bannerUp());

  w.tap();
  EXPECT_EQ(w.banner->notifAnimTarget, 1.0f);
  EXPECT_FALSE(w.banner->isInvoking("hideNotif"));
  w.runFor(1.0);
  EXPECT_FALSE(w.bannerUp());
  EXPECT_EQ(w.completions, 1);
  // The wait carries on beyond the 10 seconds first asked for, when the timer would have fired had
  // the tap not cancelled it.
  w.runFor(10.0);
  EXPECT_EQ(w.completions, 1) << "the cancelled timer does not fire later";
}

TEST(Notification, TheEndOfTheOpeningAnnouncementOpensPlay) {
  BannerWorld w;
  w.game->tossDone = false;
  w.game->showNotification("Adam will break first.", 4.0f);
  w.runFor(3.9);
  EXPECT_FALSE(w.game->tossDone);
  ASSERT_TRUE(w.runUntil([&] { return !w.bannerUp(); }, 2.0));
  EXPECT_TRUE(w.game->tossDone);
  // The start time is kept in whole seconds, cut off by the conversion, so 4.6 gives 4. Reading
  // the clock in the frame where the wait stops keeps both sides on the same second.
  EXPECT_EQ(w.game->ttGameStartTime, int(w.scene.time().time()));
}

TEST(Notification, AnEmptyTextIsIgnored) {
  BannerWorld w;
  w.game->showNotification("", 1.0f);
  EXPECT_FALSE(w.bannerUp());
  // Two seconds is twice the time asked for, so a timer started for the ignored text would have
  // ended and shown up in the count.
  w.runFor(2.0);
  EXPECT_FALSE(w.bannerUp());
  EXPECT_EQ(w.completions, 0);
}

TEST(Notification, ShowsThePortraitOfThePlayerOnTurnAndNoneForTheEmptyAvatar) {
  struct Case {
    TURN turn;
    int avatar;
    bool left, right;
  };
  const Case cases[] = {{PLAYER_1, 2, true, false},
                        {PLAYER_2, 1, false, true},
                        {PLAYER_1, mainScript::NO_AVATAR, false, false},
                        {PLAYER_2, mainScript::NO_AVATAR, false, false}};
  BannerWorld w;
  // The banner from one row is still up when the next row asks for its own, so the portrait shown
  // before has to be switched off too, not just the new one switched on. No frame is run: the call
  // itself sets the portraits.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.turn) + " " + std::to_string(c.avatar));
    gameState(w.scene).currentTurn = c.turn;
    gameState(w.scene).chosenAvatar[size_t(c.turn)] = c.avatar;
    w.game->showNotification("Kali to Play", 3.0f);
    EXPECT_EQ(w.banner->avatarObjs[0]->activeSelf(), c.left);
    EXPECT_EQ(w.banner->avatarObjs[1]->activeSelf(), c.right);
    if (c.avatar != mainScript::NO_AVATAR) {
      EXPECT_EQ(w.banner->avatarImages[size_t(c.turn)]->sprite,
                "Avatars/" + std::to_string(c.avatar));
    }
  }
}

TEST(Notification, ALongTextMakesTheBannerTaller) {
  BannerWorld w;
  ui::Canvas& canvas = *ui::findCanvas(w.scene);
  // Static, so the library outlives the world. As a plain local declared after w it would be
  // destroyed before w, whose canvas was given a font from it.
  static ui::FontLibrary fonts;
  if (!canvas.font) canvas.font = fonts.open().font;  // the renderer gives it one; no renderer here
  ASSERT_NE(canvas.font, nullptr);
  auto heightFor = [&](const std::string& text) {
    w.game->showNotification(text, 3.0f);
    // The height is read after a frame has run on the new text. It should equal the text's height
    // at its current width plus 80.
    w.frame();
    ui::Text& t = *w.banner->notifTextComp;
    EXPECT_FLOAT_EQ(w.banner->notifTextLayoutElementComp->preferredHeight,
                    t.preferredHeight(t.rectTransform()->rect().size.x) + 80.0f);
    return w.banner->notifTextLayoutElementComp->preferredHeight;
  };
  const float shortText = heightFor("Game Completed");
  const float longText = heightFor(
      "Queen covered by a player whose name is long enough to need more than one line on the "
      "banner, and then some more words so that it wraps again");
  EXPECT_GT(shortText, 80.0f);
  EXPECT_GT(longText, shortText);
}

// ---- Bottom blinking text ----------------------------------------------------------------

TEST(BlinkingText, PulsesWithRealTimeWhileShown) {
  // The expected alpha comes from the unscaled clock: at t = 0.1 the phase is 0.2 and alpha 0.7,
  // at t = 0.25 the phase is 0.5 and alpha reaches 1, and at t = 0.5 it is back at 0.5.
  BannerWorld w;
  w.game->showBottomBlinkingText("Thinking...");
  GameObject& hint = w.object("Canvas/InGame/BottomBlinkingText");
  EXPECT_TRUE(hint.activeSelf());
  EXPECT_EQ(w.game->bottomBlinkingTextText->text, "Thinking...");
  const auto& group = *hint.getComponent<ui::FadeGroup>();
  w.scene.time().setTimeScale(0.0f);  // paused: the pulse goes on
  std::vector<float> seen;
  for (int i = 0; i < 12; ++i) {
    w.frame(0.05);
    const double t = w.scene.time().unscaledTime();
    const double phase = std::fmod(2.0 * t, 1.0);  // triangle of period 0.5 s between 0.5 and 1
    EXPECT_NEAR(group.alpha, 0.5 + (0.5 - std::abs(phase - 0.5)), 1e-4) << t;
    seen.push_back(group.alpha);
  }
  // Twelve steps of 0.05 s cover more than one period. They lie 0.1 apart in phase, so some sample
  // comes within 0.05 of the peak and of the low point, reaching at least 0.95 and at most 0.55.
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0.9f);
  EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 0.6f);
  w.game->hideBottomBlinkingText();
  EXPECT_FALSE(hint.activeSelf());
}
