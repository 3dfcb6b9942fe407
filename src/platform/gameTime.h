#pragma once
// Game time (scaled, frozen at time scale 0) and real time, advanced once per frame.

namespace engine {

class GameTime {
 public:
  static constexpr double kFixedStep = 0.02;
  // Longest game-time step of one frame, so a stalled frame does not snowball physics.
  static constexpr double kMaxFrameStep = 0.3333;

  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  float deltaTime() const { return inFixedStep_ ? float(kFixedStep) : deltaTime_; }
  double fixedTime() const { return fixedTime_; }
  float fixedDeltaTime() const { return float(kFixedStep); }
  double unscaledTime() const { return unscaledTime_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double timeSinceLevelLoad() const { return time() - levelLoadTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  unsigned long frameCount() const { return frameCount_; }

  // Frame driver side.
  void advance(double realDelta);
  bool fixedStepDue() const { return fixedTime_ + kFixedStep <= time_ + 1e-9; }
  void beginFixedStep() {
    fixedTime_ += kFixedStep;
    inFixedStep_ = true;
  }
  void endFixedStep() { inFixedStep_ = false; }
  void markLevelLoaded() { levelLoadTime_ = time_; }

 private:
  double time_ = 0.0, fixedTime_ = 0.0, unscaledTime_ = 0.0, levelLoadTime_ = 0.0;
  float deltaTime_ = 0.0f, unscaledDelta_ = 0.0f, timeScale_ = 1.0f;
  bool inFixedStep_ = false;
  unsigned long frameCount_ = 0;
};

}  // namespace engine
