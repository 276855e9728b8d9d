#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ContentMerge.h"
#include "online/ListenerList.h"
#include "platform/IDocumentStore.h"

namespace marbleth {

// Reads the general settings and the current content database from the
// cloud document store (collection "General": "generalData" and one
// document per database, e.g. "data_en") and merges them into the player's
// record. One instance for the run (Instance()).
//
// Every read ends in exactly one call of the listener: finishLoadingCloudData
// when content is ready, cloudReadFaulted / cloudReadCanceled when the general
// read failed or was cancelled, cloudDataFailed when the database read failed.
// A document that does not exist, does not parse, or lacks a required field
// or holds one of the wrong kind counts as a failed read; so does a read with
// no answer within kReadTimeoutSeconds (a late answer is then ignored), so
// start-up never waits without end. Completions run on the main thread.
class FireStoreInit {
 public:
  struct Listener {
    std::function<void()> finishLoadingCloudData;
    std::function<void()> cloudReadFaulted;
    std::function<void()> cloudReadCanceled;
    std::function<void()> cloudDataFailed;
  };

  static constexpr const char* kCollection = "General";
  static constexpr const char* kGeneralDocument = "generalData";
  // Longer than the HTTP client's own time-out, which normally answers first.
  static constexpr double kReadTimeoutSeconds = 12.0;

  static FireStoreInit& Instance();
  // Forgets the listener, the pending read and the first-call set-up.
  static void ResetForTests();

  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // The first call in a run sets the store client up; every call then reads
  // the general settings (ReadGeneralData).
  void Initialize();
  void ReadGeneralData();
  // Reads the current database's document when dbInfo announces a newer
  // version than the saved one, and fills or updates the saved entry.
  void ReadLevelsData();
  // --- invitations ---------------------------------------------------------
  // The documents of the collection "inviteUsers" live on the game's own
  // service, which only takes the narrow writes below, each with the
  // device's identity (IdentityHeaders); answers run on the main thread.
  struct InviteFriend {
    std::string udid;
    bool is_rewarded = false;
    bool operator==(const InviteFriend&) const = default;
  };
  static constexpr const char* kInvitesMePath = "/invites/me";
  static constexpr const char* kInvitesJoinPath = "/invites/join";
  static constexpr const char* kInvitesRewardedPath = "/invites/rewarded";
  static constexpr double kInviteTimeoutSeconds = 10.0;

  // The player's invitees as last read.
  static inline std::vector<InviteFriend> inviteFriendsListDic;
  // Told when ReadInviteFriendsData has a list.
  static inline ListenerList inviteFriendEvent;
  // At least one invitee of the last read is not rewarded yet.
  static inline bool IsHavePrizeFromInviteFriends = false;

  // Registers this device as an invitee of `udidInviter`: the service
  // creates the own document { referred_by } only when the device has none
  // and appends the own id to the inviter's invitees once, in one step
  // (POST /invites/join). Not awaited, not retried.
  static void DidAddYourselfToInviteUsers(const std::string& udidInviter);
  // Reads the own document and sets IsHavePrizeFromInviteFriends; a failed
  // read or no document leaves it false with an empty list. Also sends the
  // rewarded marks an earlier run could not deliver.
  static void CheckIfNeedsToTakePrize();
  // Reads the own document; the list is its invitees (none without one),
  // those recorded as paid counting as rewarded. A failed read is logged
  // and tells nobody.
  static void ReadInviteFriendsData();
  // Marks every invitee of the list rewarded and records the ids that were
  // not in the player record (GameData::invitePaidUdids), so that no read
  // can have them paid again. The caller pays and saves, then sends.
  static void SetInviteFriendsTookPrice();
  // Tells the service the recorded ids (POST /invites/rewarded, at most
  // kMaxUdidsPerMark a call) and forgets those it acknowledges. A failed
  // call is sent again after kRewardedRetrySeconds, doubling up to
  // kRewardedRetryMaxSeconds; a refusal (a 4xx answer) waits for the next
  // start. One call at a time; a call while one is under way or waiting
  // to be retried changes nothing.
  static void SendRewardedInvitees();
  static constexpr double kRewardedRetrySeconds = 5.0;
  static constexpr double kRewardedRetryMaxSeconds = 300.0;
  static constexpr size_t kMaxUdidsPerMark = 1000;
  // The invitees of an "inviteUsers" document (entries without a text
  // "udid" are skipped; a missing "is_rewarded" counts as false).
  static std::vector<InviteFriend> ParseInvitees(const nlohmann::json& document);

  bool initialized() const { return initialized_; }
  bool readPending() const { return pendingRead_ != 0; }

  // Takes over a general-settings document when its "generalDBVersion" is
  // above the cached one or the app is newer than the last version seen
  // (Utilities::IsNeedsToUpdateVersion, evaluated in every case). Throws
  // std::invalid_argument for a document without a numeric "generalDBVersion"
  // or with a bad setting (the settings before it stay taken over).
  static void ApplyGeneralData(const nlohmann::json& doc);
  // Fills the current database from `doc` when the player has no entry for
  // it (appending the entry), or updates the entry when its version is below
  // `version`; otherwise leaves it as it is.
  static void ApplyDataBase(const ContentDocument& doc, int version);
  // A document's text as JSON; throws for text that is not JSON or nests
  // too deeply.
  static nlohmann::json ParseDocumentText(const std::string& text);

 private:
  using Continuation = std::function<void(const DocumentResult&)>;

  void ReadDocument(const std::string& id, Continuation then);
  void OnGeneralData(const DocumentResult& result);
  void OnLevelsData(const DocumentResult& result, int version);
  static void Call(const std::function<void()>& step);

  // The rewarded marks on their way: a call under way or a retry waiting.
  static inline bool rewardedBusy_ = false;
  static inline double rewardedRetry_ = kRewardedRetrySeconds;

  Listener listener_;
  bool initialized_ = false;
  uint64_t pendingRead_ = 0;  // id of the read waiting for its answer, 0 for none
  uint64_t nextRead_ = 0;     // never reset, so answers from before a reset stay stale
};

}  // namespace marbleth
