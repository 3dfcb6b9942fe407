#pragma once
// The game controller: one component on the striker ("gola") that owns the whole match. This
// header is the map of the game: its state grouped by the subsystem that owns it. Operations are
// defined in their subsystem's folder (game/, physics/, shooting/, ai/, camera/, ui/, save/,
// audio/), next to the rules they carry out.
#include <array>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/boardPose.h"
#include "game/gameState.h"
#include "game/officialRules.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/settingsStore.h"
#include "platform/ui/ui.h"
#include "scene/sceneNames.h"

class notificationScript;
namespace ai {
class ExpertPlanner;
}
class messageBoxScript;

enum HAND_MODE { Right = 0, Left = 1 };

class mainScript : public engine::Behaviour<mainScript> {
 public:
  enum GAME_MODE { CLASSIC = 0, CHALLENGES = 1, TIME_TRIAL = 2, PRACTICE = 3 };
  enum MODE_TYPE { SINGLE_PLAYER = 0, TWO_PLAYER = 1, SOLO = 2 };
  enum CAMERA_MODE { MAIN_MENU = 0, NORMAL = 1 };
  enum GUIDE_TYPE { NO = 0, MED = 1, FULL = 2, LONG = 3 };
  enum BALLS { WHITE = 0, BLACK = 1 };
  enum QUEEN_STATE { ON_BOARD = 0, WAIT_COVER = 1, POTTED_BY_P1 = 2, POTTED_BY_P2 = 3 };
  enum CONTROLS { SET_POWER = 0, POWER_FLICK = 1, DRAG_CUE = 2 };

  // ---- Constants -------------------------------------------------------------------------
  static constexpr int TOTAL_BALLS_COUNT = scene::sizes::kPieceCount;
  static constexpr int TOTAL_HOLES_COUNT = scene::sizes::kPocketCount;
  static constexpr int TOTAL_CHALLENGE_LEVELS = 30;
  static constexpr int TIME_TRIAL_TOTAL_TIME = 240;
  static constexpr float BALL_STANDING_VEL = 0.1f;
  static constexpr float BALLS_DEFAULT_Y_POS = scene::sizes::kPieceY;
  static constexpr float strikerVerticalAnimTopVal = 0.8f;
  static constexpr float CAMERA_Y_MIN = 35, CAMERA_Y_MAX = 70;
  static constexpr float CAMERA_DISTANCE_MIN = 10, CAMERA_DISTANCE_MAX = 35;
  static constexpr float screenRefWidth = 480;
  static constexpr float touchDeviderPlatformWise = 22;
  static constexpr float sCastRadiusSm = 0.48f;
  static constexpr float sCastRadiusStriker = scene::sizes::kStrikerRadius;
  static constexpr int totalCueCount = scene::sizes::kCueDesignCount;
  static constexpr int AVATAR_SLOTS = GameState::AVATAR_SLOTS;
  static constexpr int NO_AVATAR = 10;  // the reserved slot that shows no portrait
  static inline const engine::Vec3 CUEBALL_START_POS{0.0f, scene::sizes::kPieceY,
                                                     -scene::sizes::kBaselineZ};
  static inline const std::array<const char*, 3> avatarNames{"Adam", "Kali", "Player"};

  // ---- Lifecycle -------------------------------------------------------------------------
  int executionOrder() const override { return -100; }  // the controller ticks first
  void awake() override;
  void start() override;   // scene start
  void update() override;  // frame tick

  // ---- Match engine: shared match state (game/) ------------------------------------------
  GAME_MODE gameMode = CLASSIC;
  MODE_TYPE modeType = SINGLE_PLAYER;
  int aiDifficulty = 1;
  int curChallengeLevel = 0;
  std::array<std::string, 2> playerNames{"Adam", "Kali"};
  std::array<CONTROLS, 2> controlMode{SET_POWER, SET_POWER};
  GUIDE_TYPE guideType = MED;
  std::array<BALLS, 2> ballsAssignment{WHITE, BLACK};
  std::array<int, 2> ballsPottedArray{0, 0};
  int ballsPottedCount = 0;
  QUEEN_STATE curQueenState = ON_BOARD;
  int strikeCount = 0;
  bool ballPottedInThisTurn = true;
  bool cueBallPotted = false;
  bool firstBallTouched = false;
  bool tossDone = false;
  bool bGamePaused = false;
  bool bGameOver = false;
  bool bBallInHand = false;
  bool aiPlaying = false;
  // False where nothing draws this world and no pointer reaches it (the simulator, the
  // computer's shot lab): the camera rig and the cue's stick, which only the picture and a
  // pointer's ray read, are then left where they are, the guide's long line is not cast and
  // no shot is recorded for a replay. (The cue's touch box still turns: it is a body of the
  // physics world, and where it is filed there decides the order Bullet meets the pieces'
  // pairs in.)
  bool drawn = true;
  bool strikerPlaceble = true;
  float strikerVerticalAnimTarget = 0.0f;
  bool bRotatingRack = false;
  int aiBallsPottedInThisTurn = 0;
  bool scheduleGameCompleteAfterNotif = false;
  bool scheduleAiModeBasedCallAfterNotif = false;
  int gameWinner = 0;
  bool bChallengeWon = false;
  int scoreValue = 0;
  int ttCurrentTime = 0;
  int ttGameStartTime = 0;
  float ttScoreMultiplier = 1.0f;
  int ttBackToBackPots = 0;
  int ttCurrentRackNum = 0;
  int practiceCurRackNum = 0;
  std::array<int, 2> selectedCue{0, 0};
  int selectedStriker = 0;
  float screenMul = 1.0f;
  bool iPadDevice = false;

  // Pieces, by piece index (0-8 white, 9-17 black, 18 the queen; object name = index + 1).
  std::array<engine::GameObject*, TOTAL_BALLS_COUNT> ballsArray{};
  std::array<engine::Rigidbody*, TOTAL_BALLS_COUNT> ballsRigidbodyArray{};
  std::array<engine::GameObject*, TOTAL_BALLS_COUNT> ballsInnerMeshArray{};
  std::array<engine::Vec3, TOTAL_BALLS_COUNT> ballPositions{};
  std::array<engine::Vec3, TOTAL_HOLES_COUNT> holesTriggerPos{};

  // Match set-up (game/matchSetup.cpp).
  int coinsComingIndexAnim = 0;
  int guiBallIntToDisplay = 0;
  void setGameMode(int val);
  void setModeType(int val);
  void startChallengeLevel(int val);
  void startNewGame();
  void startGame();
  void doToss();
  void gameStartAfterToss();
  void activateBalls(bool val);
  void replaceAllBalls();
  void coinsComingStartAnimInvoke();
  void updateRackRotation();

  // Frame tick sections (game/frameTick.cpp).
  bool updateTimeTrialClock();  // true once the time is up
  void updateRestDetection();
  bool runInGameSections();
  // A body that jumped the frame falls for ever and its shot would never rest: below the table
  // it is stopped; at rest a piece goes back on the board, the striker to its baseline.
  static constexpr float kBelowTheTable = 0.0f;  // the pockets' cups end at 1.2
  static bool belowTheTable(const engine::Rigidbody& body);
  void stopBodiesBelowTheTable();

  // Pocketing and turn resolution (game/turns.cpp).
  bool turnSwitchedJustNowCheck = false;
  int ballToBePlaced = 0;  // the piece last put back on the board
  void holesTriggerOnEnter(int ballName);
  void strikerPocketed();  // the striker entered a pocket's "holesTrigger": a foul
  void onBallStand();
  void returnPieceToBoard(int val);
  // Shared with the rack set-up: a piece put on a spot at rest, and the time-trial HUD.
  static constexpr int GUI_BALL_EMPTY = 3;  // guiBallsTex: 0 white, 1 black, 2 queen, 3 empty
  void placePiece(int index, const engine::Vec3& at);
  std::string guiBallSprite(int which) const;
  void emptyBackToBackDisplay();
  void showScoreMultiplier();  // "x1", "x1.5"
  void classicPocket(int ballName);
  void challengePocket(int ballName);
  void timeTrialPocket(int ballName);
  bool settleClassicShot();  // false when a cleared colour ended the match
  void returnFoulCoin();
  void passTurn(const std::string& notice);  // the banner says the notice, then who plays
  void soloRackCleared();
  void settleTimeTrialMultiplier();
  void moveStrikerToBaseline();
  void showHumanControls();
  void handOverSinglePlayerTurn();

  // Tournament rules, a choice for classic matches (game/officialMatch.cpp): the stroke's pockets
  // are counted by owner and settled at rest; boards follow one another to the match's end.
  bool officialRules = false;
  official::Board officialBoard;
  official::Match officialMatch;
  official::Stroke officialStroke;
  std::vector<int> officialStrokePieces;  // piece indices this stroke pocketed
  bool scheduleNextBoardAfterNotif = false;
  bool officialBoardsGoOn = false;  // the next startGame racks a board of the same match
  bool playsOfficialRules() const { return officialRules && gameMode == CLASSIC; }
  void toggleOfficialRules();  // the name screen's choice, kept in the store
  void officialPocket(int ballName);
  bool settleOfficialStroke();  // false when the board ended
  void returnPiecesOf(BALLS colour, int count, const std::vector<int>& stroke);
  void officialBoardWon(int winner, const std::string& why);
  void startNextOfficialBoard();
  void resetOfficialMatch();
  std::string officialScoreLine() const;  // "BOARD 2   12 : 7"

  // Match end and solo-mode progression (game/matchEnd.cpp).
  void gameCompleteEvent();
  void soloModesNextRack();
  void updateScore(int val);
  void onClickPlayAgainBtn();  // both results screens: play again, next level

  // Practice table: undo and free placement of pieces (game/practiceTable.cpp).
  struct PracticeStep {
    BoardPose pose;
    std::array<int, 2> potted{};
    int pottedCount = 0, rackNum = 0, strikes = 0;
    QUEEN_STATE queen = ON_BOARD;
  };
  static constexpr size_t kUndoSteps = 30;
  enum class PlaceRefusal { None, OnPiece, OffSurface, InPocket };
  std::deque<PracticeStep> practiceUndo;  // newest last
  bool placeModeOn = false;
  int placeDragPiece = -1;  // the piece under the finger, or -1
  engine::Vec3 placeDragFrom{0.0f};
  BoardPose boardPose() const;
  void showBoardPose(const BoardPose& pose);  // transforms and active flags only
  bool practiceTableReady() const;            // practice, everything at rest, nothing in hand
  void rememberPracticeStep();                // at the strike
  void onClickUndoBtn();
  void onClickPlaceBtn();
  void updatePiecePlacing();
  PlaceRefusal placeRefusal(int piece, const engine::Vec3& at) const;
  void dropPlacedPiece();

  // Instant replay of the last shot from the poses recorded while it rolled (game/shotReplay.cpp).
  struct ShotFrame {
    double time = 0.0;  // game time since the strike
    BoardPose pose;
  };
  static constexpr size_t kMaxShotFrames = 3600;  // a minute at 60 frames a second
  std::vector<ShotFrame> lastShotFrames;
  bool recordingShot = false;
  bool replayingShot = false;
  float replaySpeed = 1.0f;
  double replayClock = 0.0;
  BoardPose replayEndPose;  // the position after the shot, shown again when the replay ends
  double shotStartTime = 0.0;
  void startShotRecording();  // at the strike
  void recordShotFrame();     // every frame while the shot rolls
  bool replayAvailable() const;
  void startReplay(float speed);  // 1 normal, 0.25 a quarter
  void updateReplay();
  void endReplay();

  // ---- Board physics (physics/) -----------------------------------------------------------
  engine::Transform* thisTransform = nullptr;
  engine::Rigidbody* thisRigidbody = nullptr;
  engine::Collider* thisColliderComp = nullptr;
  engine::GameObject* cueBallMeshObj = nullptr;
  engine::Transform* cueBallMeshTrans = nullptr;
  engine::Transform* strikerParentTrans = nullptr;
  engine::GameObject* golaErrorObj = nullptr;
  engine::GameObject* boundingBoxObj = nullptr;
  engine::GameObject* ballInHandIndicatorObj = nullptr;
  engine::GameObject* rackRotateTouchTriggerObj = nullptr;
  engine::GameObject* ballsParentObj = nullptr;
  // Striker motion, the scripted first contact and contact sounds (physics/strikerMotion.cpp).
  static constexpr int NO_EXCEPTION = 99;  // setAllBallKinematic's "no piece excepted"
  std::array<int, 4> breakForce8BallArray{9, 12, 14, 15};
  const std::array<int, 4>* breakForceArray = nullptr;
  void fixedUpdate() override;                                 // damping, spin, scripted contact
  void onCollisionEnter(const engine::Collision& c) override;  // rail bounce, contact sounds
  void setCueBallNonKinematicInvoke();
  void holesSoundTriggerOnEnter();
  void setAllBallKinematic(bool val, int exception);

  // Striker placement (physics/strikerPlacement.cpp).
  engine::Transform* golaErrorTrans = nullptr;
  engine::Transform* ballInHandIndicatorTrans = nullptr;
  engine::Vec3 cueBallMeshAnimVel{0.0f};
  float strikerVerticalAnimVel = 0.0f;
  float golaErrorScaleVal = 1.5f;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void limitBallInHand();
  void onClickPlaceCueOkBtn();
  void checkBallPlacementCollision();
  void updateStrikerPickUp();
  void updatePlacement();
  void updateStrikerModelGlide();
  void updateErrorMarker();
  void pickUpStriker();
  void putDownStriker();
  void moveIndicatorUnderStriker();
  void showStrikerPlaceable(bool placeable);  // the error marker, power meter and warning
  // A ray from the camera through the pointer, 100 long, meets the object named `objectName`
  // on the layers of `layerMask` (the striker's and the rack's touch areas).
  bool pointerRayHits(unsigned layerMask, const char* objectName) const;

  // ---- Shooting (shooting/) ---------------------------------------------------------------
  engine::Vec2 inputValues{0.0f};
  float sensitivityValue = 1.0f;
  std::array<HAND_MODE, 2> handMode{Right, Right};
  std::array<const char*, 3> controlNames{"SET POWER", "POWER FLICK", "HIT WITH CUE"};
  bool controlDragDone = true;
  bool userSelControlDone = false;
  engine::GameObject* cueParentObj = nullptr;
  engine::GameObject* cueObj = nullptr;
  engine::GameObject* cueGroupObj = nullptr;
  engine::GameObject* cueSetPosObj = nullptr;
  engine::GameObject* cueSetPosHoldingParent = nullptr;
  engine::GameObject* cueSetPosHoldingRotator = nullptr;
  engine::GameObject* halpHandAnimObj = nullptr;
  std::array<engine::GameObject*, totalCueCount> cuesObjArray{};
  float strikePowerVal = 0.0f;  // the power being set by the current control scheme
  float cueDistance = 0.0f;     // how far the cue is drawn back, 0..1
  // Touch input (shooting/touchInput.cpp): x = aim turn this frame, y = camera tilt change.
  float touchSpeed = 0.0f;       // speed factor of the last finger movement
  bool camEasingActive = false;  // fling inertia running
  engine::Touch touchDataMove, touchDataZoom0, touchDataZoom1;
  void updateTouchInput();
  void updateFlingInertia();
  void oneFingerTouch(const engine::Touch& touch);
  void aimFromMovement(const engine::Touch& touch);
  void pinchZoom(const engine::Touch& a, const engine::Touch& b);
  // Aim and cue pose (shooting/cue.cpp); inputToRotValue, inputToRotTarget, cueRotValueX and
  // cueRotValueY are shared with the camera, below.
  engine::Vec2 inputToRotVel{0.0f};
  float cueRotTargetY = 0.0f, cueRotVelY = 0.0f;  // the cue's lift
  engine::Vec3 cueSetPosAnimVel{0.0f}, cueSetPosRotAnimVel{0.0f};
  void toggleSelectedCue(bool show);
  void updateAim();
  void updateCueAnimation();
  void liftCueOverWhatIsBehind(const engine::Transform& aim);
  void placeCueHolding(bool takeUp);
  engine::GameObject* ownCueStick() const;  // the design of the player on turn, if valid
  // Control layout and the three power schemes (shooting/controlSchemes.cpp).
  static constexpr float dragCueFullPull = 50.0f;  // reference pixels down the screen
  bool settingPowerNow = false;                    // a cue drag is in progress
  float controlPowerFlickSliderVal = 0.0f;
  float controlDragSliderVal = 0.0f;          // current pull of the cue drag, 0..1
  engine::Vec2 controlDragTapStartPos{0.0f};  // pixels
  float controlDragShotStartTime = 0.0f;      // since scene load; 0 = no push back yet
  void switchControls();
  void showPowerMeter(bool show);
  void setPowerOnPointerDown();
  void setPowerOnPointerUp();
  void setStrikePowerVal_SetPower(float val);
  void setPowerOnStrikeBtn();
  void powerFlickOnPointerDown();
  void powerFlickOnPointerUp();
  void setStrikePowerVal_PowerFlick(float val);
  void powerMeterUpdateDragCue();
  void takeCueAt(engine::Vec2 pixel);
  void releaseCue();
  void followCuePull(engine::Vec2 pixel);
  void cancelCueDrag();  // a second finger: no shot
  void fireCueDrag();

  // Contact prediction and strike (shooting/strike.cpp).
  engine::RaycastHit lineHit;             // scratch of the controller's casts
  engine::Vec3 guideColRingPosVec{0.0f};  // predicted striker centre at its first contact
  engine::Vec3 guideReflectDirVec{0.0f, 0.0f, 1.0f};
  float guideTempAngle = 0.0f;  // predicted cut angle, 0..90
  engine::Vec3 lastTargetVector{0.0f, 0.0f, 1.0f};
  engine::Transform* guideDirStrikerTrans = nullptr;
  engine::Transform* guideDirTargetTrans = nullptr;
  // The shot record: frozen at the strike, acted out by the physics step.
  engine::Vec3 cueBallReboundVector{0.0f, 0.0f, 1.0f};
  float velocityOnHit = 0.0f;
  engine::Vec3 aimColRingPosOnHit{0.0f};
  engine::GameObject* firstTargetBallToHit = nullptr;
  float angleOnHit = 0.0f;
  bool checkFixedUpdateBallTouch = false;
  float cueBallToAimColRingDistanceOnHit = 0.0f;
  engine::Vec3 cueBallPosOnHit{0.0f};
  bool collidedWithSide = false;
  void predictContact();  // the first half of updateGuide
  void hitTheBall(float shotPower);
  void setInitialStrikePower();
  // Turn of the striker's path off the line of centres, in degrees of yaw, for a cut angle and
  // the side (its sign) of that line the striker comes from.
  static float strikerDeflection(float cutAngle, float side);
  bool castStriker(const engine::Vec3& origin, const engine::Vec3& direction);  // into lineHit
  bool lineHitIsPiece() const;
  float bankFactor(const engine::Vec3& strikerPos, const engine::Vec3& aim);
  void armScriptedContact(float strikerSpeed, const engine::Vec3& aim);

  // Aiming guide (shooting/guide.cpp).
  std::array<const char*, 4> guideNames{"NO GUIDE", "TYPE 1", "TYPE 2", "TYPE 3"};
  engine::GameObject* guideMainLine = nullptr;
  engine::GameObject* guideColRing = nullptr;
  engine::GameObject* guideDirStriker = nullptr;
  engine::GameObject* guideDirTarget = nullptr;
  engine::GameObject* guideFullLine = nullptr;
  engine::Transform* guideMainLineTransform = nullptr;  // local z scale: its length
  engine::MeshRenderer* guideMainLineRenderer = nullptr;
  engine::Transform* guideColRingTransform = nullptr;
  engine::MeshRenderer* guideColRingRenderer = nullptr;
  engine::Transform* guideDirStrikerScalerTrans = nullptr;  // local z scale: the arrow's length
  engine::GameObject* guideDirStrikerMesh = nullptr;
  engine::Transform* guideDirTargetScalerTrans = nullptr;
  engine::GameObject* guideDirTargetMesh = nullptr;
  engine::Transform* guideFullLineTransform = nullptr;  // local z scale: its length
  void lookUpGuideParts();
  void showGuideWithType(GUIDE_TYPE val);
  void updateGuide();
  void placeMainLine();
  void showTargetArrowOverPieces(bool overPiece);
  void drawLongLine();

  // ---- Computer opponent (ai/) ------------------------------------------------------------
  // Planning (ai/shotPlanning.cpp): what to play, into which pocket, and how.
  static constexpr float aiGoodPocketAngle = 130.0f;  // a cut under 50 degrees
  int aiBallNum = 0;
  std::array<float, TOTAL_HOLES_COUNT> aiAllPossibleHoleAngles{};
  std::array<int, TOTAL_BALLS_COUNT> aiBestPossibleHoleNumPerBall{};
  std::array<float, TOTAL_BALLS_COUNT> aiBestPossibleHoleAnglePerBall{};
  engine::Vec3 aisaTargetToHoleDir{0.0f};
  int aisaTargetHole = 0;
  bool aisaHoleIsOnLeft = true;
  float aiReboundTurningStartCueX = 0.0f;
  bool aiReboundTargetFound = false;
  void aiStart();
  void aiModeBasedCall();
  void aiStepCueBallTarget();
  void aiTargetQueen();
  void aiMainStep();
  void aiGetAllPossibleHoleAngles();
  void aiShoot(int targetHole);
  void aiReboundShot();
  int getRandomOneOrMinusOne();
  void onAiLevelSelected(int val);
  // Leaving a match: nothing of the computer's turn may run on the menu.
  void aiStopTurn();
  // The computer's own coins: the colour of the player on turn (player 2's black in a match).
  int aiFirstOwnCoin() const;
  bool aiStrikerPathClear(int piece, float radius, float margin);
  // Judgement under the tournament rules (ai/officialJudgement.cpp).
  bool aiPlaysForQueen() const;      // an own coin is down, she is on the board, a cover can follow
  bool aiCoverIsOpen() const;        // an own coin has a clear line to a pocket
  bool aiMustCoverQueen() const;     // the cut is taken at every level
  bool aiAvoidsFollowingIn() const;  // no cut the striker would follow into the pocket
  // Execution (ai/shotExecution.cpp): placing, turning, the cue stroke and the strike.
  static constexpr int aiMaxTurningSteps = 451;  // a rebound search's full circle
  float aiHitForce = 0.0f;
  float aiTurningSpeed = 0.0f;
  float aiCueAnimValue = 0.0f;
  int aiTurningSteps = 0;  // of the cut or rebound search under way
  void aiPlaceBall();
  void aiSetAngle();
  void aiReboundTurningInvoke();
  void aiJustHitTargetBall();
  void aiCueAnimStart();
  void aiAnimateCue();
  float aiBaselineClearance(float x) const;  // to the nearest piece on the board
  void aiNudgeCoinsOffStriker();
  void aiAimAtYaw(float yaw);
  void aiPutStrikerAt(float x);            // on the baseline, clear of the coins
  float aiStrikePower(float force) const;  // the strike's power, the powder's share taken off
  // The EXPERT level (ai/expertPlay.cpp): plans by playing its candidates in a private copy
  // of the board on worker threads (or a slice of thread time per frame without), then places,
  // turns and strikes.
  static constexpr int aiExpertLevel = 3;
  static constexpr double aiThinkSliceSeconds = 0.006;
  std::shared_ptr<ai::ExpertPlanner> aiExpert;
  int aiExpertWorkers = -1;  // threads that plan; -1: as many as the machine spares
  float aiExpertYaw = 0.0f;
  double aiThinkStartTime = 0.0;
  int aiLevel() const;  // aiDifficulty, or 1 when it is not a level
  void aiExpertPrepare();
  void aiExpertStart();
  void aiExpertThink();
  void aiExpertTurn();

  // ---- Camera (camera/) -------------------------------------------------------------------
  CAMERA_MODE cameraMode = NORMAL, cameraPrevMode = NORMAL;
  float camDistance = 15.0f;
  bool camCanRotate = true;
  float camParentRotValueY = 45.0f;  // smoothed tilt of the in-game rig, degrees
  float camParentRotTargetY = 50.0f;
  float camParentRotVelY = 0.0f;
  engine::Quat camParentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 camParentPosVel{0.0f}, camLocalPosVel{0.0f}, camLocalRotVel{0.0f};
  float cameraAnimSpeed = 0.0f;  // phase of the menu sway, radians
  // Shared with the aim section: x the aim yaw, y the camera tilt (held within 35..70 here).
  engine::Vec2 inputToRotValue{0.0f, 50.0f}, inputToRotTarget{0.0f};
  // Shared with the aim section: the cue's yaw and tilt, which the view reset lines up.
  float cueRotValueX = 0.0f, cueRotValueY = 0.0f;
  engine::Vec4 camNormalAmbientColor{0.654902f, 0.654902f, 0.654902f, 1.0f};
  engine::Mat4 perspective{1.0f};
  engine::SequenceId projectionBlend;
  engine::GameObject* cameraMainMenuParent = nullptr;
  engine::GameObject* cameraInGameParent = nullptr;
  engine::GameObject* cameraTopParent = nullptr;
  engine::GameObject* cameraAiParent = nullptr;
  engine::GameObject* cameraFreeViewParent = nullptr;
  engine::GameObject* cameraRenderTextureUI = nullptr;
  engine::Transform* cameraObjTransform = nullptr;
  void cameraSwitchMode(CAMERA_MODE mode);
  void resetCueAndCamDirection();
  void updateCameraRigRotation();  // the camera-rig part of the aim section
  void updateCameraRig();
  engine::Vec3 inGameRigTarget() const;  // where the in-game rig heads this frame
  void setCameraLocalRotSmooth(float timeVal);
  void BlendToMatrix(const engine::Mat4& targetMatrix, float duration);
  engine::Sequence LerpFromTo(engine::Mat4 src, engine::Mat4 dest, float duration);
  static engine::Mat4 MatrixLerp(const engine::Mat4& from, const engine::Mat4& to, float time);

  // ---- User interface: navigation (ui/navigation.cpp) -------------------------------------
  std::array<engine::GameObject*, kScreenCount> screensObjArray{};  // by Screen
  Screen prevScreen = Screen::MainMenu;
  Screen screenToGoAfterMenuAnim = Screen::None;
  std::string whatToDoAfterMenuAnim;
  float btnAnimTarget = 0.0f;
  float btnAnimVel = 0.0f;
  float btnAnimCompleteCheckVal = 0.05f;
  float gameNameTargetPos = 0.0f;
  float gameNameVel = 0.0f;
  bool cameFromEnterNameToSettings = false;
  void setupMenuSystem();
  void updateMenuSystem();
  void switchScreen(Screen targetScreen);
  void switchToPrevScreen();
  void doThisAfterAnim(const std::string& action);
  void gameNameIn();
  void gameNameOut();
  void backButtonFunctions();
  void findUIObjectsAndComponents();

  // Elements the controller drives (found by findUIObjectsAndComponents).
  engine::GameObject* notificationObj = nullptr;
  notificationScript* notifScriptComp = nullptr;
  engine::GameObject* okBtnObj = nullptr;
  engine::ui::RectTransform* okBtnParentRectTrans = nullptr;
  engine::ui::RectTransform* leftSideBtnsParentRectTrans = nullptr;
  engine::GameObject* powerValDisplayObj = nullptr;
  engine::ui::Text* powerValDisplayText = nullptr;
  engine::ui::RectTransform* powerMetersParentRectTrans = nullptr;
  engine::GameObject* powerMeterSetPowerObj = nullptr;
  engine::GameObject* setPowerSliderObj = nullptr;
  engine::ui::Image* setPowerFillImgComp = nullptr;
  engine::GameObject* bottomBlinkingTextObj = nullptr;
  engine::ui::Text* bottomBlinkingTextText = nullptr;
  engine::GameObject* guiBallDisplayObj = nullptr;
  engine::ui::Image* guiBallDisplayImg = nullptr;
  engine::ui::Text* guiScoreDisplayText = nullptr;
  engine::ui::Text* guiScoreMultiplierText = nullptr;
  engine::ui::Text* guiRightSideText = nullptr;
  engine::ui::Text* guiRightSideTitleText = nullptr;
  std::array<engine::ui::Image*, 6> ttBallsDisplayImgs{};
  engine::ui::Image* settingsGuideImg = nullptr;
  engine::ui::Text* settingsGuideText = nullptr;
  engine::ui::Slider* settingsSensitivitySlider = nullptr;
  engine::ui::Slider* settingsPowderAmountSlider = nullptr;
  engine::Transform* rulesSelectedTabArrowTrans = nullptr;
  static constexpr size_t kRulesPages = 4;  // the fourth explains the tournament rules
  std::array<engine::GameObject*, kRulesPages> rulesGroupaArray{};
  std::array<engine::Transform*, kRulesPages> rulesTabBtnsTransArray{};
  std::array<engine::ui::InputField*, 2> enterNamePlayerTexts{};
  std::array<engine::ui::Image*, 2> enterNameAvatars{};
  engine::GameObject* enterNameBottomGroupParent = nullptr;
  engine::Transform* aiLevelSelectedObjTrans = nullptr;
  engine::GameObject* indivisualControlBtnObj = nullptr;
  engine::GameObject* enterNameSkillGroup = nullptr;
  engine::ui::Image* enterSoloNameAvatarImg = nullptr;
  engine::ui::InputField* enterSoloNamePlayerText = nullptr;
  engine::ui::Text* enterSoloNameTitle = nullptr;
  engine::ui::Text* selectAvatarTitleText = nullptr;
  engine::Transform* selectStrikerSelectedObjTrans = nullptr;
  std::array<engine::Transform*, scene::sizes::kStrikerDesignCount> selectStrikerBtnObjsTrans{};
  std::array<engine::Transform*, scene::sizes::kStrikerDesignCount> selectStrikerMeshTrans{};
  std::array<engine::GameObject*, 2> gmOverAvatarObjs{};
  std::array<engine::ui::Text*, 2> gmOverNameTexts{};
  engine::Transform* gmOverWinnerParentTrans = nullptr;
  engine::ui::Text* gmOverRackText = nullptr;
  engine::ui::Text* gmOverSoloScoreText = nullptr;
  engine::ui::Text* gmOverSoloScoreBestText = nullptr;
  engine::GameObject* gmOverSoloScoreParticleObj = nullptr;
  engine::GameObject* gmOverSoloPlayAgainBtn = nullptr;
  engine::GameObject* gmOverSoloNextLevelBtn = nullptr;
  std::array<const engine::Texture*, 4> guiBallsTex{};
  std::array<std::array<engine::GameObject*, scene::sizes::kStrikerDesignCount>, 3>
      strikerDesignSets{};  // in play, solo, two

  // ---- Challenge grid (ui/challengeSelect.cpp) ----------------------------------------------
  engine::Transform* chalSelLevelBtnsParentTrans = nullptr;
  engine::ui::RectTransform* chalSelLevelBtnsParentRectTrans = nullptr;
  std::array<engine::ui::Button*, TOTAL_CHALLENGE_LEVELS> chalSelLevelBtnsArray{};
  void challengeLevSelectInit();
  void addLevelButtonListener(engine::ui::Button& button, int level);
  void refreshChalLevelSelectUI();
  void goToChallengeSelect();

  // ---- Avatar and striker choice (ui/avatarStrikerSelect.cpp) ------------------------------
  int avatarPlayerToChoose = 0;
  void goToSelectAvatar(int player);
  void onAvatarSelected(int avatar);
  void goToStrikerSelect();
  void onStrikerSelected(int design);

  // ---- Control-scheme selection (ui/controlSelection.cpp) -----------------------------------
  void onClickControlSelection(int player);
  void onClickHandModeSelect(int player);
  void goToIndivisualControlSelection();
  void onClickSelControlBtns(int scheme);
  void onClickSelControlContinue();
  void markControlsChosen();  // the first choice of a scheme is remembered
  // The control choice and the how-to-play screen opened from the settings lead back there.
  bool helpOpenedFromSettings = false;
  void goToControlChoiceFromSettings();
  void goToHelpFromSettings();

  // ---- User interface: messages, notifications, prompts (ui/messages.cpp) -----------------
  void messageBoxOk(const std::string& msg, const std::string& callback1);
  void messageBoxCancelYes(const std::string& msg, const std::string& callback1,
                           const std::string& callback2,
                           const std::array<std::string, 2>& btnsText);
  void messageBoxOnCancel();
  void messageBoxOnYes();
  void askResetStats();
  void askRestartGame();
  void askQuitGame();
  void askResetGame();
  void callbackResetStats();
  void callbackRestart();
  void callbackQuit();
  void callbackResetGame();
  void callbackCloseGame();
  void showNotification(const std::string& msg, float timeout);
  void onNotificationComplete();
  void showBottomBlinkingText(const std::string& val);
  void hideBottomBlinkingText();

  // In-match HUD, pause and results (ui/hud.cpp).
  void pauseGameFunction();
  void pauseUnpauseGame();
  void quitToMainMenu();
  static std::string formatInGameTime(int seconds);
  void guiBallDisplay8BallInvoke();

  // Settings screen (ui/settings.cpp).
  int selectedTable = 0, selectedPattern = 0;
  engine::GameObject* room0 = nullptr;
  engine::GameObject* room1 = nullptr;
  engine::ui::Slider* settingsMusicSlider = nullptr;
  engine::ui::Toggle* settingsRoomToggle = nullptr;
  engine::ui::Toggle* settingsSoundToggle = nullptr;
  void setupSettings();
  void activateSelectedRoom();
  void goToSettings();
  void onClickGuideSelection();
  void onRoomEnabledToggle(bool val);
  void onSoundEnabledToggle(bool val);
  void onSensitivitySliderValueChange(float val);
  void onPowderAmountSliderValueChange(float val);
  void switchRulesGroup(int val);

  // ---- Start-up and advertising (startup/) -------------------------------------------------
  // Asks the interstitial advertisement manager for an advertisement at a break in play.
  void requestInterstitialAdvertisement();

  // ---- Saved data (save/savedData.cpp) ----------------------------------------------------
  int timeAlreadySaved = 0;
  void loadSavedData();
  void savePlayersData();
  void saveSelectedCue();
  void saveSettings();
  void saveTotalTime();
  void saveTotalBalls();
  static std::string formatTime(int curTime);
  engine::SettingsStore& store() const;
  // Match history (save/matchHistory.cpp).
  double matchStartTime = 0.0;  // game time, for the finished match's duration
  void recordFinishedMatch();

  // ---- Sound (audio/) ---------------------------------------------------------------------
  engine::AudioSource* musicSource = nullptr;
  const engine::AudioClip* buttonClickSound = nullptr;
  const engine::AudioClip* gameWinSound = nullptr;
  std::vector<const engine::AudioClip*> cueballHitSounds;
  std::vector<const engine::AudioClip*> ballPocketSounds;
  void setMenuMusicVol();
  void onMusicSliderValueChange(float val);
  void playSoundFX(const engine::AudioClip* clip, float vol);
  // One of the clips, uniformly at random.
  void playRandomSoundFX(std::span<const engine::AudioClip* const> clips, float vol);
  void playButtonClickSound();
  void playGameWinSoundInvoke();

 private:
  void registerCalls();
  void lookUpSceneObjects();
  void lookUpStrikerDesigns();
  void pickDefaultAvatarsAndCues();
  void loadEffectClips();
  void showChosenAvatars();
};
