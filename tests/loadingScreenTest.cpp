// The loading scene: the timed bar, the game scene held until the bar is done and its load
// has finished, the first advertisement, and what survives the change of scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "startup/AdmobManagerInt.h"
#include "startup/Loading1.h"
#include "startup/gameStartup.h"
#include "startup/loadingScreen.h"
#include "support/headlessWorld.h"

namespace {

using testing_support::HeadlessWorld;

using Steps = std::vector<std::function<engine::SceneRecipe::Install()>>;

// A step that waits for `release` when one is given.
Steps heldStep(std::shared_future<void> release) {
  return {[release] {
    if (release.valid()) release.wait();
    return engine::SceneRecipe::Install([](engine::Scene&) {});
  }};
}

// The loading screen in front of a stand-in game scene made by `steps`.
struct LoadingWorld : HeadlessWorld {
  Loading1* loading = nullptr;

  explicit LoadingWorld(std::shared_future<void> held = {}) : LoadingWorld(heldStep(held)) {}
  LoadingWorld(Steps steps, bool threaded = true)
      : LoadingWorld({std::move(steps), [](engine::Scene&) {}}, threaded) {}
  LoadingWorld(engine::SceneRecipe recipe, bool threaded) {
    scene.loader().setThreaded(threaded);
    scene.loader().add(Loading1::kGameScene,
                       {std::move(recipe.prepare), [build = recipe.build](engine::Scene& s) {
                          build(s);
                          s.createObject("gameMarker");
                        }});
    startup::buildLoadingScreen(scene);
    loading = scene.find("Loading")->getComponent<Loading1>();
  }
  bool gameActive() const { return scene.find("gameMarker") != nullptr; }
  std::string percent() const {
    return scene.find("Canvas/Loading/FillPercent")->getComponent<engine::ui::Text>()->text;
  }
  // Frames until the game scene is active, giving the worker real time; false if it never is.
  // Bounded by the wall clock, not a frame count: the whole game's content on the worker takes
  // seconds under the sanitizers on a loaded two-core machine.
  bool runUntilActive(double dt = 1.0 / 60.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!gameActive() && std::chrono::steady_clock::now() < deadline) {
      frame(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return gameActive();
  }
};

// A frame advances game time by at most a third of a second, so the quarters come from a
// one-second bar at quarter-second frames.
TEST(LoadingScreen, FramesOfAQuarterOfTheDurationShowQuartersThenTheDelayRuns) {
  LoadingWorld w;
  w.loading->delayStart = 0.0f;
  w.loading->duration = 1.0f;
  w.loading->delay = 1.0f;
  std::vector<std::string> shown;
  for (int i = 0; i < 8 && shown.size() < 4; ++i) {
    w.frame(0.25);
    if (w.percent() != "0%" && (shown.empty() || shown.back() != w.percent()))
      shown.push_back(w.percent());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"25%", "50%", "75%", "100%"}));
  EXPECT_FLOAT_EQ(w.loading->image->fillAmount, 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the stand-in load is done
  w.frames(3, 0.25);
  EXPECT_FALSE(w.gameActive()) << "the delay has not run yet";
  EXPECT_TRUE(w.runUntilActive(0.25));
  EXPECT_EQ(w.scene.loader().activeScene(), "SampleScene");
}

TEST(LoadingScreen, TheAdvertisementIsAskedForOnceWhenTheGameSceneIsAllowedIn) {
  LoadingWorld w;
  w.app.setInternetReachable(true);
  w.ads.interstitials.latency = 0.5;
  w.frame();
  const engine::SceneLoad* load = w.loading->async;  // the loader's: it outlives the screen
  bool shownBeforeAllowed = false;
  for (int i = 0; i < 2000 && !w.gameActive(); ++i) {
    w.frame();
    shownBeforeAllowed |= w.ads.interstitialsShown > 0 && !load->allowSceneActivation;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(w.gameActive());
  EXPECT_FALSE(shownBeforeAllowed);
  EXPECT_EQ(w.ads.interstitialsShown, 1);  // loaded ahead at start, shown as the game came in
  w.frames(120);
  EXPECT_EQ(w.ads.interstitialRequests, 1);
  EXPECT_EQ(w.ads.interstitialsShown, 1);
}

TEST(LoadingScreen, ASlowLoadKeepsTheLoadingScreenUntilItIsDone) {
  std::promise<void> done;
  LoadingWorld w(done.get_future().share());
  w.frames(6 * 60);  // three times the screen's authored length
  EXPECT_FALSE(w.gameActive());
  EXPECT_EQ(w.percent(), "100%");
  EXPECT_TRUE(w.loading->async->allowSceneActivation);
  done.set_value();
  EXPECT_TRUE(w.runUntilActive());
}

TEST(LoadingScreen, TheSceneChangeKeepsTheAdvertisementManagerAndDropsTheRest) {
  LoadingWorld w;
  AdmobManagerInt* manager = AdmobManagerInt::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(w.runUntilActive());
  EXPECT_EQ(AdmobManagerInt::Instance(), manager);
  EXPECT_EQ(w.scene.find("AdmobManager")->getComponent<AdmobManagerInt>(), manager);
  EXPECT_EQ(w.scene.find("Canvas"), nullptr);
  EXPECT_EQ(w.scene.find("Loading"), nullptr);
  w.frames(3);
  EXPECT_EQ(AdmobManagerInt::Instance(), manager);
}

// A browser build has no threads: there the steps run on the game thread, none before the
// loading screen's first frame, then a slice of each frame, and install in order at the end.
TEST(LoadingScreen, WithoutThreadsTheStepsRunAFewAFrameAndInstallInOrder) {
  std::vector<int> ran, installed;
  Steps steps;
  for (int i = 0; i < 4; ++i)
    steps.push_back([i, &ran, &installed] {
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      ran.push_back(i);
      return engine::SceneRecipe::Install(
          [i, &installed](engine::Scene&) { installed.push_back(i); });
    });
  LoadingWorld w(std::move(steps), false);
  w.frame();
  EXPECT_TRUE(ran.empty());
  size_t mostInAFrame = 0;
  for (int i = 0; i < 1000 && !w.gameActive(); ++i) {
    const size_t before = ran.size();
    w.frame();
    mostInAFrame = std::max(mostInAFrame, ran.size() - before);
    if (ran.size() < 4) EXPECT_TRUE(installed.empty());
  }
  EXPECT_TRUE(w.gameActive());
  EXPECT_LE(mostInAFrame, 2u);  // steps of 15 ms or more, in a slice of 20 ms
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(installed, ran);
}

// The audio device readies the game's clips in the loading frames (converting a minute of
// music took a quarter of a second in a browser), and the game scene waits for all of them.
TEST(LoadingScreen, TheGameSceneWaitsUntilTheAudioDeviceHasReadiedEveryClip) {
  const std::vector<std::string> clips{"Sounds/a", "Sounds/b"};
  Steps steps{[clips] {
    return engine::SceneRecipe::Install([clips](engine::Scene& s) {
      for (const std::string& path : clips) s.clips().add({path, 22050, 1, {1, 2, 3}});
    });
  }};
  for (const bool threaded : {true, false}) {
    LoadingWorld w(steps, threaded);
    w.audio.setPrepareCalls(30);
    w.loading->delayStart = w.loading->duration = w.loading->delay = 0.0f;
    bool activeBeforeReady = false;
    for (int i = 0; i < 2000 && !w.gameActive(); ++i) {
      w.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      activeBeforeReady |= w.gameActive() && !w.audio.prepared(clips[0]);
      activeBeforeReady |= w.gameActive() && !w.audio.prepared(clips[1]);
    }
    EXPECT_TRUE(w.gameActive()) << threaded;
    EXPECT_FALSE(activeBeforeReady) << threaded;
  }
}

// Its sprites are made before the first frame, the game's other pictures on the worker: a
// sprite missing from that short list would show as a plain box until the game is in.
TEST(LoadingScreen, EverySpriteItShowsIsMadeBeforeItsFirstFrame) {
  LoadingWorld w;
  std::set<std::string> made;
  for (const engine::Texture& t : startup::loadingScreenSprites()) {
    EXPECT_EQ(t.rgba.size(), size_t(t.width) * size_t(t.height) * 4) << t.path;
    made.insert(t.path);
  }
  std::vector<engine::ui::Image*> images;
  w.scene.find("Canvas")->getComponentsInChildren(images);
  ASSERT_FALSE(images.empty());
  for (const engine::ui::Image* image : images)
    if (!image->sprite.empty()) EXPECT_TRUE(made.count(image->sprite)) << image->sprite;
}

// The game's meshes are made with its pictures, on the worker: as the game scene activates,
// building its objects makes neither, and every renderer draws what was installed before.
TEST(LoadingScreen, TheGameSceneDrawsOnlyMeshesAndPicturesMadeOnTheWorkerBeforeItActivates) {
  const std::thread::id gameThread = std::this_thread::get_id();
  std::atomic<int> stepsOnTheGameThread{0};
  std::set<const void*> madeBefore;
  engine::SceneRecipe recipe = startup::gameSceneRecipe(true);
  for (auto& step : recipe.prepare)
    step = [step, gameThread, &stepsOnTheGameThread] {
      if (std::this_thread::get_id() == gameThread) ++stepsOnTheGameThread;
      return step();
    };
  recipe.build = [build = recipe.build, &madeBefore](engine::Scene& s) {
    for (const auto& mesh : s.meshes().all()) madeBefore.insert(mesh.get());
    // Pictures by their pixels: one made again keeps its address.
    for (const engine::Texture* t : s.textures().all()) madeBefore.insert(t->rgba.data());
    build(s);
  };
  LoadingWorld w(std::move(recipe), true);
  w.loading->delayStart = w.loading->duration = w.loading->delay = 0.0f;
  // The whole content takes seconds in a sanitizer build: the allowed change waits for it.
  w.scene.loader().setWaitForWorker(true);
  ASSERT_TRUE(w.runUntilActive());
  EXPECT_EQ(stepsOnTheGameThread, 0);
  std::vector<engine::MeshRenderer*> renderers;
  w.scene.root().getComponentsInChildren(renderers);
  ASSERT_GT(renderers.size(), 50u);
  for (const engine::MeshRenderer* r : renderers) {
    const std::string path = r->gameObject().name();
    EXPECT_TRUE(madeBefore.count(r->mesh.get())) << path;
    if (r->shadowMesh) EXPECT_TRUE(madeBefore.count(r->shadowMesh.get())) << path;
    if (r->material.texture)
      EXPECT_TRUE(madeBefore.count(r->material.texture->rgba.data())) << path;
  }
}

TEST(LoadingScreen, RatingOnTheDesktopOpensNothing) {
  LoadingWorld w;
  w.loading->RateClick();
  EXPECT_TRUE(w.app.openedUrls().empty());
}

}  // namespace
