#pragma once
// What the game looks up in the authored scene: tags, layers, layer masks, board sizes and the
// names and paths of the objects it drives.
#include <string>

#include "platform/maths.h"

namespace scene {

namespace tags {
inline constexpr const char* kBall = "ballTag";     // every piece collider, never the striker
inline constexpr const char* kSide = "colSideTag";  // rails
inline constexpr const char* kHole = "colHoleTag";  // pocket rims: markers over the holes, cups
}  // namespace tags

// GameObject layers. Which of them touch is set by configureLayerCollisions (boardPhysics.h).
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kPieces = 9;  // the 19 pieces
inline constexpr int kStriker = 10;
inline constexpr int kRails = 11;           // cushions the coins bounce off
inline constexpr int kStrikerRails = 12;    // the same cushions, tuned for the striker
inline constexpr int kPocketCups = 13;      // walls and bottoms that catch what falls
inline constexpr int kPocketTriggers = 14;  // pull volumes and pocket reports
inline constexpr int kPocketMarkers = 15;   // rims over the holes, met only by casts
inline constexpr int kBoundingBox = 16;
inline constexpr int kCue = 17;
inline constexpr int kStrikerTouch = 18;
inline constexpr int kRackTouch = 19;
}  // namespace layers

inline constexpr unsigned layerBit(int layer) { return 1u << unsigned(layer); }

// Bit masks over layers for the game's casts and overlap tests.
namespace masks {
// The pieces only.
inline constexpr unsigned kBallsLayerMask = layerBit(layers::kPieces);
// Everything a struck striker can meet on the board: the pieces and the rails.
inline constexpr unsigned kBallLineLayerMask = layerBit(layers::kPieces) | layerBit(layers::kRails);
// The board sides a line over the board ends at: rails, and the rims over the pockets.
inline constexpr unsigned kTableSideLayerMask =
    layerBit(layers::kRails) | layerBit(layers::kPocketMarkers);
// The board's outer box.
inline constexpr unsigned kBoundingBoxLayerMask = layerBit(layers::kBoundingBox);
// The cue's touch collider.
inline constexpr unsigned kCueLayerMask = layerBit(layers::kCue);
// The touch area around the striker.
inline constexpr unsigned kGolaTouchTriggerLayerMask = layerBit(layers::kStrikerTouch);
// The touch area over the rack.
inline constexpr unsigned kRackRotateTouchTriggerLayer = layerBit(layers::kRackTouch);
}  // namespace masks

// Board units (1 unit is about 2.66 cm). Piece and striker centres share the plane y = kPieceY.
namespace sizes {
inline constexpr float kPieceY = 3.6f;
inline constexpr float kCoinRadius = 0.5f;
inline constexpr float kCoinThickness = 0.32f;
inline constexpr float kStrikerRadius = 0.69f;
inline constexpr float kStrikerThickness = 0.36f;
inline constexpr float kStrikerTouchRadius = kStrikerRadius * 2.2f;  // a fingertip's reach
// The coins lie on the surface; their collision spheres reach below it.
inline constexpr float kSurfaceY = kPieceY - kCoinThickness * 0.5f;
inline constexpr float kBoardHalfSize = 13.9f;  // inner rail faces
inline constexpr float kBoardLength = 2.0f * kBoardHalfSize;
inline constexpr float kFrameWidth = 2.4f;
inline constexpr float kFrameHeight = 0.7f;  // above the surface
inline constexpr float kFrameDepth = 0.9f;   // below it
inline constexpr float kOuterHalfSize = kBoardHalfSize + kFrameWidth;
inline constexpr float kPocketRadius = 0.84f;
inline constexpr float kPocketCentre =
    kBoardHalfSize - kPocketRadius;        // on x and z; tangent to both rails
inline constexpr float kBaselineZ = 9.5f;  // player 1 at -z, player 2 at +z
inline constexpr float kBaselineHalfLength = 8.4f;
inline constexpr float kOuterCircleRadius = 4.5f;
inline constexpr float kRackGap = 0.005f;  // between neighbours of the opening rack
inline constexpr int kPieceCount = 19;
inline constexpr int kQueenIndex = 18;
inline constexpr int kPocketCount = 4;
inline constexpr int kStrikerDesignCount = 10;
inline constexpr int kCueDesignCount = 6;
}  // namespace sizes

// Centre of a pocket on the pieces' plane: 0 (-x, -z), 1 (+x, -z), 2 (+x, +z), 3 (-x, +z).
engine::Vec3 pocketCentre(int pocket);

// Names and paths from the scene root.
namespace paths {
inline constexpr const char* kStriker = "gola";
inline constexpr const char* kStrikerError = "gola/golaErrorObj";
inline constexpr const char* kStrikerMesh = "gola/ballMesh";           // cueBallMeshObj
inline constexpr const char* kStrikerLift = "gola/ballMesh/strikers";  // strikerParentTrans
inline constexpr const char* kStrikerTouch = "gola/golaTouchTrigger";
inline constexpr const char* kPiecesParent = "ballsParent";
inline constexpr const char* kPieceMesh = "ballMesh";  // below each piece
inline constexpr const char* kHolePoses = "holePoses";
inline constexpr const char* kPockets = "pockets";
inline constexpr const char* kRackTouch = "rackRotateTouchTrigger";
inline constexpr const char* kBoundingBox = "boundingBox";
inline constexpr const char* kCameraMainMenu = "cameraMainMenuParent";
inline constexpr const char* kCameraInGame = "cameraInGameParent";
inline constexpr const char* kCamera = "cameraInGameParent/mainCamera";  // cameraObjTransform
inline constexpr const char* kCameraTop = "cameraTopParent";
inline constexpr const char* kCameraAi = "cameraAiParent";
inline constexpr const char* kCameraFreeView = "cameraFreeViewParent";
inline constexpr const char* kCameraRenderTextureUI = "cameraRenderTextureUI";
inline constexpr const char* kCueParent = "cueParent";
inline constexpr const char* kCue = "cueParent/cueObj";
inline constexpr const char* kCueGroup = "cueParent/cueObj/group";
inline constexpr const char* kCueSetPos = "cueParent/cueObj/group/setPos";
inline constexpr const char* kCueHelpHand = "cueParent/cueObj/halpHandAnim";
inline constexpr const char* kCueHolding = "cueSetPosHoldingParent";
inline constexpr const char* kCueHoldingRotator = "cueSetPosHoldingParent/rotator";
inline constexpr const char* kBallInHandIndicator = "ballInHandIndicator";
inline constexpr const char* kGuideMainLine = "guideMainLine";
inline constexpr const char* kGuideColRing = "guideColRing";
inline constexpr const char* kGuideDirStriker = "guideDirStriker";
inline constexpr const char* kGuideDirTarget = "guideDirTarget";
inline constexpr const char* kGuideFullLine = "guideFullLine";
inline constexpr const char* kGuideMesh = "mesh";          // below the main line, ring, long line
inline constexpr const char* kGuideScaler = "scaler";      // below each direction marker
inline constexpr const char* kGuideArrow = "scaler/mesh";  // likewise
inline constexpr const char* kRoom0 = "room0";
inline constexpr const char* kRoom1 = "room1";
inline constexpr const char* kMusic = "music";
inline constexpr const char* kRailHitAudio = "railHitAudioObj";
inline constexpr const char* kLight = "directionalLight";

// Per pocket, below "pockets/pocket" + index.
inline constexpr const char* kHolesTrigger = "holesTrigger";            // reports pieces
inline constexpr const char* kHolesSoundTrigger = "holesSoundTrigger";  // pocket sound only
inline constexpr const char* kHolesForce = "holesForce";                // pulls pieces in
inline constexpr const char* kHolesForceStriker = "holesForceStriker";  // pulls the striker in
inline constexpr const char* kHoleRim = "rim";
inline constexpr const char* kHoleCup = "cup";

std::string piece(int pieceNumber);     // "ballsParent/7"
std::string holePos(int pocket);        // "holePoses/holePos2"
std::string pocket(int pocket);         // "pockets/pocket2"
std::string strikerDesign(int design);  // "gola/ballMesh/strikers/4"
std::string cueStick(int design);       // "cueParent/cueObj/group/setPos/stick3"

// The interface, from the scene root. Those ending in "/" lead to the elements below them.
namespace canvas {
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kInGame = "Canvas/InGame/";
inline constexpr const char* kNotification = "Canvas/InGame/NotificationParent/Notification";
inline constexpr const char* kBottomBlinkingText = "Canvas/InGame/BottomBlinkingText";
inline constexpr const char* kSetPower = "Canvas/InGame/PowerMeters/Parent/SetPower";
inline constexpr const char* kPowerFlick = "Canvas/InGame/PowerMeters/Parent/PowerFlick";
inline constexpr const char* kSettingsGroup = "Canvas/Settings/BG/Group0/";
inline constexpr const char* kRules = "Canvas/Rules/BG/";
inline constexpr const char* kEnterName = "Canvas/EnterName/";
inline constexpr const char* kSkillLevels = "Canvas/EnterName/BG/Group/ForSinglePlayer";
inline constexpr const char* kNameStrikers = "Canvas/EnterName/SelectStrikerBtn/Strikers/";
inline constexpr const char* kEnterNameSolo = "Canvas/EnterNameSolo/";
inline constexpr const char* kSoloStrikers = "Canvas/EnterNameSolo/BG/Group/SelectCueBtn/Strikers/";
inline constexpr const char* kSelectAvatarTitle = "Canvas/SelectAvatar/Title";
inline constexpr const char* kAvatars = "Canvas/SelectAvatar/Avatars/";
inline constexpr const char* kSelectStrikers = "Canvas/SelectStriker/Strikers/";
inline constexpr const char* kChallengeGrid = "Canvas/SelectChallenge/BG/Group/Content";
inline constexpr const char* kGameOver = "Canvas/GameOver/Bg/Group/";
inline constexpr const char* kGameOverSolo = "Canvas/GameOverSolo/";
inline constexpr const char* kMessageBox = "Canvas/MessageBox/BG/";
inline constexpr const char* kStatsCard = "Canvas/Stats/BG";

std::string screen(const std::string& name);  // "Canvas/Pause"
std::string skillLevel(int level);            // "Canvas/EnterName/BG/Group/ForSinglePlayer/Ai2"
}  // namespace canvas
}  // namespace paths

}  // namespace scene
