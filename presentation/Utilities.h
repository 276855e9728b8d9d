#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/SaveMap.h"
#include "content/SaveValue.h"
#include "platform/Routine.h"

namespace marbleth {

class Behaviour;
class Button;
class CanvasGroup;
class NodeHandle;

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

  // --- legal pages ----------------------------------------------------------
  // Open the terms-of-use and privacy-policy pages of the game's web site
  // (the device's service address) in the system browser.
  static void OpenTermOfUse();
  static void OpenPrivacyPolicy();
  // The address of a page of the game's web site ("" when no device is
  // installed).
  static std::string SitePageUrl(const std::string& path);

  // --- save-file text forms (see SaveJson and SaveCrypto) -----------------
  static std::string ConvertToJsonString(const SaveMap& map);
  static std::string ConvertToJsonString(const SaveValue& value);
  static std::string ConvertToJsonString(const nlohmann::ordered_json& value);
  static std::string EncryptData(const std::string& text);
  static std::string DecryptData(const std::string& base64);
};

}  // namespace marbleth
