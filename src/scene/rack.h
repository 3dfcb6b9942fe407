#pragma once
// The standard opening: the queen at the centre, six pieces touching her and twelve outside,
// on a hexagonal lattice with a small gap so that nothing starts in contact. The white coins
// form a Y whose stem points at player 1 (-z); the inner ring alternates colours.
#include <array>

#include "platform/maths.h"
#include "scene/sceneNames.h"

namespace scene {

// World positions by piece index: 0-8 white, 9-17 black, 18 the queen at the centre.
std::array<engine::Vec3, sizes::kPieceCount> openingRack();

}  // namespace scene
