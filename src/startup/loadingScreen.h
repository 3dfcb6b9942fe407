#pragma once
// The loading scene: its Canvas (the title, the bar, the percentage and the rating button),
// the Loading1 component, and the advertisement managers on an object that outlives it.
#include <vector>

#include "platform/scene.h"

namespace startup {

// The few sprites the loading screen shows, made before its first frame.
std::vector<engine::Texture> loadingScreenSprites();
void buildLoadingScreen(engine::Scene& scene);

}  // namespace startup
