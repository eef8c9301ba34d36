/*
 * Plays one level at a time by turning the game's state into pointer events. Expect loads the
 * level's map and clears what the previous run left; PumpFrame then waits until the game holds
 * that level ready and builds the strategy, planner and cell view on the first ready frame. After
 * the settling frames, each frame copies the liquid and the wanted items, asks the strategy for a
 * turn and queues the planner's answer. A run ends in Finish, on completion or when the frame
 * budget is spent, and PumpFrame then stays idle until Expect succeeds again.
 */
#include "level/autoplay/game_bot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "engine/gfx/camera.h"
#include "engine/physics2d/physics2d.h"
#include "engine/gfx/screen.h"
#include "engine/input/input_event.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_filter2d.h"
#include "engine/physics2d/layer_mask.h"
#include "fluid/fluid.h"
#include "level/check_points.h"
#include "level/crystal.h"
#include "level/game.h"
#include "level/hidden_coin.h"
#include "level/key.h"
#include "level/level_layers.h"
#include "level/level_manager.h"
#include "level/level_object.h"
#include "level/star.h"
#include "level/touch_input.h"

namespace fm::autoplay {
namespace {

// CountLost only asks whether there is a hit at all, so a few slots are enough.
constexpr std::size_t kMaxHits = 4;
constexpr float kFramesPerSecond = 60.0f;

// Names of different lengths compare unequal, because both ends are passed. The cast matters:
// std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// Takes only the turn about z and the x scale, so the level is treated as flat and evenly scaled.
LevelPose PoseOf(const LevelObject& level) {
  const Transform& root = level.transform();
  return {Vector2(root.position()), root.eulerAngles().z, root.localScale().x};
}

ScreenView ViewOf(const Camera& camera) {
  return {Vector2(camera.transform().position()), camera.orthographicSize(), static_cast<float>(Screen::width()),
          static_cast<float>(Screen::height())};
}

}  // namespace

// The game's progress grid as the strategy asks about it.
class GameBot::GameCells final : public CellRecord {
 public:
  // Keeps a reference, so the view must not be used after the level's grid is gone; Expect drops
  // it and StartPlaying makes a new one.
  explicit GameCells(const CheckPoints& grid) : grid_(grid) {}
  // Before the grid is built (its first frame) every cell still counts as undone.
  bool IsUndone(CheckPointGrid::CellPos cell) const override {
    return grid_.CheckPointsCount == 0 || grid_.HasCell({cell.x, cell.y});
  }

 private:
  const CheckPoints& grid_;
};

GameBot::GameBot(std::filesystem::path levelsFolder, int maxFrames)
    : levelsFolder_(std::move(levelsFolder)), maxFrames_(maxFrames) {}

// Defined here because GameCells is complete only in this file, and destroying its unique_ptr
// needs the complete type.
GameBot::~GameBot() = default;

kit::Status GameBot::Expect(const std::string& name) {
  // The game takes a level's name in any letter case; its files carry the catalogue's spelling.
  const int index = LevelManager::FindLevelIndex(name);
  // A name the catalogue does not know is tried as a file name just as it was given.
  const std::string_view file = index >= 0 ? LevelManager::Levels()[static_cast<std::size_t>(index)] : name;
  auto map = LoadLevelMap(levelsFolder_, file);
  // Returning before any member is assigned leaves the previous run's state and result as they
  // were when the map cannot be loaded.
  if (!map.IsOk()) return kit::Status::Failure(map.Error());
  map_ = std::move(map).Value();
  maze_ = MazeGeometry(map_->paths);
  expected_ = name;
  strategy_.reset();
  planner_.reset();
  cells_.reset();
  key_ = nullptr;
  playing_ = false;
  finished_ = false;
  frames_ = 0;
  unanswered_ = 0;
  askedTurn_ = false;
  result_ = LevelResult{name};
  return kit::StatusOk();
}

// The name check keeps the bot from playing a level that is still open from before, while the
// expected one has yet to load.
bool GameBot::LevelReady(const Game& game) const {
  const bool waitingOrPlaying = game.CurrentState == Game::GameState::LevelIsWaiting ||
                                game.CurrentState == Game::GameState::LevelIsPlaying;
  return waitingOrPlaying && game.LoadedLevel && game.checkPoints() != nullptr && game.fluid &&
         SameName(game.CurrentLevelInfo.name, expected_);
}

void GameBot::StartPlaying(Game& game) {
  strategy_ = std::make_unique<AutoplayStrategy>(*map_);
  const TouchInput* dragArea = FindObjectOfType<TouchInput>();
  // With no drag area in the scene, the planner is centred on the origin.
  planner_ = std::make_unique<DragPlanner>(dragArea != nullptr ? dragArea->centerOfScreen() : Vector2(0.0f));
  cells_ = std::make_unique<GameCells>(*game.checkPoints());
  key_ = game.LoadedLevel->GetComponentInChildren<Key>();
  playing_ = true;
}

void GameBot::GatherItems(const Game& game) {
  items_.clear();
  // On a quest level only the next crystal is offered, one at a time; coins and the key are left
  // out.
  if (game.CurrentLevelInfo.QuestLevel) {
    const Crystal* next = game.LoadedLevel->GetNextQuestItem();
    if (next != nullptr && next->gameObject().activeInHierarchy()) items_.push_back({Vector2(next->transform().position())});
    return;
  }
  for (const Ref<Star>& coin : game.coins)
    if (coin && !coin->Collected && coin->gameObject().activeInHierarchy()) items_.push_back({Vector2(coin->transform().position())});
  if (key_ && !key_->isCollected() && key_->gameObject().activeInHierarchy())
    items_.push_back({Vector2(key_->transform().position())});
}

void GameBot::Send(const PointerCommand& command) {
  InputEvent event;
  event.position = command.position;
  switch (command.kind) {
    case PointerCommand::Kind::None:
      return;
    case PointerCommand::Kind::Press:
      // A press goes out as two events at one position, so the pointer is already at the spot when
      // it goes down.
      event.type = InputEvent::Type::PointerMove;
      Input::Enqueue(event);
      event.type = InputEvent::Type::PointerDown;
      break;
    case PointerCommand::Kind::Move:
      event.type = InputEvent::Type::PointerMove;
      break;
    case PointerCommand::Kind::Release:
      event.type = InputEvent::Type::PointerUp;
      break;
  }
  Input::Enqueue(event);
}

void GameBot::CopyParticles(const Fluid& fluid) {
  particles_.resize(static_cast<std::size_t>(fluid.particlesCount));
  for (std::size_t i = 0; i < particles_.size(); ++i) particles_[i] = {fluid.particles[i].pos.x, fluid.particles[i].pos.y};
}

void GameBot::Play(Game& game) {
  CopyParticles(*game.fluid);
  GatherItems(game);
  const Observation seen{PoseOf(*game.LoadedLevel), particles_, items_, game.CurrentLevelInfo.QuestLevel, cells_.get()};
  const Action action = strategy_->Decide(seen);
  // A held drag that turns nothing frame after frame was never taken: start it again.
  unanswered_ = askedTurn_ && seen.level.rotation == lastAngle_ ? unanswered_ + 1 : 0;
  lastAngle_ = seen.level.rotation;
  if (unanswered_ > kUnansweredFrames) {
    unanswered_ = 0;
    // Clearing this makes the next frame start its count from zero, as no turn is pending after a
    // lift.
    askedTurn_ = false;
    Send(planner_->Lift());
    return;
  }
  const PointerCommand command = planner_->Plan(action.rotation, ViewOf(*game.MainCamera));
  // Presses, lifts and turns within the dead zone are not expected to move the level, so they
  // never count as unanswered.
  askedTurn_ = command.kind == PointerCommand::Kind::Move && std::abs(action.rotation) > DragPlanner::kDeadZone;
  Send(command);
}

int GameBot::CountLost(const Game& game) const {
  const LevelPose pose = PoseOf(*game.LoadedLevel);
  // Solid ground: the maze and its pieces, on the walls' layer, where they stand now.
  Physics2D::SyncTransforms();
  ContactFilter2D solid;
  solid.SetLayerMask(LayerMask(LayerMask::LayerBit(kCollidersLayer)));
  std::array<Collider2D*, kMaxHits> hits{};
  int lost = 0;
  for (const Vector2 p : particles_) {
    // The finite checks come first, so a broken position never reaches the outline test. A
    // particle outside skips the overlap query and is counted once.
    const bool outside = !std::isfinite(p.x) || !std::isfinite(p.y) || !maze_.InsideOutline(pose.ToLevel(p));
    lost += outside || Collider2D::OverlapCircle(p, 0.0f, solid, hits) > 0 ? 1 : 0;
  }
  return lost;
}

void GameBot::Finish(Game& game, bool completed) {
  // Without this lift the finger would stay down after the run, into whatever the game shows next.
  if (planner_ && planner_->held()) Send(planner_->Lift());
  // Play does not run on the finishing frame, so CountLost needs a fresh copy of the liquid.
  CopyParticles(*game.fluid);
  result_.completed = completed;
  result_.frames = frames_;
  result_.seconds = static_cast<float>(frames_) / kFramesPerSecond;
  int coins = 0;
  for (const Ref<Star>& coin : game.coins) coins += coin && coin->Collected ? 1 : 0;
  // Decided before hidden coins are added, so they cannot make up for missing ones: 2 of 3 coins
  // plus 1 hidden coin gives 3, yet a coin is still missing.
  const bool coinsMissing = coins < static_cast<int>(game.coins.size());
  for (const Ref<HiddenCoin>& coin : game.hiddenCoins) coins += coin && coin->Collected ? 1 : 0;
  // The reach, held at 99 while coins are missing as the level HUD shows it.
  const CheckPoints* grid = game.checkPoints();
  const int reach = grid != nullptr ? grid->ProgressInPercents() : 0;
  // A reach of 100 with a coin missing becomes 99, while 80 stays 80. Quest levels keep their
  // reach unchanged.
  result_.progress = !game.CurrentLevelInfo.QuestLevel && coinsMissing && reach >= 100 ? 99 : reach;
  result_.lost = CountLost(game);
  result_.coins = coins;
  result_.keys = key_ && key_->isCollected() ? 1 : 0;
  result_.crystals = game.LoadedLevel->GetCollectedQuestItemsCount();
  playing_ = false;
  finished_ = true;
}

void GameBot::PumpFrame() {
  Game* game = Game::Instance();
  if (finished_ || game == nullptr) return;
  // Tested before LevelReady, which refuses the completed state. Requiring playing_ keeps an
  // earlier level's completion from ending this run.
  if (playing_ && game->CurrentState == Game::GameState::LevelCompleted) {
    Finish(*game, true);
    return;
  }
  if (!LevelReady(*game)) return;
  if (!playing_) StartPlaying(*game);
  // Checked before counting, so a run that times out reports exactly maxFrames_ frames.
  if (frames_ >= maxFrames_) {
    Finish(*game, false);
    return;
  }
  ++frames_;
  // Settling frames count towards the budget but send nothing; the first Play comes on frame 16.
  if (frames_ > kSettleFrames) Play(*game);
}

}  // namespace fm::autoplay
