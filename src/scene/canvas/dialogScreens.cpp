#include <array>
#include <string>

#include "scene/canvas/screens.h"
#include "scene/content/resourcePaths.h"
#include "ui/uiTabAnimate.h"

namespace scene::canvas {

namespace ui = engine::ui;
using G = mainScript;

namespace {

const std::array<const char*, G::kRulesPages> kRuleTabs{"BASICS", "QUEEN", "FOULS", "OFFICIAL"};
const std::array<const char*, G::kRulesPages> kRulePages{
    "Player 1 plays the white coins, player 2 the black ones.\n"
    "Place the striker on your baseline and flick it at the coins.\n"
    "Pocketing one of your coins keeps your turn.\n"
    "The first to pocket all nine coins of their colour wins.",
    "The red queen may be pocketed at any time.\n"
    "After pocketing her, pocket one of your own coins in the same turn or the next to cover her.\n"
    "Uncovered, she goes back to the centre of the board.",
    "Pocketing the striker is a foul: one of your pocketed coins comes back to the board and the "
    "turn passes.\nMoving the striker onto a coin is not allowed: the striker must sit clear of "
    "every coin before you strike.",
    "With RULES: OFFICIAL on the name screen, a match is 25 points or 8 boards.\n"
    "The breaker plays white; the break passes on each board.\n"
    "The queen counts only after your first coin; cover her on that stroke or the next.\n"
    "Pocketing the striker costs a due: one of your coins back to the centre, owed if none is "
    "down.\n"
    "Pocketing the opponent's last coin, or your own before the queen is covered, loses the "
    "board.\n"
    "The board's winner scores a point per coin the loser has left, and 3 for a queen they "
    "covered while under 22 points."};

}  // namespace

void buildRules(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::Rules);
  title(s, "RULES");
  backButton(s);
  ui::Image& bg = card(s, "BG", at(0, -20, 700, 360));
  animate(bg.gameObject(), kPop);
  GameObject& tabs = element(bg.gameObject(), "TabGroup", anchored({0.5f, 1.0f}, 0, -16, 660, 50));
  for (size_t i = 0; i < kRuleTabs.size(); ++i) {
    const float x = (float(i) - 1.5f) * 160.0f;
    button(
        tabs, "TabBtn" + std::to_string(i), at(x, 0, 150, 46), kRuleTabs[i],
        [i](G& g) { g.switchRulesGroup(int(i)); }, palette::kSecondary);
    GameObject& page = element(bg.gameObject(), "Group" + std::to_string(i), at(0, -30, 640, 270));
    // Hidden while it is put together: shown with its fade set, it fades in; shown before, its
    // animation took it for a tab marker and squeezed it to no width.
    page.setActive(false);
    const bool official = i + 1 == kRulePages.size();  // the longest page, in smaller type
    label(page, "Text", at(0, 0, 620, 260), kRulePages[i], official ? 17.0f : 20.0f);
    // A page fades in when its tab is chosen.
    page.addComponent<ui::FadeGroup>();
    page.addComponent<uiTabAnimate>().forGroup = true;
    page.setActive(i == 0);
  }
  // The marker under the chosen tab; it widens from nothing each time it moves.
  ui::Image& marker =
      image(engine::require(tabs, "TabBtn0"), "SelectedArrow",
            anchored({0.5f, 0.0f}, 0, -8, 140, 6), content::paths::kSliderTrack, palette::kAccent);
  marker.raycastTarget = false;
  marker.gameObject().addComponent<uiTabAnimate>();
}

void buildMessageBox(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::MessageBox);
  ui::Image& bg = card(s, "BG", at(0, 0, 560, 260));
  animate(bg.gameObject(), kPop);
  label(bg.gameObject(), "Text", at(0, 40, 500, 150), "", 22.0f);
  GameObject& buttons = element(bg.gameObject(), "Buttons", anchored({0.5f, 0.0f}, 0, 24, 500, 50));
  const Action cancel = [](G& g) { g.messageBoxOnCancel(); };
  button(buttons, "Btn1", at(-120, 0, 200, 50), "CANCEL", cancel, palette::kSecondary);
  button(buttons, "Btn2", at(120, 0, 200, 50), "YES", [](G& g) { g.messageBoxOnYes(); });
  button(buttons, "OkBtn", at(0, 0, 200, 50), "OK", cancel);
}

}  // namespace scene::canvas
