#pragma once
// What the controller and the small components share for one game world: the player's totals
// and settings, the screen and turn, the interface's animation values, and the mailboxes the
// controller fills for the message box, the banner and the power meter. The world (the scene)
// owns it; everything reaches it through gameState(scene).
#include <array>
#include <string>

#include "game/screen.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/scene.h"

enum MESSAGE_TYPE { OK = 0, CANCEL_YES = 1 };
enum TURN { PLAYER_1 = 0, PLAYER_2 = 1 };

struct GameState {
  static constexpr int AVATAR_SLOTS = 11;

  TURN currentTurn = PLAYER_1;
  bool ballIsStanding = false;
  Screen curScreen = Screen::MainMenu;
  std::array<int, 2> chosenAvatar{0, 1};
  int totalGamesWonSinglePlayer = 0, totalBallsPocketed = 0, totalTimePlayed = 0,
      totalGamesPlayed = 0, ttBestScore = 0;
  int officialGamesPlayed = 0, officialGamesWon = 0;  // under the tournament rules
  std::string totalTimeFormated = "- -";
  int startupCounter = 0;
  bool soundEnabled = true, roomEnabled = true;
  float powderAmountVal = 0.0f;
  bool bAnimateGui = true;
  float btnAnimValue = 1.0f, gameNamePos = 1.0f;  // screen switch and title: 0 in place, 1 away
  // Real time, which the menu animations run on; kept across a scene change.
  float dtTimeAtLastFrame = 0, dtTimeAtCurrentFrame = 0, deltaTimeCustom = 0;
  std::array<const engine::Texture*, AVATAR_SLOTS> avatarTexArray{};
  std::array<const engine::AudioClip*, 2> ballsHitSound{};
  const engine::AudioClip* railHitSound = nullptr;
  engine::AudioSource* audioComponent = nullptr;
  engine::Transform* railHitAudioTransform = nullptr;
  engine::AudioSource* railHitAudioComponent = nullptr;
  std::string pauseStatsText;  // composed when pausing; the pause screen shows it

  // What the next message box shows; set just before the switch to its panel.
  struct MessageBox {
    std::string msgText;
    std::string msgConfirmCallback1;  // run by cancel (and by OK)
    std::string msgConfirmCallback2;  // run by yes
    MESSAGE_TYPE messageType = OK;
    std::array<std::string, 2> msgBtnsText{"CANCEL", "YES"};
  } messageBox;

  // The banner: the text is non-empty exactly while one is up or on its way.
  struct Notification {
    std::string notifText;
    float timeout = 0.0f;
  } notification;

  // The power-meter panel: its home x (the hand layout moves it) and 0 in, 1 out.
  struct PowerMeter {
    float targetPosX = 0.0f;
    float animTarget = 1.0f;
  } powerMeter;
};

inline GameState& gameState(const engine::Scene& scene) { return scene.worldState<GameState>(); }
