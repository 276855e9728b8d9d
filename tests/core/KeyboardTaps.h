#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/Utf8.h"
#include "core/Gameplay.h"
#include "core/Letter.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {

// Typing on the question screen's keyboard as a player does, for the tests
// of the screen and of what it drives.
namespace keyboard_taps {

// The first key showing `letter` that is on the keyboard and can be pressed,
// or null.
inline Letter* FreeKey(const Gameplay& gameplay, const std::string& letter) {
  for (Letter* key : gameplay.keyboardObjects) {
    if (key->GetLetter() == letter && key->IsKeyBoard() && key->IsPressable()) return key;
  }
  return nullptr;
}

// Taps a free key for every character of `letters`, one after another; fails
// the test at the first character without a free key or whose tap nothing
// takes.
inline void Type(TestDriver& driver, const Gameplay& gameplay, const std::string& letters) {
  for (char32_t c : Utf8ToCodePoints(letters)) {
    const std::string letter = CodePointToUtf8(c);
    Letter* key = FreeKey(gameplay, letter);
    ASSERT_NE(key, nullptr) << "no free key " << letter;
    ASSERT_TRUE(driver.Tap(key->node())) << "tap on " << letter << " did not fire";
  }
}

}  // namespace keyboard_taps
}  // namespace marbleth
