// Placing the striker on the baseline: pick-up and drop, the slide, the model's glide and lift,
// the coin overlap with its error marker, the confirmation and the push-apart of a returned piece.
#include <algorithm>
#include <cmath>

#include "game/mainScript.h"
#include "platform/camera.h"
#include "scene/sceneNames.h"

using engine::Vec3;

namespace {

constexpr float kPointerReach = 100.0f;
constexpr const char* kStrikerTouchName = "golaTouchTrigger";
constexpr float kMoveDivisor = 4.0f;  // finger input to board units
// The ring's scale swings between 4.5 and 6.3, taking 0.6 seconds each way.
constexpr float kIndicatorScale = 4.5f, kIndicatorPulse = 1.8f, kIndicatorPulseRate = 3.0f;
constexpr float kGlideTime = 0.2f, kLiftTime = 0.11f;
constexpr float kCoinClearance = 0.7f;
// The pushed gap is wider than the minimum, so a piece just moved away does not count as
// overlapping the same neighbour again.
constexpr float kMinGap = 1.0f, kPushedGap = 1.1f;
constexpr const char* kNoTouchText = "Don't Touch The Coins";

// The two baselines mirror each other across z = 0, so only the sign changes with the turn.
float baselineZ(TURN turn) {
  const float z = mainScript::CUEBALL_START_POS.z;
  return turn == PLAYER_1 ? z : -z;
}

// Two centres on the same spot have no line between them; any direction parts them.
Vec3 awayFrom(const Vec3& other, const Vec3& piece) {
  const Vec3 d = piece - other;
  return glm::length(d) > 0.0f ? glm::normalize(d) : engine::kRight;
}

}  // namespace

// The layer mask limits what the ray can meet, and the name check then rejects other objects on
// that layer. Without a main camera nothing is hit.
bool mainScript::pointerRayHits(unsigned layerMask, const char* objectName) const {
  const engine::Camera* camera = scene().mainCamera();
  if (!camera) return false;
  const engine::Ray ray =
      camera->screenPointToRay(scene().input().pointerPosition(), scene().app().screenSize());
  engine::RaycastHit hit;
  return scene().physics().raycast(ray.origin, ray.direction, kPointerReach, layerMask, hit) &&
         hit.collider->gameObject().name() == objectName;
}

// A press must land on the striker's touch volume, but a release anywhere drops it. The press is
// handled first, so a press and release seen in the same frame pick it up and put it down again.
void mainScript::updateStrikerPickUp() {
  const engine::Input& input = scene().input();
  if (input.pointerPressed() &&
      pointerRayHits(scene::masks::kGolaTouchTriggerLayerMask, kStrikerTouchName))
    pickUpStriker();
  if (input.pointerReleased() && bBallInHand) putDownStriker();
}

void mainScript::pickUpStriker() {
  bBallInHand = true;
  toggleSelectedCue(false);
  showGuideWithType(NO);
  ballInHandIndicatorObj->setActive(true);
  // Only the target is set here; updateStrikerModelGlide moves the model towards it over the
  // following frames.
  strikerVerticalAnimTarget = strikerVerticalAnimTopVal;
}

void mainScript::putDownStriker() {
  bBallInHand = false;
  toggleSelectedCue(true);
  showGuideWithType(guideType);
  ballInHandIndicatorObj->setActive(false);
  strikerVerticalAnimTarget = 0.0f;
}

// Input is read along the aim's own axes, so it follows the way the aim is turned. With the aim's
// right along x, an input of 2 moves the striker 0.5. The limit runs before the indicator is
// moved, so the ring sits under the final position.
void mainScript::updatePlacement() {
  const engine::Transform& aim = cueParentObj->transform();
  const Vec3 step = (inputValues.x * aim.right() + inputValues.y * aim.forward()) / kMoveDivisor;
  thisTransform->setPosition(thisTransform->position() + step);
  limitBallInHand();
  moveIndicatorUnderStriker();
}

void mainScript::limitBallInHand() {
  Vec3 p = thisTransform->position();
  p.z = baselineZ(gameState(scene()).currentTurn);  // always set, so forward movement is cancelled
  p.x = std::clamp(p.x, -scene::sizes::kBaselineHalfLength, scene::sizes::kBaselineHalfLength);
  thisTransform->setPosition(p);
  // The aim's parent moves with the striker, or aiming would start from the old spot. The velocity
  // is cleared so that no leftover motion carries the striker off the baseline.
  cueParentObj->transform().setPosition(p);
  thisRigidbody->setVelocity(Vec3(0.0f));
}

void mainScript::moveIndicatorUnderStriker() {
  const Vec3 striker = thisTransform->position();
  // The ring takes the striker's x and z but keeps its own height.
  ballInHandIndicatorTrans->setPosition(
      {striker.x, ballInHandIndicatorTrans->position().y, striker.z});
  const float t = float(scene().time().time());
  const float q = engine::pingPong(kIndicatorPulseRate * t, kIndicatorPulse);
  ballInHandIndicatorTrans->setLocalScale({kIndicatorScale + q, 1.0f, kIndicatorScale + q});
}

// Eases two offsets separately: the mesh returns to its local origin, and the parent's height
// follows the pick-up target. The velocity members carry smoothDamp's state from frame to frame,
// so resetting them midway would make the motion jerk.
void mainScript::updateStrikerModelGlide() {
  const float dt = scene().time().deltaTime();
  cueBallMeshTrans->setLocalPosition(engine::smoothDamp(
      cueBallMeshTrans->localPosition(), Vec3(0.0f), cueBallMeshAnimVel, kGlideTime, dt));
  Vec3 lift = strikerParentTrans->localPosition();
  lift.y =
      engine::smoothDamp(lift.y, strikerVerticalAnimTarget, strikerVerticalAnimVel, kLiftTime, dt);
  strikerParentTrans->setLocalPosition(lift);
}

void mainScript::updateErrorMarker() {
  const double t = scene().time().time();
  // The sine is shifted to 0 to 2 and then scaled, so the marker swings between 1.5 and 3.0 about
  // every 0.63 seconds.
  golaErrorScaleVal = float((std::sin(10.0 * t) + 1.0) * 0.75 + 1.5);
  golaErrorTrans->setLocalScale({golaErrorScaleVal, golaErrorScaleVal, 1.0f});
}

// Keeps the flag, the error marker, the power meter and the warning text in agreement; changing
// one of them elsewhere would let the screen contradict the flag.
void mainScript::showStrikerPlaceable(bool placeable) {
  strikerPlaceble = placeable;
  golaErrorObj->setActive(!placeable);
  showPowerMeter(placeable);
  if (placeable) {
    hideBottomBlinkingText();
  } else {
    showBottomBlinkingText(kNoTouchText);
  }
}

// The striker's own pocketing is handled here, since holesTrigger passes on only objects with the
// ball tag. Coin overlap counts only while the balls stand and the AI is not playing, so contacts
// during a shot raise no error.
void mainScript::onTriggerEnter(engine::Collider& other) {
  if (bGameOver) return;
  const engine::GameObject& object = other.gameObject();
  if (object.name() == scene::paths::kHolesTrigger) {
    strikerPocketed();
  } else if (object.name() == scene::paths::kHolesSoundTrigger) {
    playRandomSoundFX(ballPocketSounds, 1.0f);
  } else if (gameState(scene()).ballIsStanding && object.compareTag(scene::tags::kBall) &&
             !aiPlaying) {
    showStrikerPlaceable(false);
  }
}

// Heard during game over too, so a marker raised before the end can still clear. The coin that
// has just left is not counted: it leaves the striker's volume 1.19 from its centre, inside the
// test's reach of 1.2, and a slow slide off it would otherwise keep the error for good.
void mainScript::onTriggerExit(engine::Collider& other) {
  if (!gameState(scene()).ballIsStanding || !other.gameObject().compareTag(scene::tags::kBall))
    return;
  const auto near = scene().physics().overlapSphere(thisTransform->position(), kCoinClearance,
                                                    scene::masks::kBallsLayerMask);
  const bool coinsLeft =
      std::any_of(near.begin(), near.end(), [&](const engine::Collider* c) { return c != &other; });
  // With two coins under the striker, sliding off one keeps the error until the other is clear as
  // well.
  if (!coinsLeft && !aiPlaying) showStrikerPlaceable(true);
}

// Confirming ends the placement the way putDownStriker does, and also lets the pieces move under
// physics again.
void mainScript::onClickPlaceCueOkBtn() {
  if (bGameOver) return;
  bBallInHand = false;
  toggleSelectedCue(true);
  showGuideWithType(guideType);
  ballInHandIndicatorObj->setActive(false);
  setAllBallKinematic(false, NO_EXCEPTION);
  if (modeType != SOLO) guiBallDisplayObj->setActive(true);
  okBtnObj->setActive(false);
  hideBottomBlinkingText();
  showPowerMeter(true);
}

void mainScript::checkBallPlacementCollision() {
  engine::Transform& placed = ballsArray[size_t(ballToBePlaced)]->transform();
  for (int j = 0; j < TOTAL_BALLS_COUNT; ++j) {
    if (j == ballToBePlaced || !ballsArray[size_t(j)]->activeSelf()) continue;
    const Vec3 other = ballsArray[size_t(j)]->transform().position();
    // The position is read again for each neighbour because an earlier push may have moved the
    // piece. A piece 0.4 to the right of another ends 1.1 to its right.
    const Vec3 piece = placed.position();
    if (glm::distance(piece, other) < kMinGap)
      placed.setPosition(other + awayFrom(other, piece) * kPushedGap);
  }
  // The pieces are released only after the push, so the simulation does not start from the overlap
  // just removed.
  setAllBallKinematic(false, NO_EXCEPTION);
}
