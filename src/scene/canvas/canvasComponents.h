#pragma once
// Small components of our own panels: live read-outs, a banner that fits its text and the
// challenge grid's arrangement.
#include <functional>
#include <string>
#include <vector>

#include "game/mainScript.h"
#include "platform/ui/ui.h"

namespace scene::canvas {

// Keeps a text showing what the controller holds now (statistics, pause summary, captions).
class liveText : public engine::Behaviour<liveText> {
 public:
  std::function<std::string(const mainScript&)> source;
  void update() override;
};

// Keeps an image showing the picture the controller's state calls for.
class liveSprite : public engine::Behaviour<liveSprite> {
 public:
  std::function<std::string(const mainScript&)> source;
  void update() override;
};

// Shows the named children only while the condition on the controller holds.
class shownWhile : public engine::Behaviour<shownWhile> {
 public:
  std::vector<std::string> children;
  std::function<bool(const mainScript&)> condition;
  void update() override;
};

// Gives its element the preferred height a layout element below it asks for.
class fitLayoutHeight : public engine::Behaviour<fitLayoutHeight> {
 public:
  std::string childPath;  // the object with the LayoutElement
  void update() override;

 private:
  const engine::ui::LayoutElement* wanted_ = nullptr;
  engine::ui::RectTransform* rect_ = nullptr;
  unsigned foundAt_ = 0;  // the scene's structure version they were found at
};

// Lays the active children out in rows of `columns` cells, left to right, top to bottom.
class cellGrid : public engine::Behaviour<cellGrid> {
 public:
  int columns = 10;
  engine::Vec2 cell{160.0f, 100.0f};
  engine::Vec2 origin{80.0f, -50.0f};  // centre of the first cell from the top-left corner
  void update() override;
};

// The statistics screen's history page: the streaks line and `rows.size()` lines of the stored
// matches, newest first, from `first`; a finger or the mouse dragged up or down, or the mouse
// wheel, scrolls it.
class historyPage : public engine::Behaviour<historyPage> {
 public:
  static constexpr float kRowHeight = 30.0f;  // canvas units a drag moves per row
  std::vector<engine::ui::Text*> rows;
  engine::ui::Text* streaks = nullptr;
  int first = 0;
  void scroll(int by);
  void update() override;

 private:
  float dragged_ = 0.0f;
};

}  // namespace scene::canvas
