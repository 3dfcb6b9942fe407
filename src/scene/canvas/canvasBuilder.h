#pragma once
// The authored interface: the object "Canvas" with its nineteen screen panels, every element
// the controller looks up at its path, and buttons bound to the controller's operations.
#include "platform/scene.h"

namespace scene {

// Install the generated sprites first; the panels take them by path.
void buildCanvas(engine::Scene& scene);

}  // namespace scene
