/*
 * Builds the pause panel and the two result panels, one for a match between two players and one
 * for solo play. Layout is fixed when the panels are built, while tallies and statistics come from
 * liveText sources that read the game or its state. Buttons act on the game handed to them at the
 * tap. The small text functions turn counters into captions and change nothing.
 */
#include <string>

#include "scene/canvas/canvasComponents.h"
#include "scene/canvas/screens.h"
#include "scene/content/resourcePaths.h"
#include "ui/confetti.h"
#include "ui/decorations.h"

namespace scene::canvas {

namespace ui = engine::ui;
namespace res = content::paths;
using G = mainScript;

namespace {

void menuButton(GameObject& parent, const Box& box) {
  button(
      parent, "MenuBtn", box, "MAIN MENU", [](G& g) { g.quitToMainMenu(); }, palette::kSecondary);
}

void pause(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::Pause);
  title(s, "PAUSED");
  ui::Image& bg = card(s, "BG", at(0, -20, 620, 360));
  animate(bg.gameObject(), kPop);
  GameObject& b = bg.gameObject();
  // The label starts empty, and its text comes from pauseStatsText in the game state, reached
  // through the game's scene.
  label(b, "StatsText", at(0, 120, 560, 80), "", 22.0f)
      .gameObject()
      .addComponent<liveText>()
      .source = [](const G& g) { return gameState(g.scene()).pauseStatsText; };
  // Resuming goes through the same handler as the shared back button, which this panel does not
  // add, so both follow one path.
  const Action resume = [](G& g) { g.backButtonFunctions(); };
  button(b, "ResumeBtn", at(-140, 40, 240, 50), "RESUME", resume);
  button(
      b, "RestartBtn", at(140, 40, 240, 50), "RESTART", [](G& g) { g.askRestartGame(); },
      palette::kSecondary);
  button(
      b, "SettingsBtn", at(-140, -25, 240, 50), "SETTINGS", [](G& g) { g.goToSettings(); },
      palette::kSecondary);
  button(
      b, "RulesBtn", at(140, -25, 240, 50), "RULES", [](G& g) { g.switchScreen(Screen::Rules); },
      palette::kSecondary);
  button(
      b, "StrikerBtn", at(-140, -90, 240, 50), "STRIKER", [](G& g) { g.goToStrikerSelect(); },
      palette::kSecondary);
  button(
      b, "CueBtn", at(140, -90, 240, 50), "CUES", [](G& g) { g.switchScreen(Screen::SelectCue); },
      palette::kSecondary);
  // The bottom row: four across the card.
  constexpr float kRowY = -150, kWide = 138, kStep = 147;
  // The four centres are -220.5, -73.5, 73.5 and 220.5. At 138 wide the buttons keep gaps of 9,
  // and the outer edges at 289.5 stay inside the card's half width of 310.
  button(
      b, "HelpBtn", at(-1.5f * kStep, kRowY, kWide, 46), "HOW TO PLAY",
      [](G& g) { g.switchScreen(Screen::Help); }, palette::kSecondary);
  button(
      b, "QuitBtn", at(-0.5f * kStep, kRowY, kWide, 46), "QUIT MATCH",
      [](G& g) { g.askQuitGame(); }, palette::kDanger);
  // The last shot again, from the match's own view, at normal or a quarter speed.
  button(
      b, "ReplayBtn", at(0.5f * kStep, kRowY, kWide, 46), "REPLAY",
      [](G& g) { g.startReplay(1.0f); }, palette::kSecondary);
  button(
      b, "SlowReplayBtn", at(1.5f * kStep, kRowY, kWide, 46), "SLOW",
      [](G& g) { g.startReplay(0.25f); }, palette::kSecondary);
  // This sits on the card rather than on the buttons it governs. The listed names must match the
  // two replay buttons created above, which are direct children of the card.
  auto& replays = b.addComponent<shownWhile>();
  replays.children = {"ReplayBtn", "SlowReplayBtn"};
  replays.condition = [](const G& g) { return g.replayAvailable(); };
}

// "7 / 9 COINS", and the queen for the player who covered her.
std::string matchTally(const G& game, int player) {
  // The coin count is indexed by the player's assigned colour, not by the player, so the
  // assignment has to be read first. If player 0 holds a colour with 7 pocketed and the queen
  // state is POTTED_BY_P1, the result is "7 / 9 COINS  +  QUEEN". The player must be 0 or 1, since
  // it indexes the assignment directly.
  const G::BALLS colour = game.ballsAssignment[size_t(player)];
  const auto covered = player == 0 ? G::POTTED_BY_P1 : G::POTTED_BY_P2;
  return std::to_string(game.ballsPottedArray[size_t(colour)]) + " / 9 COINS" +
         (game.curQueenState == covered ? "  +  QUEEN" : "");
}

// What a solo match pocketed, and in a time trial the multiplier it reached.
std::string soloTally(const G& game) {
  std::string tally = "POCKETED  " + std::to_string(game.ballsPottedCount);
  if (game.gameMode == G::TIME_TRIAL) {
    // to_string writes six decimals, and the cut keeps one of them without rounding at that digit:
    // 1.25 becomes "1.250000" and then "1.2". A trailing zero is dropped together with the point,
    // so 2.0 shows as "x2" and 1.5 as "x1.5".
    std::string m = std::to_string(game.ttScoreMultiplier);
    m = m.substr(0, m.find('.') + 2);
    tally += "      MULTIPLIER  x" + (m.back() == '0' ? m.substr(0, m.size() - 2) : m);
  }
  return tally;
}

// Small tinted pieces that the confetti component drops over the panel.
void celebration(GameObject& parent, const Box& box) {
  GameObject& area = element(parent, "Celebration", box);
  const Colour colours[] = {palette::kAccent, palette::kButton, palette::kSecondary,
                            palette::kDanger, palette::kText};
  // The five colours repeat in turn: pieces 0, 5 and 10 share the accent colour.
  for (int i = 0; i < 28; ++i) {
    ui::Image& piece =
        image(area, "Piece" + std::to_string(i), at(0, 0, 9, 15), res::kPanel, colours[i % 5]);
    piece.raycastTarget = false;
    // Zero alpha keeps the pieces invisible where they are stacked, all at the centre of the area.
    piece.colour.w = 0.0f;
  }
  area.addComponent<confetti>();
}

// A player's portrait and name with the coins pocketed; the winner's carries the marker.
void playerGroup(GameObject& group, int player) {
  // The portrait is named "0" or "1" after the player and carries the name and tally as children,
  // so moving or hiding it takes both along. The name label starts empty.
  const float x = player == 0 ? -170.0f : 170.0f;
  ui::Image& face = image(group, std::to_string(player), at(x, 30, 130, 130), res::avatar(player));
  face.preserveAspect = true;
  label(face.gameObject(), "Text", anchored({0.5f, 0.0f}, 0, -40, 240, 34), "", 24.0f);
  // The player is captured by value, because the source is called long after this function has
  // returned.
  label(face.gameObject(), "Tally", anchored({0.5f, 0.0f}, 0, -70, 260, 26), "", 18.0f,
        TextAnchor::MiddleCenter, palette::kAccent)
      .gameObject()
      .addComponent<liveText>()
      .source = [player](const G& g) { return matchTally(g, player); };
}

void gameOver(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::GameOver);
  title(s, "GAME OVER");
  ui::Image& bg = card(s, "Bg", at(0, -10, 640, 320));
  animate(bg.gameObject(), kPop);
  GameObject& group = stretched(bg.gameObject(), "Group");
  playerGroup(group, 0);
  playerGroup(group, 1);
  ui::Text& vs = label(group, "VsText", at(0, 20, 120, 60), "VS", 36.0f, TextAnchor::MiddleCenter,
                       palette::kAccent);
  label(vs.gameObject(), "RackText", anchored({0.5f, 0.0f}, 0, -30, 200, 26), "", 18.0f);
  // Glow, word and star are children of this one object, so they move and hide together. It is
  // created at x = 0, between the portraits and belonging to neither.
  GameObject& winner = element(group, "WinnerParent", at(0, 110, 160, 36));
  // A glowing ring around the winner's portrait, below the marker's own place.
  image(winner, "Glow", at(0, -110, 164, 164), res::kRing, palette::kAccent).raycastTarget = false;
  label(winner, "WinnerText", at(0, 0, 160, 36), "WINNER", 24.0f, TextAnchor::MiddleCenter,
        palette::kAccent);
  // A star spinning like a tossed coin beside the word.
  image(winner, "Star", at(-100, 0, 30, 30), res::kStar, palette::kAccent)
      .gameObject()
      .addComponent<Rotate>();
  // Attached to the screen rather than the card, so the pieces stay out of the card's pop
  // animation and can use an area larger than the card.
  celebration(s, at(0, 0, 760, 480));
  button(s, "PlayAgainBtn", anchored({0.5f, 0.0f}, -130, 24, 220, 50), "PLAY AGAIN",
         [](G& g) { g.onClickPlayAgainBtn(); });
  menuButton(s, anchored({0.5f, 0.0f}, 130, 24, 220, 50));
}

void gameOverSolo(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::GameOverSolo);
  title(s, "RESULT");
  ui::Image& bg = card(s, "Bg", at(0, 10, 560, 260));
  animate(bg.gameObject(), kPop);
  GameObject& group = stretched(bg.gameObject(), "Group");
  ui::Text& score = label(group, "ScoreText", at(0, 40, 500, 80), "", 44.0f,
                          TextAnchor::MiddleCenter, palette::kAccent);
  // The stars hang under the score text, and the confetti added below hangs under the stars, so
  // switching off this object hides both while the score stays.
  GameObject& stars = element(score.gameObject(), "ParticleStar", at(0, 0, 500, 120));
  // The stars zigzag across the score: star 0 is at (-220, -54) and turns by -9, star 1 is at
  // (-110, 54) and turns by 9, and star 4 ends at (220, -54).
  for (int i = 0; i < 5; ++i) {
    ui::Image& star = image(stars, "Star" + std::to_string(i),
                            at(float(i - 2) * 110.0f, i % 2 ? 54.0f : -54.0f, 28, 28), res::kStar,
                            palette::kAccent);
    star.raycastTarget = false;
    // Neighbours turn opposite ways.
    star.gameObject().addComponent<rotateObject>().rotationDir = {0.0f, 0.0f, i % 2 ? 9.0f : -9.0f};
  }
  label(group, "ScoreBestText", at(0, -40, 500, 40), "", 24.0f);
  label(group, "TallyText", at(0, -90, 500, 30), "", 18.0f, TextAnchor::MiddleCenter,
        palette::kAccent)
      .gameObject()
      .addComponent<liveText>()
      .source = soloTally;
  // Celebrates what the stars celebrate: a level won or a time trial's score.
  celebration(stars, at(0, -60, 760, 480));
  button(s, "PlayAgainBtn", anchored({0.5f, 0.0f}, -130, 24, 220, 50), "PLAY AGAIN",
         [](G& g) { g.onClickPlayAgainBtn(); });
  // Shares its place with play again: the result shows one of the two.
  ui::Button& next = button(s, "NextLevelBtn", anchored({0.5f, 0.0f}, -130, 24, 220, 50),
                            "NEXT LEVEL", [](G& g) { g.onClickPlayAgainBtn(); });
  // Starts hidden so that only play again shows at first. The two buttons cover exactly the same
  // spot, so code that activates one must deactivate the other. Both run the same handler, which
  // therefore cannot tell from the call which was pressed.
  next.gameObject().setActive(false);
  menuButton(s, anchored({0.5f, 0.0f}, 130, 24, 220, 50));
}

}  // namespace

// None of the three builders looks up anything made by another; each needs only the canvas.
void buildResults(GameObject& canvas) {
  pause(canvas);
  gameOver(canvas);
  gameOverSolo(canvas);
}

}  // namespace scene::canvas
