/*
 * Checks the tools the other tests lean on: that the driver delivers taps and keys inside a frame
 * of their own, in order with posted work, and that the virtual clock keeps exact time. Handlers
 * log what reached them together with the frame number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/TestDriver.h"
#include "platform/headless/VirtualClock.h"

namespace marbleth {
namespace {

using Log = std::vector<std::string>;

class TestDriverTest : public ::testing::Test {
 protected:
  TestDriver driver;
  Log log;
};

// The page queues pointer and key events to the start of the next frame; the
// driver does the same, so handlers run inside that frame, after work posted
// before them.
TEST_F(TestDriverTest, TapsDragsAndKeysArriveAtTheStartOfTheNextFrame) {
  Engine& e = driver.engine();
  Node* button = e.sceneRoot()->CreateChild("Button");
  button->SetFixed({0.5f, 0.5f}, {300, 300});
  button->AddImage();
  std::vector<uint64_t> frames;
  button->AddButton()->AddListener([&] {
    log.push_back("click");
    frames.push_back(e.frameCount());
  });
  e.AddKeyListener([&](const KeyEvent& k) {
    if (k.down) {
      log.push_back("key " + k.key);
      frames.push_back(e.frameCount());
    }
  });
  driver.Step();

  // Tap and PressKey each run one frame, so the click is expected in the first frame after this
  // and the key in the second.
  uint64_t before = e.frameCount();
  e.Post([&] { log.push_back("posted"); });
  EXPECT_TRUE(driver.Tap(button));
  e.Post([&] { log.push_back("posted"); });
  driver.PressKey("a");
  EXPECT_EQ(log, (Log{"posted", "click", "posted", "key a"}));
  EXPECT_EQ(frames, (std::vector<uint64_t>{before + 1, before + 2}));
}

TEST(VirtualClockTest, AdvancesByTheExactFrameTime) {
  VirtualClock clock(1000);
  // 3600 steps of 1/60 s are 60 s. Rounding each step to 16 or 17 ms would give 57.6 or 61.2 s
  // instead.
  for (int i = 0; i < 3600; ++i) clock.AdvanceSeconds(1.0 / 60.0);
  EXPECT_EQ(clock.NowUnixSeconds(), 1060);
  EXPECT_NEAR(static_cast<double>(clock.NowUnixMillis()), 1060000.0, 1.0);

  TestDriver driver;
  int64_t start = driver.platform().clock.NowUnixMillis();
  driver.Advance(60.0);
  EXPECT_NEAR(static_cast<double>(driver.platform().clock.NowUnixMillis() - start), 60000.0, 2.0);
}

}  // namespace
}  // namespace marbleth
