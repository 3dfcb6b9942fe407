#pragma once
// Puts the message box, banner and bottom-hint components on their interface elements.
#include "platform/scene.h"

// Call once the Canvas is built.
void attachMessageComponents(engine::Scene& scene);
