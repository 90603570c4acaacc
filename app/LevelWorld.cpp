#include "app/LevelWorld.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "app/ProgramSetup.h"
#include "game/core/GameManager.h"
#include "game/core/Jov_CannonController.h"
#include "game/core/Jov_GameEvents.h"
#include "game/core/Jov_InGameUI.h"
#include "game/core/LevelSettle.h"
#include "game/core/Player.h"
#include "game/core/PlayerControl.h"
#include "game/core/ShotTrail.h"
#include "game/objects/CutMouse.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace rc::app {

namespace {

constexpr float kDt = 1.0f / 60;

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

uint64_t hashText(const std::string& s) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
  return h;
}

// What the level is made of now: every live object's name and whether it is on, bodies at a rough place
// (half a unit), and the counts. Two plays that end on the same signature lead to the same futures.
void sign(const SceneObject& o, uint64_t& h) {
  if (o.pendingDestroy()) return;
  // A fading shot trail is only a picture: a shot that reached nothing must leave the signature unchanged.
  if (o.getComponent<ShotTrail>()) return;
  h = mix(h, hashText(o.name()));
  h = mix(h, o.activeSelf() ? 1 : 2);
  if (!o.activeSelf()) return;
  if (o.getComponent<Body>()) {
    Vec3 p = o.placement().position();
    h = mix(h, static_cast<uint64_t>(static_cast<int64_t>(std::lround(p.x * 2))));
    h = mix(h, static_cast<uint64_t>(static_cast<int64_t>(std::lround(p.y * 2))));
  }
  for (const auto& child : o.children()) sign(*child, h);
}

}  // namespace

LevelWorld::LevelWorld(const std::string& assetDir, const std::string& level) : settings_(kScratchKind), level_(level) {
  PlatformOptions options;
  options.settingsPath = settings_.file("settings.db");
  engine_ = makeEngine(assetDir, true, {1280, 720}, options);
  // Nothing of a solver's world is kept, and a world may be forked (FreshWorlds): no open database.
  if (auto* store = engine_->service<SettingsStore>()) store->keepInMemory();
  if (engine_->project().sceneIndex(level) < 0)
    throw std::runtime_error("no scene named '" + level + "' in the scene list");
  restart();
  GameManager* gm = engine_->findObjectOfType<GameManager>();
  // The standard gun, or a cannon variant: either way shots leave along the line from its pivot to the finger.
  SceneObject* pivot = nullptr;
  if (PlayerControl* gun = engine_->findObjectOfType<PlayerControl>()) pivot = gun->CannonDir.get();
  if (!pivot)
    if (auto* cannon = engine_->findObjectOfType<Jov_CannonController>()) pivot = cannon->CannonDir.get();
  // The click gun turns about its own place toward the finger and fires on the press there.
  if (!pivot)
    if (auto* click = engine_->findObjectOfType<Player>()) pivot = &click->object();
  if (!gm || !pivot) throw std::runtime_error("'" + level + "' has no GameManager and gun: not a level");
  budget_ = gm->currentShot;
  hasCutter_ = engine_->findObjectOfType<CutMouse>() != nullptr;
  pivot_ = pivot->placement().position().xy();
  Camera* cam = Camera::main(*engine_);
  if (!cam) throw std::runtime_error("'" + level + "' has no main camera");
  Vec2 c = cam->object().placement().position().xy();
  float halfH = cam->orthographicSize * 0.96f;
  float halfW = halfH * 1280.0f / 720.0f;
  viewMin_ = {c.x - halfW, c.y - halfH};
  viewMax_ = {c.x + halfW, c.y + halfH};
}

LevelWorld::~LevelWorld() { endPlay(); }

void LevelWorld::removeSettingsLeftBy(int pid) { ScratchFolder::removeLeftBy(kScratchKind, pid); }

void LevelWorld::restart() {
  engine_->resetClock();
  if (!engine_->loadSceneNow(level_)) throw std::runtime_error("the scene '" + level_ + "' did not load");
}

Vec2 LevelWorld::aimFor(float degrees) const {
  const float r = degrees * 3.14159265358979f / 180;
  Vec2 d{std::cos(r), std::sin(r)};
  // The farthest point of the line inside the view: the finger's error matters least there.
  float t = 1e9f;
  auto limit = [&](float from, float dir, float lo, float hi) {
    if (dir > 1e-6f) t = std::min(t, (hi - from) / dir);
    else if (dir < -1e-6f) t = std::min(t, (lo - from) / dir);
  };
  limit(pivot_.x, d.x, viewMin_.x, viewMax_.x);
  limit(pivot_.y, d.y, viewMin_.y, viewMax_.y);
  t = std::max(0.5f, t * 0.97f);
  // Not on a button of the HUD (the corners hold the sound and restart buttons): a finger there presses the
  // button as well as aiming. Pulled in along the line until what the press reaches is what the middle of
  // the view reaches.
  while (t > 0.5f && !reachesTheOpenView(pivot_ + d * t)) t -= 0.1f;
  t = std::max(0.5f, t);
  // Rounded to what a scenario file keeps, so the written win is the one played.
  auto keep = [](float v) { return std::round(v * 1000) / 1000; };
  return {keep(pivot_.x + d.x * t), keep(pivot_.y + d.y * t)};
}

bool LevelWorld::reachesTheOpenView(Vec2 world) const {
  const UiSystem* ui = engine_->service<UiSystem>();
  const Camera* cam = Camera::main(*engine_);
  if (!ui || !cam) return true;
  const Vec2 c = (viewMin_ + viewMax_) * 0.5f;
  return ui->targetAt(cam->worldToScreen(Vec3{world.x, world.y, 0}).xy()) ==
         ui->targetAt(cam->worldToScreen(Vec3{c.x, c.y, 0}).xy());
}

// The state of the play in progress: kept between playUntil and playOn, and copied whole into a process forked
// between them.
struct LevelWorld::Play {
  // The first outcome raised decides, as on the in-game UI.
  PlayOutcome raised = PlayOutcome::Open;
  int raisedFrame = 0;
  int firstFrame = 0;  // the engine's frame count at the play's frame 1
  int frame = 0;       // the last frame played
  size_t next = 0;     // the first shot not yet released
  int restFrames = 0;
  bool over = false;  // the outcome, or the settling, ended the play
  Camera* camera = nullptr;
  PlayResult result;
};

void LevelWorld::startPlay() {
  endPlay();
  engine_->random().seed(0);  // as `ricochet run` does: the written scenario replays this very play
  restart();
  play_ = std::make_unique<Play>();
  Play* p = play_.get();
  Engine* e = engine_.get();
  Jov_GameEvents::OnGameComplete.connect(this, [p, e](const void*, const void*) {
    if (p->raised == PlayOutcome::Open)
      p->raised = PlayOutcome::Won, p->raisedFrame = static_cast<int>(e->frameCount());
  });
  Jov_GameEvents::OnGameOver.connect(this, [p, e](const void*, const void*) {
    if (p->raised == PlayOutcome::Open)
      p->raised = PlayOutcome::Lost, p->raisedFrame = static_cast<int>(e->frameCount());
  });
  p->firstFrame = static_cast<int>(e->frameCount()) + 1;
  p->camera = Camera::main(*e);
}

void LevelWorld::endPlay() {
  if (!play_) return;
  Jov_GameEvents::OnGameComplete.disconnect(this);
  Jov_GameEvents::OnGameOver.disconnect(this);
  play_.reset();
}

// The finger's part of a frame: what the shots press, move and lift on it.
void LevelWorld::feedInput(const std::vector<SolverShot>& shots, int frame) {
  Input& input = engine_->input();
  Camera* cam = play_->camera;
  auto screen = [&](Vec2 w) { return cam ? cam->worldToScreen(Vec3{w.x, w.y, 0}).xy() : w; };
  for (size_t i = play_->next; i < shots.size(); ++i) {
    const SolverShot& s = shots[i];
    const int k = static_cast<int>(s.path.size());
    if (k == 0) {
      if (s.frame - 2 == frame) input.pointerDown(screen(s.aim));
    } else {
      const int step = frame - (s.frame - k - 1);  // 0: down on path[0]; 1..k-1: the path; k: the aim
      if (step == 0) input.pointerDown(screen(s.path[0]));
      else if (step > 0 && step < k) input.pointerMove(screen(s.path[static_cast<size_t>(step)]));
      else if (step == k) input.pointerMove(screen(s.aim));
    }
    if (s.frame == frame) {
      input.pointerUp(screen(s.aim));
      play_->next = i + 1;
    }
  }
}

void LevelWorld::advance(const std::vector<SolverShot>& shots, int lastRelease, int stopAfter) {
  Engine& e = *engine_;
  Play& p = *play_;
  PlayResult& r = p.result;
  while (!p.over && p.frame < stopAfter) {
    const int frame = ++p.frame;
    feedInput(shots, frame);
    e.frame(kDt);
    const int now = static_cast<int>(e.frameCount()) - p.firstFrame + 1;
    if (p.raised == PlayOutcome::Lost) {
      r.outcome = PlayOutcome::Lost;
      r.endFrame = now;
      p.over = true;
    } else if (p.raised == PlayOutcome::Won) {
      SceneObject* panel = e.findIncludingInactive("LevelCompletePanel");
      if (panel && panel->activeInHierarchy()) {
        SceneObject* lost = e.findIncludingInactive("GameOverPanel");
        r.outcome = lost && lost->activeInHierarchy() ? PlayOutcome::Lost : PlayOutcome::Won;
        r.endFrame = now;
        p.over = true;
      } else if (now - (p.raisedFrame - p.firstFrame + 1) > kPanelWaitFrames) {
        r.outcome = PlayOutcome::Lost;  // won in the counts but the player never saw it
        r.endFrame = now;
        p.over = true;
      }
    } else if (frame >= lastRelease) {
      if (LevelSettle::atRest(e)) ++p.restFrames;
      else p.restFrames = 0;
      // Rest for a fifth of a second means nothing is on its way; the cap ends plays that never rest.
      if (p.restFrames >= 12 || frame - lastRelease >= kSettleCapFrames) {
        r.restless = p.restFrames < 12;
        r.endFrame = now;
        r.settledFrame = frame;
        p.over = true;
      }
    }
  }
}

PlayResult LevelWorld::finishPlay() {
  Engine& e = *engine_;
  PlayResult r = play_->result;
  if (GameManager* gm = e.findObjectOfType<GameManager>()) {
    r.enemiesLeft = gm->StickManCount;
    r.shotsLeft = gm->currentShot;
    r.lossReason = gm->lossReason;
  }
  if (r.settledFrame == 0) r.settledFrame = r.endFrame;
  // The shots left stay out: a shot that reached nothing leaves the signature its parent had.
  uint64_t h = mix(0, static_cast<uint64_t>(r.enemiesLeft));
  for (SceneObject* root : e.roots()) sign(*root, h);
  r.signature = h;
  endPlay();
  return r;
}

PlayResult LevelWorld::play(const std::vector<SolverShot>& shots) {
  startPlay();
  advance(shots, shots.empty() ? 0 : shots.back().frame, INT_MAX);
  return finishPlay();
}

void LevelWorld::playUntil(const std::vector<SolverShot>& shots, int frame) {
  startPlay();
  // No settling is looked for before the last release, which comes after `frame`.
  advance(shots, INT_MAX, frame);
}

PlayResult LevelWorld::playOn(const std::vector<SolverShot>& shots) {
  if (!play_) throw std::logic_error("LevelWorld::playOn without playUntil");
  advance(shots, shots.empty() ? 0 : shots.back().frame, INT_MAX);
  return finishPlay();
}

int LevelWorld::firstInputFrame(const SolverShot& shot) {
  return shot.path.empty() ? shot.frame - 2 : shot.frame - static_cast<int>(shot.path.size()) - 1;
}

}  // namespace rc::app
