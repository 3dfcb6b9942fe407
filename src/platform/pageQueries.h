#pragma once
// Questions the page that hosts the game may ask it by name, as text: a browser test reads the
// game's state and plans its touches through them. The game registers the one answerer.
#include <functional>
#include <string>

namespace engine {

using PageQueryAnswerer = std::function<std::string(const std::string& query)>;

void answerPageQueries(PageQueryAnswerer answerer);
// The registered answer; a JSON error object when nothing is registered yet.
std::string answerPageQuery(const std::string& query);

}  // namespace engine
