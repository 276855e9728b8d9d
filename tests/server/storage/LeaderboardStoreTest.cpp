/*
 * Checks ranked score boards on each backend. A board is chosen by a board id and a period; Put,
 * PutMany and PutEach store one row per player, Top and View return rows best first, and PlaceOf
 * gives a place counted from 0, or -1 for a player who is not on the board. An empty country asks
 * for the whole board, any other for that country's rows. Two tests run long seeded series of
 * mixed writes: one compares places with the order of the rows, the other compares reads with
 * ModelBoard, a plain in-memory ranking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "server/storage/LeaderboardStore.h"
#include "server/storage/RedisClient.h"
#include "tests/server/storage/StoreTest.h"

namespace marbleth {
namespace {

class LeaderboardStoreTest : public StoreTest {
 protected:
  LeaderboardStore& Boards() { return Stores().Leaderboards(); }

  void PutScore(const std::string& player, std::int64_t score, const std::string& country = "IL",
                const LeaderboardKey& key = kWeek) {
    Boards().Put(key, LeaderboardEntry{player, score, country, "name of " + player, "{}"});
  }

  std::vector<std::string> TopPlayers(std::size_t limit, const std::string& country = "",
                                      const LeaderboardKey& key = kWeek) {
    std::vector<std::string> players;
    for (const auto& row : Boards().Top(key, limit, country)) players.push_back(row.playerId);
    return players;
  }

  static inline const LeaderboardKey kWeek{"11", "2026-W52"};
};

using Players = std::vector<std::string>;

// A repeatable series of numbers below a bound, from `seed`.
auto SeededNumbers(std::uint32_t seed) {
  // Unsigned arithmetic wraps at 2^32, so the series can run on without overflow. The shift drops
  // the low bits, which repeat soonest in such a generator. From 12345 the seed becomes 87628868,
  // the shift gives 342300, and below 60 that is 0. Each call moves the seed held in the closure,
  // and `below` must not be 0.
  return [seed](std::uint32_t below) mutable {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
}

TEST_P(LeaderboardStoreTest, AnEmptyBoardHasNoRowsAndNoPlaces) {
  EXPECT_TRUE(Boards().Top(kWeek, 100, "").empty());
  EXPECT_EQ(Boards().PlaceOf(kWeek, "nobody", ""), -1);
  EXPECT_EQ(Boards().PlaceOf(kWeek, "nobody", "IL"), -1);
}

TEST_P(LeaderboardStoreTest, RowsComeBestFirstWithWhatWasStored) {
  const std::string metadata = R"({"user_name":"Dana \"D\" \u05d3","is_vip":"True"})";
  Boards().Put(kWeek, LeaderboardEntry{"p1", 7, "IL", "Dana", metadata});
  PutScore("p2", 30);
  PutScore("p3", 0);
  PutScore("p4", LeaderboardStore::kMaxScore);

  auto rows = Boards().Top(kWeek, 100, "");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].playerId, "p4");
  EXPECT_EQ(rows[0].score, LeaderboardStore::kMaxScore);
  EXPECT_EQ(rows[1].playerId, "p2");
  EXPECT_EQ(rows[2].playerId, "p1");
  EXPECT_EQ(rows[2].score, 7);
  EXPECT_EQ(rows[2].country, "IL");
  EXPECT_EQ(rows[2].name, "Dana");
  EXPECT_EQ(rows[2].metadata, metadata);
  EXPECT_EQ(rows[3].playerId, "p3");
  EXPECT_EQ(Boards().PlaceOf(kWeek, "p4", ""), 0);
  EXPECT_EQ(Boards().PlaceOf(kWeek, "p1", ""), 2);
  EXPECT_EQ(Boards().PlaceOf(kWeek, "p3", ""), 3);
}

// zed is sent before amy, so a store that ranked ties by player id would fail here.
TEST_P(LeaderboardStoreTest, EqualScoresRankByWhoReachedTheScoreFirst) {
  PutScore("zed", 5);
  PutScore("amy", 5);
  PutScore("bob", 4);
  PutScore("bob", 5);  // reaches 5 last
  EXPECT_EQ(TopPlayers(10), (Players{"zed", "amy", "bob"}));

  // Sending the same score again (every main-menu start does) keeps the place.
  PutScore("zed", 5);
  EXPECT_EQ(TopPlayers(10), (Players{"zed", "amy", "bob"}));
  EXPECT_EQ(Boards().PlaceOf(kWeek, "zed", ""), 0);
  EXPECT_EQ(Boards().PlaceOf(kWeek, "amy", ""), 1);
  EXPECT_EQ(Boards().PlaceOf(kWeek, "bob", ""), 2);
}

TEST_P(LeaderboardStoreTest, TheLatestScoreCountsEvenWhenLower) {
  PutScore("a", 50);
  PutScore("b", 20);
  PutScore("a", 10);
  EXPECT_EQ(TopPlayers(10), (Players{"b", "a"}));
  // a went from 50 to 10 and falls behind b's 20; a store that kept the best score would leave a
  // first.
  EXPECT_EQ(Boards().Top(kWeek, 10, "")[1].score, 10);
  EXPECT_EQ(Boards().Top(kWeek, 10, "").size(), 2u) << "one row per player";
}

TEST_P(LeaderboardStoreTest, LimitCutsTheTopButNotThePlaces) {
  for (int i = 0; i < 30; ++i) PutScore("p" + std::to_string(i), i);
  EXPECT_EQ(TopPlayers(3), (Players{"p29", "p28", "p27"}));
  EXPECT_TRUE(Boards().Top(kWeek, 0, "").empty());
  // -1 turns into the largest size_t, so a limit far above the row count must mean all rows and
  // must not overflow.
  EXPECT_EQ(Boards().Top(kWeek, static_cast<std::size_t>(-1), "").size(), 30u);
  EXPECT_EQ(Boards().PlaceOf(kWeek, "p0", ""), 29);
}

TEST_P(LeaderboardStoreTest, TheCountryBoardHoldsOnlyThatCountryAndFollowsMoves) {
  PutScore("il1", 9, "IL");
  PutScore("fr1", 8, "FR");
  PutScore("il2", 7, "IL");
  PutScore("ww", 6, "");
  EXPECT_EQ(TopPlayers(10, "IL"), (Players{"il1", "il2"}));
  EXPECT_EQ(TopPlayers(10, "FR"), (Players{"fr1"}));
  EXPECT_EQ(Boards().PlaceOf(kWeek, "il2", "IL"), 1);
  EXPECT_EQ(Boards().PlaceOf(kWeek, "il2", ""), 2);
  EXPECT_EQ(Boards().PlaceOf(kWeek, "fr1", "IL"), -1) << "on the board, not in that country";

  // The score stays 9 and only the country changes, so a store that skips unchanged scores would
  // still have to move the row from one country board to the other.
  PutScore("il1", 9, "FR");  // the player moved
  EXPECT_EQ(TopPlayers(10, "IL"), (Players{"il2"}));
  EXPECT_EQ(TopPlayers(10, "FR"), (Players{"il1", "fr1"}));
  EXPECT_EQ(Boards().PlaceOf(kWeek, "il1", "IL"), -1);
  EXPECT_EQ(TopPlayers(10), (Players{"il1", "fr1", "il2", "ww"}));
}

TEST_P(LeaderboardStoreTest, BoardsAndPeriodsAreSeparate) {
  const LeaderboardKey nextWeek{"11", "2027-W01"};
  const LeaderboardKey month{"12", "2026-12"};
  PutScore("a", 3);
  PutScore("b", 4, "IL", nextWeek);
  PutScore("a", 5, "IL", month);
  EXPECT_EQ(TopPlayers(10), (Players{"a"}));
  EXPECT_EQ(TopPlayers(10, {}, nextWeek), (Players{"b"}));
  EXPECT_EQ(Boards().Top(month, 10, "").at(0).score, 5);
  EXPECT_EQ(Boards().PlaceOf(nextWeek, "a", ""), -1);
}

TEST_P(LeaderboardStoreTest, IdsAndTextsAreDataNotSyntax) {
  const std::string hostile = "x'); DROP TABLE leaderboard_rows; -- {tag} \n\r\t\xF0\x9F\x98\x80";
  Boards().Put(kWeek, LeaderboardEntry{hostile, 1, "I\"L", hostile, hostile});
  PutScore("plain", 2, "I\"L");
  auto rows = Boards().Top(kWeek, 10, "I\"L");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].playerId, hostile);
  EXPECT_EQ(rows[1].name, hostile);
  EXPECT_EQ(rows[1].metadata, hostile);
  EXPECT_EQ(Boards().PlaceOf(kWeek, hostile, "I\"L"), 1);
}

TEST_P(LeaderboardStoreTest, RefusesArgumentsOutsideTheContractAndChangesNothing) {
  PutScore("a", 1);
  auto put = [&](LeaderboardKey key, std::string player, std::int64_t score) {
    Boards().Put(key, LeaderboardEntry{std::move(player), score, "IL", "n", "{}"});
  };
  EXPECT_THROW(put(kWeek, "a", -1), std::invalid_argument);
  EXPECT_THROW(put(kWeek, "a", LeaderboardStore::kMaxScore + 1), std::invalid_argument);
  EXPECT_THROW(put(kWeek, "", 3), std::invalid_argument);
  // An empty board id and braces in either part of a key are refused, for reads too. Player ids
  // may hold braces, as the test before this one shows.
  EXPECT_THROW(put(LeaderboardKey{"", "p"}, "a", 3), std::invalid_argument);
  EXPECT_THROW(put(LeaderboardKey{"11", "x}y"}, "a", 3), std::invalid_argument);
  EXPECT_THROW(Boards().Top(LeaderboardKey{"1{1", "p"}, 3, ""), std::invalid_argument);
  EXPECT_EQ(Boards().Top(kWeek, 10, "").at(0).score, 1);
}

TEST_P(LeaderboardStoreTest, ABulkLoadStoresLikeSinglePutsAndChecksEverythingFirst) {
  std::vector<LeaderboardEntry> entries;
  for (int i = 0; i < 2500; ++i) {
    entries.push_back(
        LeaderboardEntry{"p" + std::to_string(i), i % 100, i % 2 ? "IL" : "FR", "n", "{}"});
  }
  entries.push_back(LeaderboardEntry{"p0", 99, "IL", "moved", "{}"});  // later wins
  Boards().PutMany(kWeek, entries);
  auto top = Boards().Top(kWeek, 5000, "");
  ASSERT_EQ(top.size(), 2500u);
  EXPECT_EQ(top[0].playerId, "p99") << "reached 99 before p0's second entry";
  // Odd numbers are IL, and the 25 players p99, p199 and so on to p2499 all hold 99 there. p0
  // reaches 99 after them, so places 0 to 24 are taken.
  EXPECT_EQ(Boards().PlaceOf(kWeek, "p0", "IL"), 25);
  // Of the 1250 even-numbered FR players, p0 has moved to IL, which leaves 1249.
  EXPECT_EQ(Boards().Top(kWeek, 5000, "FR").size(), 1249u);

  // The valid entry comes first: it would be on the board if entries were checked one by one while
  // writing.
  std::vector<LeaderboardEntry> bad{LeaderboardEntry{"fresh", 1, "IL", "n", "{}"},
                                    LeaderboardEntry{"", 1, "IL", "n", "{}"}};
  EXPECT_THROW(Boards().PutMany(kWeek, bad), std::invalid_argument);
  EXPECT_EQ(Boards().PlaceOf(kWeek, "fresh", ""), -1);
  Boards().PutMany(kWeek, {});
}

TEST_P(LeaderboardStoreTest, ConcurrentWritersLoseNoRow) {
  constexpr int kThreads = 8;
  constexpr int kPlayersEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kPlayersEach; ++i) {
        std::string player = "t" + std::to_string(t) + "-" + std::to_string(i);
        PutScore(player, i, t % 2 == 0 ? "IL" : "FR");
        PutScore(player, i + 1, t % 2 == 0 ? "IL" : "FR");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  auto rows = Boards().Top(kWeek, 1000, "");
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kThreads * kPlayersEach));
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].score, rows[i].score);
  EXPECT_EQ(Boards().Top(kWeek, 1000, "IL").size(), rows.size() / 2);
  // Steps of 37 sample the places 0, 37, 74, 111, 148 and 185 of the 200 rows.
  for (std::size_t i = 0; i < rows.size(); i += 37) {
    EXPECT_EQ(Boards().PlaceOf(kWeek, rows[i].playerId, ""), static_cast<std::int64_t>(i));
  }
}

// Places are looked up between writes, so a store that keeps places apart
// from its rows has loaded the board early and must follow every write:
// score changes up and down, equal scores, country moves, PutMany. Every
// place must then agree with the order of the rows, also in a second store
// opened on the same data (as after a restart).
TEST_P(LeaderboardStoreTest, PlacesFollowEveryWriteAndAgreeWithTheOrderOfTheRows) {
  const char* countries[] = {"IL", "FR", ""};
  auto next = SeededNumbers(12345u);
  for (int i = 0; i < 400; ++i) {
    const std::string player = "p" + std::to_string(next(60));
    PutScore(player, next(10), countries[next(3)]);
    // Asks for places from the eighth write on, at i = 7, 57, 107 and so on, so that most of the
    // writes follow a lookup.
    if (i % 50 == 7) {
      Boards().PlaceOf(kWeek, player, "");
      Boards().PlaceOf(kWeek, player, "IL");
    }
    if (i == 200) {
      Boards().PutMany(kWeek, {LeaderboardEntry{"p1", 9, "FR", "n", "{}"},
                               LeaderboardEntry{"bulk", 5, "IL", "n", "{}"}});
    }
  }

  auto expectPlacesMatchRows = [&](LeaderboardStore& store, const std::string& label) {
    for (const std::string country : {"", "IL", "FR"}) {
      const auto rows = store.Top(kWeek, 1000, country);
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // The order from Top is the yardstick: row i must have place i, on the whole board and on
        // each country board.
        EXPECT_EQ(store.PlaceOf(kWeek, rows[i].playerId, country), static_cast<std::int64_t>(i))
            << label << " " << rows[i].playerId << " in \"" << country << "\"";
      }
    }
    EXPECT_EQ(store.PlaceOf(kWeek, "p-none", ""), -1) << label;
  };
  expectPlacesMatchRows(Boards(), "first store");
  // Makes sure the comparison covered a real number of rows; at most 61 players can exist, p0 to
  // p59 and bulk.
  ASSERT_GT(Boards().Top(kWeek, 1000, "").size(), 50u);

  // Opened on the same address and database while the first store is still there. Its places must
  // come from the stored data, as none of the writes went through it.
  std::unique_ptr<Storage> reopened = Storage::Open(Address(), Db());
  expectPlacesMatchRows(reopened->Leaderboards(), "reopened");
}

// What the best rows must be, worked out apart from any store: higher score
// first, then who reached the score first, then the player id.
class ModelBoard {
 public:
  void Put(const LeaderboardEntry& entry) {
    auto [it, added] = rows_.try_emplace(entry.playerId);
    // Only a new player or a changed score gets a new moment, and the old score must be read
    // before the entry is replaced below. Scores 5, 5, 4, 5 give the moments 1, 1, 2, 3 if nobody
    // else writes.
    if (added || it->second.entry.score != entry.score) it->second.reached = ++moment_;
    it->second.entry = entry;
  }

  std::vector<std::string> Top(std::size_t limit, const std::string& country) const {
    std::vector<const Row*> order;
    for (const auto& [player, row] : rows_) {
      if (country.empty() || row.entry.country == country) order.push_back(&row);
    }
    // Tuples compare upwards, so the score is negated to put the highest first. Two rows never
    // share a moment, so in this model the id never has to decide.
    std::sort(order.begin(), order.end(), [](const Row* a, const Row* b) {
      return std::tuple(-a->entry.score, a->reached, a->entry.playerId) <
             std::tuple(-b->entry.score, b->reached, b->entry.playerId);
    });
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < order.size() && i < limit; ++i) {
      shown.push_back(Shown(order[i]->entry));
    }
    return shown;
  }

  // Carries the name, so that a rename without a score change shows up as a difference.
  static std::string Shown(const LeaderboardEntry& entry) {
    return entry.playerId + ":" + std::to_string(entry.score) + ":" + entry.name;
  }

 private:
  struct Row {
    LeaderboardEntry entry;
    std::int64_t reached = 0;
  };
  std::map<std::string, Row> rows_;
  std::int64_t moment_ = 0;
};

// Board reads may be answered from rows kept in memory; every kind of
// write must then show in the next read: a row moving into or out of the
// best rows, a best row renamed, a row moving country, a row far below,
// with the places loaded (the store knows where a row was) and before.
TEST_P(LeaderboardStoreTest, BoardReadsShowEveryWriteBeforeThem) {
  const char* countries[] = {"IL", "FR", ""};
  auto next = SeededNumbers(777u);
  ModelBoard model;
  for (int i = 0; i < 600; ++i) {
    if (i == 300) Boards().PlaceOf(kWeek, "p0", "");  // the places load here
    LeaderboardEntry entry{"p" + std::to_string(next(40)), next(12), countries[next(3)],
                           "name " + std::to_string(next(3)), "{}"};
    if (i % 7 == 3) {
      // Two scores of one batch: the later one counts.
      LeaderboardEntry before = entry;
      // 11 is the highest score the series can give, so the row passes through the top on its way.
      // A player at 5 who goes to 11 and back to 5 has reached 5 anew and ranks behind the others
      // at 5, so the model must be given both writes too.
      before.score = 11;
      auto results = Boards().PutEach({{kWeek, before}, {kWeek, entry}});
      ASSERT_FALSE(results[0] || results[1]);
      model.Put(before);
    } else {
      Boards().Put(kWeek, entry);
    }
    model.Put(entry);
    // Three countries by two limits give six comparisons after each write, so a stale row is
    // caught at the write that caused it.
    for (const std::string country : {"", "IL", "FR"}) {
      for (std::size_t limit : {3u, 6u}) {
        std::vector<std::string> shown;
        for (const auto& row : Boards().Top(kWeek, limit, country)) {
          shown.push_back(ModelBoard::Shown(row));
        }
        ASSERT_EQ(shown, model.Top(limit, country))
            << "after write " << i << ", \"" << country << "\" top " << limit;
        // The same read together with a place, as the service asks.
        const std::string player = "p" + std::to_string(i % 40);
        // `player` walks through p0 to p39 and may have no row yet or belong to another country;
        // View must agree with PlaceOf in those cases too.
        LeaderboardView view = Boards().View(kWeek, limit, country, player);
        shown.clear();
        for (const auto& row : view.rows) shown.push_back(ModelBoard::Shown(row));
        ASSERT_EQ(shown, model.Top(limit, country)) << "view after write " << i;
        ASSERT_EQ(view.place, Boards().PlaceOf(kWeek, player, country)) << "after write " << i;
      }
    }
  }
}

TEST_P(LeaderboardStoreTest, EachWriteOfABatchSucceedsOrFailsAlone) {
  const LeaderboardKey month{"12", "2026-12"};
  // The results come one per write, in the order given, and null means success. Both refused
  // writes stand between good ones, so a batch that stopped at the first failure would lose the
  // last write.
  auto results = Boards().PutEach({{kWeek, LeaderboardEntry{"p1", 4, "IL", "a", "{}"}},
                                   {kWeek, LeaderboardEntry{"", 4, "IL", "no id", "{}"}},
                                   {month, LeaderboardEntry{"p1", -1, "IL", "a", "{}"}},
                                   {month, LeaderboardEntry{"p1", 6, "IL", "a", "{}"}}});
  ASSERT_EQ(results.size(), 4u);
  EXPECT_FALSE(results[0]);
  EXPECT_THROW(std::rethrow_exception(results[1]), std::invalid_argument);
  EXPECT_THROW(std::rethrow_exception(results[2]), std::invalid_argument);
  EXPECT_FALSE(results[3]);
  EXPECT_EQ(TopPlayers(10), (Players{"p1"}));
  ASSERT_EQ(Boards().Top(month, 10, "").size(), 1u);
  EXPECT_EQ(Boards().Top(month, 10, "")[0].score, 6);
  EXPECT_TRUE(Boards().PutEach({}).empty());
}

// Redis runs the scripts by their id; a Redis that has lost them (a restart,
// SCRIPT FLUSH) must not fail the next calls.
TEST_P(LeaderboardStoreTest, ScriptsLostByRedisAreLoadedAgain) {
  if (GetParam() != StoreBackend::Redis) GTEST_SKIP() << "Redis only";
  // These calls come before the flush, so that the store has already used its scripts and has
  // cause to rely on their ids.
  PutScore("p1", 5);
  ASSERT_EQ(Boards().PlaceOf(kWeek, "p1", ""), 0);
  const std::size_t colon = Address().rfind(':');
  RedisClient admin(Address().substr(0, colon), std::stoi(Address().substr(colon + 1)));
  admin.Command({"SCRIPT", "FLUSH"});

  PutScore("p2", 9);
  EXPECT_EQ(TopPlayers(10), (Players{"p2", "p1"}));
  EXPECT_EQ(Boards().PlaceOf(kWeek, "p1", ""), 1);

  // Flushed again because the calls above may have loaded scripts anew; this time the batch write
  // is the first to meet the loss.
  admin.Command({"SCRIPT", "FLUSH"});
  auto results = Boards().PutEach({{kWeek, LeaderboardEntry{"p3", 7, "IL", "n", "{}"}},
                                   {kWeek, LeaderboardEntry{"p1", 10, "IL", "n", "{}"}}});
  EXPECT_FALSE(results[0] || results[1]);
  EXPECT_EQ(TopPlayers(10), (Players{"p1", "p2", "p3"}));
}

// The TEST_P bodies above do not run by themselves: GoogleTest needs an instantiation to supply
// the backends that GetParam returns.
MB_INSTANTIATE_FOR_EACH_BACKEND(LeaderboardStoreTest);

}  // namespace
}  // namespace marbleth
