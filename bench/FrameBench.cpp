// One engine frame (updates, routines, layout, change list) of a 2,000-node
// screen: panels of rows laid out by layout groups, each row holding buttons
// with labels, icons, texts and a badge, a few behaviours updating every
// frame and idle animators. Also: 200 writes each followed by a read of a
// laid-out size on a 1,400-node screen, as a screen builder measuring texts
// and rows does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Engine.h"

namespace marbleth {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kPanels = 10;
constexpr int kPanelsOfTheReadScreen = 7;  // about 1,400 nodes
constexpr int kRowsPerPanel = 22;

// Counts whole seconds of frame time, as the screens' countdowns do; changes
// nothing visible.
class Ticker : public Behaviour {
 public:
  void Update(float dt) override {
    oneSec_ += dt;
    if (oneSec_ >= 1.f) {
      oneSec_ -= 1.f;
      ++ticks_;
    }
  }

 private:
  float oneSec_ = 0;
  int ticks_ = 0;
};

// Changes `count` of the screen's nodes every frame, each to a value it has
// not had before: 40% label texts, 30% image fill amounts, 30% positions of
// badges (which moves their rectangles and so makes the frame lay out).
class Changer : public Behaviour {
 public:
  std::vector<Node*> labels, images, badges;
  int count = 0;

  void Update(float) override {
    if (count == 0) return;
    ++frame_;
    const int texts = count * 4 / 10, fills = count * 3 / 10, moves = count - texts - fills;
    for (int i = 0; i < texts; ++i) {
      Pick(labels, i)->text()->SetText(std::to_string(frame_ * 1000 + static_cast<size_t>(i)));
    }
    for (int i = 0; i < fills; ++i) {
      Pick(images, i)->image()->SetFillAmount(static_cast<float>(frame_ % 1000) / 1000.f);
    }
    for (int i = 0; i < moves; ++i) {
      Pick(badges, i)->SetAnchoredPosition({static_cast<float>(frame_ % 1000), 0});
    }
  }

 private:
  Node* Pick(const std::vector<Node*>& nodes, int i) const {
    return nodes[(frame_ * 37 + static_cast<size_t>(i)) % nodes.size()];
  }
  size_t frame_ = 0;
};

Node* MakeText(Node* parent, const std::string& name, const std::string& text) {
  Node* n = parent->CreateChild(name);
  n->SetStretch();
  Text* t = n->AddText();
  t->SetText(text);
  t->SetAutoSize(true);
  return n;
}

Node* MakeButton(Node* parent, const std::string& name, Changer& changer) {
  Node* n = parent->CreateChild(name);
  n->SetSizeDelta({160, 70});
  n->AddImage()->SetSprite("button");
  n->AddButton()->AddListener([] {});
  changer.labels.push_back(MakeText(n, "Label", name));
  return n;
}

Node* MakeRow(Node* panel, int index, Changer& changer) {
  Node* row = panel->CreateChild("Row" + std::to_string(index));
  row->SetSizeDelta({1000, 80});
  LayoutGroup* g = row->AddLayoutGroup(LayoutKind::Horizontal);
  g->SetSpacing(12);
  g->SetPadding({10, 10, 5, 5});
  g->SetChildAlignment(TextAlignment::Left);
  MakeButton(row, "Play", changer);
  MakeButton(row, "Info", changer);
  Node* icon = row->CreateChild("Icon");
  icon->SetSizeDelta({64, 64});
  Image* im = icon->AddImage();
  im->SetSprite("star");
  im->SetFillMethod(FillMethod::Horizontal);
  im->SetRaycastTarget(false);
  changer.images.push_back(icon);
  Node* title = row->CreateChild("Title");
  title->SetSizeDelta({400, 64});
  title->AddText()->SetText("Level " + std::to_string(index));
  changer.labels.push_back(title);
  Node* badge = row->CreateChild("Badge");
  badge->SetIgnoreLayout(true);
  badge->SetFixed({1, 1}, {40, 40});
  badge->AddImage()->SetSprite("badge");
  changer.badges.push_back(badge);
  changer.labels.push_back(MakeText(badge, "Count", "3"));
  return row;
}

size_t CountNodes(Node* n) {
  size_t count = 1;
  for (auto& c : n->Children()) count += CountNodes(c.get());
  return count;
}

// A fresh engine holding the screen, with the first (full) change list taken.
Changer& BuildScreen(int changesPerFrame, int panels = kPanels) {
  Engine::Reset();
  Engine& engine = Engine::Get();
  Changer* changer = nullptr;
  engine.Instantiate(
      [&](Node* parent) {
        Node* screen = parent->CreateChild("Screen");
        screen->SetStretch();
        changer = screen->AddBehaviour<Changer>();
        for (int p = 0; p < panels; ++p) {
          Node* panel = screen->CreateChild("Panel" + std::to_string(p));
          panel->SetFixed({0.5f, 1}, {1040, 1900}, {0, -10});
          LayoutGroup* g = panel->AddLayoutGroup(LayoutKind::Vertical);
          g->SetSpacing(4);
          panel->AddBehaviour<Ticker>();
          Animator* animator = panel->AddAnimator();  // idle, as a pop-up's
          animator->AddClip("fade", {0.3f, [](Node*, float) {}, ""});
          for (int r = 0; r < kRowsPerPanel; ++r) MakeRow(panel, r, *changer);
        }
        return screen;
      },
      engine.sceneRoot());
  changer->count = changesPerFrame;
  engine.Frame(kFrame);
  engine.TakeChangeList();
  return *changer;
}

void RunFrames(benchmark::State& state, int changesPerFrame) {
  BuildScreen(changesPerFrame);
  Engine& engine = Engine::Get();
  size_t nodes = CountNodes(engine.root());
  size_t bytes = 0;
  for (auto _ : state) {
    engine.Frame(kFrame);
    std::string list = engine.TakeChangeList();
    if (changesPerFrame == 0 && !list.empty()) {
      state.SkipWithError(("an unchanged frame sent changes: " + list.substr(0, 200)).c_str());
      break;
    }
    if (changesPerFrame > 0 && list.empty()) {
      state.SkipWithError("a changed frame sent nothing");
      break;
    }
    bytes += list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["list_bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  Engine::Reset();
}

void BM_FrameUnchanged(benchmark::State& state) {
  RunFrames(state, 0);
}
void BM_Frame100Changed(benchmark::State& state) {
  RunFrames(state, 100);
}

// 200 pairs of a write (a title's width) and a read of a laid-out width in
// the same row, between two frames.
void BM_WriteReadPairs(benchmark::State& state) {
  Changer& changer = BuildScreen(0, kPanelsOfTheReadScreen);
  Engine& engine = Engine::Get();
  size_t nodes = CountNodes(engine.root());
  std::vector<Node*> titles;
  for (Node* n : changer.labels) {
    if (n->Name() == "Title") titles.push_back(n);
  }
  float width = 400;
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < 200; ++i) {
      Node* title = titles[static_cast<size_t>(i * 7) % titles.size()];
      width = width >= 420 ? 400 : width + 1;
      title->SetSizeDelta({width, 64});
      sum += title->Width();
    }
    benchmark::DoNotOptimize(sum);
    engine.Frame(kFrame);
    benchmark::DoNotOptimize(engine.TakeChangeList());
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  Engine::Reset();
}

BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteReadPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame100Changed)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace marbleth
