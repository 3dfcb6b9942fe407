/*
 * Builds the loading scene in code: an object with both advertisement managers, a Canvas with the
 * title, bar, percentage and rating button, and a Loading1 that drives them. Loading1 is given
 * pointers to the fill image and the percentage text, and its sequence updates both.
 */
#include "startup/loadingScreen.h"

#include "scene/canvas/widgets.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/sprites.h"
#include "startup/AdmobManagerInt.h"
#include "startup/AdmobManagervideo.h"
#include "startup/Loading1.h"
#include "startup/deployment.h"

namespace startup {

namespace ui = engine::ui;
namespace res = content::paths;
using namespace scene::canvas;

namespace {

// Track and fill both come from here, so they share one rectangle and line up exactly.
ui::Image& bar(GameObject& parent, const std::string& name, const Colour& colour) {
  ui::Image& img = image(parent, name, at(0, -40, 520, 26), res::kSliderTrack, colour);
  img.raycastTarget = false;
  return img;
}

void rateButton(GameObject& parent, Loading1& loading) {
  ui::Image& face = image(parent, "RateBtn", anchored({1.0f, 0.0f}, -20, 20, 190, 52), res::kButton,
                          palette::kSecondary);
  ui::Text& caption = label(face.gameObject(), "Text", {}, "RATE US", 22.0f);
  ui::RectTransform::of(caption.gameObject())->stretch();
  // Holds the Loading1 by reference, so it must live as long as the button can be clicked.
  face.gameObject().addComponent<ui::Button>().onClick.add([&loading] { loading.RateClick(); });
}

}  // namespace

// Made apart from the game's content, which is still being generated while this screen shows.
std::vector<engine::Texture> loadingScreenSprites() {
  return content::uiShapeSprites({res::kSliderTrack, res::kButton, res::kLogoPlaque});
}

void buildLoadingScreen(engine::Scene& scene) {
  // AdmobManagerInt keeps this object across scene changes, so the video manager placed on it
  // lives on too.
  GameObject& managers = scene.createObject("AdmobManager");
  managers.addComponent<AdmobManagerInt>();
  auto& video = managers.addComponent<AdmobManagervideo>();
  // start() passes the application id to the service and may request a video at once, so both ids
  // are set as soon as the component exists.
  video.appId = deployment().advertisingAppId;
  video.rewardId = deployment().rewardedUnitId;

  GameObject& canvas = scene.createObject(ui::Canvas::kObjectName);
  canvas.addComponent<ui::Canvas>();
  GameObject& screen = stretched(canvas, "Loading");
  screen.addComponent<ui::Image>().colour = Colour(0.09f, 0.07f, 0.06f, 1.0f);
  logo(screen, "GameName", at(0, 115, 560, 140));
  label(screen, "Loading", at(0, 0, 400, 30), "LOADING", 20.0f);
  bar(screen, "Track", palette::kInset);
  ui::Image& fill = bar(screen, "Fill", palette::kButton);
  fill.fillMethod = ui::FillMethod::Horizontal;
  // Starts empty, matching the "0%" text, until showFill() raises both.
  fill.fillAmount = 0.0f;
  ui::Text& percent = label(screen, "FillPercent", at(0, -84, 200, 36), "0%", 26.0f);

  auto& loading = scene.createObject("Loading").addComponent<Loading1>();
  loading.image = &fill;
  loading.fillPercent = &percent;
  rateButton(screen, loading);
}

}  // namespace startup
