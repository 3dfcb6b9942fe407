/*
 * Answers a script's questions about the running game and carries out its pocket command. check
 * turns a condition into a verdict plus a text of what was seen, which the runner puts into its
 * failure messages beside describe's wording of the condition. Text and screenshot conditions need
 * no controller; the others go through findController and do not hold while there is none.
 * stateJson follows the same split and writes a shorter object until the controller exists.
 */
#include "automation/world.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "automation/fields.h"
#include "automation/json.h"
#include "game/mainScript.h"
#include "platform/appServices.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace automation {

namespace {

using C = Condition::Kind;

// A screen counts as reached once its switching animation has come to rest.
bool interfaceAtRest(const mainScript& game) {
  // Both are needed: the animation value has arrived, and no further screen is queued to follow
  // it.
  return gameState(game.scene()).btnAnimValue == game.btnAnimTarget &&
         game.screenToGoAfterMenuAnim == Screen::None;
}

// The right screen still fails while switching; the suffix in the message tells that case from a
// wrong screen.
Check screen(const Condition& c, const mainScript& game) {
  const bool resting = interfaceAtRest(game);
  const Screen shown = gameState(game.scene()).curScreen;
  return {shown == c.screen && resting,
          screenName(shown) + std::string(resting ? "" : " (switching)")};
}

Check flag(bool value) { return {value, value ? "true" : "false"}; }

// A case-sensitive part of one text is enough. On failure the message lists all visible texts, so
// a misspelt one is easy to spot.
Check text(const Condition& c, const engine::Scene& scene) {
  std::string seen;
  for (const std::string& t : visibleTexts(scene)) {
    if (t.find(c.name) != std::string::npos) return {true, t};
    seen += (seen.empty() ? "" : " | ") + t;
  }
  return {false, "visible texts: " + seen};
}

// Numbers compare as numbers, anything else as text.
bool sameValue(const std::string& a, const std::string& b) {
  // Both strings must parse to their last character. The empty test matters because strtod on an
  // empty string also stops at the terminator and would pass it off as 0.
  char *endA = nullptr, *endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
  // The tolerance grows with b, the expected value: 0.0001 up to a size of 1, but 0.2 for 2000.
  if (!a.empty() && !b.empty() && *endA == '\0' && *endB == '\0')
    return std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(y));
  return a == b;
}

// The name must be a known field, as the lookup result is used untested; loadScript refuses
// scripts that break this.
Check field(const Condition& c, const mainScript& game) {
  const std::string value = findField(c.name)->read(game);
  return {sameValue(value, c.value), value};
}

// Rows follow one another at four bytes a pixel: in an image 100 wide, (3, 2) starts at byte (2 *
// 100 + 3) * 4 = 812. The caller keeps x and y inside the image.
const uint8_t* pixelAt(const engine::Texture& t, int x, int y) {
  return &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
}

// Not blank: at least 5% of the pixels differ clearly from the first one.
Check notBlank(const engine::Texture& shot) {
  const uint8_t* first = pixelAt(shot, 0, 0);
  size_t differing = 0;
  for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4) {
    int d = 0;
    // Sums the red, green and blue differences and ignores alpha. Differences of 8, 8 and 8 make
    // 24 and do not count; 9, 8 and 8 do.
    for (int ch = 0; ch < 3; ++ch) d += std::abs(int(shot.rgba[i + size_t(ch)]) - int(first[ch]));
    if (d > 24) ++differing;
  }
  const double share = double(differing) / double(shot.rgba.size() / 4);
  // The percentage is cut, not rounded: a share of 0.049 fails and reads as 4%.
  return {share >= 0.05, std::to_string(int(share * 100)) + "% of pixels differ from the corner"};
}

Check shotPixel(const Condition& c, const engine::Texture& shot) {
  const engine::Vec2 at = toPixels(c.at, {float(shot.width), float(shot.height)});
  // A fraction of 1.0 lands one past the edge: 1920 in an image 1920 wide, pulled back to 1919.
  const int x = std::clamp(int(at.x), 0, shot.width - 1),
            y = std::clamp(int(at.y), 0, shot.height - 1);
  const uint8_t* p = pixelAt(shot, x, y);
  bool near = true;
  // The tolerance holds for each channel by itself, not for their sum.
  for (int ch = 0; ch < 3; ++ch) near = near && std::abs(double(p[ch]) - c.rgb[ch]) <= c.tolerance;
  return {near, "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                    std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2])};
}

// to_string gives six decimals, so 0.5 arrives as 0.500000 and leaves as 0.5, while 3.000000 is
// cut to "3." and then loses its point.
std::string number(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// Inactive pieces are written too, so a reader has to look at "active" before using the position.
void piece(JsonWriter& json, const engine::GameObject& piece) {
  const engine::Vec3 p = piece.transform().position();
  json.beginObject().key("name").value(piece.name()).key("active").value(piece.activeInHierarchy());
  json.key("x").value(double(p.x)).key("y").value(double(p.y)).key("z").value(double(p.z));
  json.endObject();
}

// The coins and the queen, then the striker.
void pieces(JsonWriter& json, const mainScript& game) {
  json.key("pieces").beginArray();
  for (const engine::GameObject* coin : game.ballsArray)
    if (coin) piece(json, *coin);
  json.endArray();
  json.key("striker");
  piece(json, game.gameObject());
}

}  // namespace

// The controller sits on the striker's object, so a missing object and a missing component both
// give null.
mainScript* findController(const engine::Scene& scene) {
  const engine::GameObject* striker = scene.find("gola");
  return striker ? striker->getComponent<mainScript>() : nullptr;
}

// For callers that know the game scene is there; a null controller is not caught.
mainScript& controller(const engine::Scene& scene) { return *findController(scene); }

engine::Vec2 screenSize(const engine::Scene& scene) { return scene.app().screenSize(); }

engine::Vec2 toPixels(const Point& p, engine::Vec2 screen) {
  // Pixel points pass through unchanged; fractions scale by the screen, so (0.5, 0.25) on 800 by
  // 600 is (400, 150).
  if (!p.fractions) return {float(p.x), float(p.y)};
  return {float(p.x) * screen.x, float(p.y) * screen.y};
}

Check check(const Condition& c, const World& world) {
  // Answered before the controller lookup, so texts can be checked during loading as well.
  if (c.kind == C::Text) return text(c, world.scene);
  if (c.kind == C::ShotNotBlank || c.kind == C::ShotPixel) {
    if (!world.lastShot) return {false, "no screenshot taken yet"};
    return c.kind == C::ShotNotBlank ? notBlank(*world.lastShot) : shotPixel(c, *world.lastShot);
  }
  const mainScript* found = findController(world.scene);
  // Not holding is what lets an until keep polling through the loading, whereas an expect fails
  // right away.
  if (!found) return {false, "the game scene is still loading"};
  const mainScript& game = *found;
  switch (c.kind) {
    case C::Screen:
      return screen(c, game);
    case C::Standing:
      return flag(gameState(world.scene).ballIsStanding);
    case C::Toss:
      return flag(game.tossDone);
    case C::Over:
      return flag(game.bGameOver);
    case C::Field:
      return field(c, game);
    default:
      return {};
  }
}

std::string describe(const Condition& c) {
  switch (c.kind) {
    case C::Screen:
      return std::string("screen ") + screenName(c.screen);
    case C::Standing:
      return "standing";
    case C::Toss:
      return "toss";
    case C::Over:
      return "over";
    case C::Text:
      return "text " + jsonString(c.name);
    case C::Field:
      return c.name + " = " + c.value;
    case C::ShotNotBlank:
      return "shot notblank";
    case C::ShotPixel:
      return "shot pixel " + number(c.at.x) + " " + number(c.at.y) + " " + number(c.rgb[0]) + " " +
             number(c.rgb[1]) + " " + number(c.rgb[2]) + " within " + number(c.tolerance);
  }
  return {};
}

// Without a Canvas the list is empty, which text conditions treat as not found.
std::vector<std::string> visibleTexts(const engine::Scene& scene) {
  std::vector<std::string> texts;
  const engine::ui::Canvas* canvas = engine::ui::findCanvas(scene);
  if (!canvas) return texts;
  for (const engine::ui::Graphic* g : canvas->graphics())
    if (auto* t = dynamic_cast<const engine::ui::Text*>(g); t && !t->text.empty())
      texts.push_back(t->text);
  return texts;
}

bool pocketPieces(engine::Scene& scene, const std::vector<double>& numbers) {
  mainScript* game = findController(scene);
  if (!game) return false;
  // Script numbers count from 1 and must lie within ballsArray: piece 19 is slot 18. The rules get
  // the number itself, not the slot. Inactive pieces are skipped, so one already off the board is
  // not reported again.
  for (double n : numbers)
    if (game->ballsArray[size_t(n) - 1]->activeSelf()) game->holesTriggerOnEnter(int(n));
  return true;
}

namespace {

void texts(JsonWriter& json, const engine::Scene& scene) {
  json.key("texts").beginArray();
  for (const std::string& t : visibleTexts(scene)) json.value(t);
  json.endArray();
}

}  // namespace

std::string stateJson(const engine::Scene& scene) {
  JsonWriter json;
  json.beginObject();
  json.key("scene").value(scene.loader().activeScene());
  const mainScript* found = findController(scene);
  // Before the game scene is there, the line holds just the scene name and the texts.
  if (!found) {
    texts(json, scene);
    return json.endObject().text();
  }
  const mainScript& game = *found;
  json.key("screen").value(screenName(gameState(scene).curScreen));
  json.key("turn").value(int(gameState(scene).currentTurn));
  json.key("pocketed").beginArray().value(game.ballsPottedArray[0]).value(game.ballsPottedArray[1]);
  json.endArray();
  json.key("ballsPottedCount").value(game.ballsPottedCount);
  json.key("queenState").value(int(game.curQueenState));
  json.key("score").value(game.scoreValue);
  json.key("multiplier").value(double(game.ttScoreMultiplier));
  json.key("remainingTime").value(game.ttCurrentTime);
  json.key("ballIsStanding").value(gameState(scene).ballIsStanding);
  json.key("tossDone").value(game.tossDone);
  json.key("bGameOver").value(game.bGameOver);
  json.key("bGamePaused").value(game.bGamePaused);
  json.key("timeScale").value(double(game.scene().time().timeScale()));
  json.key("aiPlaying").value(game.aiPlaying);
  pieces(json, game);
  texts(json, scene);
  return json.endObject().text();
}

}  // namespace automation
