#pragma once

namespace marbleth {

// Constants of the puzzle and its screens.
struct GameConsts {
  static constexpr int LIFE_NUM = 5;      // hearts of a question record when first created
  static constexpr int LIFE_NUM_VIP = 8;  // heart ceiling of every question
  static constexpr int MAX_ANIM_AMOUNT = 18;
  static constexpr int REFERENCE_RESOLUTION_WIDTH = 1080;
  static constexpr int REFERENCE_RESOLUTION_HEIGHT = 1920;
  // Paths on the game's own web site (the deployment's service host).
  static constexpr const char* TERMS_OF_USE = "/terms";
  static constexpr const char* PRIVACY_POLICY = "/privacy";
  static constexpr const char* STORE_PAGE = "/";
};

}  // namespace marbleth
