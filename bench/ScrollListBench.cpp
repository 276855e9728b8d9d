// A scrolling frame of a level map: a recycling list of 200 rows (a button
// with a label, a star bar and a lock per row) in a viewport, flung so that
// it moves every frame; the frame includes recycling, layout and the change
// list. The argument adds that many nodes of other screens, hidden, to the
// scene (the main menu keeps every screen in one scene).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/Engine.h"
#include "platform/ScrollView.h"

namespace marbleth {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kItems = 200;

Node* MakeRow(Node* parent) {
  Node* row = parent->CreateChild("Level");
  row->AddImage()->SetSprite("row");
  LayoutGroup* g = row->AddLayoutGroup(LayoutKind::Horizontal);
  g->SetSpacing(24);
  g->SetPadding({24, 24, 16, 16});
  g->SetChildAlignment(TextAlignment::Left);
  Node* play = row->CreateChild("Play");
  play->SetSizeDelta({400, 120});
  play->AddImage()->SetSprite("button");
  play->AddButton()->AddListener([] {});
  Node* label = play->CreateChild("Label");
  label->SetStretch();
  label->AddText()->SetAutoSize(true);
  Node* stars = row->CreateChild("Stars");
  stars->SetSizeDelta({300, 60});
  Image* bar = stars->AddImage();
  bar->SetSprite("stars");
  bar->SetFillMethod(FillMethod::Horizontal);
  Node* lock = row->CreateChild("Lock");
  lock->SetSizeDelta({100, 100});
  lock->AddImage()->SetSprite("lock");
  return row;
}

void Configure(Node* row, int index) {
  row->Child(0)->Child(0)->text()->SetText("Level " + std::to_string(index + 1));
  row->Child(1)->image()->SetFillAmount(static_cast<float>(index % 4) / 3.f);
  row->Child(2)->SetActive(index > 20);
}

size_t CountNodes(Node* n) {
  size_t count = 1;
  for (auto& c : n->Children()) count += CountNodes(c.get());
  return count;
}

// Hidden screens: rows of five nodes, about `nodes` in all.
void AddHiddenScreens(Node* scene, int64_t nodes) {
  Node* screens = scene->CreateChild("OtherScreens");
  screens->SetStretch();
  screens->SetActive(false);
  for (int64_t made = 1; made < nodes; made += 5) {
    Node* row = screens->CreateChild("Row");
    row->SetSizeDelta({1000, 100});
    for (int i = 0; i < 4; ++i) row->CreateChild("Part")->AddImage();
  }
}

void BM_ScrollingListFrame(benchmark::State& state) {
  Engine::Reset();
  Engine& engine = Engine::Get();
  AddHiddenScreens(engine.sceneRoot(), state.range(0));
  Node* view = engine.sceneRoot()->CreateChild("LevelMap");
  view->SetStretch(0, 0, 300, 100);
  view->SetMask(true);
  view->AddImage();
  Node* content = view->CreateChild("Content");
  auto* scroll = view->AddBehaviour<ScrollView>();
  scroll->horizontal = false;
  scroll->SetContent(content);
  ScrollView::ListLayout layout;
  layout.cellExtent = 160;
  layout.spacing = 24;
  layout.paddingStart = 40;
  layout.paddingEnd = 40;
  scroll->SetList({[] { return kItems; }, &MakeRow, &Configure}, layout);
  engine.Frame(kFrame);
  engine.TakeChangeList();

  size_t bytes = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // Back and forth over the whole map, never resting.
    if (scroll->velocity().y == 0 || scroll->verticalNormalizedPosition() <= 0.05f ||
        scroll->verticalNormalizedPosition() >= 0.95f) {
      bool down = scroll->verticalNormalizedPosition() > 0.5f;
      scroll->SetVerticalNormalizedPosition(down ? 0.94f : 0.06f);
      scroll->SetVelocity({0, down ? -6000.f : 6000.f});
    }
    engine.Frame(kFrame);
    std::string list = engine.TakeChangeList();
    if (list.empty()) {
      state.SkipWithError("a scrolling frame sent nothing");
      break;
    }
    bytes += list.size();
    ++frames;
    benchmark::DoNotOptimize(list);
  }
  state.counters["nodes"] = static_cast<double>(CountNodes(engine.root()));
  state.counters["list_bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  Engine::Reset();
}

BENCHMARK(BM_ScrollingListFrame)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace marbleth
