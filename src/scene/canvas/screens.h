#pragma once
// One builder per group of screens; each adds its panels under the canvas object.
#include "scene/canvas/widgets.h"

namespace scene::canvas {

void buildMainMenus(GameObject& canvas);   // MainMenu, ModeTypeSelect, About, Stats, Help
void buildRules(GameObject& canvas);       // Rules
void buildMessageBox(GameObject& canvas);  // MessageBox
void buildNameEntry(GameObject& canvas);   // EnterName, EnterNameSolo
void buildChoices(GameObject& canvas);   // SelectChallenge, SelectAvatar, SelectStriker, SelectCue,
                                         // SelectControl
void buildSettings(GameObject& canvas);  // Settings
void buildMatch(GameObject& canvas);     // InGame
void buildResults(GameObject& canvas);   // Pause, GameOver, GameOverSolo

}  // namespace scene::canvas
