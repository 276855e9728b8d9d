/*
 * Does the fades, delayed actions, button lock and version checks itself, and forwards most of the
 * rest to the classes that own the work. Fades and delays are routines: the overloads that take a
 * Behaviour start them on it, while the two plain fades only return the routine for the caller to
 * run. No state is kept here; what lasts between calls lives in GameData, the nodes and the
 * platform services. A missing device, clock or link opener is checked for and gives a default
 * result or no action.
 */
#include "presentation/Utilities.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "content/GameData.h"
#include "content/SaveCrypto.h"
#include "content/SaveJson.h"
#include "core/GameConsts.h"
#include "online/ChampionQuestions.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "presentation/EmojiText.h"
#include "presentation/Languagecontroller.h"
#include "rewards/CounterAnimations.h"
#include "rewards/ShortNumberFormat.h"

namespace marbleth {

namespace {

constexpr double kButtonLockSeconds = 1.0;

// Opacity for `remaining` seconds left of a fade lasting `fadeTime`; a fade
// of no length jumps to its end.
float RemainingShare(float remaining, float fadeTime) {
  // Handled apart so that a zero fade time is never divided by: the share stays 1 until the time
  // is up, then drops to 0.
  if (fadeTime <= 0) return remaining > 0 ? 1.f : 0.f;
  return remaining / fadeTime;
}

enum class FadeDirection { In, Out };

// One fade: during the last `fadeTime` seconds of `totalTime` the opacity
// follows the remaining time towards `target`, never past it; a fade out may
// deactivate the group's node at the end.
Routine FadeSteps(NodeHandle groupNode, FadeDirection direction, float fadeTime, float totalTime,
                  float target, bool deactivate) {
  // The routine holds a node handle, not the group, because the group may be destroyed between
  // frames. With fadeTime 1 and totalTime 3 the opacity holds for about 2 seconds; at t = 2.5 the
  // share is 0.5, so a fade in sets 0.5 and a fade out also sets 0.5.
  const bool fadingIn = direction == FadeDirection::In;
  target = std::clamp(target, 0.f, 1.f);
  float t = 0;
  // The time is tested before the frame time is added, so the last pass normally overshoots
  // totalTime. The share is then negative, and the clamps below turn it into exactly the target.
  while (t <= totalTime) {
    Node* n = groupNode.Get();
    // Leaving here also skips the deactivation at the end.
    if (!n || !n->canvasGroup()) co_return;
    CanvasGroup* group = n->canvasGroup();
    t += Engine::Get().deltaTime();
    // A group already at or past its target is left untouched, so a fade in never lowers an
    // opacity that is higher than the target.
    const bool beforeTarget = fadingIn ? group->alpha() < target : group->alpha() > target;
    if (fadeTime >= totalTime - t && beforeTarget) {
      const float share = RemainingShare(totalTime - t, fadeTime);
      group->SetAlpha(fadingIn ? std::clamp(1.f - share, 0.f, target)
                               : std::clamp(share, target, 1.f));
    }
    co_await NextFrame{};
  }
  // The handle is resolved again because the node may have gone during the last wait. Deactivation
  // comes one frame after the final opacity step.
  if (Node* n = groupNode.Get(); n && deactivate) n->SetActive(false);
}

// The action is taken by value so that it lives in the routine's own frame through the wait; a
// reference could outlive the caller's function.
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
  // Without an opener or an address, nothing is opened.
  if (opener && !url.empty()) opener->OpenUrl(url);
}

}  // namespace

// ---------------------------------------------------------------- fades

Routine Utilities::FadeIn(CanvasGroup& group, float fadeTime, float totalTime, float target) {
  // The group is turned into its node's handle at once, so the routine never keeps the reference
  // passed in.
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
  // The handle is captured by value, so the unlock can run after the button is gone and find
  // nothing to do.
  NodeHandle buttonNode = button.node()->Handle();
  auto unlock = [buttonNode] { ActiveButton(buttonNode); };
  // A disabled GameHelper would not run the wait and the button would stay locked, so it must be
  // active as well as present. Otherwise the routine is started on the engine with no owner.
  if (GameHelper* helper = GameHelper::Instance(); helper && helper->IsActiveAndEnabled()) {
    WaitFunction(*helper, kButtonLockSeconds, unlock);
  } else {
    Engine::Get().StartRoutine(nullptr, WaitSecondsThen(kButtonLockSeconds, unlock));
  }
}

void Utilities::ActiveButton(const NodeHandle& buttonNode) {
  Node* n = buttonNode.Get();
  // The node may still exist without its button, so both are checked.
  if (n && n->button()) n->button()->SetInteractable(true);
}

// ---------------------------------------------------------------- interface language

std::string Utilities::GetCurrentLangString() {
  return Languagecontroller::GetCurrentLangString();
}

int Utilities::GetPlayerPhoneSystemLanguage() {
  return Languagecontroller::GetPlayerPhoneSystemLanguage();
}

bool Utilities::PrefersReducedMotion() {
  const IDevice* device = Platform::Get().device;
  return device && device->PrefersReducedMotion();
}

float Utilities::MotionSeconds(float seconds) {
  // Only shortens: with reduced motion on, 1.5 seconds becomes 0.3, while 0.2 stays 0.2.
  return PrefersReducedMotion() ? std::min(seconds, kReducedMotionSeconds) : seconds;
}

// ---------------------------------------------------------------- legal pages

std::string Utilities::SitePageUrl(const std::string& path) {
  IDevice* device = Platform::Get().device;
  if (!device) return {};
  // Trailing slashes are dropped from the base and the path is added as given, so the path must
  // bring its own leading slash.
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

// ---------------------------------------------------------------- content versions

std::vector<int> Utilities::ParseVersion(const std::string& text) {
  std::vector<int> parts;
  size_t at = 0;
  // Each pass takes the text up to the next dot or the end. "1.2" gives 1, then 2, and returns
  // there; "1." leaves an empty last part and so gives an empty list.
  while (true) {
    size_t end = text.find('.', at);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(at, end - at);
    int value = 0;
    const auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be consumed, so "2b" is refused, and so is a number too large for int.
    // The size test refuses a fifth part. One bad part rejects the whole text, not just itself.
    if (part.empty() || error != std::errc() || stop != part.data() + part.size() || value < 0 ||
        parts.size() == 4) {
      return {};
    }
    parts.push_back(value);
    if (end == text.size()) return parts;
    at = end + 1;
  }
}

bool Utilities::IsNeedsToUpdateVersion() {
  IDevice* device = Platform::Get().device;
  const std::vector<int> app = ParseVersion(device ? device->AppVersion() : "");
  if (app.empty()) return false;
  GameData& data = GameData::Instance();
  // Must be read before gameVersion is overwritten below, or the app version would be compared
  // with itself.
  std::vector<int> saved = ParseVersion(data.gameVersion);
  std::string normalised;
  for (size_t i = 0; i < app.size(); ++i) {
    if (i > 0) normalised += '.';
    normalised += std::to_string(app[i]);
  }
  // Stored whatever the comparison gives, so after one call returns true, a second call with the
  // same app version returns false.
  data.gameVersion = normalised;
  if (saved.empty()) return true;
  // A missing part is below every present one.
  const size_t length = std::max(app.size(), saved.size());
  // The value -1 sits below every parsed part, since those are 0 or more. App 1.0.0 against saved
  // 1.0 therefore compares 0 with -1 at the third part and counts as newer.
  auto part = [](const std::vector<int>& v, size_t i) { return i < v.size() ? v[i] : -1; };
  for (size_t i = 0; i < length; ++i) {
    // The first differing part decides, as a number and not as text: 1.10 is above 1.9 because 10
    // > 9.
    if (part(app, i) != part(saved, i)) return part(app, i) > part(saved, i);
  }
  return false;
}

LevelsDataBase* Utilities::GetCurrentDataBase() {
  GameData& data = GameData::Instance();
  for (LevelsDataBase& entry : data.levelsDataBase) {
    // Returns a pointer to the entry inside GameData, not a copy, so changes through it change the
    // shared data; the caller does not own it.
    if (entry.dataBase == data.currentDataBase) return &entry;
  }
  return nullptr;
}

int Utilities::GetStarsAmountToFinish() {
  return ChampionQuestions::GetStarsAmountToFinish();
}

std::vector<QuestionProgress> Utilities::GetListOfLevels(int n) {
  return ChampionQuestions::GetListOfLevels(n);
}

// ---------------------------------------------------------------- device time

DateTimeOffset Utilities::GetDateTimeNow() {
  IClock* clock = Platform::Get().clock;
  // Without a clock the result is a default DateTimeOffset, not an error, so callers cannot tell
  // the two apart by a failure.
  if (!clock) return {};
  return DateTimeOffset{clock->NowUnixSeconds(), clock->UtcOffsetSeconds()};
}

// ---------------------------------------------------------------- emoji clues

std::string Utilities::FixEmojiText(const std::string& clue, Text& text, EmojiTextType type) {
  return EmojiText::FixEmojiText(clue, text, type);
}

void Utilities::FixEmojiTextComponent(int count, Text& text, EmojiTextType type) {
  EmojiText::FixEmojiTextComponent(count, text, type);
}

std::string Utilities::GetEmojiCode(const std::string& element) {
  return EmojiText::GetEmojiCode(element);
}

// ---------------------------------------------------------------- counters

void Utilities::Animation(const std::string& coinTemplate, Node* start, Node* parent, Node* target,
                          int64_t amount) {
  CounterAnimations::Animation(coinTemplate, start, parent, target, amount);
}

void Utilities::CoinAnim(Node* coin, Node* start, Node* target, int64_t amountPerCoin) {
  // The start node is needed now to work out its centre, so a null coin or start means no
  // animation. The target is passed on unchecked.
  if (coin && start) {
    CounterAnimations::CoinAnim(coin, CounterAnimations::CenterOf(start), target, amountPerCoin);
  }
}

void Utilities::StarAnimation(const std::string& starTemplate, Node* start, Node* parent,
                              Node* target, int64_t amount) {
  CounterAnimations::StarAnimation(starTemplate, start, parent, target, amount);
}

std::string Utilities::ConvertToShortFormatNum(int64_t n) {
  return ShortNumberFormat::ConvertToShortFormatNum(n);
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
