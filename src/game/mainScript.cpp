/*
 * Brings the game controller from an empty component to a working main menu. awake makes a fixed
 * set of operations callable by name; start then runs once through a sequence whose steps depend
 * on each other: default choices, saved data, scene and UI lookups, menu state, then textures,
 * sounds and the menu system. The lookups fill the controller's pointer fields, and later steps
 * use those without searching again. Portraits, hit sounds and some audio components go into the
 * scene's GameState instead of the controller. Moving a step ahead of the lookup or load it relies
 * on would leave it working with null pointers or default values.
 */
#include "game/mainScript.h"

#include <cmath>

#include "scene/content/resourcePaths.h"
#include "scene/sceneNames.h"

using engine::GameObject;
using engine::Vec3;

void mainScript::awake() { registerCalls(); }

// Operations that delayed calls, message boxes and screen switches reach by name.
void mainScript::registerCalls() {
  // The member pointer type admits only operations that take nothing and return nothing, so
  // setGameMode(int), for example, cannot be listed. The compiler does not compare these strings
  // with the ones callers use, so a renamed operation needs its string kept or changed at every
  // caller.
  const std::pair<const char*, void (mainScript::*)()> calls[] = {
      {"doToss", &mainScript::doToss},
      {"gameStartAfterToss", &mainScript::gameStartAfterToss},
      {"startNewGame", &mainScript::startNewGame},
      {"startGame", &mainScript::startGame},
      {"replaceAllBalls", &mainScript::replaceAllBalls},
      {"coinsComingStartAnimInvoke", &mainScript::coinsComingStartAnimInvoke},
      {"guiBallDisplay8BallInvoke", &mainScript::guiBallDisplay8BallInvoke},
      {"onBallStand", &mainScript::onBallStand},
      {"gameCompleteEvent", &mainScript::gameCompleteEvent},
      {"soloModesNextRack", &mainScript::soloModesNextRack},
      {"setCueBallNonKinematicInvoke", &mainScript::setCueBallNonKinematicInvoke},
      {"checkBallPlacementCollision", &mainScript::checkBallPlacementCollision},
      {"onClickPlaceCueOkBtn", &mainScript::onClickPlaceCueOkBtn},
      {"resetCueAndCamDirection", &mainScript::resetCueAndCamDirection},
      {"switchToPrevScreen", &mainScript::switchToPrevScreen},
      {"gameNameIn", &mainScript::gameNameIn},
      {"gameNameOut", &mainScript::gameNameOut},
      {"backButtonFunctions", &mainScript::backButtonFunctions},
      {"messageBoxOnCancel", &mainScript::messageBoxOnCancel},
      {"messageBoxOnYes", &mainScript::messageBoxOnYes},
      {"askResetStats", &mainScript::askResetStats},
      {"askRestartGame", &mainScript::askRestartGame},
      {"askQuitGame", &mainScript::askQuitGame},
      {"askResetGame", &mainScript::askResetGame},
      {"callbackResetStats", &mainScript::callbackResetStats},
      {"callbackRestart", &mainScript::callbackRestart},
      {"callbackQuit", &mainScript::callbackQuit},
      {"callbackResetGame", &mainScript::callbackResetGame},
      {"callbackCloseGame", &mainScript::callbackCloseGame},
      {"onNotificationComplete", &mainScript::onNotificationComplete},
      {"hideBottomBlinkingText", &mainScript::hideBottomBlinkingText},
      {"pauseGameFunction", &mainScript::pauseGameFunction},
      {"pauseUnpauseGame", &mainScript::pauseUnpauseGame},
      {"quitToMainMenu", &mainScript::quitToMainMenu},
      {"activateSelectedRoom", &mainScript::activateSelectedRoom},
      {"savePlayersData", &mainScript::savePlayersData},
      {"saveSettings", &mainScript::saveSettings},
      {"saveTotalTime", &mainScript::saveTotalTime},
      {"saveTotalBalls", &mainScript::saveTotalBalls},
      {"setMenuMusicVol", &mainScript::setMenuMusicVol},
      {"playButtonClickSound", &mainScript::playButtonClickSound},
      {"playGameWinSoundInvoke", &mainScript::playGameWinSoundInvoke},
      {"aiStart", &mainScript::aiStart},
      {"aiModeBasedCall", &mainScript::aiModeBasedCall},
      {"aiStepCueBallTarget", &mainScript::aiStepCueBallTarget},
      {"aiPlaceBall", &mainScript::aiPlaceBall},
      {"aiSetAngle", &mainScript::aiSetAngle},
      {"aiReboundTurningInvoke", &mainScript::aiReboundTurningInvoke},
      {"aiAnimateCue", &mainScript::aiAnimateCue},
      {"aiExpertThink", &mainScript::aiExpertThink},
      {"aiExpertTurn", &mainScript::aiExpertTurn},
  };
  // The pointer is copied into each lambda because the table is a local array that is gone when
  // this function returns, while the registered calls run later. Capturing this ties each call to
  // this one controller.
  for (const auto& [name, operation] : calls)
    registerCall(name, [this, op = operation] { (this->*op)(); });
}

// Gives both players a random portrait, the name that belongs to it, and a cue. start calls this
// before loadSavedData, so whatever the load writes to the same fields wins.
void mainScript::pickDefaultAvatarsAndCues() {
  GameState& state = gameState(scene());
  engine::Random& random = scene().app().random();
  // The results index avatarNames, which has three entries, so they must stay within 0..2.
  state.chosenAvatar[0] = random.range(0, 3);
  state.chosenAvatar[1] = random.range(0, 3);
  // Two players must not share a portrait, so on a tie player 2 takes the next one, wrapping
  // round: 1 and 1 become 1 and 2, while 2 and 2 become 2 and 0.
  if (state.chosenAvatar[1] == state.chosenAvatar[0])
    state.chosenAvatar[1] = state.chosenAvatar[0] + 1 > 2 ? 0 : state.chosenAvatar[0] + 1;
  playerNames = {avatarNames[size_t(state.chosenAvatar[0])],
                 avatarNames[size_t(state.chosenAvatar[1])]};
  selectedCue = {random.range(0, 5), random.range(0, 5)};
}

// Scene start, in its fixed order.
void mainScript::start() {
  GameState& state = gameState(scene());
  engine::Scene& s = scene();
  // Set outright, so the scene runs at normal speed even if time was slowed or stopped before.
  s.time().setTimeScale(1.0f);
  const engine::Vec2 screen = s.app().screenSize();
  // Ratio of the real width to the 480 reference pixels: a screen 960 wide gives 2.
  screenMul = screen.x / screenRefWidth;
  pickDefaultAvatarsAndCues();
  loadSavedData();
  // Value and target start equal, at yaw 0 and the rig's target tilt, so the smoothing has no gap
  // to close on the first frames.
  inputToRotValue = inputToRotTarget = {0.0f, camParentRotTargetY};
  // Both lookups come before anything that touches the scene or the UI; the power meter lines just
  // below already need the pointers found here.
  lookUpSceneObjects();
  findUIObjectsAndComponents();
  showPowerMeter(false);
  // Matches a 4:3 landscape screen: 1024 by 768 gives 1.333, then 133.3, cut to 133. The test is
  // exact, so 1.34 or 1.32 does not match.
  if (int(std::floor(screen.x / screen.y * 100.0f)) == 133) {
    const Vec3 scale = powerMetersParentRectTrans->transform().localScale();
    powerMetersParentRectTrans->transform().setLocalScale({0.5f, 0.5f, scale.z});
    iPadDevice = true;
  }
  cameraMainMenuParent->transform().setPosition({35.0f, 26.0f, -23.0f});
  cameraMainMenuParent->transform().setEulerAngles({32.0f, 317.0f, 0.0f});
  cameraObjTransform->setPosition({-30.0f, 16.5f, 23.0f});
  cameraObjTransform->setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Keeps the starting projection; without a main camera the field stays the identity matrix from
  // its declaration.
  if (engine::Camera* camera = s.mainCamera()) perspective = camera->projectionMatrix();

  // From here to setupSettings the scene is put in its menu state, with the cue, guide,
  // ball-in-hand indicator and pieces switched off until a match needs them.
  cameraSwitchMode(MAIN_MENU);
  toggleSelectedCue(false);
  showGuideWithType(NO);
  ballInHandIndicatorObj->setActive(false);
  activateBalls(false);
  switchControls();
  setupSettings();

  for (int i = 0; i < 4; ++i)
    guiBallsTex[size_t(i)] = s.textures().find("guiballs/" + std::to_string(i));
  // Every slot is cleared first, so those beyond the three loaded portraits hold null. The same
  // path serves both as texture name and as the sprite of the matching button on the avatar
  // screen.
  state.avatarTexArray.fill(nullptr);
  for (int i = 0; i < 3; ++i) {
    const std::string path = "Avatars/" + std::to_string(i);
    state.avatarTexArray[size_t(i)] = s.textures().find(path);
    if (auto* image = engine::require(s, scene::paths::canvas::kAvatars + std::to_string(i))
                          .getComponent<engine::ui::Image>())
      image->sprite = path;
  }
  // Needs the chosen avatars and the image pointers from the UI lookup, so it cannot move above
  // either.
  showChosenAvatars();

  activateSelectedRoom();
  state.ballsHitSound = {s.clips().find("Sounds/ball-hit-1"), s.clips().find("Sounds/ball-hit-2")};
  state.railHitSound = s.clips().find("Sounds/rail-hit");
  loadEffectClips();
  setMenuMusicVol();
  setupMenuSystem();
}

// The clips an authored scene would set on the controller.
void mainScript::loadEffectClips() {
  const engine::AudioClips& clips = scene().clips();
  namespace paths = content::paths;
  buttonClickSound = clips.find(paths::kButtonClick);
  gameWinSound = clips.find(paths::kWin);
  // Emptied before filling, so a second call would not double the entries. Clips that are not
  // found are left out, so the lists hold no null but may be shorter than the count, or even
  // empty.
  cueballHitSounds.clear();
  for (int i = 0; i < paths::kStrikeSoundCount; ++i)
    if (const engine::AudioClip* clip = clips.find(paths::strikeSound(i)))
      cueballHitSounds.push_back(clip);
  ballPocketSounds.clear();
  for (int i = 0; i < paths::kPocketSoundCount; ++i)
    if (const engine::AudioClip* clip = clips.find(paths::pocketSound(i)))
      ballPocketSounds.push_back(clip);
}

// Copies the chosen portraits to the two-player name screen and the solo one, where player 1's
// choice is used. An image pointer that is null is skipped.
void mainScript::showChosenAvatars() {
  GameState& state = gameState(scene());
  for (int p = 0; p < 2; ++p)
    if (enterNameAvatars[size_t(p)])
      enterNameAvatars[size_t(p)]->sprite =
          "Avatars/" + std::to_string(state.chosenAvatar[size_t(p)]);
  if (enterSoloNameAvatarImg)
    enterSoloNameAvatarImg->sprite = "Avatars/" + std::to_string(state.chosenAvatar[0]);
}

// Fills the pointers to scene objects and switches off those that should not show yet.
// engine::require returns a reference, so the addresses are taken without a null test, whereas
// getComponent returns a pointer.
void mainScript::lookUpSceneObjects() {
  GameState& state = gameState(scene());
  engine::Scene& s = scene();
  thisTransform = &transform();
  thisRigidbody = gameObject().getComponent<engine::Rigidbody>();
  thisColliderComp = gameObject().getComponent<engine::Collider>();
  cueBallMeshObj = &engine::require(s, scene::paths::kStrikerMesh);
  cueBallMeshTrans = &cueBallMeshObj->transform();
  strikerParentTrans = &engine::require(s, scene::paths::kStrikerLift).transform();
  cameraObjTransform = &engine::require(s, scene::paths::kCamera).transform();

  cameraMainMenuParent = &engine::require(s, scene::paths::kCameraMainMenu);
  cameraInGameParent = &engine::require(s, scene::paths::kCameraInGame);
  cameraTopParent = &engine::require(s, scene::paths::kCameraTop);
  cameraAiParent = &engine::require(s, scene::paths::kCameraAi);
  cameraFreeViewParent = &engine::require(s, scene::paths::kCameraFreeView);
  cameraRenderTextureUI = &engine::require(s, scene::paths::kCameraRenderTextureUI);
  cueParentObj = &engine::require(s, scene::paths::kCueParent);
  cueObj = &engine::require(s, scene::paths::kCue);
  cueGroupObj = &engine::require(s, scene::paths::kCueGroup);
  cueSetPosObj = &engine::require(s, scene::paths::kCueSetPos);
  cueSetPosHoldingParent = &engine::require(s, scene::paths::kCueHolding);
  cueSetPosHoldingRotator = &engine::require(s, scene::paths::kCueHoldingRotator);
  halpHandAnimObj = &engine::require(s, scene::paths::kCueHelpHand);
  ballInHandIndicatorObj = &engine::require(s, scene::paths::kBallInHandIndicator);
  ballInHandIndicatorTrans = &ballInHandIndicatorObj->transform();
  room0 = &engine::require(s, scene::paths::kRoom0);
  room1 = &engine::require(s, scene::paths::kRoom1);
  ballsParentObj = &engine::require(s, scene::paths::kPiecesParent);
  rackRotateTouchTriggerObj = &engine::require(s, scene::paths::kRackTouch);
  guideMainLine = &engine::require(s, scene::paths::kGuideMainLine);
  guideColRing = &engine::require(s, scene::paths::kGuideColRing);
  guideDirStriker = &engine::require(s, scene::paths::kGuideDirStriker);
  guideDirStrikerTrans = &guideDirStriker->transform();
  guideDirTarget = &engine::require(s, scene::paths::kGuideDirTarget);
  guideDirTargetTrans = &guideDirTarget->transform();
  guideFullLine = &engine::require(s, scene::paths::kGuideFullLine);
  lookUpGuideParts();
  musicSource = engine::require(s, scene::paths::kMusic).getComponent<engine::AudioSource>();
  state.audioComponent = gameObject().getComponent<engine::AudioSource>();
  GameObject& railHit = engine::require(s, scene::paths::kRailHitAudio);
  state.railHitAudioTransform = &railHit.transform();
  state.railHitAudioComponent = railHit.getComponent<engine::AudioSource>();
  golaErrorObj = &engine::require(s, scene::paths::kStrikerError);
  golaErrorTrans = &golaErrorObj->transform();
  golaErrorObj->setActive(false);
  boundingBoxObj = &engine::require(s, scene::paths::kBoundingBox);
  // Exempts just the striker's pair with the box, and below its pair with the cue, so neither
  // blocks the striker. Nothing here changes how the pieces meet them.
  if (auto* box = boundingBoxObj->getComponent<engine::Collider>())
    s.physics().ignoreCollision(*thisColliderComp, *box);
  if (auto* cue = cueObj->getComponent<engine::Collider>())
    s.physics().ignoreCollision(*thisColliderComp, *cue);

  for (int i = 0; i < TOTAL_BALLS_COUNT; ++i) {
    // Object names count from 1 and indices from 0: index 0 is piece 1, and index 18, the queen,
    // is piece 19.
    GameObject& piece = engine::require(s, scene::paths::piece(i + 1));
    ballsArray[size_t(i)] = &piece;
    ballsRigidbodyArray[size_t(i)] = piece.getComponent<engine::Rigidbody>();
    ballsInnerMeshArray[size_t(i)] =
        &engine::require(s, scene::paths::piece(i + 1) + "/" + scene::paths::kPieceMesh);
    // Records where the scene file puts each piece, so this has to run before anything moves them.
    ballPositions[size_t(i)] = piece.transform().position();
  }
  for (int d = 0; d < totalCueCount; ++d) {
    cuesObjArray[size_t(d)] = &engine::require(s, scene::paths::cueStick(d));
    cuesObjArray[size_t(d)]->setActive(false);
  }
  // Positions are copied once; a pocket moved afterwards would not be followed.
  for (int h = 0; h < TOTAL_HOLES_COUNT; ++h)
    holesTriggerPos[size_t(h)] =
        engine::require(s, scene::paths::holePos(h)).transform().position();
  lookUpStrikerDesigns();

  cueBallMeshObj->setActive(false);
  cameraRenderTextureUI->setActive(false);
}

// The ten striker designs in play and on the two name screens; only the chosen one shows.
void mainScript::lookUpStrikerDesigns() {
  // The order must match strikerDesignSets: in play, solo, two players. The design number is
  // appended directly, so the first prefix needs its slash added here.
  const std::array<std::string, 3> prefixes{std::string(scene::paths::kStrikerLift) + "/",
                                            scene::paths::canvas::kSoloStrikers,
                                            scene::paths::canvas::kNameStrikers};
  for (size_t set = 0; set < prefixes.size(); ++set)
    for (int d = 0; d < scene::sizes::kStrikerDesignCount; ++d) {
      GameObject& design = engine::require(scene(), prefixes[set] + std::to_string(d));
      strikerDesignSets[set][size_t(d)] = &design;
      // Reads selectedStriker as it stands now, so a stored choice has to be loaded before the
      // lookup. A number outside the range would leave every design hidden.
      design.setActive(d == selectedStriker);
    }
}

// Returns a reference to the scene's own settings, not a copy, so writes through it reach the
// shared store even though this method is const.
engine::SettingsStore& mainScript::store() const { return scene().settings(); }
