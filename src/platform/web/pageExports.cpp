// The functions the page calls into the game.
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "platform/pageQueries.h"

extern "C" {

// The answer stays valid until the next query.
EMSCRIPTEN_KEEPALIVE const char* carrom_query(const char* query) {
  static std::string answer;
  answer = engine::answerPageQuery(query ? query : "");
  return answer.c_str();
}

// The browser's back gesture: the back key, pressed and released, as the game hears it.
EMSCRIPTEN_KEEPALIVE void carrom_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
  }
}

}  // extern "C"
