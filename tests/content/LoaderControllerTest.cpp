#include <gtest/gtest.h>

#include "content/GameSetup.h"
#include "content/LoaderController.h"
#include "platform/Image.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

float FillOf(TestDriver& driver) {
  return driver.Find("LoadingBar/LoadingFill")->image()->fillAmount();
}

TEST(LoaderController, BootReachesTheLoaderWhoseBarFillsThenCountsTapsIntoAFile) {
  TestDriver driver;
  GameSetup::Boot();
  driver.StepFrames(3);
  ASSERT_EQ(driver.engine().scenes().activeIndex(), 1);
  EXPECT_EQ(driver.TextOf("LoadingText"), "LOADING...");
  EXPECT_FALSE(driver.IsShown("TapButton"));

  driver.Advance(1.0);
  float half = FillOf(driver);
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.7f);

  driver.Advance(1.2);
  EXPECT_FLOAT_EQ(FillOf(driver), 1.f);
  ASSERT_TRUE(driver.IsShown("TapButton"));
  EXPECT_EQ(driver.TextOf("TapCount"), "Taps: 0");

  EXPECT_TRUE(driver.Tap("TapButton"));
  EXPECT_TRUE(driver.Tap("TapButton"));
  EXPECT_EQ(driver.TextOf("TapCount"), "Taps: 2");

  // A new run of the loader scene reads the count back.
  driver.engine().LoadSceneAsync(1);
  driver.Advance(2.5);
  EXPECT_EQ(driver.TextOf("TapCount"), "Taps: 2");
}

TEST(LoaderController, AnUnreadableCountFileStartsFromZero) {
  TestDriver driver;
  IFileSystem* files = &driver.platform().files;
  files->CreateDirectory(files->PersistentDataPath());
  files->WriteFile(files->PersistentDataPath() + "/" + LoaderController::kTapFile, "garbage");
  GameSetup::Boot();
  driver.Advance(2.5);
  EXPECT_EQ(driver.TextOf("TapCount"), "Taps: 0");
}

}  // namespace
}  // namespace marbleth
