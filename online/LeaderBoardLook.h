#pragma once
#include "platform/Math.h"

namespace marbleth {

// The colours and sizes of the leaderboard screen, its rows and its entry
// button (the "materials" of the tabs and names).
struct LeaderBoardLook {
  static constexpr Color kTabOn = Color::Hex(0x4A4E96);   // BigOn, smallOn
  static constexpr Color kTabOff = Color::Hex(0x3C3F7A);  // BigOff, smallOff
  static constexpr Color kOrangeText = Color::Hex(0xFFC93C);
  static constexpr Color kGrayText = Color::Hex(0xC9CBEA);
  static constexpr Color kGreenText = Color::Hex(0x2FBF71);
  static constexpr Color kRegularName = Color::Hex(0xFFFFFF);
  static constexpr Color kVipName = Color::Hex(0xFFD86B);
  static constexpr Color kRow = Color::Hex(0x3C3F7A);
  static constexpr Color kUserStrip = Color::Hex(0xFFC93C);
  static constexpr Color kShine = Color{1, 1, 1, 0.35f};

  static constexpr float kRowHeight = 150;
  static constexpr float kRowSpacing = 12;
  static constexpr float kScopeTabHeight = 132;
  static constexpr float kPeriodTabHeight = 132;
};

}  // namespace marbleth
