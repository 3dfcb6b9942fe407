#pragma once
// Resource paths of every generated texture, sprite and clip: the names the scene, the
// interface and the sound code look up in engine::Textures and engine::AudioClips.
#include <string>

namespace content::paths {

inline std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

// Board and pieces (3D). The board's mapping is content::boardUvMapping().
inline constexpr const char* kBoard = "Textures/board";
inline constexpr const char* kFrame = "Textures/frame";           // repeats; grain along u
inline constexpr const char* kPocketNet = "Textures/pocket-net";  // repeats; alpha holes
inline constexpr const char* kCoinWhite =
    "Textures/coin-white";  // tops: disc inscribed in the square
inline constexpr const char* kCoinBlack = "Textures/coin-black";
inline constexpr const char* kQueen = "Textures/queen";
inline constexpr int kStrikerCount = 10;
inline std::string striker(int i) { return numbered("Textures/striker-", i); }
inline constexpr int kCueCount = 6;
inline std::string cue(int i) { return numbered("Textures/cue-", i); }  // u: butt 0 .. tip 1
inline constexpr const char* kGuidePalette = "Textures/guide-palette";  // a texel per colour
inline constexpr const char* kShadow = "Textures/shadow";               // black, soft round alpha

// Rooms: "room0" plain, "room1" furnished.
inline constexpr const char* kRoom0Floor = "Textures/room0-floor";  // repeats
inline constexpr const char* kRoom1Floor = "Textures/room1-floor";  // repeats; boards along u
inline constexpr const char* kRoom1Rug = "Textures/room1-rug";
inline constexpr const char* kRoom1Wall = "Textures/room1-wall";  // repeats

// HUD pictures: 0 white coin, 1 black coin, 2 queen, 3 empty slot.
inline constexpr int kGuiBallCount = 4;
inline std::string guiBall(int i) { return numbered("guiballs/", i); }
// Portraits of "Adam", "Kali" and "Player".
inline constexpr int kAvatarCount = 3;
inline std::string avatar(int i) { return numbered("Avatars/", i); }

// Interface sprites. Shapes meant to be tinted are white; pictures are in colour.
inline constexpr const char* kLock = "ui/lock";
inline std::string strikerSprite(int i) { return numbered("ui/striker-", i); }  // round pictures
inline constexpr int kGuideCount = 4;  // by guide type: none, long line, line and ring, arrows
inline std::string guide(int type) { return numbered("ui/guide-", type); }
inline constexpr int kControlCount = 3;  // by scheme: set power, power flick, drag cue
inline std::string control(int scheme) { return numbered("ui/control-", scheme); }
inline constexpr const char* kPanel = "ui/panel";    // 128x128, nine-slice border 32 px
inline constexpr const char* kButton = "ui/button";  // 256x128, nine-slice border 56 px
inline constexpr int kPanelBorderPx = 32;
inline constexpr int kButtonBorderPx = 56;
inline constexpr const char* kCircle = "ui/circle";
inline constexpr const char* kSliderTrack = "ui/slider-track";  // 256x32 pill, also the fill
inline constexpr const char* kSliderHandle = "ui/slider-handle";
inline constexpr const char* kToggleBox = "ui/toggle-box";
inline constexpr const char* kCheck = "ui/check";
inline constexpr const char* kBackArrow = "ui/back-arrow";
inline constexpr const char* kPause = "ui/pause";
inline constexpr const char* kGear = "ui/gear";
inline constexpr const char* kRing = "ui/ring";  // a glowing ring, around a portrait
inline constexpr const char* kStar = "ui/star";  // particle for the results screen
inline constexpr const char* kPlayIcon = "ui/icon-play";
inline constexpr const char* kRulesIcon = "ui/icon-rules";
inline constexpr const char* kStatsIcon = "ui/icon-stats";
// The plaque behind the game's name, in colour: a wooden board, a gold rim, a coin at each end.
inline constexpr const char* kLogoPlaque = "ui/logo-plaque";  // 512x128

// Clips.
inline constexpr int kStrikeSoundCount = 3;
inline std::string strikeSound(int i) { return numbered("Sounds/strike-", i); }
inline constexpr const char* kBallHit1 = "Sounds/ball-hit-1";
inline constexpr const char* kBallHit2 = "Sounds/ball-hit-2";
inline constexpr const char* kRailHit = "Sounds/rail-hit";
inline constexpr int kPocketSoundCount = 3;
inline std::string pocketSound(int i) { return numbered("Sounds/pocket-", i); }
inline constexpr const char* kButtonClick = "Sounds/button-click";
inline constexpr const char* kWin = "Sounds/win";
inline constexpr const char* kMusic = "Musics/208";

}  // namespace content::paths
