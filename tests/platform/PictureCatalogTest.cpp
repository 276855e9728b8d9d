/*
 * Checks how picture names turn into site files, which names count as existing, and which files
 * are handed to the warmer. A name maps to an ordered list of candidates, and the list of shipped
 * files decides which of them is real. The catalogue's state is static and shared by the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PictureCatalog.h"

namespace marbleth {
namespace {

using Files = std::vector<std::string>;

class PictureCatalogTest : public ::testing::Test {
 protected:
  // Without this, one test's file list would leak into the next, and the warmer would keep a
  // reference to a local that is gone.
  void TearDown() override { PictureCatalog::Clear(); }
};

TEST_F(PictureCatalogTest, NamesMapToSiteFiles) {
  EXPECT_EQ(PictureCatalog::Candidates("flags/IL"), (Files{"flags/il.png"}));
  EXPECT_EQ(PictureCatalog::Candidates("panel"), (Files{"ui/panel.svg", "sprites/panel.png"}));
  EXPECT_EQ(PictureCatalog::Candidates("icons/heart"),
            (Files{"ui/icons/heart.svg", "sprites/icons/heart.png"}));
  // A name that reads as an emoji code gains a third candidate. Its emoji file is in lower case,
  // while the first two keep the name's case.
  EXPECT_EQ(PictureCatalog::Candidates("1F600"),
            (Files{"ui/1F600.svg", "sprites/1F600.png", "emoji/1f600.png"}));
  EXPECT_EQ(PictureCatalog::Candidates("0023-FE0F-20E3").back(), "emoji/0023-fe0f-20e3.png");
  EXPECT_EQ(PictureCatalog::Candidates("cafe-").size(), 2u) << "not an emoji name";
  EXPECT_EQ(PictureCatalog::Candidates("flags/ISR").size(), 2u) << "not a country code";
  EXPECT_EQ(PictureCatalog::FlagName("il"), "flags/IL");
  EXPECT_EQ(PictureCatalog::FlagName("ISR"), "");
}

TEST_F(PictureCatalogTest, ExistsFollowsTheSiteFileList) {
  EXPECT_TRUE(PictureCatalog::Exists("anything")) << "nothing to report before the list is known";
  PictureCatalog::SetSiteFiles({"ui/panel.svg", "emoji/1f600.png", "flags/de.png"});
  EXPECT_TRUE(PictureCatalog::Known());
  EXPECT_TRUE(PictureCatalog::Exists("panel"));
  EXPECT_TRUE(PictureCatalog::Exists("1F600"));
  EXPECT_TRUE(PictureCatalog::Exists("flags/DE"));
  EXPECT_TRUE(PictureCatalog::Exists("circle")) << "a built-in look";
  EXPECT_TRUE(PictureCatalog::Exists(""));
  EXPECT_FALSE(PictureCatalog::Exists("flags/FR"));
  EXPECT_FALSE(PictureCatalog::Exists("tile"));
  EXPECT_FALSE(PictureCatalog::Exists("1f602"));
}

TEST_F(PictureCatalogTest, WarmUpHandsTheWarmerEachShippedFileOnce) {
  std::vector<Files> asked;
  PictureCatalog::WarmUp({"1F600"});  // no warmer: nothing happens
  PictureCatalog::SetSiteFiles({"ui/panel.svg", "emoji/1f600.png", "emoji/1f525.png"});
  PictureCatalog::SetWarmer([&](const Files& files) { asked.push_back(files); });
  // "1F600" and "1f600" lead to one file, which is passed once; "1F602" is not in the file list
  // and drops out. The second call is left with no files, so the warmer is not called.
  PictureCatalog::WarmUp({"1F525", "1F600", "1f600", "1F602", "panel", ""});
  PictureCatalog::WarmUp({"1F602"});
  ASSERT_EQ(asked.size(), 1u) << "nothing the build ships: no call";
  EXPECT_EQ(asked[0], (Files{"emoji/1f525.png", "emoji/1f600.png", "ui/panel.svg"}));
  EXPECT_EQ(PictureCatalog::FileOf("1F600"), "emoji/1f600.png");
  EXPECT_EQ(PictureCatalog::FileOf("1F602"), "");
}

}  // namespace
}  // namespace marbleth
