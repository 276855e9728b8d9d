#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "server/ads/AdCommand.h"
#include "server/ads/AdCounts.h"
#include "tests/server/TempDir.h"
#include "tests/server/ads/AdTestSite.h"

namespace marbleth {
namespace {

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

Outcome RunCommand(const std::vector<std::string>& args, const EnvLookup& env = {}) {
  std::ostringstream out;
  std::ostringstream err;
  Outcome outcome;
  outcome.code = AdCommand::Run(args, env, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

class AdCommandTest : public testing::Test {
 protected:
  // Must be the file name the commands themselves open inside the data folder, since the tests and
  // the commands meet only through this file.
  std::string Db() const { return (dir_.Path() / "marbleth.sqlite").string(); }
  std::string DataDir() const { return dir_.Path().string(); }
  TempDir dir_;
};

TEST_F(AdCommandTest, StatsPrintCountsPerDayAndAdvertWithTotals) {
  {
    Database database(Db());
    AdCounts counts(database);
    constexpr std::int64_t kDec24 = 1798070400;  // 2026-12-24 00:00 UTC
    constexpr std::int64_t kDec23 = 1797984000;
    for (int i = 0; i < 3; ++i)
      CountServed(counts, "play-hebrew", kDec24 + i, AdCounts::Event::Impression);
    CountServed(counts, "play-hebrew", kDec24 + 5, AdCounts::Event::Completion);
    CountServed(counts, "wheel", kDec23, AdCounts::Event::Impression);
    counts.SetPaidMicros("wheel", 2500);
  }
  Outcome stats = RunCommand({"ad-stats", "--data", DataDir()});
  EXPECT_EQ(stats.code, 0) << stats.err;
  EXPECT_EQ(stats.out,
            "day         advert       impressions  completions\n"
            "2026-12-23  wheel        1            0\n"
            "2026-12-24  play-hebrew  3            1\n"
            "total                    4            1\n"
            "paid wheel 2500 micros\n");
}

TEST_F(AdCommandTest, StatsFindTheDataFolderInTheEnvironmentAndSayWhenEmpty) {
  { Database database(Db()); }
  // Answers for one name only, so the command can find the folder no other way once `--data` is
  // left out.
  EnvLookup env = [this](const std::string& name) -> std::optional<std::string> {
    if (name == "MARBLETH_DATA") return DataDir();
    return std::nullopt;
  };
  Outcome stats = RunCommand({"ad-stats"}, env);
  EXPECT_EQ(stats.code, 0) << stats.err;
  EXPECT_EQ(stats.out, "no advert has been counted yet\n");
}

TEST_F(AdCommandTest, PaidSetsAndClearsTheValue) {
  // Uses the joined `--data=` form; the later call passes the folder as a separate argument, so
  // both spellings are covered.
  Outcome set = RunCommand({"ad-paid", "wheel", "12345", "--data=" + DataDir()});
  EXPECT_EQ(set.code, 0) << set.err;
  EXPECT_EQ(set.out, "advert wheel now pays 12345 micros\n");
  {
    Database database(Db());
    EXPECT_EQ(AdCounts(database).PaidMicros("wheel"), 12345);
  }
  EXPECT_EQ(RunCommand({"ad-paid", "wheel", "0", "--data", DataDir()}).code, 0);
  Database database(Db());
  EXPECT_EQ(AdCounts(database).PaidMicros("wheel"), 0);
}

TEST_F(AdCommandTest, BadUsageIsRefusedWithTheReasonAndChangesNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::string data = DataDir();
  // Each case names a piece of the message it expects. 1000000001 is a whole number, yet it gets
  // the same message as "1.5", so the range is checked together with the format.
  for (const Case& c : {
           Case{{"ad-stats", "extra", "--data", data}, "no arguments"},
           Case{{"ad-stats", "--data"}, "needs a value"},
           Case{{"ad-stats", "--verbose", "--data", data}, "unknown option"},
           Case{{"ad-paid", "wheel", "--data", data}, "advert id and a value"},
           Case{{"ad-paid", "Wheel!", "5", "--data", data}, "advert id must be"},
           Case{{"ad-paid", "wheel", "-5", "--data", data}, "whole number"},
           Case{{"ad-paid", "wheel", "1.5", "--data", data}, "whole number"},
           Case{{"ad-paid", "wheel", "1000000001", "--data", data}, "whole number"},
       }) {
    Outcome outcome = RunCommand(c.args);
    EXPECT_EQ(outcome.code, 2) << c.says;
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("Usage:"), std::string::npos);
  }
  // This test never opens the database itself, so the file could only have come from one of the
  // commands.
  EXPECT_FALSE(std::filesystem::exists(Db())) << "a refused command must not create the database";
}

TEST_F(AdCommandTest, AMissingDataFolderIsAFailureNotANewFolder) {
  const std::string missing = (dir_.Path() / "nowhere").string();
  Outcome stats = RunCommand({"ad-stats", "--data", missing});
  // The arguments are well formed here, so the code is 1 and not the 2 of bad usage.
  EXPECT_EQ(stats.code, 1);
  EXPECT_NE(stats.err.find("does not exist"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace marbleth
