#pragma once

namespace marbleth {

class Node;
class StoreScreen;

// The social entries of the store overlay, under its title: one row per
// network, "facebookLike" with "facebookLikeButton" and "facebookMainText",
// "instagramFollow" (...Button, ...MainText), "tikTokFollow",
// "youtubeSuscribe"; a vertical list that closes up over hidden rows.
class StoreView {
 public:
  static StoreScreen* BuildSocialEntries(Node* store, float top);
};

}  // namespace marbleth
