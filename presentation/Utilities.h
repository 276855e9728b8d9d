#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/SaveMap.h"
#include "content/SaveValue.h"
#include "platform/Routine.h"
#include "presentation/DateTimeOffset.h"
#include "presentation/EmojiTextType.h"

namespace marbleth {

class Behaviour;
class Button;
struct LevelsDataBase;
struct QuestionProgress;
class CanvasGroup;
class Node;
class NodeHandle;
class Text;

// Shared helpers of the whole game: fades, delayed actions, the button lock,
// the legal pages and the save-file text forms. Stateless; other helpers
// join this class as the game grows.
class Utilities {
 public:
  // --- fades ---------------------------------------------------------------
  // Fade steps on a group's opacity, one step per frame: a timer starts at 0
  // and gains the frame time each frame while it has not passed `totalTime`;
  // during the last `fadeTime` seconds the opacity follows the remaining
  // time (rising for FadeIn while below `target`, falling for FadeOut while
  // above it), never past the target. With fadeTime == totalTime the opacity
  // moves linearly over totalTime. The first step runs when the routine
  // starts. FadeOut with `deactivate` deactivates the group's node at the
  // end. A group whose node is destroyed ends the routine.
  static Routine FadeIn(CanvasGroup& group, float fadeTime, float totalTime, float target = 1.f);
  static Routine FadeOut(CanvasGroup& group, float fadeTime, float totalTime, bool deactivate,
                         float target = 0.f);
  // The same, started on `owner` (stopped when it is disabled or destroyed).
  static RoutineHandle FadeIn(Behaviour& owner, CanvasGroup& group, float fadeTime, float totalTime,
                              float target = 1.f);
  static RoutineHandle FadeOut(Behaviour& owner, CanvasGroup& group, float fadeTime,
                               float totalTime, bool deactivate, float target = 0.f);

  // --- delayed actions ----------------------------------------------------
  // Runs `action` once after `seconds` of game time, on `owner`: nothing runs
  // if the owner is disabled or destroyed first (or is not active now).
  static RoutineHandle WaitFunction(Behaviour& owner, double seconds, std::function<void()> action);
  // Runs `action` once at the end of the current frame, on `owner`.
  static RoutineHandle WaitFrameFunction(Behaviour& owner, std::function<void()> action);

  // --- button lock --------------------------------------------------------
  // Makes the button non-interactable now and interactable again after one
  // second. The wait runs on GameHelper (or, when none exists, on the
  // engine), so it completes even when the button's screen or pop-up closes
  // meanwhile; a button destroyed meanwhile is left alone.
  static void DisableButtonAfterClick(Button& button);
  // Makes the button on that node interactable again if the node and its
  // button still exist.
  static void ActiveButton(const NodeHandle& buttonNode);

  // --- interface language (see Languagecontroller) -------------------------
  // The code of the current interface language ("en" ... "ja"; "en" for an
  // index past 10).
  static std::string GetCurrentLangString();
  // The interface language index for the device's system language.
  static int GetPlayerPhoneSystemLanguage();
  // The system's reduced-motion preference; false when no device can tell.
  static bool PrefersReducedMotion();
  // How long an animation of `seconds` lasts: at most kReducedMotionSeconds
  // with the reduced-motion preference, else as asked.
  static constexpr float kReducedMotionSeconds = 0.3f;
  static float MotionSeconds(float seconds);

  // --- legal pages ----------------------------------------------------------
  // Open the terms-of-use and privacy-policy pages of the game's web site
  // (the device's service address) in the system browser.
  static void OpenTermOfUse();
  static void OpenPrivacyPolicy();
  // The address of a page of the game's web site ("" when no device is
  // installed).
  static std::string SitePageUrl(const std::string& path);

  // --- content versions --------------------------------------------------
  // Compares the running app's version (the device's AppVersion) with
  // GameData gameVersion as dotted version numbers, where a missing part
  // counts below 0 ("1.0" < "1.0.0"); stores the app version in its
  // normalised form ("1.02" -> "1.2") into gameVersion and returns true
  // when the app's is greater. A stored version that does not parse counts
  // as older; an app version that does not parse changes nothing and gives
  // false.
  static bool IsNeedsToUpdateVersion();
  // The parts of a dotted version ("1.2.3" -> {1, 2, 3}); empty when the
  // text is not one (1 to 4 non-negative whole numbers).
  static std::vector<int> ParseVersion(const std::string& text);
  // The first entry of GameData levelsDataBase whose dataBase is
  // GameData currentDataBase, or null.
  static LevelsDataBase* GetCurrentDataBase();
  // The champion quiz's opening star count and its draw (ChampionQuestions).
  static int GetStarsAmountToFinish();
  static std::vector<QuestionProgress> GetListOfLevels(int n);

  // --- device time ----------------------------------------------------------
  // The device's local now with its UTC offset; every reading of the device
  // clock goes through it (its Unix seconds do not depend on the zone).
  static DateTimeOffset GetDateTimeNow();

  // --- emoji clues (see EmojiText) ------------------------------------------
  static std::string FixEmojiText(const std::string& clue, Text& text, EmojiTextType type);
  static void FixEmojiTextComponent(int count, Text& text, EmojiTextType type);
  static std::string GetEmojiCode(const std::string& element);

  // --- counters (see CounterAnimations and ShortNumberFormat) ---------------
  static void Animation(const std::string& coinTemplate, Node* start, Node* parent, Node* target,
                        int64_t amount);
  static void CoinAnim(Node* coin, Node* start, Node* target, int64_t amountPerCoin);
  static void StarAnimation(const std::string& starTemplate, Node* start, Node* parent,
                            Node* target, int64_t amount);
  static std::string ConvertToShortFormatNum(int64_t n);

  // --- save-file text forms (see SaveJson and SaveCrypto) -----------------
  static std::string ConvertToJsonString(const SaveMap& map);
  static std::string ConvertToJsonString(const SaveValue& value);
  static std::string ConvertToJsonString(const nlohmann::ordered_json& value);
  static std::string EncryptData(const std::string& text);
  static std::string DecryptData(const std::string& base64);
};

}  // namespace marbleth
