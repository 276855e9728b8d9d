// One frame of scrolling the real level map: the main-menu scene with every
// screen, a current database of 200 levels of 10 questions (clues drawn as
// emoji sprites, a mix of open, done and locked levels), the list flung so
// that it moves every frame. The frame includes recycling and configuring
// cells, layout and the change list.
//
//   build/release/bench/LevelMapBench --benchmark_min_time=0.01
#include <benchmark/benchmark.h>

#include <string>

#include "content/GameData.h"
#include "core/LevelsDataBase.h"
#include "platform/ScrollView.h"
#include "platform/headless/TestDriver.h"
#include "progression/CelebScreenView.h"
#include "progression/LevelsScreenView.h"
#include "progression/LevelsScrollRect.h"
#include "progression/MainMenuView.h"

namespace marbleth {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kLevels = 200;

void MakeDataBase() {
  GameData::ResetForTests();
  GameData& data = GameData::Instance();
  data.isFinishTutorial = true;
  LevelsDataBase db;
  for (int i = 0; i < kLevels; ++i) {
    LevelProgress level;
    level.levelNum = i + 1;
    level.levelState = i < 40   ? LevelState::done
                       : i < 60 ? LevelState::progress
                                : LevelState::locked;
    level.starAmount = i * 6;
    level.coinAmount = 50 + i;
    level.doneCount = i % 10;
    for (int q = 0; q < 10; ++q) {
      QuestionProgress question;
      question.questionText = q % 2 ? "\xF0\x9F\x98\x80,\xF0\x9F\x98\x81,\xF0\x9F\x94\xA5"
                                    : "\xF0\x9F\x8D\x8E,\xF0\x9F\x8C\x8D";
      level.levels.push_back(question);
    }
    db.levelProgresses.push_back(level);
  }
  data.levelsDataBase = {db};
}

void BM_LevelMapScrollFrame(benchmark::State& state) {
  TestDriver driver;
  MakeDataBase();
  LevelsScreenView::RegisterTemplates();
  CelebScreenView::RegisterTemplates();
  Engine& engine = driver.engine();
  engine.RegisterScene(2, &MainMenuView::BuildScene);
  engine.LoadSceneAsync(2);
  driver.StepFrames(3);
  LevelsScrollRect* list = LevelsScrollRect::Instance;
  if (!list || !list->_recyclableScrollRect) {
    state.SkipWithError("the level map did not load");
    return;
  }
  ScrollView& scroll = *list->_recyclableScrollRect;
  engine.TakeChangeList();

  size_t bytes = 0;
  for (auto _ : state) {
    // Back and forth over the whole map, never resting.
    if (scroll.velocity().y == 0 || scroll.verticalNormalizedPosition() <= 0.05f ||
        scroll.verticalNormalizedPosition() >= 0.95f) {
      const bool down = scroll.verticalNormalizedPosition() > 0.5f;
      scroll.SetVerticalNormalizedPosition(down ? 0.94f : 0.06f);
      scroll.SetVelocity({0, down ? -6000.f : 6000.f});
    }
    engine.Frame(kFrame);
    std::string changes = engine.TakeChangeList();
    if (changes.empty()) {
      state.SkipWithError("a scrolling frame sent nothing");
      break;
    }
    bytes += changes.size();
    benchmark::DoNotOptimize(changes);
  }
  state.counters["live_cells"] = static_cast<double>(scroll.VisibleItems().size());
  state.counters["list_bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  GameData::ResetForTests();
}

BENCHMARK(BM_LevelMapScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace marbleth
