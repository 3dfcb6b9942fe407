#pragma once
// Backends for runs without window, GPU or sound card: a recording audio device and
// application services with a fixed screen.
#include <map>
#include <string>
#include <vector>

#include "platform/appServices.h"
#include "platform/audio.h"

namespace engine {

class GameTime;

// Remembers every play for tests; a voice "plays" for its clip's length in game time.
class RecordingAudio : public AudioDevice {
 public:
  struct Record {
    std::string clip;
    std::string source;
    float volume;
    double time;  // game time of the play
    bool loop;
  };
  explicit RecordingAudio(const GameTime* time = nullptr) : time_(time) {}
  void setClock(const GameTime* time) { time_ = time; }

  int play(const Play& play) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  // Each clip is ready after `calls` calls of prepare, as a long conversion would be.
  bool prepare(const AudioClip& clip, double seconds) override;
  void setPrepareCalls(int calls) { prepareCalls_ = calls; }
  bool prepared(const std::string& clip) const;
  const std::vector<Record>& plays() const { return plays_; }
  void clear() { plays_.clear(); }

 private:
  struct Voice {
    int id;
    double end;  // game time; infinite for loops
    float volume;
  };
  double now() const;
  const GameTime* time_;
  std::vector<Record> plays_;
  std::vector<Voice> voices_;
  int nextVoice_ = 0;
  int prepareCalls_ = 1;
  std::map<std::string, int> prepares_;  // calls so far, by clip
};

class HeadlessApp : public AppServices {
 public:
  explicit HeadlessApp(Vec2 screen = Vec2(1280, 720)) : screen_(screen) {}
  Vec2 screenSize() const override { return screen_; }
  void setScreenSize(Vec2 s) { screen_ = s; }
  void setScreenSleep(bool allowed) override { screenSleep_ = allowed; }
  bool screenSleepAllowed() const { return screenSleep_; }
  void quit() override { quit_ = true; }
  bool quitRequested() const override { return quit_; }
  void openUrl(const std::string& url) override { openedUrls_.push_back(url); }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  bool internetReachable() const override { return online_; }
  void setInternetReachable(bool online) { online_ = online; }

 private:
  Vec2 screen_;
  bool screenSleep_ = true, quit_ = false, online_ = false;
  std::vector<std::string> openedUrls_;
};

}  // namespace engine
