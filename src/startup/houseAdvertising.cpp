/*
 * Serves the game's own modes as advertisements. A HouseInterstitial counts as loaded a fixed time
 * after its request and, when shown, calls back the HouseAdvertising that made it. From then on
 * update() keeps a card on the current scene's Canvas, holds the time scale at zero and runs the
 * countdown until close() restores the scale. All timing uses now_, which update() takes from
 * unscaled time, since game time stops beneath the card.
 */
#include "startup/houseAdvertising.h"

#include <cmath>

#include "game/mainScript.h"
#include "platform/scene.h"
#include "scene/canvas/widgets.h"
#include "scene/content/resourcePaths.h"

namespace startup {

namespace ui = engine::ui;
using namespace scene::canvas;

namespace {

struct Offer {
  mainScript::GAME_MODE mode;
  const char* title;
  const char* pitch;
  Screen screen;  // where its button leads from the main menu
};

// Shown in turn in this order; mode_ is an index into it, and an entry added here joins the
// rotation by itself.
const Offer kOffers[] = {
    {mainScript::TIME_TRIAL, "TIME TRIAL",
     "240 seconds on the clock.\nPocket fast, keep a streak going\nand your points multiply.",
     Screen::EnterNameSolo},
    {mainScript::CHALLENGES, "CHALLENGES",
     "30 layouts to crack.\nPocket every black coin\nwithout touching a white one.",
     Screen::SelectChallenge},
    {mainScript::PRACTICE, "PRACTICE", "A fresh rack whenever you like.\nNo opponent, no clock.",
     Screen::EnterNameSolo},
};

// Null when the scene has no "gola" object or that object has no mainScript, as in the loading
// scene.
const mainScript* controllerOf(const engine::Scene& scene) {
  const engine::GameObject* striker = scene.find("gola");
  return striker ? striker->getComponent<mainScript>() : nullptr;
}

}  // namespace

// Good for one showing: once shown_ is set it no longer counts as loaded, even after another
// loadAd(). It refers to the house that made it, which must outlive it.
class HouseInterstitial : public engine::InterstitialAd {
 public:
  explicit HouseInterstitial(HouseAdvertising& house) : house_(house) {}
  // Requested at 10.0 s, it is loaded from 10.5 s on. Before a request due_ is infinite, so
  // isLoaded() stays false.
  void loadAd() override { due_ = house_.now_ + HouseAdvertising::kLoadSeconds; }
  bool isLoaded() const override { return !shown_ && house_.now_ >= due_; }
  void show() override {
    if (!isLoaded()) return;
    shown_ = true;
    house_.show();
  }

 private:
  HouseAdvertising& house_;
  double due_ = INFINITY;
  bool shown_ = false;
};

std::unique_ptr<engine::InterstitialAd> HouseAdvertising::createInterstitial(const std::string&) {
  return std::make_unique<HouseInterstitial>(*this);
}

// One card at a time: a show while one is up uses the advertisement up unseen.
void HouseAdvertising::show() {
  if (showing_) return;
  showing_ = true;
  closeShown_ = holding_ = false;
  shownAt_ = now_;
  // Runs 0, 1, 2, 0 and so on; a show refused above does not advance the turn.
  mode_ = shows_++ % int(std::size(kOffers));
}

// The game stands still beneath the card, whatever sets its time scale meanwhile.
void HouseAdvertising::hold(engine::Scene& scene) {
  engine::GameTime& time = scene.time();
  // Records the scale to restore on the first held frame, even if that is zero because the game
  // was already paused. Later a zero is taken as the card's own, while any other value was set by
  // the game meanwhile and replaces the recorded one.
  if (!holding_ || time.timeScale() != 0.0f) resumeScale_ = time.timeScale();
  holding_ = true;
  time.setTimeScale(0.0f);
}

void HouseAdvertising::update(engine::Scene& scene) {
  // Refreshed even with no card up, because loading is timed against it.
  now_ = scene.time().unscaledTime();
  if (!showing_) return;
  // The card sits on the Canvas of the scene on screen, so a change of scene rebuilds it.
  engine::GameObject* card = scene.find(kCardPath);
  if (!card && scene.find(ui::Canvas::kObjectName)) {
    buildCard(scene);
    card = scene.find(kCardPath);
  }
  // Without a Canvas to carry the card the game is not held, though the countdown still runs from
  // show().
  if (!card) return;
  hold(scene);
  // After 0.4 s left is 2.6, which rounds up to "CLOSE IN 3"; at zero the text goes blank and the
  // close button appears.
  const double left = kCountdownSeconds - (now_ - shownAt_);
  engine::require<ui::Text>(*card, "Panel/Countdown").text =
      left > 0.0 ? "CLOSE IN " + std::to_string(int(std::ceil(left))) : "";
  if (left <= 0.0 && !closeShown_) {
    closeShown_ = true;
    engine::require(*card, "Panel/CloseBtn").setActive(true);
  }
}

void HouseAdvertising::close(engine::Scene& scene) {
  // A second close must not put back an old time scale.
  if (!showing_) return;
  showing_ = false;
  scene.time().setTimeScale(resumeScale_);
  if (engine::GameObject* card = scene.find(kCardPath)) scene.destroy(*card);
}

// From the main menu the card's button opens its mode; elsewhere it only closes the card.
void HouseAdvertising::tryTheMode(engine::Scene& scene) {
  // Closing comes first, so the card goes and the time scale returns even when the check below
  // stops here.
  close(scene);
  mainScript* game = const_cast<mainScript*>(controllerOf(scene));
  if (!game || gameState(scene).curScreen != Screen::MainMenu) return;
  const Offer& offer = kOffers[mode_];
  game->setGameMode(offer.mode);
  game->setModeType(mainScript::SOLO);
  game->switchScreen(offer.screen);
  game->gameNameOut();
}

// The object names must match kCardPath and the "Panel/..." paths that update() looks up.
void HouseAdvertising::buildCard(engine::Scene& scene) {
  GameObject& overlay = stretched(engine::require(scene, ui::Canvas::kObjectName), "HouseAd");
  overlay.addComponent<ui::Image>().colour = Colour(0.0f, 0.0f, 0.0f, 0.8f);  // takes every press
  ui::Image& panel = card(overlay, "Panel", at(0, 0, 560, 380), palette::kPanel);
  GameObject& p = panel.gameObject();
  const Offer& offer = kOffers[mode_];
  label(p, "Tag", at(0, 150, 300, 24), "FROM THE MAKERS OF CARROM", 14.0f, TextAnchor::MiddleCenter,
        palette::kAccent);
  label(p, "Title", at(0, 100, 500, 60), offer.title, 48.0f, TextAnchor::MiddleCenter,
        palette::kAccent)
      .display = true;
  label(p, "Pitch", at(0, 5, 500, 110), offer.pitch, 20.0f);
  label(p, "Countdown", anchored({1.0f, 1.0f}, -16, -16, 150, 30), "", 16.0f,
        TextAnchor::MiddleRight);
  // Clicked without the controller, which the scene beneath the card need not have.
  engine::Scene* s = &scene;
  GameObject& tryButton =
      buttonFace(p, "TryBtn", at(0, -110, 260, 56), "PLAY " + std::string(offer.title))
          .gameObject();
  // The handlers hold plain pointers to the house and the scene, so both must outlive the card.
  tryButton.addComponent<ui::Button>().onClick.add([this, s] { tryTheMode(*s); });
  GameObject& closeButton = image(p, "CloseBtn", anchored({1.0f, 1.0f}, -12, -12, 56, 56),
                                  content::paths::kCircle, palette::kDanger)
                                .gameObject();
  ui::Text& cross = label(closeButton, "Text", {}, "X", type::kButton);
  cross.display = true;
  ui::RectTransform::of(cross.gameObject())->stretch();
  closeButton.addComponent<ui::Button>().onClick.add([this, s] { close(*s); });
  // Hidden until the countdown ends; a card rebuilt in another scene after that has its button
  // from the start.
  closeButton.setActive(closeShown_);
}

}  // namespace startup
