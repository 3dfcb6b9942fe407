#include <algorithm>

#include "game/mainScript.h"
#include "scene/sceneNames.h"

namespace {

constexpr float kMainLineShortOfRing = 0.54f;
constexpr float kStrikerArrowLength = 1.6f, kTargetArrowLength = 4.0f;
constexpr float kLongLineCastLength = 100.0f;

void setLocalZScale(engine::Transform& t, float z) {
  const engine::Vec3 s = t.localScale();
  t.setLocalScale({s.x, s.y, z});
}

engine::MeshRenderer* meshRendererBelow(engine::GameObject& object) {
  return &engine::require<engine::MeshRenderer>(object, scene::paths::kGuideMesh);
}

}  // namespace

// The parts below the guide objects lookUpSceneObjects found.
void mainScript::lookUpGuideParts() {
  guideMainLineTransform = &guideMainLine->transform();
  guideMainLineRenderer = meshRendererBelow(*guideMainLine);
  guideColRingTransform = &guideColRing->transform();
  guideColRingRenderer = meshRendererBelow(*guideColRing);
  guideDirStrikerScalerTrans = guideDirStrikerTrans->find(scene::paths::kGuideScaler);
  guideDirStrikerMesh = guideDirStriker->find(scene::paths::kGuideArrow);
  guideDirTargetScalerTrans = guideDirTargetTrans->find(scene::paths::kGuideScaler);
  guideDirTargetMesh = guideDirTarget->find(scene::paths::kGuideArrow);
  guideFullLineTransform = &guideFullLine->transform();
}

void mainScript::showGuideWithType(GUIDE_TYPE val) {
  const bool shortLine = val == FULL || val == LONG;
  guideMainLineRenderer->setEnabled(shortLine);
  guideColRingRenderer->setEnabled(shortLine);
  guideDirStrikerMesh->setActive(val == LONG);
  guideDirTargetMesh->setActive(val == LONG);
  guideFullLine->setActive(val == MED);
  if (val == LONG) {
    setLocalZScale(*guideDirStrikerScalerTrans, kStrikerArrowLength);
    setLocalZScale(*guideDirTargetScalerTrans, kTargetArrowLength);
  }
}

// The contact prediction, then the guide drawn from it.
void mainScript::updateGuide() {
  placeMainLine();
  // The prediction leaves lineHit alone when its cast meets nothing.
  lineHit = {};
  predictContact();
  if (lineHit.collider) {
    setLocalZScale(*guideMainLineTransform,
                   std::max(0.0f, lineHit.distance - kMainLineShortOfRing));
    if (guideType == NO) return;
    showTargetArrowOverPieces(lineHitIsPiece());
  }
  // The long line's ray meets only the sides and feeds nothing but its own length.
  if (guideType == MED && drawn) drawLongLine();
}

// On the striker, along the aim; it keeps its own height just over the surface.
void mainScript::placeMainLine() {
  const engine::Vec3 p = thisTransform->position();
  const engine::Transform& aim = cueParentObj->transform();
  guideMainLineTransform->setPosition({p.x, guideMainLineTransform->position().y, p.z});
  guideMainLineTransform->setEulerAngles({0.0f, aim.eulerAngles().y, 0.0f});
}

// The striker arrow stays as it is: it follows the deflection over a piece and the reflection
// over a side alike.
void mainScript::showTargetArrowOverPieces(bool overPiece) {
  if (overPiece) {
    if (guideType == LONG && !aiPlaying && !guideDirTargetMesh->activeSelf())
      guideDirTargetMesh->setActive(true);
  } else if (guideDirTargetMesh->activeSelf()) {
    guideDirTargetMesh->setActive(false);
  }
}

// A ray, not the striker's sphere, and only against the sides: it runs through the pieces.
void mainScript::drawLongLine() {
  guideFullLineTransform->setPosition(guideMainLineTransform->position());
  guideFullLineTransform->setRotation(guideMainLineTransform->rotation());
  if (scene().physics().raycast(thisTransform->position(), cueParentObj->transform().forward(),
                                kLongLineCastLength, scene::masks::kTableSideLayerMask, lineHit))
    setLocalZScale(*guideFullLineTransform, lineHit.distance);
}
