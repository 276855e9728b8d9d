#pragma once
#include <array>
#include <string>

#include "platform/Behaviour.h"

namespace marbleth {

class Animator;
class CoinController;
class Node;

// The store overlay's one-time social rewards: an entry per network
// (Facebook, Instagram, TikTok, YouTube) whose page address is in the
// remote setting socialLinks. Tapping an entry (or its button) opens the
// page and, 0.1 s later, pays kSocialPrize coins once; the entry then goes
// for good. A network without an address, or already collected, is not
// offered.
class StoreScreen : public Behaviour {
 public:
  static constexpr int kSocialPrize = 100;
  static constexpr double kPrizeDelaySeconds = 0.1;
  static constexpr const char* kOpenTrigger = "open";

  // The networks in their order.
  enum class Social { facebook, instagram, tiktok, youtube };
  static constexpr int kNetworks = 4;
  // "facebook", "instagram", "tiktok", "youtube".
  static const char* Key(Social network);
  // "click_facebook", ...
  static const char* EventName(Social network);
  // The player record's flag of the network.
  static bool& Collected(Social network);

  Node* store_title = nullptr;
  Node* facebookLike = nullptr;
  Node* facebookLikeButton = nullptr;
  Node* facebookMainText = nullptr;
  Node* instagramFollow = nullptr;
  Node* instagramFollowButton = nullptr;
  Node* instagramMainText = nullptr;
  Node* tikTokFollow = nullptr;
  Node* tikTokFollowButton = nullptr;
  Node* tikTokMainText = nullptr;
  Node* youtubeSuscribe = nullptr;
  Node* youtubeSuscribeButton = nullptr;
  Node* youtubeMainText = nullptr;
  Animator* storeAnim = nullptr;
  CoinController* coinController = nullptr;

  void Start() override;
  void OnEnable() override;

  void OpenFacebookPage() { OpenPage(Social::facebook); }
  void OpenInstagramPage() { OpenPage(Social::instagram); }
  void OpenTikTokPage() { OpenPage(Social::tiktok); }
  void OpenYoutubePage() { OpenPage(Social::youtube); }
  void FacebookPrize() { Prize(Social::facebook); }
  void InstagramPrize() { Prize(Social::instagram); }
  void TikTokPrize() { Prize(Social::tiktok); }
  void YoutubePrize() { Prize(Social::youtube); }

 private:
  void OpenPage(Social network);
  void Prize(Social network);
  Node* Entry(Social network) const;
  Node* EntryButton(Social network) const;
  Node* MainText(Social network) const;
  void Refresh();
  bool wired_ = false;
};

}  // namespace marbleth
