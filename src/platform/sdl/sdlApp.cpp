/*
 * Passes screen-sleep and link requests on to SDL; a link that fails to open is reported on
 * stderr, not to the caller.
 */
#include "platform/sdl/sdlApp.h"

#include <iostream>

namespace engine::sdl {

void SdlAppServices::setScreenSleep(bool allowed) {
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void SdlAppServices::openUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0)
    std::cerr << "carrom: cannot open " << url << ": " << SDL_GetError() << "\n";
}

}  // namespace engine::sdl
