/*
 * Builds the two setup screens shown before a match, one for two players with a computer level row
 * and one for a solo player. Each is a panel hung under the canvas and put together from the
 * shared widget helpers, with positions fixed at build time. Button handlers capture at most an
 * index by value and are handed the game when tapped, so no state is kept here.
 */
#include <string>

#include "scene/canvas/canvasComponents.h"
#include "scene/canvas/screens.h"
#include "scene/content/resourcePaths.h"

namespace scene::canvas {

namespace ui = engine::ui;
namespace res = content::paths;
using G = mainScript;

namespace {

// A portrait the player taps to choose another one.
ui::Image& avatar(GameObject& parent, const std::string& name, const Box& box, int player) {
  // The player index is zero-based here and in the tap handler, while the object names that
  // callers pass count from one.
  ui::Image& img = image(parent, name, box, res::avatar(player));
  img.preserveAspect = true;
  clickable(img.gameObject(), [player](G& g) { g.goToSelectAvatar(player); });
  return img;
}

// The ten striker designs in a round button; only the chosen one is active.
void strikerButton(GameObject& parent, const std::string& name, const Box& box) {
  // The empty icon makes iconButton skip its own "Icon" child, leaving the circle free for the
  // designs.
  ui::Button& b = iconButton(parent, name, box, "", [](G& g) { g.goToStrikerSelect(); });
  GameObject& designs = stretched(b.gameObject(), "Strikers");
  for (int d = 0; d < res::kStrikerCount; ++d) {
    ui::Image& design =
        image(designs, std::to_string(d), at(0, 0, box.size.x * 0.8f, box.size.y * 0.8f),
              res::strikerSprite(d));
    // Lets a tap on a design reach the round button beneath it.
    design.raycastTarget = false;
  }
  // The anchor also sets the pivot, so the caption's bottom edge is 28 below the button and, being
  // 24 high, its top is 4 below it. label() turns raycasts off, hence the reversal.
  label(b.gameObject(), "Caption", anchored({0.5f, 0.0f}, 0, -28, 160, 24), "STRIKER", 16.0f)
      .raycastTarget = true;  // a tap on the caption chooses too
}

void playButton(GameObject& parent, const Box& box) {
  ui::Button& play = button(parent, "PlayBtn", box, "PLAY", [](G& g) { g.startNewGame(); });
  animate(play.gameObject(), kPop);
}

void twoPlayers(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::EnterName);
  title(s, "ENTER NAMES");
  backButton(s);
  // Player 0 gets x = -220 and names ending in 1; player 1 gets x = 220 and names ending in 2.
  for (int p = 0; p < 2; ++p) {
    const float x = p == 0 ? -220.0f : 220.0f;
    const std::string n = std::to_string(p + 1);
    ui::Image& face = avatar(s, "AvatarPlayer" + n, at(x, 100, 120, 120), p);
    animate(face.gameObject(), kPop);
    ui::InputField& field = nameField(s, "NamePlayer" + n, at(x, 10, 240, 46));
    animate(field.gameObject(), kPop);
    label(s, "Player" + n + "Label", at(x, 172, 240, 24), "PLAYER " + n, 18.0f).display = true;
  }
  label(s, "VsText", at(0, 60, 100, 60), "VS", 36.0f, TextAnchor::MiddleCenter, palette::kAccent)
      .display = true;
  strikerButton(s, "SelectStrikerBtn", at(0, -5, 70, 70));

  GameObject& bottom = element(s, "BG", at(0, -135, 700, 110));
  animate(bottom, kPop);
  GameObject& group = stretched(bottom, "Group");
  ui::Image& skill = card(group, "ForSinglePlayer", at(0, 0, 560, 100));
  label(skill.gameObject(), "Label", anchored({0.5f, 1.0f}, 0, -8, 400, 26), "COMPUTER LEVEL",
        18.0f);
  const char* levels[] = {"EASY", "MEDIUM", "HARD", "EXPERT"};
  // Centres fall at -187.5, -62.5, 62.5 and 187.5, so buttons 112 wide keep gaps of 13. The level
  // is captured by value because the loop variable is gone by the time of a tap.
  for (int v = 0; v < 4; ++v)
    button(
        skill.gameObject(), "Ai" + std::to_string(v), at((float(v) - 1.5f) * 125.0f, -12, 112, 44),
        levels[v], [v](G& g) { g.onAiLevelSelected(v); }, palette::kSecondary);
  // A bar under the chosen level; it draws over its button, so it stays clear of the caption.
  image(engine::require(skill.gameObject(), "Ai0"), "AiSelected", at(0, -26, 96, 6),
        res::kSliderTrack, palette::kAccent)
      .raycastTarget = false;
  button(
      group, "ChooseControlBtn", at(270, 0, 50, 50), "",
      [](G& g) { g.goToIndivisualControlSelection(); }, palette::kSecondary);
  playButton(s, anchored({0.5f, 0.0f}, 0, 14, 220, 50));
  ui::Button& rules = button(
      s, "RulesBtn", anchored({1.0f, 0.0f}, -20, 14, 230, 50), "",
      [](G& g) { g.toggleOfficialRules(); }, palette::kSecondary);
  // The button is built with an empty caption, and its "Text" child must exist before this lookup.
  // The source picks the wording from the current flag.
  engine::require(rules.gameObject(), "Text").addComponent<liveText>().source = [](const G& g) {
    return g.officialRules ? "RULES: OFFICIAL" : "RULES: CLASSIC";
  };
}

void solo(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::EnterNameSolo);
  title(s, "SOLO", "Title");
  backButton(s);
  ui::Image& bg = card(s, "BG", at(0, 0, 460, 300));
  animate(bg.gameObject(), kPop);
  GameObject& group = stretched(bg.gameObject(), "Group");
  // Solo play uses player index 0. These object names also occur on the two-player screen, so a
  // name identifies an object only within its panel.
  avatar(group, "AvatarPlayer1", at(-110, 50, 130, 130), 0);
  nameField(group, "NamePlayer1", at(0, -70, 300, 46));
  strikerButton(group, "SelectCueBtn", at(110, 60, 80, 80));
  playButton(s, anchored({0.5f, 0.0f}, 0, 20, 220, 50));
}

}  // namespace

void buildNameEntry(GameObject& canvas) {
  twoPlayers(canvas);
  solo(canvas);
}

}  // namespace scene::canvas
