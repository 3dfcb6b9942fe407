/*
 * Keeps one process-wide answerer, created empty on first use so registration does not depend on
 * static initialization order, and forwards queries to it.
 */
#include "platform/pageQueries.h"

#include <utility>

namespace engine {

namespace {

PageQueryAnswerer& answerer() {
  static PageQueryAnswerer registered;
  return registered;
}

}  // namespace

void answerPageQueries(PageQueryAnswerer a) { answerer() = std::move(a); }

std::string answerPageQuery(const std::string& query) {
  if (!answerer()) return R"({"error":"the game is not running yet"})";
  return answerer()(query);
}

}  // namespace engine
