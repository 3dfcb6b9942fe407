#pragma once
// SDL events to the game's input events: the left mouse button is finger 0, touches are
// fingers 1.., positions are drawable pixels with the origin at the bottom-left.
#include <SDL.h>

#include <vector>

#include "platform/input.h"

namespace engine::sdl {

class SdlInputTranslator {
 public:
  // Window size in screen coordinates (mouse events) and drawable size in pixels.
  void setSizes(Vec2 windowSize, Vec2 drawableSize);
  // Pushes what `event` means for the game; most SDL events mean nothing.
  void translate(const SDL_Event& event, InputQueue& queue);

 private:
  struct HeldTouch {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
    Vec2 position;
  };
  Vec2 fromWindow(int x, int y) const;
  Vec2 fromNormalized(float x, float y) const;
  void mouseButton(const SDL_MouseButtonEvent& e, InputQueue& queue);
  void mouseMotion(const SDL_MouseMotionEvent& e, InputQueue& queue);
  void wheel(const SDL_MouseWheelEvent& e, InputQueue& queue);
  void touch(const SDL_TouchFingerEvent& e, InputQueue& queue);
  void key(const SDL_KeyboardEvent& e, InputQueue& queue);
  void window(const SDL_WindowEvent& e, InputQueue& queue);
  void cancelAll(InputQueue& queue);
  HeldTouch* held(const SDL_TouchFingerEvent& e);
  int freeTouchId() const;

  Vec2 window_{1.0f}, drawable_{1.0f};
  bool mouseHeld_ = false;
  Vec2 mousePosition_{0.0f};
  std::vector<HeldTouch> touches_;
};

}  // namespace engine::sdl
