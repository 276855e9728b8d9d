#include "presentation/Utilities.h"

#include <algorithm>
#include <utility>

#include "content/SaveCrypto.h"
#include "content/SaveJson.h"
#include "core/GameConsts.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

namespace {

constexpr double kButtonLockSeconds = 1.0;

// Opacity for `remaining` seconds left of a fade lasting `fadeTime`; a fade
// of no length jumps to its end.
float RemainingShare(float remaining, float fadeTime) {
  if (fadeTime <= 0) return remaining > 0 ? 1.f : 0.f;
  return remaining / fadeTime;
}

enum class FadeDirection { In, Out };

// One fade: during the last `fadeTime` seconds of `totalTime` the opacity
// follows the remaining time towards `target`, never past it; a fade out may
// deactivate the group's node at the end.
Routine FadeSteps(NodeHandle groupNode, FadeDirection direction, float fadeTime, float totalTime,
                  float target, bool deactivate) {
  const bool fadingIn = direction == FadeDirection::In;
  target = std::clamp(target, 0.f, 1.f);
  float t = 0;
  while (t <= totalTime) {
    Node* n = groupNode.Get();
    if (!n || !n->canvasGroup()) co_return;
    CanvasGroup* group = n->canvasGroup();
    t += Engine::Get().deltaTime();
    const bool beforeTarget = fadingIn ? group->alpha() < target : group->alpha() > target;
    if (fadeTime >= totalTime - t && beforeTarget) {
      const float share = RemainingShare(totalTime - t, fadeTime);
      group->SetAlpha(fadingIn ? std::clamp(1.f - share, 0.f, target)
                               : std::clamp(share, target, 1.f));
    }
    co_await NextFrame{};
  }
  if (Node* n = groupNode.Get(); n && deactivate) n->SetActive(false);
}

Routine WaitSecondsThen(double seconds, std::function<void()> action) {
  co_await WaitForSeconds{seconds};
  if (action) action();
}

Routine WaitEndOfFrameThen(std::function<void()> action) {
  co_await EndOfFrame{};
  if (action) action();
}

void OpenSitePage(const std::string& path) {
  IUrlOpener* opener = Platform::Get().urlOpener;
  std::string url = Utilities::SitePageUrl(path);
  if (opener && !url.empty()) opener->OpenUrl(url);
}

}  // namespace

// ---------------------------------------------------------------- fades

Routine Utilities::FadeIn(CanvasGroup& group, float fadeTime, float totalTime, float target) {
  return FadeSteps(group.node()->Handle(), FadeDirection::In, fadeTime, totalTime, target, false);
}

Routine Utilities::FadeOut(CanvasGroup& group, float fadeTime, float totalTime, bool deactivate,
                           float target) {
  return FadeSteps(group.node()->Handle(), FadeDirection::Out, fadeTime, totalTime, target,
                   deactivate);
}

RoutineHandle Utilities::FadeIn(Behaviour& owner, CanvasGroup& group, float fadeTime,
                                float totalTime, float target) {
  return owner.StartRoutine(FadeIn(group, fadeTime, totalTime, target));
}

RoutineHandle Utilities::FadeOut(Behaviour& owner, CanvasGroup& group, float fadeTime,
                                 float totalTime, bool deactivate, float target) {
  return owner.StartRoutine(FadeOut(group, fadeTime, totalTime, deactivate, target));
}

// ---------------------------------------------------------------- delayed actions

RoutineHandle Utilities::WaitFunction(Behaviour& owner, double seconds,
                                      std::function<void()> action) {
  return owner.StartRoutine(WaitSecondsThen(seconds, std::move(action)));
}

RoutineHandle Utilities::WaitFrameFunction(Behaviour& owner, std::function<void()> action) {
  return owner.StartRoutine(WaitEndOfFrameThen(std::move(action)));
}

// ---------------------------------------------------------------- button lock

void Utilities::DisableButtonAfterClick(Button& button) {
  button.SetInteractable(false);
  NodeHandle buttonNode = button.node()->Handle();
  auto unlock = [buttonNode] { ActiveButton(buttonNode); };
  if (GameHelper* helper = GameHelper::Instance(); helper && helper->IsActiveAndEnabled()) {
    WaitFunction(*helper, kButtonLockSeconds, unlock);
  } else {
    Engine::Get().StartRoutine(nullptr, WaitSecondsThen(kButtonLockSeconds, unlock));
  }
}

void Utilities::ActiveButton(const NodeHandle& buttonNode) {
  Node* n = buttonNode.Get();
  if (n && n->button()) n->button()->SetInteractable(true);
}

// ---------------------------------------------------------------- interface language

std::string Utilities::GetCurrentLangString() {
  return Languagecontroller::GetCurrentLangString();
}

int Utilities::GetPlayerPhoneSystemLanguage() {
  return Languagecontroller::GetPlayerPhoneSystemLanguage();
}

// ---------------------------------------------------------------- legal pages

std::string Utilities::SitePageUrl(const std::string& path) {
  IDevice* device = Platform::Get().device;
  if (!device) return {};
  std::string base = device->ServiceBaseUrl();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path;
}

void Utilities::OpenTermOfUse() {
  OpenSitePage(GameConsts::TERMS_OF_USE);
}

void Utilities::OpenPrivacyPolicy() {
  OpenSitePage(GameConsts::PRIVACY_POLICY);
}

// ---------------------------------------------------------------- save-file text forms

std::string Utilities::ConvertToJsonString(const SaveMap& map) {
  return SaveJson::ConvertToJsonString(map);
}

std::string Utilities::ConvertToJsonString(const SaveValue& value) {
  return SaveJson::ConvertToJsonString(value);
}

std::string Utilities::ConvertToJsonString(const nlohmann::ordered_json& value) {
  return SaveJson::ConvertToJsonString(value);
}

std::string Utilities::EncryptData(const std::string& text) {
  return SaveCrypto::EncryptData(text);
}

std::string Utilities::DecryptData(const std::string& base64) {
  return SaveCrypto::DecryptData(base64);
}

}  // namespace marbleth
