/*
 * Pins down the text format of saved records and how it is read back. SaveJson turns a SaveMap
 * into compact JSON with fixed escaping and number forms, and SaveReader converts nodes to typed
 * fields again. Most tests compare against literal text, since a changed byte would change the
 * files written. One test switches the process-wide numeric locale, which has to be restored
 * afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "content/SaveJson.h"
#include "content/SaveReader.h"

namespace marbleth {
namespace {

using Json = nlohmann::ordered_json;

TEST(SaveJsonTest, TextIsEscapedExactlyAsListed) {
  struct Case {
    std::string text;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"plain", R"("plain")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"a\nb\rc\td", R"("a\nb\rc\td")"},
      {"\b\f", R"("\b\f")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
      {"del\x7f", "\"del\x7f\""},
      {"/slash", R"("/slash")"},
      {"çé日本😀", "\"çé日本😀\""},
      {"bad\xff", "\"bad\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(SaveJson::QuoteText(c.text), c.written);
    // A byte that is not UTF-8 is written as U+FFFD, so that one case cannot read back as its
    // input and is left out of the round trip.
    if (c.text.find('\xff') == std::string::npos) {
      EXPECT_EQ(Json::parse(c.written).get<std::string>(), c.text);
    }
  }
}

TEST(SaveJsonTest, MapIsCompactInInsertionOrderWithEveryValueKind) {
  SaveMap map;
  map.Set("z", true);
  map.Set("a", int32_t{-5});
  map.Set("big", std::numeric_limits<int64_t>::max());
  map.Set("f", 0.5f);
  map.Set("t", "x\"y");
  // This node is a JSON string whose content happens to look like JSON. It is therefore quoted and
  // escaped once more, while the parsed node under "tree" is written as real structure.
  map.Set("nested", SaveValue::FromJson(Json("[{\"q\":\"a\\\"b\"}]")));
  map.Set("tree", SaveValue::FromJson(Json::parse(R"({"k":[1,null,false]})")));
  // The first "a" came second in the map, and the new value keeps that place in the output.
  map.Set("a", int32_t{6});  // replaces in place

  EXPECT_EQ(SaveJson::ConvertToJsonString(map),
            R"({"z":true,"a":6,"big":9223372036854775807,"f":0.5,"t":"x\"y",)"
            R"("nested":"[{\"q\":\"a\\\"b\"}]","tree":{"k":[1,null,false]}})");
  EXPECT_EQ(SaveJson::ConvertToJsonString(SaveMap()), "{}");
}

TEST(SaveJsonTest, NullValueMakesTheWriteFail) {
  SaveMap map;
  map.Set("ok", 1);
  // A null directly in the map makes the whole write throw, unlike the null inside the "tree"
  // array above, which is written as it stands.
  map.Set("missing", nullptr);
  EXPECT_THROW(SaveJson::ConvertToJsonString(map), std::invalid_argument);
}

TEST(SaveJsonTest, FloatsUseFewestDigitsThatReadBackWithoutExponent) {
  struct Case {
    float value;
    const char* written;
  };
  // The digits are the fewest that identify the float, not its exact value: 1e20f is written as 1
  // followed by twenty zeros although the stored float is slightly larger. Negative zero loses its
  // sign, and the read-back still passes because -0 and 0 compare equal.
  const std::vector<Case> cases = {{0.5f, "0.5"},
                                   {0.1f, "0.1"},
                                   {23.0f, "23"},
                                   {-2.25f, "-2.25"},
                                   {1e20f, "100000000000000000000"},
                                   {100.0f, "100"},
                                   {250.0f, "250"},
                                   {1200.0f, "1200"},
                                   {-0.0f, "0"},
                                   {7.0e-7f, "0.0000007"},
                                   {0.0125f, "0.0125"},
                                   {0.0f, "0"},
                                   {16777216.0f, "16777216"}};
  for (const Case& c : cases) {
    EXPECT_EQ(SaveJson::FormatFloat(c.value), c.written);
    EXPECT_EQ(SaveReader::ToFloat(c.written), c.value);
  }
  // The first three are the largest float, the smallest normal one and the smallest subnormal one,
  // where a lost digit or an exponent is most likely.
  for (float value : {3.4028235e38f, 1.17549435e-38f, 1.4e-45f, 0.3f, 123.456f, 7.0e-7f}) {
    const std::string text = SaveJson::FormatFloat(value);
    EXPECT_EQ(SaveReader::ToFloat(text), value) << value;
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
  }
  for (double value : {1e300, 2.5e-300, 100.0, 0.1}) {
    const std::string text = SaveJson::FormatDouble(value);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_EQ(std::stod(text), value) << text;
  }
  // JSON has no NaN, so it is written as 0.
  EXPECT_EQ(SaveJson::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "0");
}

// Switches LC_NUMERIC to a German locale, building one with localedef in a
// temporary folder when the system has none installed.
class CommaLocale {
 public:
  CommaLocale() {
    // An installed locale is used as it is, and folder_ then stays empty, which tells the
    // destructor there is nothing to remove.
    if (Use()) return;
    folder_ =
        std::filesystem::temp_directory_path() / ("marbleth-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    // setlocale searches LOCPATH, so it must be set before the second attempt.
    setenv("LOCPATH", folder_.c_str(), 1);
    Use();
  }
  // Puts the "C" numeric locale back first, because the setting belongs to the process and would
  // reach later tests.
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, "C");
    if (!folder_.empty()) {
      unsetenv("LOCPATH");
      std::error_code error;
      // The overload with an error code reports a failed removal without throwing out of the
      // destructor.
      std::filesystem::remove_all(folder_, error);
    }
  }
  bool active() const { return active_; }

 private:
  bool Use() {
    active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    return active_;
  }
  std::filesystem::path folder_;
  bool active_ = false;
};

TEST(SaveJsonTest, FloatUsesAPointUnderACommaLocale) {
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no de_DE locale available";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  // Some C libraries accept the name but keep formatting with a point.
  if (std::string(probe) != "0,5") GTEST_SKIP() << "the C library ignores LC_NUMERIC";

  // 1234.75 would show a decimal comma or a grouping mark if the locale leaked into the writer,
  // and reading it back checks the parser under the same locale.
  GameData data;
  data.totalLTV = 0.5f;
  data.totalAdRevenue = 1234.75f;
  const std::string text = SaveJson::ConvertToJsonString(*data.Save());
  EXPECT_NE(text.find(R"("total_ltv":0.5,)"), std::string::npos);
  EXPECT_NE(text.find(R"("total_ad_revenue":1234.75,)"), std::string::npos);
  EXPECT_EQ(SaveJson::FormatDouble(0.25), "0.25");

  GameData back;
  back.LoadSaveData(true, Json::parse(text));
  EXPECT_EQ(back.totalLTV, 0.5f);
  EXPECT_EQ(back.totalAdRevenue, 1234.75f);
}

TEST(SaveJsonTest, ReaderTakesEveryNodeAsTextBeforeConverting) {
  const Json data = Json::parse(
      R"({"n":250,"s":"250","t":true,"T":"True","f":"FALSE","neg":"-7","big":9223372036854775807,)"
      R"("x":"12x","fl":"0.5","bad":"yes"})");
  const SaveReader in(data);
  // The start value 9 shows that a missing key leaves its target alone.
  int32_t n = 0, s = 0, neg = 0, untouched = 9;
  int64_t big = 0;
  bool t = false, T = false, f = true;
  float fl = 0;
  in.Read("n", n);
  in.Read("s", s);
  in.Read("neg", neg);
  in.Read("missing", untouched);
  in.Read("big", big);
  in.Read("t", t);
  in.Read("T", T);
  in.Read("f", f);
  in.Read("fl", fl);
  EXPECT_EQ(n, 250);
  EXPECT_EQ(s, 250);
  EXPECT_EQ(neg, -7);
  EXPECT_EQ(untouched, 9);
  EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
  EXPECT_TRUE(t);
  EXPECT_TRUE(T);
  EXPECT_FALSE(f);
  EXPECT_EQ(fl, 0.5f);

  // A text with trailing letters, or a number too large for the field's type, throws before the
  // target is assigned, so x still holds 3.
  int32_t x = 3;
  EXPECT_THROW(in.Read("x", x), std::invalid_argument);
  EXPECT_EQ(x, 3);
  EXPECT_THROW(in.Read("big", x), std::invalid_argument);
  bool b = true;
  EXPECT_THROW(in.Read("bad", b), std::invalid_argument);
}

}  // namespace
}  // namespace marbleth
