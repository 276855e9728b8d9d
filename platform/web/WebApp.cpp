#include "platform/web/WebApp.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "content/GameSetup.h"
#include "platform/Engine.h"
#include "platform/HttpDocumentStore.h"
#include "platform/Platform.h"
#include "presentation/CanvasAdjust.h"

namespace marbleth {

namespace {

// Longest frame step handed to the game, so a tab that was in the
// background does not jump timers and tweens by minutes in one frame.
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
// Moves shorter than this (canvas units) leave a press a tap.
constexpr float kTapSlop = 10.f;
// Where a cancelled press is released: on no node, so it fires nothing.
constexpr Vec2 kNowhere{-100000.f, -100000.f};

// clang-format off
EM_JS(void, mb_js_renderer_start, (), {
  const root = globalThis.marbleth;
  if (!root || !root.renderer) throw new Error("marbleth: renderer.js is not loaded");
  root.renderer.start(Module);
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_render, (const char* json, int length), {
  globalThis.marbleth.renderer.apply(UTF8ToString(json, length));
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_booted, (), {
  globalThis.marbleth.booted = true;
  document.documentElement.dataset.booted = "1";
});
// clang-format on

}  // namespace

WebApp& WebApp::Get() {
  static WebApp app;
  return app;
}

void WebApp::Start() {
  PlatformServices s;
  s.clock = &clock_;
  s.random = &random_;
  s.files = &files_;
  s.http = &http_;
  // The game's own service, on the page's origin.
  static HttpDocumentStore documents(http_, device_.ServiceBaseUrl());
  s.documents = &documents;
  s.analytics = &analytics_;
  s.push = &push_;
  s.shortLinks = &shortLinks_;
  s.ads = &ads_;
  s.notifications = &notifications_;
  s.review = &review_;
  s.share = &share_;
  s.clipboard = &clipboard_;
  s.urlOpener = &urlOpener_;
  s.device = &device_;
  s.textResources = &textResources_;
  s.arabicShaper = &arabicShaper_;
  s.audio = &audio_;
  Platform::Install(s);

  mb_js_renderer_start();

  pendingStartSteps_ = 2;
  WebFileSystem::Mount([this] { StartStepDone(); });
  WebTextResources::Preload([this] { StartStepDone(); });

  lastFrameMs_ = emscripten_get_now();
  emscripten_set_main_loop(&WebApp::FrameCallback, 0, 0);
}

void WebApp::StartStepDone() {
  if (--pendingStartSteps_ == 0) Boot();
}

void WebApp::Boot() {
  if (booted_) return;
  booted_ = true;
  GameSetup::Boot();
  mb_js_booted();
}

void WebApp::FrameCallback() {
  Get().Frame();
}

void WebApp::Frame() {
  const double now = emscripten_get_now();
  const double dt = std::clamp((now - lastFrameMs_) / 1000.0, 0.0, kMaxFrameSeconds);
  lastFrameMs_ = now;
  Engine& engine = Engine::Get();
  engine.Frame(static_cast<float>(dt));
  const std::string changes = engine.TakeChangeList();
  if (!changes.empty()) mb_js_render(changes.data(), static_cast<int>(changes.size()));
}

void WebApp::Resize(int widthPx, int heightPx, ScreenRect safeArea) {
  if (widthPx <= 0 || heightPx <= 0) return;
  device_.SetScreen(widthPx, heightPx, safeArea);
  Engine& engine = Engine::Get();
  engine.SetScreen(widthPx, heightPx);
  // The same fit as CanvasAdjust at start-up, again for every new size.
  const float factor = CanvasAdjust::ScaleFactorFor(
      static_cast<float>(widthPx), static_cast<float>(heightPx), device_.SafeArea().height);
  if (factor > 0) engine.SetCanvasScaleFactor(factor);
}

void WebApp::Pointer(PointerPhase phase, int pointerId, Vec2 p) {
  switch (phase) {
    case PointerPhase::Down:
      pointers_[pointerId] = PointerTrack{p, p, false};
      Engine::Get().Post([pointerId, p] { Engine::Get().PointerDown(pointerId, p); });
      return;
    case PointerPhase::Move: {
      auto it = pointers_.find(pointerId);
      if (it == pointers_.end()) return;  // hovering, no press
      PointerTrack& track = it->second;
      track.last = p;
      if (std::hypot(p.x - track.start.x, p.y - track.start.y) >= kTapSlop) track.moved = true;
      Engine::Get().Post([pointerId, p] { Engine::Get().PointerMove(pointerId, p); });
      return;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      auto it = pointers_.find(pointerId);
      if (it == pointers_.end()) return;
      // A cancelled drag ends where it was; a cancelled tap fires nothing.
      Vec2 at = p;
      if (phase == PointerPhase::Cancel) at = it->second.moved ? it->second.last : kNowhere;
      pointers_.erase(it);
      Engine::Get().Post([pointerId, at] { Engine::Get().PointerUp(pointerId, at); });
      return;
    }
  }
}

void WebApp::Key(const std::string& key, bool down) {
  if (key.empty()) return;
  KeyEvent event{key, down};
  Engine::Get().Post([event] { Engine::Get().KeyInput(event); });
}

void WebApp::Activate(uint32_t nodeId) {
  Engine::Get().Post([nodeId] { Engine::Get().ActivateButton(nodeId); });
}

void WebApp::Visibility(bool hidden) {
  if (!booted_ || hidden == paused_) return;
  paused_ = hidden;
  // A page restored from the back-forward cache runs on after its quit.
  if (!hidden) quit_ = false;
  Engine::Get().ApplicationPause(hidden);
  if (hidden) files_.Flush();
  // The next frame after a resume measures from now, not from the hide.
  if (!hidden) lastFrameMs_ = emscripten_get_now();
}

void WebApp::Quit() {
  if (!booted_ || quit_) return;
  quit_ = true;
  Engine::Get().ApplicationQuit();
  files_.Flush();
}

}  // namespace marbleth
