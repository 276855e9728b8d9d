#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/SaveManager.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessFileSystem.h"
#include "platform/headless/RecordingAnalytics.h"

namespace marbleth {

// A fresh file system and analytics recorder installed as the platform, and
// no records or save manager alive. Launch() plays one start of the app.
class SaveStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Platform::Get();
    PlatformServices services = previous_;
    services.files = &files;
    services.analytics = &analytics;
    Platform::Install(services);
    ResetRecords();
  }

  void TearDown() override {
    manager.reset();
    ResetRecords();
    Platform::Install(previous_);
  }

  static void ResetRecords() {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
  }

  // Ends the previous run (if any) and starts the save store again, which
  // loads both records; the end-of-frame folder step runs too. Events of
  // earlier runs are cleared.
  SaveManager& Launch(bool encryption = false) {
    manager.reset();
    ResetRecords();
    analytics.Clear();
    manager = std::make_unique<SaveManager>();
    manager->enableEncryption = encryption;
    manager->Start();
    manager->CreateFolders();
    return *manager;
  }

  std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(files.ReadFile(path, text)) << path;
    return text;
  }

  void Write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(files.WriteFile(path, text)) << path;
  }

  HeadlessFileSystem files;
  RecordingAnalytics analytics;
  std::unique_ptr<SaveManager> manager;

 private:
  PlatformServices previous_;
};

}  // namespace marbleth
