#include <string>

#include "scene/canvas/canvasComponents.h"
#include "scene/canvas/screens.h"
#include "scene/content/resourcePaths.h"

namespace scene::canvas {

namespace ui = engine::ui;
namespace res = content::paths;
using G = mainScript;

namespace {

void selectChallenge(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::SelectChallenge);
  title(s, "CHALLENGES");
  backButton(s);
  // As wide as the screen, whatever its shape: the grid scrolls inside it.
  GameObject& bg = stretched(s, "BG");
  ui::RectTransform& bgRect = *ui::RectTransform::of(bg);
  bgRect.anchorMin.y = bgRect.anchorMax.y = 0.5f;
  bgRect.sizeDelta.y = 340.0f;
  bgRect.anchoredPosition.y = -20.0f;
  animate(bg, kPop);
  GameObject& group = stretched(bg, "Group");
  // A drag anywhere on the band, between levels or on one, moves the grid; so does the wheel.
  group.addComponent<ui::Image>().colour = Colour(0.0f);
  group.addComponent<ui::ScrollRect>().contentPath = "Content";
  GameObject& content = element(group, "Content", anchored({0.0f, 0.5f}, 0, 0, 1600, 300));
  ui::RectTransform::of(content)->pivot = {0.0f, 0.5f};
  content.addComponent<cellGrid>();
  // Level 1; the other 29 are its clones, made when the controller builds the grid.
  ui::Image& level = image(content, "0", at(0, 0, 120, 80), res::kButton, palette::kButton);
  level.gameObject().addComponent<ui::Button>();
  label(level.gameObject(), "Text", at(0, 0, 120, 80), "1", 28.0f, TextAnchor::MiddleCenter,
        palette::kDarkText);
  // Locked, the number shows dimmed with a small padlock in the corner, not half hidden
  // behind a large one.
  image(level.gameObject(), "Lock", at(0, 0, 120, 80), res::kPanel, Colour(0.1f, 0.1f, 0.1f, 0.6f))
      .raycastTarget = false;
  image(engine::require(level.gameObject(), "Lock"), "Icon", at(40, -20, 30, 30), res::kLock)
      .raycastTarget = false;
}

void selectAvatar(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::SelectAvatar);
  title(s, "Choose Avatar", "Title");
  backButton(s);
  GameObject& avatars = element(s, "Avatars", at(0, -10, 700, 220));
  for (int v = 0; v < res::kAvatarCount; ++v) {
    ui::Image& face =
        image(avatars, std::to_string(v), at(float(v - 1) * 220.0f, 0, 180, 180), res::avatar(v));
    face.preserveAspect = true;
    // The choice plays the click itself, once it is accepted.
    const engine::Scene& scene = canvas.scene();
    face.gameObject().addComponent<ui::Button>().onClick.add(
        [&scene, v] { controller(scene).onAvatarSelected(v); });
    animate(face.gameObject(), kPop);
    label(face.gameObject(), "Name", anchored({0.5f, 0.0f}, 0, -34, 180, 28),
          G::avatarNames[size_t(v)], 20.0f)
        .raycastTarget = true;  // a tap on the name chooses too
  }
}

void selectStriker(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::SelectStriker);
  title(s, "CHOOSE A STRIKER");
  backButton(s);
  GameObject& strikers = element(s, "Strikers", at(0, -20, 700, 300));
  for (int d = 0; d < res::kStrikerCount; ++d) {
    const float x = float(d % 5 - 2) * 130.0f, y = d < 5 ? 70.0f : -70.0f;
    ui::Image& slot =
        image(strikers, std::to_string(d), at(x, y, 110, 110), res::kCircle, palette::kInset);
    clickable(slot.gameObject(), [d](G& g) { g.onStrikerSelected(d); });
    image(slot.gameObject(), "mesh", at(0, 0, 90, 90), res::strikerSprite(d)).raycastTarget = false;
    animate(slot.gameObject(), kPop);
  }
  // A round glow, so the chosen design keeps its round slot.
  image(engine::require(strikers, "0"), "Selected", at(0, 0, 132, 132), res::kRing,
        palette::kAccent)
      .raycastTarget = false;
}

void selectCue(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::SelectCue);
  title(s, "CUES");
  backButton(s);
  ui::Image& bg = card(s, "BG", at(0, -20, 700, 340));
  animate(bg.gameObject(), kPop);
  for (int c = 0; c < res::kCueCount; ++c)
    image(bg.gameObject(), "Cue" + std::to_string(c), at(0, 125 - float(c) * 50.0f, 600, 18),
          res::cue(c));
}

void selectControl(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::SelectControl);
  title(s, "CHOOSE YOUR CONTROL");
  GameObject& options = element(s, "Controls", at(0, 20, 760, 260));
  const char* names[] = {"SET POWER", "POWER FLICK", "HIT WITH CUE"};
  for (int v = 0; v < res::kControlCount; ++v) {
    ui::Image& pic = image(options, "Control" + std::to_string(v),
                           at(float(v - 1) * 210.0f, 20, 180, 180), res::control(v));
    clickable(pic.gameObject(), [v](G& g) { g.onClickSelControlBtns(v); });
    animate(pic.gameObject(), kPop);
    label(pic.gameObject(), "Name", anchored({0.5f, 0.0f}, 0, -34, 220, 28), names[v], 20.0f)
        .raycastTarget = true;
  }
  ui::Button& go = button(s, "ContinueBtn", anchored({0.5f, 0.0f}, 0, 24, 240, 50), "CONTINUE",
                          [](G& g) { g.onClickSelControlContinue(); });
  animate(go.gameObject(), kPop);
}

}  // namespace

void buildChoices(GameObject& canvas) {
  selectChallenge(canvas);
  selectAvatar(canvas);
  selectStriker(canvas);
  selectCue(canvas);
  selectControl(canvas);
}

}  // namespace scene::canvas
