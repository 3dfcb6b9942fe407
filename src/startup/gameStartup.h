#pragma once
// The application's scenes: the loading screen it opens on, and the game scene ("SampleScene")
// with its generated content, the authored scene and interface, and the controller on the striker.
#include "platform/scene.h"
#include "scene/content/content.h"

namespace startup {

// Opens the loading scene, which builds the game scene in the background; a session that
// draws nothing (`drawn` false) gets no pictures and no meshes.
void openLoadingScreen(engine::Scene& scene, bool drawn = true);
// The game scene's load: its content made in steps off the game thread, then its objects.
engine::SceneRecipe gameSceneRecipe(bool drawn);

// The game scene at once, with content generated beforehand.
void buildGame(engine::Scene& scene, const content::GeneratedContent& content);
// Its objects, once its content is installed.
void buildGameObjects(engine::Scene& scene);

// The board alone, its striker struck at full power from player 1's baseline into the rack:
// the fixed load that frame-time measurements play.
void buildBenchBreak(engine::Scene& scene, const content::GeneratedContent& content);

}  // namespace startup
