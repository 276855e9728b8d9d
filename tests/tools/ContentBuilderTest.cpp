/*
 * Checks that ContentBuilder turns a folder of JSON sources into the resource and the emoji list
 * used by the game. Load reads the folder, Validate adds faults about the contents, and
 * ResourceText and EmojiListText give the output. Some tests run on the real sources in the
 * repository and compare with the committed results, so editing a source without rebuilding fails
 * them. Others write small sources into a scratch folder to look at ordering and faults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/FireStoreData.h"
#include "tools/ContentBuilder.h"

namespace marbleth {
namespace {

namespace fs = std::filesystem;

const std::string kSource = MB_SOURCE_DIR;

// A file that cannot be opened gives an empty text, not an error, so the comparison or parse in
// the calling test is what fails. Binary mode keeps line ends as they are.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // caller goes on.
  std::ofstream(path, std::ios::binary) << text;
}

std::string Describe(const std::vector<ContentFault>& faults) {
  std::string text;
  for (const auto& fault : faults) text += "  " + fault.ToString() + "\n";
  return text;
}

SpriteIndex PackageSprites() {
  return SpriteIndex::Load(kSource + "/node_modules/emoji-datasource-google/emoji.json");
}

// A scratch folder, removed again at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    // The test's name keeps the folders of different tests in this suite apart.
    path_ =
        fs::temp_directory_path() /
        ("marbleth-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left this folder behind, and its files would be loaded as
    // content.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The databases present are checked as they are. Once all nine are in
// assets/content, pass true here so that a missing one fails the test.
constexpr bool kRequireAllDatabases = true;

TEST(ContentBuilderTest, TheContentSourcesValidate) {
  ContentBuilder builder(PackageSprites());
  builder.Load(kSource + "/assets/content");
  builder.Validate(kRequireAllDatabases);
  // On failure the faults are printed, one per line, since the count alone would not say which
  // source to mend.
  EXPECT_TRUE(builder.Faults().empty()) << Describe(builder.Faults());
  const auto names = builder.DocumentNames();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "generalData");
  EXPECT_EQ(names[1], "data_en");
}

TEST(ContentBuilderTest, TheCommittedResourceAndEmojiListAreWhatBuildMakes) {
  ContentBuilder builder(PackageSprites());
  builder.Load(kSource + "/assets/content");
  builder.Validate(kRequireAllDatabases);
  // Rebuild with: marbleth-content build assets/content assets/resources/db.json
  //               assets/emoji-content.txt
  EXPECT_TRUE(builder.ResourceText() == ReadText(kSource + "/assets/resources/db.json"))
      << "assets/resources/db.json is not what marbleth-content build makes of assets/content";
  // Both texts are printed when they differ, whereas the resource is compared inside EXPECT_TRUE,
  // which leaves its text out.
  EXPECT_EQ(builder.EmojiListText(), ReadText(kSource + "/assets/emoji-content.txt"));
}

TEST(ContentBuilderTest, TheBuiltGeneralSettingsApplyToTheGame) {
  const auto resource = nlohmann::json::parse(ReadText(kSource + "/assets/resources/db.json"));
  FireStoreData data;
  data.ApplyGeneralSettings(resource.at("General").at("generalData"));
  EXPECT_EQ(data.generalDBVersion, 1);
  // The setting is held in seconds after it is applied: four hours become 14400.
  EXPECT_EQ(data.spinHoursInterval, 4 * 3600);
  // One second less than a full hour, 3599.
  EXPECT_EQ(data.minToHeartsRefill, 60 * 60 - 1);
  EXPECT_EQ(data.timerURL, "/get_time");
  ASSERT_EQ(data.dbInfo.size(), 9u);
  for (const auto& entry : data.dbInfo) EXPECT_EQ(entry.at("version"), 1);
}

TEST(ContentBuilderTest, ResourceHoldsTheDocumentsUnderGeneralInGameOrder) {
  ScratchFolder folder;
  // Written with French first, so the expected order, generalData and then English before French,
  // cannot come from the order of writing.
  WriteText(folder.path() / "data_fr.json", R"({"levels": [], "questions_list": []})");
  WriteText(folder.path() / "generalData.json", R"({"b": 1, "a": [2, 3]})");
  WriteText(folder.path() / "data_en.json", R"({"questions_list": [{"x": 1}], "levels": []})");
  // Neither a document nor a fault is expected from a file of another kind.
  WriteText(folder.path() / "notes.txt", "not content");
  ContentBuilder builder(SpriteIndex{});
  builder.Load(folder.path().string());

  // Works straight after Load; these tiny sources would not pass Validate.
  const std::string text = builder.ResourceText();
  // Keys keep the order of their source, b before a and questions_list before levels in data_en,
  // so the resource changes only where a source does. Entries of a list start on lines of their
  // own, while a question such as {"x":1} stays on one line.
  EXPECT_EQ(text,
            "{\"General\":{\n"
            "\"generalData\":{\n\"b\":1,\n\"a\":[\n2,\n3]},\n"
            "\"data_en\":{\n\"questions_list\":[\n{\"x\":1}],\n\"levels\":[]},\n"
            "\"data_fr\":{\n\"levels\":[],\n\"questions_list\":[]}}}\n");
  const nlohmann::json parsed = nlohmann::json::parse(text);
  EXPECT_EQ(parsed["General"]["data_en"]["questions_list"][0]["x"], 1);
}

TEST(ContentBuilderTest, UnreadableSourcesAndMissingDatabasesAreFaults) {
  ScratchFolder folder;
  // Cut off inside the list, so the parser reaches the end too early.
  WriteText(folder.path() / "data_de.json", "{\"levels\": [");
  ContentBuilder builder(SpriteIndex{});
  builder.Load(folder.path().string());
  builder.Validate(true);
  const auto faults = builder.Faults();
  ASSERT_FALSE(faults.empty());
  // Load records the parse fault, and it comes ahead of those that Validate adds.
  EXPECT_EQ(faults[0].document, "data_de");
  EXPECT_NE(faults[0].message.find("not JSON"), std::string::npos);
  std::string all = Describe(faults);
  EXPECT_NE(all.find("generalData: missing"), std::string::npos) << all;
  // A source that cannot be parsed yields no document, so data_de is reported both as unreadable
  // and as missing.
  EXPECT_NE(all.find("data_de: missing"), std::string::npos) << all;
  EXPECT_NE(all.find("data_ar: missing"), std::string::npos) << all;

  ContentBuilder nowhere(SpriteIndex{});
  nowhere.Load((folder.path() / "absent").string());
  // Validate is not called on this builder, so the folder is the only fault and no missing
  // databases follow it.
  ASSERT_EQ(nowhere.Faults().size(), 1u);
  EXPECT_EQ(nowhere.Faults()[0].message, "not a folder");
}

}  // namespace
}  // namespace marbleth
