/*
 * Sets for each pair of the scene's layers whether they collide: a pair does so only if kTouching
 * lists it, in either order.
 */
#include "scene/boardPhysics.h"

#include <utility>

#include "scene/sceneNames.h"

namespace scene::tuning {

namespace {

using namespace layers;

constexpr std::pair<int, int> kTouching[] = {
    {kPieces, kPieces},      {kPieces, kStriker},         {kPieces, kRails},
    {kPieces, kPocketCups},  {kPieces, kPocketTriggers},  {kStriker, kStrikerRails},
    {kStriker, kPocketCups}, {kStriker, kPocketTriggers}, {kDefault, kDefault},
};

// A layer left out of this list is never configured here, even if kTouching names it.
constexpr int kSceneLayers[] = {kDefault,      kPieces,     kStriker,        kRails,
                                kStrikerRails, kPocketCups, kPocketTriggers, kPocketMarkers,
                                kBoundingBox,  kCue,        kStrikerTouch,   kRackTouch};

bool touching(int a, int b) {
  for (auto [x, y] : kTouching)
    if ((x == a && y == b) || (x == b && y == a)) return true;
  return false;
}

}  // namespace

void configureLayerCollisions(engine::PhysicsWorld& physics) {
  // Pairs that do not touch are set to false explicitly, so earlier settings for them do not
  // survive.
  for (int a : kSceneLayers)
    for (int b : kSceneLayers) physics.setLayersCollide(a, b, touching(a, b));
}

}  // namespace scene::tuning
