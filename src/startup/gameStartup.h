#pragma once
// Everything the game scene needs before its first frame: generated content, the authored
// scene and interface, and the controller on the striker.
#include "platform/scene.h"
#include "scene/content/content.h"

namespace startup {

void buildGame(engine::Scene& scene, const content::GeneratedContent& content);

}  // namespace startup
