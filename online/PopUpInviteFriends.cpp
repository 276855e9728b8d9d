#include "online/PopUpInviteFriends.h"

#include <algorithm>
#include <cmath>

#include "content/FireStoreInit.h"
#include "content/GameData.h"
#include "content/SaveManager.h"
#include "core/GameConsts.h"
#include "online/EventsManager.h"
#include "online/InviteFriendsButton.h"
#include "online/InviteLink.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "presentation/FadeInAndOut.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "rewards/LuckyWheelNotification.h"

namespace marbleth {

namespace {

void SetText(Node* node, const std::string& text) {
  if (node && node->text()) node->text()->SetText(text);
}

// Flies from the canvas when no start node is given. The callers add the coins to the records
// themselves before calling this.
void FlyCoins(Node* from, int amount) {
  MainMenuController* menu = MainMenuController::instance;
  if (!menu || amount <= 0) return;
  Utilities::Animation(menu->flyingCoinTemplate, from ? from : menu->mainCanvas, menu->mainCanvas,
                       menu->coinAnimTarget, amount);
}

void SetInteractable(Node* node, bool on) {
  if (node && node->button()) node->button()->SetInteractable(on);
}

// Every question of every level of the current database, and of its
// champion quiz, gets the VIP hearts and no refill wait.
void RefillAllHearts() {
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (!db) return;
  auto refill = [](QuestionProgress& question) {
    question.lifeNum = GameConsts::LIFE_NUM_VIP;
    question.timeNextLifeURL = 0;
    question.timeNextLifeLocal = 0;
  };
  for (LevelProgress& level : db->levelProgresses) {
    for (QuestionProgress& question : level.levels) refill(question);
  }
  // The quiz being played, not the pool its questions are drawn from.
  if (db->championObject && db->championObject->levelProgress) {
    for (QuestionProgress& question : db->championObject->levelProgress->levels) refill(question);
  }
  LuckyWheelNotification::DeleteAllHeartsNotifications();
}

// A prize point: the records go to the save files at once.
void SaveNow() {
  if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
}

std::string Plus(int amount) {
  std::string text = "+";
  text.append(std::to_string(amount));
  return Languagecontroller::LocalDigits(text);
}

}  // namespace

void PopUpInviteFriends::Start() {
  PopUp::Start();
  Localize();
  if (inviteButton && inviteButton->button()) {
    inviteButton->button()->AddListener([this] { inviteFreindsClick(); });
  }
  if (presentButton && presentButton->button()) {
    presentButton->button()->AddListener([this] { BubbleActive(); });
  }
  if (inviteFriendsFill) inviteFriendsFill->SetActive(false);
  // The listener holds a handle instead of the raw pointer, so an answer that arrives after the
  // pop-up is gone finds null and is dropped. It is registered before the read is started.
  BehaviourHandle self = Handle();
  eventToken_ = FireStoreInit::inviteFriendEvent.Add([self] {
    if (auto* popUp = static_cast<PopUpInviteFriends*>(self.Get())) popUp->LoadFriends();
  });
  FireStoreInit::ReadInviteFriendsData();
  if (waitingLoder) waitingLoder->SetActive(true);
  SetInteractable(inviteButton, false);
}

void PopUpInviteFriends::Localize() {
  Languagecontroller::Localize(invite_friends_title, Languagecontroller::invite_friends_title);
  Languagecontroller::Localize(invite_friends_first_stage,
                               Languagecontroller::invite_friends_first_stage);
  Languagecontroller::Localize(invite_friends_second_stage,
                               Languagecontroller::invite_friends_second_stage);
  Languagecontroller::Localize(invite_friends_third_stage,
                               Languagecontroller::invite_friends_third_stage);
  Languagecontroller::Localize(invite_friends_friends_joined,
                               Languagecontroller::invite_friends_friends_joined);
  Languagecontroller::Localize(invite_friends_extra, Languagecontroller::invite_friends_extra);
  Languagecontroller::Localize(invite_friends_invite_button,
                               Languagecontroller::invite_friends_invite_button);
}

void PopUpInviteFriends::inviteFreindsClick() {
  SoundController::PlaySound("click");
  // The listener is added before the link is requested, so an immediate answer is not missed. It
  // captures nothing of the pop-up, so it can still open the share sheet after the pop-up has
  // closed.
  InviteLink::linkReady.Add([] {
    if (!InviteLink::link) return;
    IShare* share = Platform::Get().share;
    if (!share) return;
    const std::string invitation =
        Languagecontroller::Lookup(Languagecontroller::invite_friends_dynamiclink_invitation);
    share->ShareText(invitation, invitation + " " + *InviteLink::link);
  });
  InviteLink::GenerateLinkForAFriend();
}

void PopUpInviteFriends::LoadFriends() {
  int rewarded = 0;
  int notTook = 0;
  for (const FireStoreInit::InviteFriend& invitee : FireStoreInit::inviteFriendsListDic) {
    (invitee.is_rewarded ? rewarded : notTook)++;
  }
  inviteFriendsCountNotTookLength = notTook;
  GameData::Instance().invitedFriends = rewarded + notTook;
  // One event for each new friend, numbered after the paid ones: with 4 rewarded and 2 new, the
  // events carry 5 and 6.
  for (int i = rewarded + 1; i <= rewarded + notTook; ++i) {
    EventsManager::LogEventInvitedFriend(i);
  }
  // Located by the rewarded friends alone, so the bar starts where the paid ones left it; the new
  // ones are added by the count-up.
  const InviteStage stage = InviteFriendsLadder::Locate(rewarded, inviteFriendsObjs);
  maxFriendsIndex = stage.maxFriendsIndex;
  maxFriends = stage.maxFriends;
  currentFriends = stage.currentFriends;
  BubbleActive();
  ShowProgress(static_cast<float>(currentFriends));
  if (inviteFriendsFill) inviteFriendsFill->SetActive(true);
  // One answer is enough: staying registered would let a later read log the friends again and
  // start a second count-up.
  Unregister();
  if (waitingLoder) waitingLoder->SetActive(false);
  SetInteractable(inviteButton, true);
  if (notTook > 0) {
    if (blockImage) blockImage->SetActive(true);
    countingUp_ = true;
    newPaid_ = false;
    countUp_ = StartRoutine(CountUp());
  }
}

void PopUpInviteFriends::BubbleActive() {
  if (!bubble || bubble->ActiveSelf()) return;
  // The first showing is silent because LoadFriends opens the bubble without a tap; later ones
  // come from the present button.
  if (!isFirstBubbleActive) SoundController::PlaySound("click");
  isFirstBubbleActive = false;
  SetText(bubbleCoinText,
          Plus(inviteFriendsObjs[static_cast<size_t>(maxFriendsIndex)].prizeAmount));
  Languagecontroller::Localize(bubbleRefillText, Languagecontroller::out_of_hearts_refill_button);
  FadeInAndOut::ShowForAWhile(*this, *bubble, kBubbleSeconds);
}

// "counter/max" and the fill slid to its share: x = -(width * (1 - fraction)).
void PopUpInviteFriends::ShowProgress(float counter) {
  SetText(friendsText,
          Languagecontroller::LocalDigits(std::to_string(static_cast<int>(std::floor(counter))) +
                                          "/" + std::to_string(maxFriends)));
  if (friendsFillAmount) {
    const float fraction = maxFriends > 0 ? std::clamp(counter / maxFriends, 0.f, 1.f) : 0.f;
    const float width = friendsFillAmount->Width();
    friendsFillAmount->SetAnchoredPosition({-(width * (1 - fraction)), 0});
  }
}

void PopUpInviteFriends::PayNewInvitees() {
  if (newPaid_) return;
  newPaid_ = true;
  const int coins = inviteFriendsCountNotTookLength * coinsPerInviter;
  // The paid ids are recorded with the coins, in one save, before the
  // service hears of them: a page closed now keeps the coins, and a mark the
  // service misses can never pay them twice.
  FireStoreInit::SetInviteFriendsTookPrice();
  GameData::Instance().coins += coins;
  FlyCoins(coinAnimPos, coins);
  SoundController::PlaySound("reward");
  SaveNow();
  FireStoreInit::SendRewardedInvitees();
  remaining_ = inviteFriendsCountNotTookLength;
  segmentStart_ = static_cast<float>(currentFriends);
  segmentTarget_ = static_cast<float>(currentFriends + remaining_);
  lastWhole_ = currentFriends;
  segmentBegan_ = Engine::Get().time();
}

Routine PopUpInviteFriends::CountUp() {
  co_await WaitForSeconds{kCountUpDelaySeconds};
  PayNewInvitees();
  while (countingUp_) {
    const double t = std::clamp((Engine::Get().time() - segmentBegan_) / kSegmentSeconds, 0.0, 1.0);
    // Eases in and out: going from 0 to 4, after 0.75 s t is 0.25, s is 0.15625 and the counter
    // stands at 0.625. At the end the exact target is passed instead of the computed value, so
    // rounding cannot leave the count just short of it.
    const double s = 3 * t * t - 2 * t * t * t;
    const float counter = segmentStart_ + static_cast<float>(s) * (segmentTarget_ - segmentStart_);
    if (MoveCounter(t >= 1 ? segmentTarget_ : counter)) break;
    co_await NextFrame{};
  }
}

bool PopUpInviteFriends::MoveCounter(float counter) {
  counter = std::min(counter, static_cast<float>(maxFriends));
  // A slow frame can jump over several whole friends, so each one crossed is taken off the
  // remainder; CompleteStage relies on that number for the next target.
  while (static_cast<int>(std::floor(counter)) > lastWhole_) {
    ++lastWhole_;
    --remaining_;
  }
  ShowProgress(counter);
  // Tested before the target: when the last friend exactly fills a stage, the prize must be paid
  // first. The next call then finds a target of 0 and finishes.
  if (counter >= static_cast<float>(maxFriends)) {
    CompleteStage();
    return false;
  }
  if (counter >= segmentTarget_) {
    currentFriends = static_cast<int>(std::floor(counter));
    FinishCountUp();
    return true;
  }
  return false;
}

void PopUpInviteFriends::CompleteStage() {
  // Read before the index moves on, since the prize belongs to the stage just filled.
  const int prize = inviteFriendsObjs[static_cast<size_t>(maxFriendsIndex)].prizeAmount;
  GameData::Instance().coins += prize;
  FlyCoins(presentAnimPos, prize);
  SoundController::PlaySound("reward");
  RefillAllHearts();
  SaveNow();
  maxFriendsIndex = InviteFriendsLadder::Next(maxFriendsIndex);
  maxFriends = inviteFriendsObjs[static_cast<size_t>(maxFriendsIndex)].inviteAmount;
  currentFriends = 0;
  lastWhole_ = 0;
  segmentStart_ = 0;
  // With 5 friends left and a next stage of 3 the target is 3, with 2 left it is 2. With none left
  // it is 0, which ends the count-up on the next step, provided that each stage needs at least one
  // friend.
  segmentTarget_ = static_cast<float>(std::min(std::max(remaining_, 0), maxFriends));
  segmentBegan_ = Engine::Get().time();
  ShowProgress(0);
  if (MainMenuController* menu = MainMenuController::instance) menu->UpdateCoins();
}

void PopUpInviteFriends::FinishCountUp() {
  countingUp_ = false;
  ShowProgress(static_cast<float>(currentFriends));
  if (blockImage) blockImage->SetActive(false);
  InviteFriendsButton::InviteModeAll(true);
  FireStoreInit::IsHavePrizeFromInviteFriends = false;
}

void PopUpInviteFriends::SettleNow() {
  if (!countingUp_) return;
  // The routine is stopped first so that it cannot move the counter later. Closing within the
  // opening delay is covered too: PayNewInvitees then sets up the segment that the loop needs.
  countUp_.Stop();
  PayNewInvitees();
  // Each pass ends a segment: a stage fills (and the next begins) or the
  // target is reached.
  while (countingUp_) MoveCounter(segmentTarget_);
}

void PopUpInviteFriends::ClosePopUp() {
  SettleNow();
  PopUp::ClosePopUp();
}

void PopUpInviteFriends::OnDisable() {
  // After ClosePopUp this finds the count-up finished and does nothing; it matters when the pop-up
  // is disabled in another way.
  SettleNow();
}

void PopUpInviteFriends::OnDestroy() {
  Unregister();
}

void PopUpInviteFriends::Unregister() {
  if (eventToken_ == 0) return;
  FireStoreInit::inviteFriendEvent.Remove(eventToken_);
  eventToken_ = 0;
}

}  // namespace marbleth
