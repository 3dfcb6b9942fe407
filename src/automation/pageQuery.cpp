/*
 * Answers one script line with one JSON object. The query goes through the same parser as a whole
 * script, then its kind decides the path: the state text, a condition checked on the spot, or a
 * touch command planned against the scene and written out as strokes. Planning only computes the
 * gestures; nothing here plays them. Failures at any stage come back as an object with an "error"
 * key.
 */
#include "automation/pageQuery.h"

#include "automation/gestures.h"
#include "automation/json.h"
#include "automation/world.h"
#include "platform/pageQueries.h"

namespace automation {

namespace {

std::string error(const std::string& message) {
  JsonWriter json;
  json.beginObject().key("error").value(message).endObject();
  return json.text();
}

void point(JsonWriter& json, engine::Vec2 p) {
  json.beginArray().value(double(p.x)).value(double(p.y)).endArray();
}

// Points in pixels of the drawn frame, from its bottom-left, as every gesture plans them.
std::string gestures(const engine::Scene& scene, const Planned& planned) {
  if (!planned.error.empty()) return error(planned.error);
  JsonWriter json;
  json.beginObject().key("screen");
  point(json, screenSize(scene));
  json.key("gestures").beginArray();
  for (const Gesture& g : planned.gestures) {
    json.beginObject().key("strokes").beginArray();
    for (const Stroke& s : g.strokes) {
      json.beginObject().key("finger").value(s.finger).key("from");
      point(json, s.from);
      json.key("to");
      point(json, s.to);
      json.endObject();
    }
    json.endArray().key("seconds").value(g.seconds);
    // Tests presence, not value: a return time of 0 is still written, and a missing key means
    // there is no return leg.
    if (g.backSeconds) json.key("backSeconds").value(*g.backSeconds);
    json.key("restAtEnd").value(g.restAtEnd).endObject();
  }
  json.endArray().endObject();
  return json.text();
}

}  // namespace

std::string answerQuery(engine::Scene& scene, const std::string& query) {
  const Script script = parseScript(query);
  if (script.error) return error(describe(*script.error));
  // Also catches an empty or comment-only query, which parses to zero commands without an error.
  if (script.commands.size() != 1) return error("one query at a time");
  const Command& c = script.commands.front();
  if (c.kind == Command::Kind::State) return stateJson(scene);
  if (c.kind == Command::Kind::Expect) {
    const Check seen = check(c.condition, {scene, nullptr});
    JsonWriter json;
    json.beginObject().key("holds").value(seen.holds).key("current").value(seen.current);
    return json.endObject().text();
  }
  // An empty result means the command touches nothing, as with `wait`; a touch that cannot be
  // planned is a result carrying its own message.
  if (const auto planned = plannedGestures(scene, c)) return gestures(scene, *planned);
  return error("'" + query + "' is not a query: state, expect, or a touch command");
}

void answerPageQueriesFrom(engine::Scene& scene) {
  engine::answerPageQueries(
      [&scene](const std::string& query) { return answerQuery(scene, query); });
}

}  // namespace automation
