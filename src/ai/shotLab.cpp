#include "ai/shotLab.h"

#include <algorithm>

#include "physics/boardComponents.h"
#include "platform/headless/headlessBackend.h"
#include "platform/scene.h"
#include "platform/settingsStore.h"
#include "scene/content/content.h"
#include "scene/sceneNames.h"
#include "startup/gameStartup.h"

namespace ai {

namespace {

using G = mainScript;
using engine::Vec2;
using engine::Vec3;
namespace sizes = scene::sizes;

constexpr double kFrame = engine::GameTime::kFixedStep;  // one physics step per frame
constexpr double kReadyTimeout = 30.0;
// Below this speed nothing travels more than about half a unit any more: the shot is
// judged there, most of a second of rolling earlier than the rules' rest.
constexpr float kSettledSpeed = 1.5f;
constexpr int kLongestShotSteps = 500;
constexpr float kQuietMargin = 0.1f;  // room kept between bodies that glide on
constexpr const char* kUnseen[] = {"Canvas",
                                   scene::paths::kRoom0,
                                   scene::paths::kRoom1,
                                   scene::paths::kMusic,
                                   scene::paths::kCameraMainMenu,
                                   scene::paths::kCameraInGame,
                                   scene::paths::kCameraTop,
                                   scene::paths::kCameraAi,
                                   scene::paths::kCameraFreeView,
                                   scene::paths::kLight};

// A body on the board, as far as its glide goes.
struct Glider {
  Vec3 at, velocity;
  float radius = 0.0f;
  float reach = 0.0f;
};

float glideOf(const Vec3& velocity, float powder) {
  const float speed = glm::length(velocity);
  return speed > 0.0f ? boardRules::glideDistance(speed, powder, float(kFrame)) : 0.0f;
}

float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// A body off the pieces' plane is dropping into a pocket or climbing out of one: it has not
// settled, however slowly it creeps over the pocket's edge.
bool anyOffThePlane(const G& g) {
  if ((g.thisRigidbody->constraints() & engine::kFreezePositionY) == 0u) return true;
  for (size_t i = 0; i < g.ballsArray.size(); ++i)
    if (g.ballsArray[i]->activeSelf() &&
        (g.ballsRigidbodyArray[i]->constraints() & engine::kFreezePositionY) == 0u)
      return true;
  return false;
}

// Nothing can meet anything any more: every gliding body, whichever way it turns, stays clear
// of the rails, the pockets and every other body with the room that one may still glide.
bool nothingCanMeet(const G& g) {
  if (g.thisRigidbody->isKinematic() || (g.checkFixedUpdateBallTouch && !g.firstBallTouched))
    return false;  // the strike's own steps are still to come
  if (anyOffThePlane(g)) return false;
  const float powder = gameState(g.scene()).powderAmountVal;
  std::vector<Glider> gliders;
  const auto add = [&](const engine::Rigidbody& body, float radius) {
    gliders.push_back({body.transform().position(), body.velocity(), radius});
  };
  add(*g.thisRigidbody, sizes::kStrikerRadius);
  for (size_t i = 0; i < g.ballsArray.size(); ++i)
    if (g.ballsArray[i]->activeSelf()) add(*g.ballsRigidbodyArray[i], sizes::kCoinRadius);
  // The rails and pockets first: they rule out most steps before any pair is looked at.
  for (Glider& a : gliders) {
    a.reach = glideOf(a.velocity, powder);
    if (a.reach == 0.0f) continue;
    const float room = a.reach + a.radius + kQuietMargin;
    if (std::abs(a.at.x) + room > sizes::kBoardHalfSize ||
        std::abs(a.at.z) + room > sizes::kBoardHalfSize)
      return false;
    for (int h = 0; h < G::TOTAL_HOLES_COUNT; ++h)
      if (flatDistance(a.at, scene::pocketCentre(h)) < room + sizes::kPocketRadius) return false;
  }
  for (size_t i = 0; i < gliders.size(); ++i)
    for (size_t j = i + 1; j < gliders.size(); ++j) {
      const Glider &a = gliders[i], &b = gliders[j];
      if ((a.reach > 0.0f || b.reach > 0.0f) &&
          flatDistance(a.at, b.at) < a.reach + b.reach + a.radius + b.radius + kQuietMargin)
        return false;
    }
  return true;
}

// Where every gliding body comes to rest, straight on along its way.
void glideToRest(const G& g, BoardPose& pose) {
  const float powder = gameState(g.scene()).powderAmountVal;
  const auto glide = [&](const engine::Rigidbody& body, BodyPose& at) {
    const Vec3 v = body.velocity();
    if (const float reach = glideOf(v, powder); reach > 0.0f)
      at.position += glm::normalize(v) * reach;
  };
  glide(*g.thisRigidbody, pose.striker);
  for (size_t i = 0; i < g.ballsArray.size(); ++i)
    if (pose.pieces[i].active) glide(*g.ballsRigidbodyArray[i], pose.pieces[i]);
}

float fastestSpeed(const G& g) {
  float fastest = glm::length(g.thisRigidbody->velocity());
  for (size_t i = 0; i < g.ballsArray.size(); ++i)
    if (g.ballsArray[i]->activeSelf())
      fastest = std::max(fastest, glm::length(g.ballsRigidbodyArray[i]->velocity()));
  return fastest;
}

}  // namespace

Board boardOf(const mainScript& game) {
  const GameState& state = gameState(game.scene());
  return {game.boardPose(), state.currentTurn, game.strikeCount, state.powderAmountVal};
}

struct ShotLab::World {
  engine::RecordingAudio audio;
  engine::HeadlessApp app;
  engine::SettingsStore settings = engine::SettingsStore::inMemory();
  engine::Scene scene{engine::Services{&audio, &app, &settings}};
};

ShotLab::ShotLab() : world_(std::make_unique<World>()) {
  world_->audio.setClock(&world_->scene.time());
  startup::buildGame(world_->scene, content::GeneratedContent{});
  game_ = &engine::require<mainScript>(world_->scene, scene::paths::kStriker);
  game_->drawn = false;
  frame();  // scene start
  G& g = *game_;
  g.gameMode = G::PRACTICE;  // pockets only take the pieces off; the lab judges them itself
  g.modeType = G::SOLO;
  g.startGame();
  for (double t = 0; t < kReadyTimeout && !(g.tossDone && gameState(world_->scene).ballIsStanding);
       t += kFrame)
    frame();
  g.aiPlaying = true;  // the computer's strike: no bank factor, no totals counted
  // Rest rules, rack turning and aim steps run only on the match screen: off but for the strike.
  gameState(world_->scene).curScreen = Screen::None;
  // Nothing is seen or heard here: only the board, its bodies and the controller tick.
  for (const char* unseen : kUnseen)
    if (engine::GameObject* o = world_->scene.find(unseen)) o->setActive(false);
}

ShotLab::~ShotLab() = default;

const engine::PhysicsWorld& ShotLab::physics() const { return world_->scene.physics(); }

void ShotLab::frame() {
  world_->scene.runFrame(engine::InputFrame{kFrame, {}});
  world_->scene.endFrame();
}

void ShotLab::begin(const Board& board, const Shot& shot) {
  G& g = *game_;
  engine::Scene& s = world_->scene;
  GameState& state = gameState(s);
  for (engine::Component* c : s.activeComponents()) s.scheduler().forget(*c);
  state.currentTurn = board.turn;
  state.powderAmountVal = board.powder;
  state.curScreen = Screen::InGame;
  g.strikeCount = board.strikeCount;
  g.bGameOver = false;
  g.showBoardPose(board.pose);
  for (size_t i = 0; i < g.ballsRigidbodyArray.size(); ++i) {
    if (!board.pose.pieces[i].active) continue;
    engine::Rigidbody& body = *g.ballsRigidbodyArray[i];
    boardRules::restOnBoard(body, board.pose.pieces[i].position);
  }
  const float z = board.turn == PLAYER_1 ? G::CUEBALL_START_POS.z : -G::CUEBALL_START_POS.z;
  const Vec3 at{shot.strikerX, G::CUEBALL_START_POS.y, z};
  boardRules::restOnBoard(*g.thisRigidbody, at);
  g.thisRigidbody->setKinematic(false);
  g.thisColliderComp->setTrigger(false);
  g.cueParentObj->transform().setPosition(at);
  g.cueParentObj->transform().setEulerAngles({0.0f, shot.yaw, 0.0f});
  state.ballIsStanding = true;
  g.bBallInHand = false;
  g.predictContact();
  g.hitTheBall(g.aiStrikePower(shot.force));
  state.curScreen = Screen::None;
  s.physics().forgetContacts();  // last: whatever the strike switched is in its place too

  outcome_ = Outcome{};
  onBoard_.assign(g.ballsArray.size(), false);
  for (size_t i = 0; i < onBoard_.size(); ++i) onBoard_[i] = board.pose.pieces[i].active;
  done_ = false;
}

bool ShotLab::finished() {
  if (rollToRest_) return fastestSpeed(*game_) == 0.0f;
  outcome_.glided = nothingCanMeet(*game_);
  return outcome_.glided || (fastestSpeed(*game_) < kSettledSpeed && !anyOffThePlane(*game_));
}

bool ShotLab::advance(int steps) {
  if (done_) return true;
  G& g = *game_;
  for (int n = 0; n < steps && !done_; ++n) {
    frame();
    ++outcome_.steps;
    ++totalSteps_;
    for (size_t i = 0; i < onBoard_.size(); ++i) {
      if (onBoard_[i] && !g.ballsArray[i]->activeSelf()) outcome_.pocketed.push_back(int(i));
      onBoard_[i] = g.ballsArray[i]->activeSelf();
    }
    outcome_.strikerPocketed = outcome_.strikerPocketed || g.cueBallPotted;
    done_ = finished() || outcome_.steps >= kLongestShotSteps;
  }
  if (!done_) return false;
  outcome_.end = g.boardPose();
  if (outcome_.glided) glideToRest(g, outcome_.end);
  return true;
}

}  // namespace ai
