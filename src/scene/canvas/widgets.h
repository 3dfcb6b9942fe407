#pragma once
// Building blocks of the interface panels: boxes, images, labels, buttons bound to the
// controller, sliders, name fields and toggles, in the game's own look.
#include <functional>
#include <string>

#include "game/mainScript.h"
#include "platform/ui/ui.h"

namespace scene::canvas {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Colour;
using engine::ui::TextAnchor;

// Where an element sits: a point of the parent (anchor), an offset from it and a size.
struct Box {
  Vec2 anchor{0.5f};
  Vec2 pos{0.0f};
  Vec2 size{100.0f};
};
inline Box at(float x, float y, float w, float h) { return {Vec2(0.5f), {x, y}, {w, h}}; }
inline Box anchored(Vec2 anchor, float x, float y, float w, float h) {
  return {anchor, {x, y}, {w, h}};
}

namespace palette {
inline const Colour kPanel{0.10f, 0.13f, 0.17f, 0.92f};
inline const Colour kInset{0.17f, 0.21f, 0.27f, 1.0f};
inline const Colour kButton{0.96f, 0.64f, 0.22f, 1.0f};
inline const Colour kSecondary{0.30f, 0.52f, 0.66f, 1.0f};
inline const Colour kDanger{0.80f, 0.30f, 0.27f, 1.0f};
inline const Colour kText{0.97f, 0.95f, 0.90f, 1.0f};
inline const Colour kDarkText{0.16f, 0.11f, 0.06f, 1.0f};
inline const Colour kAccent{1.0f, 0.82f, 0.35f, 1.0f};
inline const Colour kShade{0.0f, 0.0f, 0.0f, 0.45f};
}  // namespace palette

// The type scale, in canvas units: titles and captions in the display face, the rest in the
// text face.
namespace type {
inline constexpr float kLogo = 76.0f;
inline constexpr float kTitle = 34.0f;
inline constexpr float kHeading = 24.0f;
inline constexpr float kButton = 22.0f;
inline constexpr float kBody = 20.0f;
inline constexpr float kSmall = 16.0f;
}  // namespace type

// What a control does when used, with the controller found at that moment.
using Action = std::function<void(mainScript&)>;
mainScript& controller(const engine::Scene& scene);

GameObject& element(GameObject& parent, const std::string& name, const Box& box);
GameObject& stretched(GameObject& parent, const std::string& name);
engine::ui::Image& image(GameObject& parent, const std::string& name, const Box& box,
                         const std::string& sprite, const Colour& colour = Colour(1.0f));
// A rounded panel.
engine::ui::Image& card(GameObject& parent, const std::string& name, const Box& box,
                        const Colour& colour = palette::kPanel);
engine::ui::Text& label(GameObject& parent, const std::string& name, const Box& box,
                        const std::string& text, float fontSize,
                        TextAnchor alignment = TextAnchor::MiddleCenter,
                        const Colour& colour = palette::kText);
// Makes the object a button; clicks play the click sound, then the action.
engine::ui::Button& clickable(GameObject& object, Action action);
// A rounded button's look, its caption in the child "Text", not yet clickable.
engine::ui::Image& buttonFace(GameObject& parent, const std::string& name, const Box& box,
                              const std::string& caption, const Colour& colour = palette::kButton);
// A rounded button with its caption in the child "Text"; clicks play the click sound first.
// Without an action the button waits for its listener (the challenge grid adds its own).
engine::ui::Button& button(GameObject& parent, const std::string& name, const Box& box,
                           const std::string& caption, Action action,
                           const Colour& colour = palette::kButton);
// An icon at the left end of a button, in its caption's colour.
void addIcon(engine::ui::Button& button, const std::string& icon);
// A round button with an icon (none when empty).
engine::ui::Button& iconButton(GameObject& parent, const std::string& name, const Box& box,
                               const std::string& icon, Action action);
// A horizontal slider with the parts "Background", "Fill" and "Handle".
engine::ui::Slider& slider(GameObject& parent, const std::string& name, const Box& box,
                           float minValue, float maxValue);
// A one-line text box showing its text in the child "Text".
engine::ui::InputField& nameField(GameObject& parent, const std::string& name, const Box& box);
// A box with the children "Background" and "Checkmark" and a caption.
engine::ui::Toggle& toggle(GameObject& parent, const std::string& name, const Box& box,
                           const std::string& caption);

// Follows the screen switch (see uiAnimator); the flags name what moves.
struct Motion {
  bool x = false, y = false, scaleX = false, scaleY = false, alpha = false, gameName = false;
};
void animate(GameObject& object, const Motion& motion);
inline const Motion kDrop{.y = true};
inline const Motion kPop{.scaleX = true, .scaleY = true};
inline const Motion kFade{.alpha = true};

// A full-screen panel named after its screen.
GameObject& screen(GameObject& canvas, Screen which);
// The game's name as its logo: the name in the display face over a wooden plaque (a box of
// four to one shows the plaque unstretched).
GameObject& logo(GameObject& parent, const std::string& name, const Box& box);
// The heading at the top of a screen.
engine::ui::Text& title(GameObject& screen, const std::string& text, const std::string& name = "");
// The arrow at the top left that does what the back key does.
void backButton(GameObject& screen);

}  // namespace scene::canvas
