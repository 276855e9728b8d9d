#include "rewards/StoreScreen.h"

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/SaveManager.h"
#include "online/EventsManager.h"
#include "online/GameHelper.h"
#include "platform/Animator.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/MainMenuController.h"
#include "rewards/CoinController.h"

namespace marbleth {

namespace {

// Start and Refresh both loop over this list, so a network left out of it would get no tap
// listener and no refresh.
constexpr StoreScreen::Social kAll[] = {StoreScreen::Social::facebook,
                                        StoreScreen::Social::instagram, StoreScreen::Social::tiktok,
                                        StoreScreen::Social::youtube};

}  // namespace

const char* StoreScreen::Key(Social network) {
  switch (network) {
    case Social::facebook:
      return "facebook";
    case Social::instagram:
      return "instagram";
    case Social::tiktok:
      return "tiktok";
    case Social::youtube:
      return "youtube";
  }
  return "";
}

const char* StoreScreen::EventName(Social network) {
  switch (network) {
    case Social::facebook:
      return EventsManager::EventClickFacebook;
    case Social::instagram:
      return EventsManager::EventClickInstagram;
    case Social::tiktok:
      return EventsManager::EventClickTiktok;
    case Social::youtube:
      return EventsManager::EventClickYoutube;
  }
  return "";
}

// Returns a reference into the player record, so Prize can set the flag through it. YouTube breaks
// out to the final return, which gives the function a valid reference to return on every path.
bool& StoreScreen::Collected(Social network) {
  GameData& data = GameData::Instance();
  switch (network) {
    case Social::facebook:
      return data.isFacebookPrizeCollect;
    case Social::instagram:
      return data.isInstagramPrizeCollect;
    case Social::tiktok:
      return data.isTikTokPrizeCollect;
    case Social::youtube:
      break;
  }
  return data.isYoutubePrizeCollect;
}

Node* StoreScreen::Entry(Social network) const {
  switch (network) {
    case Social::facebook:
      return facebookLike;
    case Social::instagram:
      return instagramFollow;
    case Social::tiktok:
      return tikTokFollow;
    case Social::youtube:
      break;
  }
  return youtubeSuscribe;
}

Node* StoreScreen::EntryButton(Social network) const {
  switch (network) {
    case Social::facebook:
      return facebookLikeButton;
    case Social::instagram:
      return instagramFollowButton;
    case Social::tiktok:
      return tikTokFollowButton;
    case Social::youtube:
      break;
  }
  return youtubeSuscribeButton;
}

Node* StoreScreen::MainText(Social network) const {
  switch (network) {
    case Social::facebook:
      return facebookMainText;
    case Social::instagram:
      return instagramMainText;
    case Social::tiktok:
      return tikTokMainText;
    case Social::youtube:
      break;
  }
  return youtubeMainText;
}

void StoreScreen::Start() {
  // Bound once, when the store is first created.
  if (wired_) return;
  wired_ = true;
  for (Social network : kAll) {
    // The whole row and its go button open the same page. Targets that are null or have no button
    // are skipped.
    for (Node* target : {Entry(network), EntryButton(network)}) {
      if (target && target->button()) {
        // The network is captured by value because the loop variable is gone by the time of the
        // tap.
        target->button()->AddListener([this, network] { OpenPage(network); });
      }
    }
  }
}

void StoreScreen::OnEnable() {
  if (store_title && store_title->text()) {
    Languagecontroller::Localize(*store_title->text(), Languagecontroller::store_title);
  }
  if (storeAnim) storeAnim->SetTrigger(kOpenTrigger);
  if (coinController) coinController->UpdateCoins();
  Refresh();
}

void StoreScreen::Refresh() {
  const auto& links = FireStoreData::Instance().socialLinks;
  for (Social network : kAll) {
    const auto address = links.find(Key(network));
    const bool offered = address != links.end() && !address->second.empty() && !Collected(network);
    if (Node* entry = Entry(network)) entry->SetActive(offered);
    if (Node* text = MainText(network); text && text->text()) {
      text->text()->SetText(Languagecontroller::LocalDigits(kSocialPrize));
    }
  }
}

void StoreScreen::OpenPage(Social network) {
  SoundController::PlaySound("click");
  const auto& links = FireStoreData::Instance().socialLinks;
  const auto address = links.find(Key(network));
  // Without an address the tap ends after its click sound: no page opens and no prize is
  // scheduled.
  if (address == links.end() || address->second.empty()) return;
  if (IUrlOpener* opener = Platform::Get().urlOpener) {
    opener->OpenUrl(GameHelper::ServiceUrl(address->second));
  }
  // Each tap schedules its own call. Two taps 0.05 s apart open the page twice, but the first
  // Prize sets the flag and the second returns early, so the coins rise by 100 once.
  Utilities::WaitFunction(*this, kPrizeDelaySeconds, [this, network] { Prize(network); });
}

void StoreScreen::Prize(Social network) {
  bool& collected = Collected(network);
  // The check sits here as well as in Refresh because Prize is also reached directly, through
  // FacebookPrize and its siblings. It comes before the event too, which is therefore logged only
  // with a payment.
  if (collected) return;
  EventsManager::LogEventWithLanguageParameter(EventName(network));
  // Flag and coins change together ahead of SaveData, so one save records both.
  collected = true;
  GameData::Instance().coins += kSocialPrize;
  // The flying coins are only for show: with no main menu the coins are still credited and saved.
  if (MainMenuController* menu = MainMenuController::instance) {
    Utilities::Animation(menu->flyingCoinTemplate, menu->mainCanvas, menu->mainCanvas,
                         menu->coinAnimTarget, kSocialPrize);
  }
  SoundController::PlaySound("social_media_reward");
  // Hides the entry right away; later refreshes keep it hidden because the flag is now set.
  if (Node* entry = Entry(network)) entry->SetActive(false);
  // A prize point: saved at once, since the player is off to another page.
  if (SaveManager* saves = SaveManager::Instance()) saves->SaveData();
}

}  // namespace marbleth
