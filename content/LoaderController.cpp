#include "content/LoaderController.h"

#include <algorithm>
#include <cstdlib>

#include "content/Log.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Platform.h"
#include "platform/Text.h"

namespace marbleth {

LoaderController* LoaderController::instance = nullptr;

void LoaderController::Awake() {
  instance = this;
}

void LoaderController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LoaderController::Start() {
  taps_ = ReadTaps();
  currentTime = 0;
  startloader = true;
  ShowProgress(0);
  tapButton->button()->AddListener([this] { OnTap(); });
}

void LoaderController::Update(float dt) {
  if (!startloader) return;
  currentTime += dt;
  ShowProgress(loadingTime > 0 ? currentTime / loadingTime : 1.f);
  if (currentTime >= loadingTime) OnLoadingFinished();
}

void LoaderController::ShowProgress(float fraction) {
  fraction = std::clamp(fraction, 0.f, 1.f);
  loadingImage->image()->SetFillAmount(fraction);
  if (CanvasGroup* group = loading->canvasGroup()) {
    group->SetAlpha(std::min(1.f, currentTime / kFadeTime));
  }
}

void LoaderController::OnLoadingFinished() {
  startloader = false;
  ShowProgress(1);
  tapButton->SetActive(true);
  tapCount->SetActive(true);
  ShowTaps();
}

void LoaderController::OnTap() {
  ++taps_;
  WriteTaps(taps_);
  ShowTaps();
}

void LoaderController::ShowTaps() {
  tapCount->text()->SetText("Taps: " + std::to_string(taps_));
}

std::string LoaderController::TapFilePath() {
  return Platform::Get().files->PersistentDataPath() + "/" + kTapFile;
}

int LoaderController::ReadTaps() {
  std::string text;
  if (!Platform::Get().files->ReadFile(TapFilePath(), text)) return 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || value < 0) return 0;
  return static_cast<int>(std::min<long>(value, 1000000000L));
}

void LoaderController::WriteTaps(int taps) {
  IFileSystem* files = Platform::Get().files;
  files->CreateDirectory(files->PersistentDataPath());
  if (!files->WriteFile(TapFilePath(), std::to_string(taps))) {
    Log::Error("could not write " + TapFilePath());
  }
  files->Flush();
}

}  // namespace marbleth
