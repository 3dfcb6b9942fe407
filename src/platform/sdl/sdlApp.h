#pragma once
// Application services on a desktop (or phone) through SDL.
#include "platform/appServices.h"
#include "platform/sdl/sdlWindow.h"

namespace engine::sdl {

class SdlAppServices : public AppServices {
 public:
  // `online`: a desktop cannot tell whether ads would load, so reachability is a setting.
  SdlAppServices(const SdlWindow& window, bool online) : window_(window), online_(online) {}

  Vec2 screenSize() const override { return window_.drawableSize(); }
  void setScreenSleep(bool allowed) override;
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  void openUrl(const std::string& url) override;
  bool internetReachable() const override { return online_; }

 private:
  const SdlWindow& window_;
  bool online_;
  bool quit_ = false;
};

}  // namespace engine::sdl
