// The practice table: every shot can be taken back (pieces, striker, counts, rack), and with
// PLACE on any piece on the board can be dragged to a free spot.
#include <algorithm>
#include <cmath>

#include "game/mainScript.h"
#include "platform/ui/canvas.h"
#include "scene/sceneNames.h"

namespace {

using engine::Vec3;
namespace board = scene::sizes;

constexpr float kPointerReach = 100.0f;
constexpr float kPlacementPassDelay = 0.15f;

BodyPose poseOf(const engine::GameObject& object) {
  return {object.activeSelf(), object.transform().position(), object.transform().rotation()};
}

void showPose(engine::GameObject& object, const BodyPose& pose) {
  if (object.activeSelf() != pose.active) object.setActive(pose.active);
  object.transform().setPosition(pose.position);
  object.transform().setRotation(pose.rotation);
}

// Where the ray through the pointer meets the plane of the piece centres.
bool pointerOnBoard(engine::Scene& scene, Vec3* at) {
  const engine::Camera* camera = scene.mainCamera();
  if (!camera) return false;
  const engine::Ray ray =
      camera->screenPointToRay(scene.input().pointerPosition(), scene.app().screenSize());
  if (std::abs(ray.direction.y) < 1e-4f) return false;
  const float t = (board::kPieceY - ray.origin.y) / ray.direction.y;
  if (t <= 0.0f) return false;
  *at = ray.origin + ray.direction * t;
  at->y = board::kPieceY;
  return true;
}

}  // namespace

BoardPose mainScript::boardPose() const {
  BoardPose pose;
  for (size_t i = 0; i < pose.pieces.size(); ++i) pose.pieces[i] = poseOf(*ballsArray[i]);
  pose.striker = poseOf(thisTransform->gameObject());
  return pose;
}

void mainScript::showBoardPose(const BoardPose& pose) {
  for (size_t i = 0; i < pose.pieces.size(); ++i) showPose(*ballsArray[i], pose.pieces[i]);
  showPose(thisTransform->gameObject(), pose.striker);
}

bool mainScript::practiceTableReady() const {
  GameState& state = gameState(scene());
  return gameMode == PRACTICE && tossDone && state.ballIsStanding && !bBallInHand && !bGameOver &&
         !bGamePaused && !replayingShot && state.curScreen == Screen::InGame;
}

void mainScript::rememberPracticeStep() {
  if (gameMode != PRACTICE) return;
  practiceUndo.push_back({boardPose(), ballsPottedArray, ballsPottedCount, practiceCurRackNum,
                          strikeCount, curQueenState});
  if (practiceUndo.size() > kUndoSteps) practiceUndo.pop_front();
}

// Everything as it stood before the last shot, at rest; the striker is back where it was struck.
void mainScript::onClickUndoBtn() {
  if (!practiceTableReady() || practiceUndo.empty()) return;
  const PracticeStep step = practiceUndo.back();
  practiceUndo.pop_back();
  lastShotFrames.clear();  // the shot taken back is no longer there to replay
  placeDragPiece = -1;
  showBoardPose(step.pose);
  for (size_t i = 0; i < ballsRigidbodyArray.size(); ++i) {
    if (!step.pose.pieces[i].active) continue;
    ballsRigidbodyArray[i]->setVelocity(Vec3(0.0f));
    ballsRigidbodyArray[i]->setAngularVelocity(Vec3(0.0f));
    ballsRigidbodyArray[i]->setConstraints(engine::kFreezePositionY);
  }
  thisRigidbody->setVelocity(Vec3(0.0f));
  cueParentObj->transform().setPosition(step.pose.striker.position);
  ballsPottedArray = step.potted;
  ballsPottedCount = step.pottedCount;
  practiceCurRackNum = step.rackNum;
  strikeCount = step.strikes;
  curQueenState = step.queen;
  // Before the rack's first strike the rack may be turned again.
  rackRotateTouchTriggerObj->setActive(strikeCount == 0);
}

void mainScript::onClickPlaceBtn() {
  if (!placeModeOn && !practiceTableReady()) return;
  placeModeOn = !placeModeOn;
  placeDragPiece = -1;
  toggleSelectedCue(!placeModeOn);
  showGuideWithType(placeModeOn ? NO : guideType);
  if (placeModeOn) {
    showBottomBlinkingText("DRAG A PIECE TO MOVE IT");
  } else {
    hideBottomBlinkingText();
  }
}

// Takes the place of aiming while PLACE is on: press on a piece, drag, let go.
void mainScript::updatePiecePlacing() {
  const engine::Input& input = scene().input();
  if (placeDragPiece < 0) {
    if (!input.pointerPressed() || !practiceTableReady() || engine::ui::pointerOverUi(scene()))
      return;
    const engine::Camera* camera = scene().mainCamera();
    if (!camera) return;
    const engine::Ray ray =
        camera->screenPointToRay(input.pointerPosition(), scene().app().screenSize());
    engine::RaycastHit hit;
    if (!scene().physics().raycast(ray.origin, ray.direction, kPointerReach,
                                   scene::masks::kBallsLayerMask, hit))
      return;
    const auto picked =
        std::find(ballsArray.begin(), ballsArray.end(), &hit.collider->gameObject());
    if (picked == ballsArray.end()) return;
    placeDragPiece = int(picked - ballsArray.begin());
    placeDragFrom = (*picked)->transform().position();
    setAllBallKinematic(true, NO_EXCEPTION);  // nothing is pushed while it passes over
  }
  if (Vec3 at; pointerOnBoard(scene(), &at))
    ballsArray[size_t(placeDragPiece)]->transform().setPosition(at);
  if (input.pointerReleased() || !input.pointerHeld()) dropPlacedPiece();
}

mainScript::PlaceRefusal mainScript::placeRefusal(int piece, const Vec3& at) const {
  const float inside = board::kBoardHalfSize - board::kCoinRadius;
  if (std::abs(at.x) > inside || std::abs(at.z) > inside) return PlaceRefusal::OffSurface;
  for (const Vec3& hole : holesTriggerPos)
    if (glm::distance(Vec3(hole.x, 0, hole.z), Vec3(at.x, 0, at.z)) < board::kPocketRadius)
      return PlaceRefusal::InPocket;
  // Touching is pushed clear; a centre on another piece or any overlap with the striker is not.
  for (int j = 0; j < TOTAL_BALLS_COUNT; ++j)
    if (j != piece && ballsArray[size_t(j)]->activeSelf() &&
        glm::distance(ballsArray[size_t(j)]->transform().position(), at) < board::kCoinRadius)
      return PlaceRefusal::OnPiece;
  if (glm::distance(thisTransform->position(), at) < board::kStrikerRadius + board::kCoinRadius)
    return PlaceRefusal::OnPiece;
  return PlaceRefusal::None;
}

// A free spot keeps the piece, pushed clear of its neighbours as a returned piece is; a refused
// one sends it back where it was picked up.
void mainScript::dropPlacedPiece() {
  const int piece = placeDragPiece;
  placeDragPiece = -1;
  engine::Transform& moved = ballsArray[size_t(piece)]->transform();
  if (placeRefusal(piece, moved.position()) == PlaceRefusal::None) {
    ballToBePlaced = piece;
    checkBallPlacementCollision();
    if (placeRefusal(piece, moved.position()) == PlaceRefusal::None) {
      placePiece(piece, moved.position());
      for (int pass = 1; pass <= 2; ++pass)
        invoke("checkBallPlacementCollision", kPlacementPassDelay * float(pass));
      return;
    }
  }
  placePiece(piece, placeDragFrom);
  setAllBallKinematic(false, NO_EXCEPTION);
  showNotification("There is no room there", 2.0f);
}
