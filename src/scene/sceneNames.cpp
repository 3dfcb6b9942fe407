#include "scene/sceneNames.h"

namespace scene::paths {

std::string piece(int pieceNumber) {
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

}  // namespace scene::paths
