/*
 * Joins the fixed parent paths with a number or name to give full paths from the scene root.
 */
#include "scene/sceneNames.h"

namespace scene::paths {

std::string piece(int pieceNumber) {
  // The std::string wrapper is needed, since two C strings can't be joined with +. The number goes
  // in unpadded and without a range check.
  return std::string(kPiecesParent) + "/" + std::to_string(pieceNumber);
}
std::string holePos(int pocket) {
  return std::string(kHolePoses) + "/holePos" + std::to_string(pocket);
}
std::string pocket(int pocket) {
  return std::string(kPockets) + "/pocket" + std::to_string(pocket);
}
std::string strikerDesign(int design) {
  return std::string(kStrikerLift) + "/" + std::to_string(design);
}
std::string cueStick(int design) {
  return std::string(kCueSetPos) + "/stick" + std::to_string(design);
}

std::string canvas::screen(const std::string& name) {
  return std::string(canvas::kCanvas) + "/" + name;
}
std::string canvas::skillLevel(int level) {
  return std::string(canvas::kSkillLevels) + "/Ai" + std::to_string(level);
}

}  // namespace scene::paths
