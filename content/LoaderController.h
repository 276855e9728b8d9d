#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Node.h"

namespace marbleth {

// The loading screen. For now it runs the progress bar with a fade-in and,
// once the bar is full, offers a tap counter whose value is kept in a file of
// the persistent folder (a check that input, drawing and storage work end to
// end). The start-up sequence takes this screen over later.
//
// Node names (LoaderView): "LoadingPanel" (fade group), "LoadingText",
// "LoadingBar" with its fill "LoadingFill", "TapButton", "TapCount".
class LoaderController : public Behaviour {
 public:
  static LoaderController* instance;
  static constexpr const char* kTapFile = "loader_taps.txt";
  static constexpr float kFadeTime = 0.3f;

  float loadingTime = 2.f;       // seconds the bar takes to fill
  Node* loading = nullptr;       // the loading view: bar and loader text
  Node* loadingImage = nullptr;  // the bar's fill
  Node* loaderText = nullptr;
  Node* tapButton = nullptr;
  Node* tapCount = nullptr;
  float currentTime = 0;
  bool startloader = false;

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  int taps() const { return taps_; }

 private:
  void ShowProgress(float fraction);
  void OnLoadingFinished();
  void OnTap();
  void ShowTaps();
  static std::string TapFilePath();
  static int ReadTaps();
  static void WriteTaps(int taps);

  int taps_ = 0;
};

}  // namespace marbleth
