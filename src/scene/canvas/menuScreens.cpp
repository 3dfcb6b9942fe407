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
  GameObject& name = logo(screen, "GameName", anchored({-0.5f, 0.5f}, 854.0f, 170.0f, 460, 115));
  ui::RectTransform::of(name)->pivot = Vec2(0.5f);
  animate(name, {.gameName = true});
}

// A column of buttons centred below the title.
struct Column {
  GameObject& parent;
  float y;
  float x = 0.0f, width = 280.0f, height = 50.0f, gap = 14.0f;
  ui::Button& add(const std::string& name, const std::string& text, Action action,
                  const Colour& colour = palette::kButton, const std::string& icon = "") {
    ui::Button& b = button(parent, name, at(x, y, width, height), text, std::move(action), colour);
    if (!icon.empty()) addIcon(b, icon);
    animate(b.gameObject(), kPop);
    y -= height + gap;
    return b;
  }
};

// A screen change that also sends the game's name away.
Action leaveTitle(Screen target) {
  return [target](G& g) {
    g.switchScreen(target);
    g.gameNameOut();
  };
}

void mainMenu(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::MainMenu);
  gameName(s);
  Column c{s, 40.0f};
  c.add(
      "PlayBtn", "PLAY", [](G& g) { g.switchScreen(Screen::ModeTypeSelect); }, palette::kButton,
      content::paths::kPlayIcon);
  c.add(
      "SettingsBtn", "SETTINGS",
      [](G& g) {
        g.goToSettings();
        g.gameNameOut();
      },
      palette::kSecondary, content::paths::kGear);
  c.add("RulesBtn", "RULES", leaveTitle(Screen::Rules), palette::kSecondary,
        content::paths::kRulesIcon);
  c.add("StatsBtn", "STATISTICS", leaveTitle(Screen::Stats), palette::kSecondary,
        content::paths::kStatsIcon);
  ui::Button& about =
      iconButton(s, "AboutBtn", anchored({1.0f, 0.0f}, -16, 16, 56, 56), content::paths::kStar,
                 [](G& g) { g.switchScreen(Screen::About); });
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
    g.switchScreen(Screen::EnterName);
    g.gameNameOut();
  };
}

Action solo(G::GAME_MODE mode) {
  return [mode](G& g) {
    g.setGameMode(mode);
    g.setModeType(G::SOLO);
    g.switchScreen(Screen::EnterNameSolo);
    g.gameNameOut();
  };
}

void modeTypeSelect(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::ModeTypeSelect);
  gameName(s);
  backButton(s);
  const float left = -150.0f, right = 150.0f, top = 50.0f;
  label(s, "ClassicLabel", at(left, top + 50, 280, 30), "CLASSIC", type::kHeading).display = true;
  label(s, "SoloLabel", at(right, top + 50, 280, 30), "SOLO", type::kHeading).display = true;
  Column a{s, top, left, 260.0f}, b{s, top, right, 260.0f};
  a.add("SinglePlayerBtn", "VS COMPUTER", classic(G::SINGLE_PLAYER));
  a.add("TwoPlayerBtn", "TWO PLAYERS", classic(G::TWO_PLAYER));
  b.add("ChallengesBtn", "CHALLENGES", [](G& g) { g.goToChallengeSelect(); });
  b.add("TimeTrialBtn", "TIME TRIAL", solo(G::TIME_TRIAL));
  b.add("PracticeBtn", "PRACTICE", solo(G::PRACTICE));
}

// A screen with a title, a card of text and the back arrow.
ui::Text& textScreen(GameObject& canvas, Screen name, const std::string& heading,
                     const std::string& body) {
  GameObject& s = screen(canvas, name);
  title(s, heading);
  backButton(s);
  ui::Image& bg = card(s, "BG", at(0, -20, 640, 340));
  animate(bg.gameObject(), kPop);
  ui::Text& text =
      label(bg.gameObject(), "Text", at(0, 0, 580, 300), body, 20.0f, TextAnchor::MiddleCenter);
  return text;
}

std::string statistics(const G& g) {
  const GameState& state = gameState(g.scene());
  return "Games played:  " + std::to_string(state.totalGamesPlayed) +
         "\nGames won against the computer:  " + std::to_string(state.totalGamesWonSinglePlayer) +
         "\nCoins pocketed:  " + std::to_string(state.totalBallsPocketed) +
         "\nTime played:  " + state.totalTimeFormated +
         "\nTime trial best score:  " + std::to_string(state.ttBestScore) +
         "\nOfficial rules: played " + std::to_string(state.officialGamesPlayed) + ", won " +
         std::to_string(state.officialGamesWon);
}

// The last matches, newest first, under the streaks against the computer; hidden at first.
void historyList(GameObject& bg) {
  GameObject& page = element(bg, "History", at(0, 20, 620, 280));
  auto& list = page.addComponent<historyPage>();
  list.streaks = &label(page, "Streaks", at(0, 120, 600, 30), "", 18.0f, TextAnchor::MiddleCenter,
                        palette::kAccent);
  constexpr int kRows = 7;
  for (int i = 0; i < kRows; ++i)
    list.rows.push_back(&label(page, "Row" + std::to_string(i),
                               at(-20, 84 - float(i) * historyPage::kRowHeight, 560, 28), "", 16.0f,
                               TextAnchor::MiddleLeft));
  const auto scrollBy = [](int rows) {
    return [rows](G& g) {
      engine::require<historyPage>(g.scene(),
                                   std::string(scene::paths::canvas::kStatsCard) + "/History")
          .scroll(rows);
    };
  };
  button(page, "UpBtn", at(285, 60, 40, 40), "\u25B2", scrollBy(-kRows), palette::kSecondary);
  button(page, "DownBtn", at(285, -60, 40, 40), "\u25BC", scrollBy(kRows), palette::kSecondary);
  page.setActive(false);
}

// Swaps the totals and the history, captioned with the page it leads to.
void flipStatsPage(G& g) {
  engine::GameObject& bg = engine::require(g.scene(), scene::paths::canvas::kStatsCard);
  engine::GameObject& history = engine::require(bg, "History");
  const bool showHistory = !history.activeSelf();
  history.setActive(showHistory);
  engine::require(bg, "Text").setActive(!showHistory);
  engine::require<ui::Text>(bg, "HistoryBtn/Text").text = showHistory ? "TOTALS" : "HISTORY";
}

void stats(GameObject& canvas) {
  ui::Text& text = textScreen(canvas, Screen::Stats, "STATISTICS", "");
  text.fontSize = 24.0f;
  ui::RectTransform::of(text.gameObject())->anchoredPosition.y = 30.0f;
  text.gameObject().addComponent<liveText>().source = statistics;
  GameObject& bg = *text.gameObject().parent();
  historyList(bg);
  button(
      bg, "ResetStatsBtn", at(-130, -140, 240, 46), "RESET STATS", [](G& g) { g.askResetStats(); },
      palette::kDanger);
  button(bg, "HistoryBtn", at(130, -140, 240, 46), "HISTORY", flipStatsPage, palette::kSecondary);
}

// How the chosen scheme shoots, in a few words.
std::string schemeHowTo(G::CONTROLS scheme) {
  switch (scheme) {
    case G::POWER_FLICK:
      return "Push the slider up for power, then flick it down to shoot.";
    case G::DRAG_CUE:
      return "Pull the cue down the screen for power, then push it back to shoot.";
    case G::SET_POWER:
      break;
  }
  return "Slide the power bar to set the power, then press STRIKE.";
}

std::string howToPlay(const G& g) {
  std::string text =
      std::string(g.controlNames[size_t(g.controlMode[0])]) + ":  " + schemeHowTo(g.controlMode[0]);
  if (g.modeType == G::TWO_PLAYER && g.controlMode[1] != g.controlMode[0])
    text += "\nPlayer 2, " + std::string(g.controlNames[size_t(g.controlMode[1])]) + ":  " +
            schemeHowTo(g.controlMode[1]);
  return text;
}

// The chosen scheme's picture and how it shoots, under the few things every match asks.
void help(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::Help);
  title(s, "HOW TO PLAY");
  ui::Image& bg = card(s, "BG", at(0, -20, 700, 360));
  animate(bg.gameObject(), kPop);
  GameObject& b = bg.gameObject();
  ui::Image& picture = image(b, "SchemeImage", at(-225, 40, 190, 190), content::paths::control(0));
  picture.gameObject().addComponent<liveSprite>().source = [](const G& g) {
    return content::paths::control(g.controlMode[0]);
  };
  label(b, "Text", at(105, 70, 420, 140),
        "Drag the striker along your baseline to place it.\n"
        "Drag across the board to aim.\n"
        "Pocket your coins; cover the queen after pocketing her.",
        19.0f, TextAnchor::MiddleLeft);
  ui::Text& scheme = label(b, "SchemeText", at(105, -50, 420, 90), "", 19.0f,
                           TextAnchor::MiddleLeft, palette::kAccent);
  scheme.gameObject().addComponent<liveText>().source = howToPlay;
  label(b, "TapText", anchored({0.5f, 0.0f}, 0, 22, 600, 30), "TAP ANYWHERE TO CONTINUE", 20.0f);
}

}  // namespace

void buildMainMenus(GameObject& canvas) {
  mainMenu(canvas);
  modeTypeSelect(canvas);
  textScreen(canvas, Screen::About, "ABOUT",
             "A game of carrom for one or two players.\n\n"
             "Board, pieces, pictures, sounds and music are made by the game itself.");
  stats(canvas);
  help(canvas);
}

}  // namespace scene::canvas
