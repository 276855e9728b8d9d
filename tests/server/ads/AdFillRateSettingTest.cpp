/*
 * Checks how ParseServerSettings reads the advert fill rate from the option or the environment,
 * what it is by default and which texts are refused.
 */
#include <gtest/gtest.h>

#include "server/ServerSettings.h"

namespace marbleth {
namespace {

TEST(AdFillRateSetting, TakesNumbersFromZeroToOneFromOptionOrEnvironment) {
  // Keeps variables set on the test machine out of the result.
  EnvLookup none = [](const std::string&) { return std::nullopt; };
  EXPECT_EQ(ParseServerSettings({"serve"}, none).settings.adFillRate, 1.0);
  // 0, 0.25 and 1 have exact binary forms, so comparing the doubles for equality is sound.
  for (const auto& [text, rate] : std::vector<std::pair<std::string, double>>{
           {"0", 0.0}, {"1", 1.0}, {"0.25", 0.25}, {"1.0", 1.0}}) {
    SettingsParseResult parsed = ParseServerSettings({"serve", "--ad-fill-rate", text}, none);
    ASSERT_EQ(parsed.outcome, SettingsParseResult::Outcome::Serve) << text << parsed.error;
    EXPECT_EQ(parsed.settings.adFillRate, rate) << text;
  }
  EnvLookup env = [](const std::string& name) -> std::optional<std::string> {
    if (name == "MARBLETH_AD_FILL_RATE") return "0.5";
    return std::nullopt;
  };
  EXPECT_EQ(ParseServerSettings({"serve"}, env).settings.adFillRate, 0.5);
  // "nan" and "inf" are texts that common number parsers accept, and "0.5x" starts with a valid
  // number.
  for (const char* bad : {"", "-0.1", "1.5", "half", "nan", "inf", "0.5x"}) {
    SettingsParseResult parsed = ParseServerSettings({"serve", "--ad-fill-rate", bad}, none);
    EXPECT_EQ(parsed.outcome, SettingsParseResult::Outcome::Error) << bad;
    EXPECT_NE(parsed.error.find("--ad-fill-rate"), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace marbleth
