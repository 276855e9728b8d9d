#include <gtest/gtest.h>

#include <string>

#include "platform/headless/HeadlessFileSystem.h"

namespace marbleth {
namespace {

std::string Read(const HeadlessFileSystem& files, const std::string& path) {
  std::string text;
  return files.ReadFile(path, text) ? text : "(none)";
}

// A save writes a side file and moves it over the main one; a reset or a
// file kept aside later deletes or moves the main file. Whatever folder
// implementation lies below, the moved-over contents must not come back.
TEST(HeadlessFileSystemTest, AFileMovedOverAnotherLeavesNothingOfTheOldOneBehind) {
  HeadlessFileSystem files;
  const std::string folder = files.PersistentDataPath() + "/SaveFiles";
  ASSERT_TRUE(files.CreateDirectory(folder));
  const std::string main = folder + "/game_data.json";
  const std::string side = folder + "/game_data_new.json";
  const std::string aside = folder + "/game_data_unreadable.json";
  for (const char* text : {"first", "second", "third"}) {
    ASSERT_TRUE(files.WriteFile(side, text));
    ASSERT_TRUE(files.MoveFile(side, main));
    EXPECT_EQ(Read(files, main), text);
    EXPECT_FALSE(files.FileExists(side));
  }

  ASSERT_TRUE(files.MoveFile(main, aside));
  EXPECT_FALSE(files.FileExists(main)) << "an older save came back";
  EXPECT_EQ(Read(files, aside), "third");
  ASSERT_TRUE(files.DeleteFile(aside));
  EXPECT_FALSE(files.FileExists(aside));

  // A move of a file that is not there keeps the target.
  ASSERT_TRUE(files.WriteFile(main, "kept"));
  EXPECT_FALSE(files.MoveFile(side, main));
  EXPECT_EQ(Read(files, main), "kept");
}

}  // namespace
}  // namespace marbleth
