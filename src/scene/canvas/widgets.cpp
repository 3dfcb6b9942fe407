/*
 * Provides the building blocks from which the screens are assembled. Everything starts from a
 * placed or stretched element; images and labels add one component to it, and buttons, sliders,
 * fields and toggles combine those. Composite widgets find their parts by child name, so names
 * such as "Text", "Fill" and "Checkmark" must agree with the paths set here and with lookups in
 * the screen builders. A tap runs the closure stored by clickable, which finds the game through
 * the scene, plays the click sound and then calls the action.
 */
#include "scene/canvas/widgets.h"

#include <algorithm>

#include "save/storedValues.h"
#include "scene/content/resourcePaths.h"
#include "ui/uiAnimator.h"

namespace scene::canvas {

namespace ui = engine::ui;
namespace res = content::paths;

// The lookup is repeated on every call and nothing is cached, so callers get the component that is
// at that path at that moment.
mainScript& controller(const engine::Scene& scene) {
  return engine::require<mainScript>(scene, scene::paths::kStriker);
}

GameObject& element(GameObject& parent, const std::string& name, const Box& box) {
  GameObject& object = ui::createElement(parent, name);
  ui::RectTransform& rect = *ui::RectTransform::of(object);
  // Equal anchors pin the element to a point, which makes sizeDelta its real size. With anchor
  // (0.5, 0) the pivot is the same, so a y of 14 puts the bottom edge 14 above the parent's. The
  // clamp keeps the pivot within the element even if an anchor lies outside the parent.
  rect.anchorMin = rect.anchorMax = box.anchor;
  // An element anchored to an edge grows away from it.
  rect.pivot = glm::clamp(box.anchor, Vec2(0.0f), Vec2(1.0f));
  rect.anchoredPosition = box.pos;
  rect.sizeDelta = box.size;
  return object;
}

GameObject& stretched(GameObject& parent, const std::string& name) {
  GameObject& object = ui::createElement(parent, name);
  ui::RectTransform::of(object)->stretch();
  return object;
}

ui::Image& image(GameObject& parent, const std::string& name, const Box& box,
                 const std::string& sprite, const Colour& colour) {
  ui::Image& img = element(parent, name, box).addComponent<ui::Image>();
  img.sprite = sprite;
  img.colour = colour;
  return img;
}

// Both shapes are nine-sliced: a card's corners keep one radius at any size, a button's round
// ends scale with its height, so neither is smeared by stretching.
ui::Image& card(GameObject& parent, const std::string& name, const Box& box, const Colour& colour) {
  ui::Image& img = image(parent, name, box, res::kPanel, colour);
  // The single value fills all four components, so the border is equally wide on every side.
  img.sliceBorder = engine::Vec4(float(res::kPanelBorderPx));
  // A fixed scale keeps corners alike on all cards: 10 texels of border take 6 units whatever the
  // card's size. buttonFace leaves this unset.
  img.sliceUnitsPerTexel = 0.6f;
  return img;
}

ui::Text& label(GameObject& parent, const std::string& name, const Box& box,
                const std::string& text, float fontSize, TextAnchor alignment,
                const Colour& colour) {
  ui::Text& t = element(parent, name, box).addComponent<ui::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.colour = colour;
  t.raycastTarget = false;  // a caption never takes the press from its button
  return t;
}

namespace {

// A caption that fills its parent.
ui::Text& caption(GameObject& parent, const std::string& text, float fontSize,
                  const Colour& colour) {
  // The child must be called "Text": addIcon, the name field and the screens' live captions look
  // it up by that name. The empty box is only a placeholder, as the stretch below sets the layout.
  ui::Text& t = label(parent, "Text", {}, text, fontSize, TextAnchor::MiddleCenter, colour);
  ui::RectTransform::of(t.gameObject())->stretch();
  return t;
}

}  // namespace

ui::Button& clickable(GameObject& object, Action action) {
  ui::Button& b = object.addComponent<ui::Button>();
  // Without an action the button is still added but has no click handler, and so no click sound
  // either.
  if (!action) return b;
  const engine::Scene& scene = object.scene();
  // The scene is held by reference and must outlive the button, while the action is moved in and
  // owned by the closure. The game is looked up at the tap, so buttons can be built before it
  // exists. The sound comes first, before the action can change the screen.
  b.onClick.add([&scene, action = std::move(action)] {
    mainScript& game = controller(scene);
    game.playButtonClickSound();
    action(game);
  });
  return b;
}

ui::Image& buttonFace(GameObject& parent, const std::string& name, const Box& box,
                      const std::string& text, const Colour& colour) {
  ui::Image& face = image(parent, name, box, res::kButton, colour);
  face.sliceBorder = engine::Vec4(float(res::kButtonBorderPx));
  // Only the standard button colour counts as light and gets dark text; any other colour gets the
  // light text.
  const bool light = colour == palette::kButton;
  // The font follows the button's height up to a ceiling: a height of 40 allows at most 16.8, and
  // 50 at most 21.
  caption(face.gameObject(), text, std::min(type::kButton, box.size.y * 0.42f),
          light ? palette::kDarkText : palette::kText)
      .display = true;
  return face;
}

ui::Button& button(GameObject& parent, const std::string& name, const Box& box,
                   const std::string& text, Action action, const Colour& colour) {
  return clickable(buttonFace(parent, name, box, text, colour).gameObject(), std::move(action));
}

void addIcon(ui::Button& button, const std::string& icon) {
  GameObject& face = button.gameObject();
  // A button 50 high gets an icon of 28, set in 15.4 from the left edge. The height is read from
  // sizeDelta, so the button must have a fixed size and not be stretched.
  const float side = ui::RectTransform::of(face)->sizeDelta.y * 0.56f;
  // The icon takes the caption's colour so the two match on light and dark faces. This needs a
  // button made by button(), since iconButton creates no "Text" child.
  const ui::Text& text = engine::require<ui::Text>(face, "Text");
  image(face, "Icon", anchored({0.0f, 0.5f}, side * 0.55f, 0, side, side), icon, text.colour)
      .raycastTarget = false;
}

ui::Button& iconButton(GameObject& parent, const std::string& name, const Box& box,
                       const std::string& icon, Action action) {
  ui::Image& face = image(parent, name, box, res::kCircle, palette::kSecondary);
  if (!icon.empty())
    image(face.gameObject(), "Icon", at(0, 0, box.size.x * 0.6f, box.size.y * 0.6f), icon)
        .raycastTarget = false;
  return clickable(face.gameObject(), std::move(action));
}

ui::Slider& slider(GameObject& parent, const std::string& name, const Box& box, float minValue,
                   float maxValue) {
  // Fill and handle give up raycasts, so a press on either goes through to the slider's track.
  GameObject& object = element(parent, name, box);
  ui::Image& track = image(object, "Background", {}, res::kSliderTrack, palette::kInset);
  ui::RectTransform::of(track.gameObject())->stretch();
  ui::Image& fillImage = image(object, "Fill", {}, res::kSliderTrack, palette::kButton);
  ui::RectTransform& fillRect = *ui::RectTransform::of(fillImage.gameObject());
  fillRect.stretch();
  fillImage.raycastTarget = false;
  // The handle is 1.6 times the bar's height: a bar of 18 gets a handle of 28.8, standing out 5.4
  // above and below.
  ui::Image& handle =
      image(object, "Handle", at(0, 0, box.size.y * 1.6f, box.size.y * 1.6f), res::kSliderHandle);
  handle.raycastTarget = false;
  ui::Slider& s = object.addComponent<ui::Slider>();
  s.minValue = minValue;
  s.maxValue = maxValue;
  // Both paths are relative to the slider's own object and must match the child names used above.
  s.fillPath = "Fill";
  s.handlePath = "Handle";
  return s;
}

ui::InputField& nameField(GameObject& parent, const std::string& name, const Box& box) {
  ui::Image& face = card(parent, name, box, Colour(0.95f, 0.93f, 0.88f, 1.0f));
  ui::Text& text = caption(face.gameObject(), "", 22.0f, palette::kDarkText);
  // What the player types is shown literally, so characters that look like markup do not restyle
  // the name.
  text.richText = false;
  ui::Text& hint = label(face.gameObject(), "Placeholder", {}, "Enter a name", 20.0f,
                         TextAnchor::MiddleCenter, Colour(0.4f, 0.4f, 0.4f, 0.8f));
  ui::RectTransform::of(hint.gameObject())->stretch();
  // Over the text, as a phone shows a selection; the caret stands just past the last letter.
  image(text.gameObject(), "Selection", at(0, 0, 0, 30), "", Colour(0.25f, 0.55f, 0.95f, 0.35f))
      .raycastTarget = false;
  image(text.gameObject(), "Caret", {Vec2(0.5f), {0, 0}, {2.5f, 28}}, "", palette::kDarkText)
      .raycastTarget = false;
  // element() centred the pivot to match the anchor. Moving it to the left edge makes the caret's
  // x position mean its left side, so its width extends away from the letters.
  engine::require<ui::RectTransform>(text.gameObject(), "Caret").pivot = {0.0f, 0.5f};
  ui::InputField& field = face.gameObject().addComponent<ui::InputField>();
  // The limit comes from the saved-name length, so a name accepted here has the length that
  // storage allows for.
  field.characterLimit = saved::kNameLength;
  field.textPath = "Text";
  field.placeholderPath = "Placeholder";
  // Caret and selection are children of the text, not of the field, hence the longer paths.
  field.caretPath = "Text/Caret";
  field.selectionPath = "Text/Selection";
  // Focusing selects the name, so typing replaces it rather than adding to it.
  field.selectAllOnFocus = true;
  field.trimOnEndEdit = true;
  return field;
}

ui::Toggle& toggle(GameObject& parent, const std::string& name, const Box& box,
                   const std::string& text) {
  GameObject& object = element(parent, name, box);
  // The whole control takes taps, box and caption alike, whichever of its parts shows.
  object.addComponent<ui::Image>().colour = Colour(0.0f);
  // The box is a square as high as the control, pinned to the left edge.
  const float side = box.size.y;
  const Box boxAtLeft = anchored({0.0f, 0.5f}, 0, 0, side, side);
  image(object, "Background", boxAtLeft, content::paths::kToggleBox, palette::kInset);
  image(object, "Checkmark", boxAtLeft, content::paths::kCheck, palette::kAccent).raycastTarget =
      false;
  // The caption is pinned to the right edge and fills what the box leaves, less a gap of 12: a
  // control of 260 by 34 gives it a width of 214.
  label(object, "Label", anchored({1.0f, 0.5f}, 0, 0, box.size.x - side - 12.0f, side), text, 20.0f,
        TextAnchor::MiddleLeft);
  ui::Toggle& t = object.addComponent<ui::Toggle>();
  // Relative to the toggle's object. Code that moves the tick to another parent must update this
  // path.
  t.checkmarkPath = "Checkmark";
  return t;
}

// Each call adds another uiAnimator without looking for an existing one, so call it once per
// object.
void animate(GameObject& object, const Motion& motion) {
  uiAnimator& a = object.addComponent<uiAnimator>();
  a.animX = motion.x;
  a.animY = motion.y;
  a.animScaleX = motion.scaleX;
  a.animScaleY = motion.scaleY;
  a.animAlpha = motion.alpha;
  a.isGameName = motion.gameName;
  // Only a motion that changes alpha needs a FadeGroup, and one already on the object is reused
  // rather than doubled.
  if (motion.alpha && !object.getComponent<ui::FadeGroup>()) object.addComponent<ui::FadeGroup>();
}

GameObject& screen(GameObject& canvas, Screen which) {
  // The panel takes its name from the enum value, so code can find a screen through screenName
  // instead of a literal.
  GameObject& panel = stretched(canvas, screenName(which));
  // Menus dim the board behind them and take every touch; the match screen leaves both alone.
  if (which != Screen::InGame) panel.addComponent<ui::Image>().colour = palette::kShade;
  animate(panel, kFade);
  return panel;
}

GameObject& logo(GameObject& parent, const std::string& name, const Box& box) {
  GameObject& object = element(parent, name, box);
  ui::Image& plaque = object.addComponent<ui::Image>();
  plaque.sprite = res::kLogoPlaque;
  plaque.raycastTarget = false;
  // The name in cream over a dark offset copy, as if cut into the plaque and lit from above.
  const float size = type::kLogo * box.size.y / 150.0f;
  // The shadow is created first so that the cream text draws over it. The font size scales with
  // the plaque: a height of 75 gives half of type::kLogo.
  for (const bool shadow : {true, false}) {
    ui::Text& t =
        label(object, shadow ? "Shadow" : "Text", {}, "CARROM", size, TextAnchor::MiddleCenter,
              shadow ? Colour(0.08f, 0.04f, 0.02f, 0.85f) : palette::kAccent);
    t.display = true;
    ui::RectTransform& rect = *ui::RectTransform::of(t.gameObject());
    rect.stretch();
    // At a size of 100 the shadow sits at (3, -9) and the text at (0, -5), so the shadow shows 3
    // to the right and 4 below. The offset is set after stretch() so that the stretch cannot
    // overwrite it.
    rect.anchoredPosition = shadow ? Vec2(size * 0.03f, -size * 0.09f) : Vec2(0.0f, -size * 0.05f);
  }
  return object;
}

ui::Text& title(GameObject& screen, const std::string& text, const std::string& name) {
  // An empty name falls back to "Heading"; a caller passes its own when the object must be found
  // under another name.
  ui::Text& t = label(screen, name.empty() ? "Heading" : name, at(0, 205, 640, 50), text,
                      type::kTitle, TextAnchor::MiddleCenter, palette::kAccent);
  t.display = true;
  animate(t.gameObject(), kDrop);
  return t;
}

void backButton(GameObject& screen) {
  // Anchor and pivot are both the top left corner, so the button sits 16 in from each of those
  // edges. Every screen shares this one handler, which has to work out for itself where back
  // leads.
  ui::Button& b = iconButton(screen, "BackBtn", anchored({0.0f, 1.0f}, 16, -16, 56, 56),
                             res::kBackArrow, [](mainScript& game) { game.backButtonFunctions(); });
  animate(b.gameObject(), kPop);
}

}  // namespace scene::canvas
