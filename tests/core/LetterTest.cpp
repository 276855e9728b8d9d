/*
 * Checks the colours a letter key's image takes for yellow and green with high contrast off and
 * on, each case on its own driver and fresh game data.
 */
#include <gtest/gtest.h>

#include "content/GameData.h"
#include "core/Letter.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

TEST(Letter, HighContrastSwapsRightPlaceAndElsewhereColours) {
  struct Case {
    bool highContrast;
    Color green;
    Color yellow;
  };
  const Case cases[] = {
      {false, Color::Hex(0x2FBF71), Color::Hex(0xF2A93B)},
      {true, Color::Hex(0x3D7DFF), Color::Hex(0xFF8A00)},
  };
  for (const Case& c : cases) {
    TestDriver driver;
    GameData::ResetForTests();
    GameData::Instance().highContrast = c.highContrast;
    Node* key = Engine::Get().sceneRoot()->CreateChild("Key");
    Letter* letter = key->AddBehaviour<Letter>();
    letter->image = key->AddImage();
    letter->SetYellow();
    EXPECT_EQ(letter->image->color(), c.yellow) << "high contrast " << c.highContrast;
    letter->SetGreen();
    EXPECT_EQ(letter->image->color(), c.green) << "high contrast " << c.highContrast;
    // Game data is shared across the process, so the setting is cleared here to keep it from
    // reaching the next case or test.
    GameData::ResetForTests();
  }
}

}  // namespace
}  // namespace marbleth
