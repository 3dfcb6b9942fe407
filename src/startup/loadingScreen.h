#pragma once
// The loading scene: its Canvas (the title, the bar, the percentage and the rating button),
// the Loading1 component, and the advertisement managers on an object that outlives it.
#include "platform/scene.h"

namespace startup {

void buildLoadingScreen(engine::Scene& scene);

}  // namespace startup
