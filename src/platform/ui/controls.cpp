/*
 * Turns pointer events and typed text into control state and callbacks. Value changes in a slider,
 * toggle or input field pass through one function per control, which stores the value and updates
 * the child objects before onValueChanged is called, and only for a real change. Child objects are
 * found by path at each use, and a missing one is skipped. A toggle is in its group's list only
 * while registered_ is true, which follows enabling and disabling.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/gameObject.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics.h"
#include "platform/ui/utf8.h"

namespace engine::ui {

// ---- Selectable ------------------------------------------------------------

Selectable::~Selectable() {
  // The tracker may still refer to this control as the pressed one, so it has to let go before the
  // object is gone.
  if (tracker_) tracker_->release(*this, false);
}

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && groupStateOf(gameObject()).interactable;
}

Vec4 stateTint(const Graphic& graphic) {
  const GameObject* object = &graphic.gameObject();
  const Selectable* control = object->getComponent<Selectable>();
  // A graphic without a control of its own, such as a button's label, takes the state of one on
  // its direct parent; the search goes no higher.
  if (!control && object->parent()) control = object->parent()->getComponent<Selectable>();
  if (!control) return Vec4(1.0f);
  if (!control->interactable) return Vec4(0.6f, 0.6f, 0.6f, 0.55f);
  if (control->isPressed()) return Vec4(0.78f, 0.78f, 0.78f, 1.0f);
  return Vec4(1.0f);
}

bool Selectable::isPressed() const { return tracker_ && tracker_->pressed() == this; }

EventSystem* Selectable::eventSystem() const {
  Canvas* canvas = Canvas::of(gameObject());
  return canvas ? &canvas->events() : nullptr;
}

void Selectable::onDisable() {
  if (tracker_) tracker_->release(*this, true);
}

// ---- Button ----------------------------------------------------------------

void Button::pointerClick(const PointerEvent&) {
  if (isInteractable()) onClick();
}

// ---- Slider ----------------------------------------------------------------

float Slider::constrain(float value) const {
  // The limits may be given in reverse, and std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::setValueWithoutNotify(float value) {
  value_ = constrain(value);
  updateParts();
}

void Slider::setValue(float value) {
  const float before = value_;
  setValueWithoutNotify(value);
  // Compared after constraining: with a maximum of 10 and the value already 10, setting 12 stores
  // 10 again and calls nothing.
  if (value_ != before) onValueChanged(value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Reversed limits work too: from 10 to 0, a value of 2.5 gives (2.5 - 10) / (0 - 10) = 0.75.
  // Equal limits returned above, as they would divide by zero.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

RectTransform* Slider::part(const std::string& path) const {
  if (path.empty()) return nullptr;
  const GameObject* object = gameObject().find(path);
  return object ? RectTransform::of(*object) : nullptr;
}

void Slider::updateParts() {
  const float t = normalizedValue();
  if (RectTransform* fill = part(fillPath)) {
    // The fill spans from the left edge to the value's share of the width: 4 in a range of 0 to 10
    // puts its right anchor at 0.4.
    fill->anchorMin.x = 0.0f;
    fill->anchorMax.x = t;
  }
  if (RectTransform* handle = part(handlePath)) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::setFromPointer(const Vec2& pixel) {
  // An empty path means the slider's own rectangle; a path that finds nothing leaves the value
  // alone.
  RectTransform* area = handleAreaPath.empty() ? rectTransform() : part(handleAreaPath);
  if (!area) return;
  const auto local = area->screenToLocalPoint(pixel);
  const Rect r = area->rect();
  if (!local || r.width() <= 0.0f) return;
  // With a left edge at -50 and a width of 200, a pointer at local x 0 gives 0.25. A pointer
  // beyond either end gives that end's value.
  setNormalizedValue(std::clamp((local->x - r.min.x) / r.width(), 0.0f, 1.0f));
}

void Slider::pointerDown(const PointerEvent& e) {
  if (!isInteractable()) return;
  // Marks an accepted press, without which drag() and pointerUp() do nothing. onPointerDown runs
  // before the value jumps to the pointer.
  held_ = true;
  onPointerDown();
  setFromPointer(e.position);
}

void Slider::drag(const PointerEvent& e) {
  if (held_ && isInteractable()) setFromPointer(e.position);
}

void Slider::pointerUp(const PointerEvent&) {
  // Interactability isn't asked here, so a slider switched off during a drag still ends its hold
  // and calls onPointerUp.
  if (!held_) return;
  held_ = false;
  onPointerUp();
}

// ---- ToggleGroup -----------------------------------------------------------

ToggleGroup::ToggleGroup(const ToggleGroup& other)
    : Behaviour(other), allowSwitchOff(other.allowSwitchOff) {}

ToggleGroup::~ToggleGroup() {
  // Toggles may outlive their group; without this their destructor and onDisable() would call into
  // a dead object.
  for (Toggle* t : toggles_) {
    t->group_ = nullptr;
    t->registered_ = false;
  }
}

Toggle* ToggleGroup::activeToggle() const {
  auto it = std::find_if(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
  return it == toggles_.end() ? nullptr : *it;
}

void ToggleGroup::add(Toggle& toggle) {
  toggles_.push_back(&toggle);
  // A toggle that joins while on wins over the one that was on before.
  if (toggle.isOn()) turnedOn(toggle);
}

void ToggleGroup::remove(Toggle& toggle) { std::erase(toggles_, &toggle); }

void ToggleGroup::turnedOn(Toggle& toggle) {
  // Walks a copy because setIsOn() runs onValueChanged, which may add or remove toggles. set()
  // calls turnedOn() only for true, so switching the others off does not recurse.
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t != &toggle) t->setIsOn(false);
}

// ---- Toggle ----------------------------------------------------------------

Toggle::Toggle(const Toggle& other)
    : Behaviour(other),
      checkmarkPath(other.checkmarkPath),
      onValueChanged(other.onValueChanged),
      isOn_(other.isOn_),
      group_(other.group_) {}

Toggle::~Toggle() {
  if (group_ && registered_) group_->remove(*this);
}

void Toggle::set(bool on, bool notify) {
  const bool changed = on != isOn_;
  isOn_ = on;
  showCheckmark();
  if (!changed) return;
  // The others go off before this toggle reports. With A on, switching B on calls A's
  // onValueChanged(false) first and then B's onValueChanged(true).
  if (on && group_ && registered_) group_->turnedOn(*this);
  if (notify) onValueChanged(on);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::setGroup(ToggleGroup* group) {
  if (group == group_) return;
  if (group_ && registered_) group_->remove(*this);
  registered_ = false;
  group_ = group;
  // A disabled toggle only remembers its group, and onEnable() adds it later. registered_ is set
  // before add(), which can already run other toggles' callbacks.
  if (group_ && isActiveAndEnabled()) {
    registered_ = true;
    group_->add(*this);
  }
}

void Toggle::onEnable() {
  showCheckmark();
  if (group_ && !registered_) {
    registered_ = true;
    group_->add(*this);
  }
}

void Toggle::onDisable() {
  // group_ is kept so that onEnable() can rejoin; until then activeToggle() and turnedOn() pass
  // this toggle by.
  if (group_ && registered_) group_->remove(*this);
  registered_ = false;
  Selectable::onDisable();
}

void Toggle::pointerClick(const PointerEvent&) {
  if (!isInteractable()) return;
  // In a group that must keep one on, tapping the one that is on changes nothing.
  if (isOn_ && group_ && registered_ && !group_->allowSwitchOff) return;
  setIsOn(!isOn_);
}

void Toggle::showCheckmark() {
  if (checkmarkPath.empty()) return;
  if (GameObject* mark = gameObject().find(checkmarkPath)) mark->setActive(isOn_);
}

// ---- InputField ------------------------------------------------------------

// One pass however long the text: a stored name may be megabytes.
std::string InputField::clipped(std::string_view text) const {
  // A limit of zero means no limit.
  if (characterLimit == 0) return std::string(text);
  return std::string(text.substr(0, prefixBytes(text, characterLimit)));
}

void InputField::apply(std::string text, bool notify) {
  if (text == text_) return;
  text_ = std::move(text);
  // The shown text is updated before the callback, so a listener finds field and display in
  // agreement.
  showText();
  if (notify) onValueChanged(text_);
}

void InputField::setText(std::string_view text) { apply(clipped(text), true); }
void InputField::setTextWithoutNotify(std::string_view text) { apply(clipped(text), false); }

// Sharing the typed path makes this clear a selected text as a whole too.
void InputField::backspace() { textTyped("\b"); }

void InputField::focus() {
  if (EventSystem* events = eventSystem(); events && takesFocus()) events->setFocus(this);
}

void InputField::unfocus() {
  // Without the comparison this would take the focus from another field.
  if (EventSystem* events = eventSystem(); events && events->focused() == this)
    events->setFocus(nullptr);
}

void InputField::focusGained() {
  focused_ = true;
  select(selectAllOnFocus && !text_.empty());
  // True when a press on this field gave it the focus, false when code did; pointerClick() uses it
  // once and resets it.
  clickSelects_ = isPressed();
}

void InputField::focusLost() {
  if (!focused_) return;
  // Cleared before the callbacks, so one that leads back here stops at the check above. Trimming
  // comes before onEndEdit, which thus gets the final text.
  focused_ = false;
  select(false);
  if (trimOnEndEdit) apply(trimmed(text_), true);
  onEndEdit(text_);
}

// The tap that focused the field keeps the selection; a later one puts the caret at the end.
void InputField::pointerClick(const PointerEvent&) {
  if (!clickSelects_) select(false);
  clickSelects_ = false;
}

void InputField::select(bool all) {
  selected_ = all;
  // Restarting the blink puts the caret in its visible half.
  blinkStart_ = gameObject().scene().time().unscaledTime();
}

void InputField::textTyped(std::string_view typed) {
  // Edits a copy and applies it once, so a batch gives at most one onValueChanged: "ab" and a
  // backspace typed after "x" leave "xa" with one call. Whatever follows a line break in the batch
  // is dropped.
  std::string edited = text_;
  bool enter = false;
  for (char32_t c : decodeUtf8(typed)) {
    if (c == U'\n' || c == U'\r') {
      enter = true;
      break;
    }
    const bool printable = c >= 0x20 && c != 0x7F;
    if (selected_ && (printable || c == U'\b')) {
      edited.clear();  // the selection goes: a backspace takes it alone, a character replaces it
      selected_ = false;
      if (!printable) continue;
    }
    if (c == U'\b') {
      popLastCodepoint(edited);
    } else if (printable && (characterLimit == 0 || codepointCount(edited) < characterLimit)) {
      // The limit counts the text as edited so far, so a backspace makes room within the same
      // batch: with a limit of 3, "abc" plus a backspace and "d" gives "abd".
      appendUtf8(edited, c);
    }
  }
  select(selected_);  // the caret shows at once after typing
  apply(std::move(edited), true);
  // Comes after apply(), so that the edit ends with the new text in place.
  if (enter) unfocus();
}

GameObject* InputField::textPart(const std::string& path) const {
  return path.empty() ? nullptr : gameObject().find(path);
}

void InputField::showText() {
  if (GameObject* object = textPart(textPath))
    if (auto* shown = object->getComponent<Text>()) {
      // Markup that the user types has to show as plain characters.
      shown->richText = false;
      shown->text = text_;
    }
  if (GameObject* placeholder = textPart(placeholderPath)) placeholder->setActive(text_.empty());
}

void InputField::showCaret() {
  constexpr double kBlinkPeriod = 1.0;
  GameObject* caret = textPart(caretPath);
  GameObject* selection = textPart(selectionPath);
  const GameObject* textObject = textPart(textPath);
  const Text* shown = textObject ? textObject->getComponent<Text>() : nullptr;
  if (!shown) return;
  // The end of the first line in the text's own space; an empty text's caret sits at its pivot.
  const TextLayout& layout = shown->layout();
  float start = 0.0f, width = 0.0f;
  if (!layout.lines.empty() && !layout.lines[0].runs.empty()) {
    start = layout.lines[0].runs.front().origin.x;
    width = layout.lines[0].width;
  }
  const double sinceEdit = gameObject().scene().time().unscaledTime() - blinkStart_;
  // Shown for the first half of each period: 1.3 s after an edit the remainder is 0.3 and the
  // caret shows, at 1.7 s it is 0.7 and the caret is hidden.
  const bool blinkOn = std::fmod(sinceEdit, kBlinkPeriod) < kBlinkPeriod / 2.0;
  const auto place = [](GameObject* part, bool show, float x, float w) {
    if (!part) return;
    if (part->activeSelf() != show) part->setActive(show);
    if (RectTransform* rect = RectTransform::of(*part); rect && show) {
      rect->anchoredPosition.x = x;
      // A width of zero keeps the part's own width, as the caret needs.
      if (w > 0.0f) rect->sizeDelta.x = w;
    }
  };
  place(caret, focused_ && !selected_ && blinkOn, start + width, 0.0f);
  // Placed by its middle: a line starting at 10 and 40 wide puts the caret at 50 and the selection
  // at 30, 40 wide.
  place(selection, focused_ && selected_, start + width / 2.0f, width);
}

}  // namespace engine::ui
