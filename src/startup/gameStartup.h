#pragma once
// Everything the game scene needs before its first frame: generated content, the authored
// scene and interface, and the controller on the striker.
#include "platform/scene.h"
#include "scene/content/content.h"

namespace startup {

void buildGame(engine::Scene& scene, const content::GeneratedContent& content);

// The board alone, its striker struck at full power from player 1's baseline into the rack:
// the fixed load that frame-time measurements play.
void buildBenchBreak(engine::Scene& scene, const content::GeneratedContent& content);

}  // namespace startup
