#include <string>

#include "scene/canvas/canvasComponents.h"
#include "scene/canvas/screens.h"
#include "scene/content/resourcePaths.h"

namespace scene::canvas {

namespace ui = engine::ui;
using G = mainScript;

namespace {

// The game's name; it slides out to the left whenever a screen without it comes up.
void gameName(GameObject& screen) {
  ui::Text& name = label(screen, "GameName", anchored({-0.5f, 0.5f}, 854.0f, 170.0f, 600, 90),
                         "CARROM", 72.0f, TextAnchor::MiddleCenter, palette::kAccent);
  ui::RectTransform::of(name.gameObject())->pivot = Vec2(0.5f);
  animate(name.gameObject(), {.gameName = true});
}

// A column of buttons centred below the title.
struct Column {
  GameObject& parent;
  float y;
  float x = 0.0f, width = 280.0f, height = 50.0f, gap = 14.0f;
  ui::Button& add(const std::string& name, const std::string& text, Action action,
                  const Colour& colour = palette::kButton) {
    ui::Button& b = button(parent, name, at(x, y, width, height), text, std::move(action), colour);
    animate(b.gameObject(), kPop);
    y -= height + gap;
    return b;
  }
};

// A screen change that also sends the game's name away.
Action leaveTitle(const std::string& target) {
  return [target](G& g) {
    g.switchScreen(target);
    g.gameNameOut();
  };
}

void mainMenu(GameObject& canvas) {
  GameObject& s = screen(canvas, "MainMenu");
  gameName(s);
  Column c{s, 60.0f};
  c.add("PlayBtn", "PLAY", [](G& g) { g.switchScreen("ModeTypeSelect"); });
  c.add(
      "SettingsBtn", "SETTINGS",
      [](G& g) {
        g.goToSettings();
        g.gameNameOut();
      },
      palette::kSecondary);
  c.add("RulesBtn", "RULES", leaveTitle("Rules"), palette::kSecondary);
  c.add("StatsBtn", "STATISTICS", leaveTitle("Stats"), palette::kSecondary);
  ui::Button& about = iconButton(s, "AboutBtn", anchored({1.0f, 0.0f}, -16, 16, 56, 56),
                                 content::paths::kStar, [](G& g) { g.switchScreen("About"); });
  animate(about.gameObject(), kPop);
  ui::Button& quit = iconButton(s, "QuitBtn", anchored({0.0f, 0.0f}, 16, 16, 56, 56),
                                content::paths::kBackArrow, [](G& g) { g.backButtonFunctions(); });
  animate(quit.gameObject(), kPop);
}

// Who plays: against the computer, two on one device, or one of the solo modes.
Action classic(G::MODE_TYPE type) {
  return [type](G& g) {
    g.setGameMode(G::CLASSIC);
    g.setModeType(type);
    g.switchScreen("EnterName");
    g.gameNameOut();
  };
}

Action solo(G::GAME_MODE mode) {
  return [mode](G& g) {
    g.setGameMode(mode);
    g.setModeType(G::SOLO);
    g.switchScreen("EnterNameSolo");
    g.gameNameOut();
  };
}

void modeTypeSelect(GameObject& canvas) {
  GameObject& s = screen(canvas, "ModeTypeSelect");
  gameName(s);
  backButton(s);
  const float left = -150.0f, right = 150.0f, top = 50.0f;
  label(s, "ClassicLabel", at(left, top + 50, 280, 30), "CLASSIC", 22.0f);
  label(s, "SoloLabel", at(right, top + 50, 280, 30), "SOLO", 22.0f);
  Column a{s, top, left, 260.0f}, b{s, top, right, 260.0f};
  a.add("SinglePlayerBtn", "VS COMPUTER", classic(G::SINGLE_PLAYER));
  a.add("TwoPlayerBtn", "TWO PLAYERS", classic(G::TWO_PLAYER));
  b.add("ChallengesBtn", "CHALLENGES", [](G& g) { g.goToChallengeSelect(); });
  b.add("TimeTrialBtn", "TIME TRIAL", solo(G::TIME_TRIAL));
  b.add("PracticeBtn", "PRACTICE", solo(G::PRACTICE));
}

// A screen with a title, a card of text and, unless any tap goes back, the back arrow.
ui::Text& textScreen(GameObject& canvas, const std::string& name, const std::string& heading,
                     const std::string& body, bool withBackButton = true) {
  GameObject& s = screen(canvas, name);
  title(s, heading);
  if (withBackButton) backButton(s);
  ui::Image& bg = card(s, "BG", at(0, -20, 640, 340));
  animate(bg.gameObject(), kPop);
  ui::Text& text =
      label(bg.gameObject(), "Text", at(0, 0, 580, 300), body, 20.0f, TextAnchor::MiddleCenter);
  return text;
}

std::string statistics(const G&) {
  return "Games played:  " + std::to_string(G::totalGamesPlayed) +
         "\nGames won against the computer:  " + std::to_string(G::totalGamesWonSinglePlayer) +
         "\nCoins pocketed:  " + std::to_string(G::totalBallsPocketed) +
         "\nTime played:  " + G::totalTimeFormated +
         "\nTime trial best score:  " + std::to_string(G::ttBestScore);
}

void stats(GameObject& canvas) {
  ui::Text& text = textScreen(canvas, "Stats", "STATISTICS", "");
  text.fontSize = 24.0f;
  ui::RectTransform::of(text.gameObject())->anchoredPosition.y = 30.0f;
  text.gameObject().addComponent<liveText>().source = statistics;
  GameObject& bg = *text.gameObject().parent();
  button(
      bg, "ResetStatsBtn", at(0, -120, 240, 46), "RESET STATS", [](G& g) { g.askResetStats(); },
      palette::kDanger);
}

void help(GameObject& canvas) {
  ui::Text& text = textScreen(canvas, "Help", "HOW TO PLAY",
                              "Drag the striker along your baseline to place it.\n"
                              "Drag across the board to aim.\n"
                              "Set the power with your control and strike.\n"
                              "Pocket all your coins; cover the queen after pocketing her.\n\n"
                              "TAP ANYWHERE TO CONTINUE",
                              false);
  text.fontSize = 22.0f;
}

}  // namespace

void buildMainMenus(GameObject& canvas) {
  mainMenu(canvas);
  modeTypeSelect(canvas);
  textScreen(canvas, "About", "ABOUT",
             "A game of carrom for one or two players.\n\n"
             "Board, pieces, pictures, sounds and music are made by the game itself.");
  stats(canvas);
  help(canvas);
}

}  // namespace scene::canvas
