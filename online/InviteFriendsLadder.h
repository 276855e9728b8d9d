#pragma once
#include <array>

namespace marbleth {

// One stage of the invitation ladder: the invitees it needs and its coins.
struct InviteFriendsObj {
  int inviteAmount = 1;
  int prizeAmount = 0;
};

// Where a number of rewarded invitees stands on the ladder.
struct InviteStage {
  int maxFriendsIndex = 0;  // the current stage
  int maxFriends = 1;       // its size
  int currentFriends = 0;   // invitees counted into it
  bool operator==(const InviteStage&) const = default;
};

// The invitation ladder, free of nodes: seven stages walked in a cycle of
// 24 invitees (1, 3, 1, 5, 1, 3, 10).
class InviteFriendsLadder {
 public:
  static constexpr int kStages = 7;
  using Ladder = std::array<InviteFriendsObj, kStages>;
  static constexpr Ladder kLadder = {
      {{1, 300}, {3, 1000}, {1, 400}, {5, 1500}, {1, 500}, {3, 1200}, {10, 5000}}};

  // Walks the stages from 0, adding each one's size and wrapping after the
  // last, until the total exceeds `rewarded`: that stage, with the invitees
  // beyond the total before it.
  static InviteStage Locate(int rewarded, const Ladder& ladder = kLadder);
  // The stage after `index` (the last is followed by the first).
  static int Next(int index) { return (index + 1) % kStages; }
};

}  // namespace marbleth
