#include "platform/web/WebApp.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/HttpDocumentStore.h"
#include "platform/PictureCatalog.h"
#include "platform/Platform.h"
#include "platform/web/WebCallbacks.h"
#include "platform/web/WebJs.h"

namespace marbleth {

namespace {

// Longest frame step handed to the game, so a tab that was in the
// background does not jump timers and tweens by minutes in one frame.
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
// Moves shorter than this (CSS pixels) leave a press a tap.
// Where a cancelled press is released: on no node, so it fires nothing.
constexpr Vec2 kNowhere{-100000.f, -100000.f};

}  // namespace

WebApp& WebApp::Get() {
  static WebApp app;
  return app;
}

void WebApp::Start(IGame& game) {
  game_ = &game;
  push_.SetSecretSource([&game] { return game.DeviceSecret(); });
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
  ads_.SetShowingListener([this](bool showing) { AdShowing(showing); });
  s.notifications = &notifications_;
  s.review = &review_;
  s.share = &share_;
  s.clipboard = &clipboard_;
  s.urlOpener = &urlOpener_;
  s.device = &device_;
  s.textResources = &textResources_;
  s.audio = &audio_;
  Platform::Install(s);

  mb_js_renderer_start();
  audio_.Init();

  pendingStartSteps_ = 3;
  mb_js_build_ready(WebCallbacks::Register([this](int, const std::string&) { StartStepDone(); }));
  WebFileSystem::Mount([this](bool loaded) {
    files_.SetStoredCopyLoaded(loaded);
    StartStepDone();
  });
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
  PictureCatalog::SetSiteFiles(WebTextResources::SiteFiles());
  PictureCatalog::SetWarmer([](const std::vector<std::string>& files) {
    std::string lines;
    for (const std::string& file : files) lines.append(file).append(1, '\n');
    mb_js_pictures_warm_up(lines.c_str());
  });
  game_->Boot();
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
  // The game's own fit of the canvas, again for every new size.
  if (!game_) return;
  const float factor = game_->CanvasScaleFactor(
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
      if (std::hypot(p.x - track.start.x, p.y - track.start.y) >=
          Engine::Get().input().dragThreshold()) {
        track.moved = true;
      }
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

namespace {

Node* FindById(Node* node, uint32_t id) {
  if (!node) return nullptr;
  if (node->Id() == id) return node;
  for (auto& child : node->Children()) {
    if (Node* found = FindById(child.get(), id)) return found;
  }
  return nullptr;
}

}  // namespace

void WebApp::TextInputEvent(uint32_t nodeId, int kind, const std::string& text) {
  Engine::Get().Post([nodeId, kind, text] {
    Node* node = FindById(Engine::Get().root(), nodeId);
    TextInput* field = node ? node->textInput() : nullptr;
    if (!field) return;
    switch (static_cast<TextInputEventKind>(kind)) {
      case TextInputEventKind::Changed:
        field->Receive(text);
        break;
      case TextInputEventKind::EndEdit:
        field->Receive(text);
        field->EndEdit();
        break;
      case TextInputEventKind::Submit:
        field->Receive(text);
        field->Submit();
        break;
      case TextInputEventKind::Focus:
        field->Focus();
        break;
    }
  });
}

void WebApp::Wheel(Vec2 canvasTopLeft, float deltaY) {
  // Like taps, a turn reaches the engine at the start of the next frame.
  Engine::Get().Post([canvasTopLeft, deltaY] { Engine::Get().Wheel(canvasTopLeft, deltaY); });
}

void WebApp::SetUnitsPerCssPixel(float units) {
  if (!(units > 0) || !std::isfinite(units)) return;
  Engine::Get().input().SetCanvasUnitsPerCssPixel(units);
}

void WebApp::Visibility(bool hidden) {
  pageHidden_ = hidden;
  UpdatePause();
}

void WebApp::AdShowing(bool showing) {
  // An advert over the game stops it as an app in the background would be:
  // no frames (so no timers), no music, the pause hooks; closing it resumes.
  adShowing_ = showing;
  if (showing) {
    emscripten_pause_main_loop();
  } else {
    emscripten_resume_main_loop();
  }
  UpdatePause();
}

void WebApp::UpdatePause() {
  const bool paused = pageHidden_ || adShowing_;
  audio_.PageHidden(paused);
  if (!booted_ || paused == paused_) return;
  paused_ = paused;
  // A page restored from the back-forward cache runs on after its quit.
  if (!paused) quit_ = false;
  Engine::Get().ApplicationPause(paused);
  if (paused) files_.KeepCopy();
  // The next frame after a resume measures from now, not from the hide.
  if (!paused) lastFrameMs_ = emscripten_get_now();
}

void WebApp::Quit() {
  if (!booted_ || quit_) return;
  quit_ = true;
  Engine::Get().ApplicationQuit();
  files_.KeepCopy();
}

}  // namespace marbleth
