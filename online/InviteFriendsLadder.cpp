#include "online/InviteFriendsLadder.h"

#include <cstddef>

namespace marbleth {

InviteStage InviteFriendsLadder::Locate(int rewarded, const Ladder& ladder) {
  if (rewarded < 0) rewarded = 0;
  int cycle = 0;
  for (const InviteFriendsObj& stage : ladder) cycle += stage.inviteAmount;
  // Whole cycles first, so a large count needs no long walk.
  if (cycle > 0) rewarded %= cycle;
  int before = 0;
  for (int index = 0;; index = Next(index)) {
    const int size = ladder[static_cast<size_t>(index)].inviteAmount;
    if (before + size > rewarded) return {index, size, rewarded - before};
    before += size;
  }
}

}  // namespace marbleth
