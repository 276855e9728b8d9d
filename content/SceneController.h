#pragma once
#include <memory>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

namespace marbleth {

class Animator;

// Switches scenes for the whole run, with a fade when `activeFader` is on:
// Load(n) shows the full-screen fader and plays "fade_out"; when that clip
// ends (its event "LoadSceneFader") scene n loads, and once the load has
// completed "fade_in" plays and the fader hides again. The fader takes every
// tap while it shows.
//
// Built by Build() in the first scene; the first copy becomes `instance`
// and moves under the persistent root, a later copy destroys itself at once.
class SceneController : public Behaviour {
 public:
  static constexpr int kLoaderScene = 1;
  static constexpr int kMainMenuScene = 2;
  static constexpr float kFadeSeconds = 0.25f;

  static SceneController* instance;

  bool activeFader = true;
  Node* faderImage = nullptr;
  Animator* screenFadeAnim = nullptr;
  int faderSceneIndex = -1;
  std::shared_ptr<AsyncOperation> asyncOperation;

  // The controller's node with its fader overlay (hidden), under `parent`.
  static Node* Build(Node* parent);

  ~SceneController() override;
  void Awake() override;
  void OnDestroy() override;

  void Load(int sceneNum);
  // The end of the fade-out: loads the remembered scene.
  void LoadSceneFader();
  void LoadLoader() { Load(kLoaderScene); }
  void LoadMainMenu() { Load(kMainMenuScene); }

  // Through the instance when there is one, else straight through the
  // engine (no fade).
  static void LoadScene(int sceneNum);

 private:
  void OnFadeInEnded();
};

}  // namespace marbleth
