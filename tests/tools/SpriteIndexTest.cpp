#include <gtest/gtest.h>

#include "tools/SpriteIndex.h"

namespace marbleth {
namespace {

TEST(SpriteIndexTest, NamesFollowTheSpriteNameRule) {
  const std::pair<std::u32string, std::string> cases[] = {
      {U"\U0001F600", "1F600"},
      {U"\u2764\uFE0F", "2764-FE0F"},
      {U"#\uFE0F\u20E3", "0023-FE0F-20E3"},
      {U"\U0001F468\u200D\U0001F469", "1F468-200D-1F469"},
      {U"\U0010FFFD", "0010FFFD"},
      {U"\u00A9", "00A9"},
  };
  for (const auto& [element, name] : cases) EXPECT_EQ(SpriteIndex::NameOf(element), name);
}

TEST(SpriteIndexTest, EmojiIndexGivesNamesAndSkinTonesWithPictures) {
  const SpriteIndex index = SpriteIndex::FromEmojiIndexText(R"([
    {"unified": "1F44B", "has_img_google": true,
     "skin_variations": {"1F3FB": {"unified": "1F44B-1F3FB", "has_img_google": true},
                         "1F3FF": {"unified": "1F44B-1F3FF", "has_img_google": false}}},
    {"unified": "2764-FE0F"},
    {"unified": "1FAE8", "has_img_google": false}
  ])");
  EXPECT_TRUE(index.Has("1f44b"));
  EXPECT_TRUE(index.Has("1F44B-1F3FB"));
  EXPECT_FALSE(index.Has("1f44b-1f3ff"));
  EXPECT_TRUE(index.Has("2764-fe0f"));
  EXPECT_FALSE(index.Has("2764"));
  EXPECT_FALSE(index.Has("1fae8"));
  EXPECT_EQ(index.Size(), 3u);
}

TEST(SpriteIndexTest, PictureFolderAndEmojiIndexOfThePackageAgree) {
  const std::string package = MB_SOURCE_DIR "/node_modules/emoji-datasource-google";
  const SpriteIndex fromIndex = SpriteIndex::Load(package + "/emoji.json");
  const SpriteIndex fromFolder = SpriteIndex::Load(package + "/img/google/64");
  EXPECT_GT(fromIndex.Size(), 3000u);
  EXPECT_EQ(fromIndex.Size(), fromFolder.Size());
  EXPECT_TRUE(fromFolder.Has("1F600"));
  EXPECT_THROW(SpriteIndex::Load(package + "/no-such-file.json"), std::runtime_error);
  EXPECT_THROW(SpriteIndex::FromEmojiIndexText("{}"), std::runtime_error);
}

}  // namespace
}  // namespace marbleth
