#pragma once
// Input recordings: every frame's InputFrame as text, so a session can be replayed exactly.
//
//   carrom-input 1 seed 42 screen 1280 720
//   frame 0.016666666666666666
//   down 0 640 360          (down, move, up, cancel: finger x y)
//   wheel 640 360 1.5       (x y notches)
//   back-down | back-up | quit
//   text "a \"b\"\n"        (C-style escapes: \\ \" \n \r \t \b \xHH)
//   resize 1280 720
//
// Numbers are written in their shortest exact form, so a replay sees the very same values.
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"

namespace engine {

struct RecordingHeader {
  static constexpr int kFormatVersion = 1;
  uint64_t seed = 0;
  Vec2 screen{1280.0f, 720.0f};  // the screen the input's positions refer to
};

struct Recording {
  RecordingHeader header;
  std::vector<InputFrame> frames;
};

void writeHeader(std::ostream& out, const RecordingHeader& header);
void writeFrame(std::ostream& out, const InputFrame& frame);

struct RecordingError {
  int line = 0;
  std::string message;
};
// The recording in `in`, or the first problem with its line number (1-based).
std::optional<RecordingError> parseRecording(std::istream& in, Recording& out);
// Reads a file; a problem comes back as "path:line: message".
std::optional<std::string> loadRecording(const std::string& path, Recording& out);

// Writes a session's frames to a file as they happen.
class InputRecorder {
 public:
  // Null with a reason in `error` when the file cannot be created. The header follows once the
  // screen is known, so a bad path is reported before any window opens.
  static std::unique_ptr<InputRecorder> create(const std::string& path, std::string& error);
  void begin(const RecordingHeader& header);
  void write(const InputFrame& frame);
  // Flushes; false if any write failed.
  bool finish();
  const std::string& path() const { return path_; }

 private:
  InputRecorder(std::string path, std::ofstream out);
  std::string path_;
  std::ofstream out_;
};

}  // namespace engine
