/*
 * Fades the screen out, loads a scene and fades back in. Build() creates the fader and two clips
 * whose end events Awake() connects to LoadSceneFader() and OnFadeInEnded(). Load() only stores
 * the scene number and starts the first clip; the events and the load's completion callback drive
 * the remaining steps. The event names in Build() and Awake() must match, or the sequence stops
 * halfway.
 */
#include "content/SceneController.h"

#include "platform/Animator.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

SceneController* SceneController::instance = nullptr;

namespace {

constexpr Color kFaderColor = Color::Hex(0x2B2D5C);
// Above every screen and pop-up.
constexpr int kFaderSortingOrder = 10000;

void SetFaderAlpha(Node* fader, float alpha) {
  if (fader && fader->canvasGroup()) fader->canvasGroup()->SetAlpha(alpha);
}

}  // namespace

Node* SceneController::Build(Node* parent) {
  Node* node = parent->CreateChild("SceneController");
  node->SetStretch();
  Node* fader = node->CreateChild("Fader");
  fader->SetStretch();
  fader->SetSortingOrder(kFaderSortingOrder);
  fader->AddImage()->SetColor(kFaderColor);
  fader->AddCanvasGroup()->SetAlpha(0);
  // The fader's own loading line, always left to right.
  Node* label = fader->CreateChild("FaderText");
  label->SetFixed({0.5f, 0.5f}, {900, 120}, {0, 0});
  Text* text = label->AddText();
  text->SetText(Languagecontroller::loading_splash_screen[0]);
  text->SetFontSize(56);
  text->SetColor(Color::White());
  text->SetRightToLeft(false);
  fader->SetActive(false);

  Animator* animator = node->AddAnimator();
  // The two clips mirror each other: at t = 0.25 the fade-out sets alpha 0.25 and the fade-in
  // 0.75.
  animator->AddClip("fade_out",
                    {kFadeSeconds, [](Node* n, float t) { SetFaderAlpha(n->Find("Fader"), t); },
                     "LoadSceneFader"});
  animator->AddClip(
      "fade_in", {kFadeSeconds, [](Node* n, float t) { SetFaderAlpha(n->Find("Fader"), 1.f - t); },
                  "FadeInEnded"});
  auto* controller = node->AddBehaviour<SceneController>();
  controller->faderImage = fader;
  return node;
}

SceneController::~SceneController() {
  if (instance == this) instance = nullptr;
}

void SceneController::Awake() {
  // A duplicate stops here, so it neither moves to the persistent root nor connects events.
  if (!ClaimInstance(instance)) return;
  // The controller has to survive the scene change it starts, since the fade-in plays after the
  // new scene has loaded.
  Engine::Get().DontDestroyOnLoad(node());
  screenFadeAnim = node()->animator();
  if (screenFadeAnim) {
    screenFadeAnim->OnEvent("LoadSceneFader", [this] { LoadSceneFader(); });
    screenFadeAnim->OnEvent("FadeInEnded", [this] { OnFadeInEnded(); });
  }
}

void SceneController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SceneController::Load(int sceneNum) {
  // With fading off or a part missing, the scene loads at once, because no clip event would come
  // to start it.
  if (!activeFader || !faderImage || !screenFadeAnim) {
    asyncOperation = Engine::Get().LoadSceneAsync(sceneNum);
    return;
  }
  faderImage->SetActive(true);
  // The fader's line in the language of the moment, always left to right.
  if (Node* label = faderImage->Find("FaderText")) {
    Languagecontroller::Localize(*label->text(), Languagecontroller::loading_splash_screen);
    label->text()->SetRightToLeft(false);
  }
  // Read when the fade-out ends, so another Load() before that replaces the target scene.
  faderSceneIndex = sceneNum;
  screenFadeAnim->SetTrigger("fade_out");
}

void SceneController::LoadSceneFader() {
  asyncOperation = Engine::Get().LoadSceneAsync(faderSceneIndex);
  // The callback holds a handle instead of `this`, because the node may be destroyed before the
  // load completes.
  NodeHandle self = node()->Handle();
  asyncOperation->completed.push_back([self] {
    Node* n = self.Get();
    if (n && n->animator()) n->animator()->SetTrigger("fade_in");
  });
}

void SceneController::OnFadeInEnded() {
  // Hidden by deactivating the node, not just by alpha 0, so that it no longer takes taps.
  if (faderImage) faderImage->SetActive(false);
}

void SceneController::LoadScene(int sceneNum) {
  if (instance) {
    instance->Load(sceneNum);
  } else {
    Engine::Get().LoadSceneAsync(sceneNum);
  }
}

}  // namespace marbleth
