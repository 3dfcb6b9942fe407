/*
 * Any one sign of quick change, in this frame's input or in the scene's own state, is enough to
 * choose Display.
 */
#include "platform/framePace.h"

#include "platform/scene.h"

namespace engine {

FramePace paceOf(Scene& scene, const InputFrame& frame) {
  const bool quick = !frame.events.empty() || scene.input().touchCount() > 0 ||
                     scene.fullRateRequested() || scene.loader().loading() ||
                     scene.physics().anyBodyMoving();
  return quick ? FramePace::Display : FramePace::Slow;
}

}  // namespace engine
