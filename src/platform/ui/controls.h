#pragma once
// Interactive controls. Each needs a raycast-target Graphic on its object or below it (the
// button's Image, say) to be hit; the press then reaches the nearest Selectable above the hit.
// Parts of a control (a slider's fill, a toggle's checkmark) are named by paths relative to the
// control's object, so a cloned control drives its own parts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/maths.h"
#include "platform/ui/rectTransform.h"

namespace engine::ui {

class EventSystem;
class Graphic;

// How a control's state shows on its face and on the caption or icon just below it: darker
// while held down, greyed and faded while its own `interactable` is off. rgb and alpha factors.
Vec4 stateTint(const Graphic& graphic);

// A list of listeners. Calling runs a copy, so listeners may add or clear while it runs.
template <class... Args>
class Callbacks {
 public:
  void add(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
  void clear() { listeners_.clear(); }
  size_t size() const { return listeners_.size(); }
  void operator()(Args... args) const {
    const auto copy = listeners_;
    for (const auto& listener : copy) listener(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

struct PointerEvent {
  Vec2 position{0.0f};       // pixels
  Vec2 pressPosition{0.0f};  // where the press began
  Vec2 delta{0.0f};          // since the previous event
};

// Base of everything that takes pointer events; derive from it for a custom control.
class Selectable : public Component {
 public:
  bool interactable = true;

  Selectable() = default;
  Selectable(const Selectable& other) : Component(other), interactable(other.interactable) {}
  ~Selectable() override;

  // Own flag, active and enabled, and no FadeGroup above turning interaction off.
  bool isInteractable() const;
  // Held down by the pointer right now (the renderer may tint it).
  bool isPressed() const;
  RectTransform* rectTransform() const { return RectTransform::of(gameObject()); }
  EventSystem* eventSystem() const;  // the canvas's

  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&) {}
  virtual void pointerClick(const PointerEvent&) {}
  virtual void drag(const PointerEvent&) {}
  // A control that follows a drag keeps its press; any other hands a dragging press to the
  // ScrollRect above it.
  virtual bool usesDrag() const { return false; }
  virtual bool takesFocus() const { return false; }
  virtual void focusGained() {}
  virtual void focusLost() {}
  virtual void textTyped(std::string_view /*utf8*/) {}

  // Switched off, it lets go of the pointer and of the focus.
  void onDisable() override;

 private:
  friend class EventSystem;
  EventSystem* tracker_ = nullptr;
};

class Button : public Behaviour<Button, Selectable> {
 public:
  Callbacks<> onClick;
  void pointerClick(const PointerEvent&) override;
};

// value runs from minValue to maxValue; normalizedValue is its 0..1 place in that range.
class Slider : public Behaviour<Slider, Selectable> {
 public:
  float minValue = 0.0f, maxValue = 1.0f;
  bool wholeNumbers = false;
  std::string handleAreaPath;  // the rect a pointer x maps onto 0..1; this object's when empty
  std::string fillPath;        // its anchorMax.x follows the value
  std::string handlePath;      // its x anchors follow the value
  Callbacks<float> onValueChanged;
  Callbacks<> onPointerDown, onPointerUp;

  float value() const { return value_; }
  void setValue(float value);  // clamped (and rounded with wholeNumbers); notifies on change
  void setValueWithoutNotify(float value);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void start() override { setValueWithoutNotify(value_); }
  bool usesDrag() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void drag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;

 private:
  float constrain(float value) const;
  void setFromPointer(const Vec2& pixel);
  void updateParts();
  RectTransform* part(const std::string& path) const;
  float value_ = 0.0f;
  bool held_ = false;  // a press this slider accepted, so onPointerUp pairs with onPointerDown
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Behaviour<ToggleGroup> {
 public:
  bool allowSwitchOff = false;

  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& other);
  ~ToggleGroup() override;

  Toggle* activeToggle() const;  // the one that is on, if any
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void add(Toggle& toggle);
  void remove(Toggle& toggle);
  void turnedOn(Toggle& toggle);  // every other member goes off
  std::vector<Toggle*> toggles_;
};

class Toggle : public Behaviour<Toggle, Selectable> {
 public:
  std::string checkmarkPath;  // object shown while on
  Callbacks<bool> onValueChanged;

  Toggle() = default;
  Toggle(const Toggle& other);
  ~Toggle() override;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_; }
  void setGroup(ToggleGroup* group);

  void onEnable() override;
  void start() override { showCheckmark(); }
  void onDisable() override;
  void pointerClick(const PointerEvent&) override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showCheckmark();
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
  bool registered_ = false;
};

// A one-line text box. It gains focus on a press and takes Input::typedText() while focused:
// "\b" (backspace, U+0008) deletes the last character, "\n" or "\r" ends the edit (the rest of
// that text is dropped), other control characters are ignored. backspace() does the same from
// code. onValueChanged runs once per change; onEndEdit when focus goes (Enter, a tap elsewhere,
// unfocus(), or the field switched off).
// Like a phone's field, it can select its whole text when it gains focus: a typed character then
// replaces it, a backspace clears it, a tap on the field puts the caret at the end instead.
class InputField : public Behaviour<InputField, Selectable> {
 public:
  size_t characterLimit = 0;    // code points; 0 means none
  std::string textPath;         // a Text that shows the text, rich text off
  std::string placeholderPath;  // an object shown while the text is empty
  // Children of the text object, placed in its space at the end of the first line: a caret
  // that blinks while focused with nothing selected, and a highlight over a selected text.
  std::string caretPath, selectionPath;
  bool selectAllOnFocus = false;
  bool trimOnEndEdit = false;  // leading and trailing spaces go when the edit ends
  Callbacks<const std::string&> onValueChanged;
  Callbacks<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void setText(std::string_view text);  // cut to the limit
  void setTextWithoutNotify(std::string_view text);
  bool isFocused() const { return focused_; }
  bool isSelected() const { return selected_; }  // the whole text, as typing would replace it
  void focus();
  void unfocus();
  void backspace();

  void start() override { showText(); }
  void update() override { showCaret(); }
  bool takesFocus() const override { return isInteractable(); }
  void focusGained() override;
  void focusLost() override;
  void pointerClick(const PointerEvent&) override;
  void textTyped(std::string_view typed) override;

 private:
  void apply(std::string text, bool notify);
  std::string clipped(std::string_view text) const;
  void showText();
  void showCaret();
  void select(bool all);
  GameObject* textPart(const std::string& path) const;
  std::string text_;
  bool focused_ = false, selected_ = false;
  bool clickSelects_ = false;  // the click that ends the focusing press keeps the selection
  double blinkStart_ = 0.0;    // the caret shows for the first half of each blink from here
};

}  // namespace engine::ui
