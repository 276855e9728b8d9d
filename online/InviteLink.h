#pragma once
#include <optional>
#include <string>

#include "online/ListenerList.h"

namespace marbleth {

// The player's invitation link and the links that open the game.
//
// The link is a short link made by the platform for the game's page with
// the query key "udid" set to this device's id ("<site>/?udid=ID"); one is
// made per run and reused. A link that opened the game is delivered to
// OnLinkReceived; on a first run, from another device, it registers this
// device as that player's invitee (FireStoreInit::DidAddYourselfToInviteUsers).
class InviteLink {
 public:
  // The short link made in this run, if any.
  static inline std::optional<std::string> link;
  // The inviter id of the last received link that may credit one ("" if none).
  static inline std::string udidInviter;
  // Told when a link is ready; every listener is removed after each telling
  // and after a failure.
  static inline ListenerList linkReady;

  // Once per run (the start-up's one-time set-up): from then on links that
  // open the app reach OnLinkReceived.
  static void Initialize();
  // Tells linkReady at once when this run has a link; otherwise shows the
  // busy overlay and asks the platform for one (success: stored, then
  // told). The overlay hides and the listeners go in every case. While the
  // device's registration is still owed no link is made (the listeners go;
  // a later press tries again).
  static void GenerateLinkForAFriend();
  // Everything after the first "=" of `url` is the inviter; nothing happens
  // for this device's own id or after the first run.
  static void OnLinkReceived(const std::string& url);
  // The long address the short link stands for.
  static std::string LongUrl(const std::string& udid);
  // This device's id (GameHelper's, else the platform's).
  static std::string OwnUdid();

  static void ResetForTests();

 private:
  static inline bool initialized_ = false;
  static inline bool making_ = false;
};

}  // namespace marbleth
