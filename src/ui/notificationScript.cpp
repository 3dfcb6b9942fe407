/*
 * Takes a banner through one showing. showNotification sets it off its place and starts the text
 * layout, update eases notifAnimValue from 1 towards 0, and the timed hideNotif or a tap turns the
 * target back to 1. Once the value has nearly returned, update tells the controller and switches
 * the object off. The pointers it works with are filled in awake.
 */
#include "ui/notificationScript.h"

#include "scene/sceneNames.h"

void notificationScript::awake() {
  registerCall("hideNotif", [this] { hideNotif(); });
  rectTransform = engine::ui::RectTransform::of(gameObject());
  targetPosY = rectTransform->anchoredPosition.y;
  placeAt(1.0f);
  engine::GameObject& text = engine::require(gameObject(), "Text");
  notifTextComp = text.getComponent<engine::ui::Text>();
  notifTextLayoutElementComp = text.getComponent<engine::ui::LayoutElement>();
  avatarObjs = {gameObject().find("Avatar1"), gameObject().find("Avatar2")};
  for (size_t p = 0; p < 2; ++p) avatarImages[p] = avatarObjs[p]->getComponent<engine::ui::Image>();
}

// The controller may be added after the interface, so it is found on first need.
mainScript& notificationScript::controller() {
  if (!mainScriptScript)
    mainScriptScript = &engine::require<mainScript>(scene(), scene::paths::kStriker);
  return *mainScriptScript;
}

// factor 1 puts the banner on its anchor line, 1.1 a tenth of the way beyond it.
void notificationScript::placeAt(float factor) {
  // With a home of -60, value 0 gives -60 for either factor, while value 1 gives 0 for factor 1
  // and 6 for 1.1.
  rectTransform->anchoredPosition.y = targetPosY * (1.0f - factor * notifAnimValue);
}

void notificationScript::showNotification() {
  const GameState::Notification& mail = gameState(scene()).notification;
  if (mail.notifText.empty()) return;
  notifAnimValue = 1.0f;
  notifAnimTarget = 0.0f;
  placeAt(1.0f);
  gameObject().setActive(true);
  startSequence(resizeTheMessage());
  // A hide still pending from an earlier showing would otherwise cut this one short.
  cancelInvoke("hideNotif");
  invoke("hideNotif", mail.timeout);
}

void notificationScript::hideNotif() { notifAnimTarget = 1.0f; }

engine::Sequence notificationScript::resizeTheMessage() {
  notifTextComp->text = gameState(scene()).notification.notifText;
  showPortrait();
  co_await engine::EndOfFrame{};  // the text is laid out by then
  // The height needed depends on where the text wraps, so the width has to be the laid-out one.
  const float width = notifTextComp->rectTransform()->rect().size.x;
  notifTextLayoutElementComp->preferredHeight = notifTextComp->preferredHeight(width) + 80.0f;
}

void notificationScript::showPortrait() {
  GameState& state = gameState(scene());
  const size_t turn = size_t(state.currentTurn);
  const int avatar = state.chosenAvatar[turn];
  const engine::Texture* picture = state.avatarTexArray[size_t(avatar)];
  avatarImages[turn]->sprite = picture ? picture->path : std::string();
  const bool noPortrait = avatar == mainScript::NO_AVATAR;
  for (size_t p = 0; p < 2; ++p) avatarObjs[p]->setActive(!noPortrait && p == turn);
}

void notificationScript::update() {
  placeAt(1.1f);
  notifAnimValue = engine::smoothDamp(notifAnimValue, notifAnimTarget, notifAnimVel, 0.2f,
                                      scene().time().deltaTime());
  // Smoothing only creeps up on its target, so 0.96 counts as away: the multiplier there is 1 -
  // 1.1 * 0.96 = -0.056, already past the anchor line.
  if (notifAnimValue > 0.96f && notifAnimTarget == 1.0f) {
    gameState(scene()).notification.notifText.clear();
    notifAnimValue = 1.0f;
    controller().onNotificationComplete();
    gameObject().setActive(false);
    return;
  }
  // A tap dismisses a banner that has slid in; one still on its way ignores it.
  if (notifAnimValue < 0.15f && scene().input().pointerPressed()) {
    cancelInvoke("hideNotif");
    notifAnimTarget = 1.0f;
  }
}
